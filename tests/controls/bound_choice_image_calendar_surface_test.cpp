// The published surface of the list box, combo box, image and calendar: the names form
// files use (with the combo box's "Dragmode" spelling), the declared defaults, which
// properties are always stored, and a new control holding every declared default so
// that a stored form reads back as it was written.
#include <string>
#include <vector>

#include "BoundControlFixture.h"
#include "controls/DAOClndr.h"
#include "controls/DAOImage.h"
#include "controls/daocombo.h"
#include "controls/daolist.h"

namespace korvane::test {
namespace {

struct SurfaceCase {
  const ui::TClassInfo* info;
  std::vector<const char*> published;      // exact names
  std::vector<const char*> alwaysStored;   // no declared default
  std::vector<const char*> neverStored;
  std::vector<const char*> unpublished;
};

std::vector<SurfaceCase> Cases() {
  return {
      {&TDAOListBox::ClassInfo(),
       {"DataControl", "DataFieldName", "ReadOnly", "Items", "Align", "BorderStyle", "Color", "Ctl3D", "DragCursor",
        "DragMode", "Enabled", "Font", "IntegralHeight", "ItemHeight", "ParentColor", "ParentCtl3D", "ParentFont",
        "ParentShowHint", "PopupMenu", "ShowHint", "Style", "TabOrder", "TabStop", "Visible", "OnClick",
        "OnDblClick", "OnDragDrop", "OnDragOver", "OnDrawItem", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown",
        "OnKeyPress", "OnKeyUp", "OnMeasureItem", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDrag"},
       {},
       {},
       {"ItemIndex"}},
      {&TDAOComboBox::ClassInfo(),
       {"DataControl", "DataFieldName", "ReadOnly", "Items", "Style", "Color", "Ctl3D", "DragCursor", "Dragmode",
        "DropDownCount", "Enabled", "Font", "ItemHeight", "ParentColor", "ParentCtl3D", "ParentFont",
        "ParentShowHint", "PopupMenu", "ShowHint", "Sorted", "TabOrder", "TabStop", "Visible", "OnChange",
        "OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnDrawItem", "OnDropDown", "OnEndDrag", "OnEnter",
        "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMeasureItem", "OnStartDrag"},
       {"ReadOnly"},
       {},
       {"ItemIndex", "MaxLength", "Text"}},
      {&TDAOImage::ClassInfo(),
       {"DataControl", "DataFieldName", "AutoDisplay", "BorderStyle", "Center", "Stretch", "QuickDraw", "Align",
        "Color", "Ctl3D", "DragCursor", "DragMode", "Enabled", "Font", "ParentColor", "ParentCtl3D", "ParentFont",
        "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder", "TabStop", "Visible", "OnClick", "OnDblClick",
        "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp",
        "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDrag"},
       {},
       {},
       {}},
      {&TDAOCalendar::ClassInfo(),
       {"DataControl", "DataFieldName", "ReadOnly", "Year", "Month", "Day", "UseCurrentDate", "StartOfWeek",
        "OnChange"},
       {"ReadOnly"},
       {"Year", "Month", "Day"},
       {}},
  };
}

class PublishedSurfaceTest : public BoundControlTest {};

TEST_F(PublishedSurfaceTest, NamesDefaultsAndStorage) {
  for (const SurfaceCase& c : Cases()) {
    SCOPED_TRACE(c.info->Name());
    ui::TComponent* control = c.info->CreateComponent(form_);
    for (const char* name : c.published) {
      const ui::TPropInfo* p = c.info->FindProperty(name);
      ASSERT_NE(p, nullptr) << name;
      EXPECT_EQ(p->name, name);  // the spelling form files use
    }
    for (const char* name : c.alwaysStored) EXPECT_FALSE(c.info->FindProperty(name)->hasDefault) << name;
    for (const char* name : c.neverStored) EXPECT_FALSE(c.info->FindProperty(name)->IsStored(*control)) << name;
    for (const char* name : c.unpublished) EXPECT_EQ(c.info->FindProperty(name), nullptr) << name;
    // A new control holds every declared default, so nothing it did not change is stored.
    for (const ui::TPropInfo* p : c.info->Properties()) {
      if (p->hasDefault) {
        EXPECT_TRUE(p->IsDefault(*control)) << p->name;
      }
    }
  }
}

}  // namespace
}  // namespace korvane::test

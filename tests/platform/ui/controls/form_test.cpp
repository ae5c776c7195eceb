// Forms: events in order, placement, closing, the cancel-mode notice that closes
// drop-downs when the user clicks elsewhere, and what a form file stores of the settings
// its controls take from their parents.
#include <memory>
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "ui/controls/button.h"
#include "ui/controls/control_registration.h"
#include "ui/controls/form.h"
#include "ui/controls/panel.h"
#include "ui/controls/screen.h"
#include "ui/core/property_access.h"
#include "ui/streaming/form_file.h"

namespace ui::testing {
namespace {

// OnCreate is assigned after CreateForm has already run creation, so "create" never appears. Show
// logs show then activate, and Hide logs hide then deactivate.
TEST_F(HeadlessTest, FormEventsComeInOrder) {
  std::vector<std::string> log;
  auto* form = Application->CreateForm<TForm>();
  form->OnCreate = [&](rtl::TObject*) { log.push_back("create"); };  // already created by CreateForm
  form->OnShow = [&](rtl::TObject*) { log.push_back("show"); };
  form->OnActivate = [&](rtl::TObject*) { log.push_back("activate"); };
  form->OnHide = [&](rtl::TObject*) { log.push_back("hide"); };
  form->OnDeactivate = [&](rtl::TObject*) { log.push_back("deactivate"); };
  form->Show();
  form->Hide();
  EXPECT_EQ(log, (std::vector<std::string>{"show", "activate", "hide", "deactivate"}));
}

// The fixture's screen is 800x600, so a 200x100 form centres at (300, 250). The host window's
// rectangle agrees with the form's bounds.
TEST_F(HeadlessTest, ScreenCenterPlacesTheForm) {
  auto* form = Application->CreateForm<TForm>();
  form->SetBounds(0, 0, 200, 100);
  form->SetPosition(poScreenCenter);
  form->Show();
  EXPECT_EQ(form->Left(), (800 - 200) / 2);
  EXPECT_EQ(form->Top(), (600 - 100) / 2);
  host::TScreenRect r = form->WindowHandle()->HostWindow()->Rect();
  EXPECT_EQ(r.Left, 300);
  EXPECT_EQ(r.Width(), 200);
}

// The first form from CreateForm is the main one. Closing the other form only hides it. An
// OnCloseQuery that sets can to false stops the main form from closing. With the handler cleared,
// Close ends the application.
TEST_F(HeadlessTest, ClosingTheMainFormEndsTheApplication) {
  auto* main = Application->CreateForm<TForm>();
  auto* other = Application->CreateForm<TForm>();
  main->Show();
  other->Show();
  other->Close();
  EXPECT_FALSE(other->Visible());
  EXPECT_FALSE(Application->Terminated());
  bool asked = false;
  main->OnCloseQuery = [&](rtl::TObject*, bool& can) {
    asked = true;
    can = false;
  };
  main->Close();
  EXPECT_TRUE(asked);
  EXPECT_FALSE(Application->Terminated());
  main->OnCloseQuery = nullptr;
  main->Close();
  EXPECT_TRUE(Application->Terminated());
}

// The form is built with new and no owner, so DoCreate is called by hand instead of through
// CreateForm. Release defers destruction until pending messages are processed, after which Screen
// holds no forms.
TEST_F(HeadlessTest, ReleaseDestroysTheFormAfterTheMessage) {
  auto* form = new TForm(nullptr);
  bool destroyed = false;
  form->DoCreate();
  form->OnDestroy = [&](rtl::TObject*) { destroyed = true; };
  form->Show();
  form->Release();
  EXPECT_FALSE(destroyed);
  ProcessPendingMessages();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(Screen->FormCount(), 0);
}

// Hears the cancel-mode notice a drop-down closes on.
class TDropDown : public TCustomControl {
 public:
  explicit TDropDown(TComponent* owner) : TCustomControl(owner) { SetTabStop(true); }
  // Each entry is the LParam of one cancel-mode notice, read as the control whose click caused it.
  std::vector<TControl*> cancelledBy;

 protected:
  void CMCancelMode(TMessage& m) override { cancelledBy.push_back(reinterpret_cast<TControl*>(m.LParam)); }
};

// Clicking the panel while the drop-down has focus sends the drop-down exactly one cancel-mode
// notice that names the panel.
TEST_F(HeadlessTest, ClickElsewhereTellsTheActiveControl) {
  auto* form = Application->CreateForm<TForm>();
  form->SetBounds(0, 0, 300, 200);
  auto* drop = new TDropDown(form);
  drop->SetBounds(10, 10, 100, 20);
  drop->SetParent(form);
  auto* panel = new TPanel(form);
  panel->SetBounds(10, 50, 100, 50);
  panel->SetParent(form);
  form->Show();
  drop->SetFocus();
  Click(panel, 5, 5);
  EXPECT_EQ(drop->cancelledBy, (std::vector<TControl*>{panel}));
}

// Inherits keeps its parent's font, so its section has no Font. entries. Setting Own's font size
// clears ParentFont, so Own stores Font.Height and ParentFont = False. Slicing from "object
// Inherits" to "object Own" works because Inherits is written first.
TEST_F(HeadlessTest, ControlsStoreTheirFontOnlyWhenItIsTheirOwn) {
  TForm form(nullptr);
  form.SetName("Form1");
  auto* inherits = new TPanel(&form);
  inherits->SetName("Inherits");
  inherits->SetParent(&form);
  auto* own = new TPanel(&form);
  own->SetName("Own");
  own->SetParent(&form);
  own->Font()->SetSize(14);
  EXPECT_FALSE(own->ParentFont());
  rtl::TMemoryStream text;
  WriteComponentToStream(&form, text, TFormFormat::Text);
  // Copies the stream's bytes, Size() of them, into a string so its text can be searched.
  std::string out(reinterpret_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size()));
  size_t inheritsAt = out.find("object Inherits");
  size_t ownAt = out.find("object Own");
  ASSERT_NE(inheritsAt, std::string::npos);
  ASSERT_NE(ownAt, std::string::npos);
  std::string inheritsPart = out.substr(inheritsAt, ownAt - inheritsAt);
  std::string ownPart = out.substr(ownAt);
  EXPECT_EQ(inheritsPart.find("Font."), std::string::npos) << inheritsPart;
  EXPECT_NE(ownPart.find("Font.Height"), std::string::npos) << ownPart;
  EXPECT_NE(ownPart.find("ParentFont = False"), std::string::npos) << ownPart;
}

TEST_F(HeadlessTest, SettingsTakenFromTheParentAreTheParentsToStore) {
  // Colour, 3-D look and hints follow the parent until the control sets its own; a
  // form written and read back keeps them following.
  struct TCase {
    const char* property;        // the setting
    const char* parentProperty;  // the flag that makes the control follow
    const char* parentValue;     // what the form sets, unlike the control's default
  };
  // Each value differs from the control's default, so following the parent shows in the result.
  const TCase cases[] = {
      {"Color", "ParentColor", "clRed"},
      {"Ctl3D", "ParentCtl3D", "False"},
      {"ShowHint", "ParentShowHint", "True"},
  };
  // Registration lets ReadComponentFromStream build the form and panel classes by name.
  RegisterControlClasses();  // the form and the panel read back
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.property);
    TForm form(nullptr);
    form.SetName("Form1");
    SetPropertyText(form, c.property, c.parentValue);
    auto* panel = new TPanel(&form);
    panel->SetName("Panel1");
    SetPropertyText(*panel, c.parentProperty, "True");
    panel->SetParent(&form);
    static_cast<TComponent*>(panel)->Loaded();  // takes the parent's setting, as after reading
    EXPECT_EQ(GetPropertyText(*panel, c.property), c.parentValue);
    rtl::TMemoryStream text;
    WriteComponentToStream(&form, text, TFormFormat::Text);
    std::string out(reinterpret_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size()));
    std::string panelPart = out.substr(out.find("object Panel1"));
    // The newline and four-space prefix match only a property line of the panel itself. "\n
    // Color =" cannot match inside "ParentColor =", so the check finds the setting alone.
    EXPECT_EQ(panelPart.find("\n    " + std::string(c.property) + " ="), std::string::npos) << panelPart;
    // Rewinds the stream, because writing left its position at the end.
    text.SetPosition(0);
    // The read copy is owned by the unique_ptr and destroyed at the end of each case.
    std::unique_ptr<TComponent> copy(ReadComponentFromStream(text));
    TComponent* panelCopy = copy->FindComponent("Panel1");
    ASSERT_NE(panelCopy, nullptr);
    // After reading back, the panel still follows its parent and so again holds the form's value.
    EXPECT_EQ(GetPropertyText(*panelCopy, c.parentProperty), "True");
    EXPECT_EQ(GetPropertyText(*panelCopy, c.property), c.parentValue);
  }
}

}  // namespace
}  // namespace ui::testing

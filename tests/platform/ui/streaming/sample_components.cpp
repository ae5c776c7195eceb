// The sample components of the streaming tests.
#include "sample_components.h"

#include <algorithm>

#include "ui/core/class_builder.h"
#include "ui/core/class_registry.h"
#include "ui/streaming/reader.h"
#include "ui/streaming/writer.h"

namespace sample {

const ui::TEnumInfo SampleAlignInfo("TSampleAlign", {"saNone", "saTop", "saBottom", "saClient"});
const ui::TEnumInfo SampleOptionInfo("TSampleOption", {"soEditing", "soTitles", "soIndicator", "soTabs"});
// Color properties may be written as these identifiers instead of numbers; TSampleFont and
// TSampleComponent both attach this map through Idents.
const ui::TIdentMap SampleColors{{0x0000FF, "clRed"}, {clBtnFace, "clBtnFace"}};

// Shared by every instance and never cleared in this code, so entries from successive loads pile
// up.
std::vector<std::string> TSampleComponent::loadLog;

// Built once, on the first call, as a function-local static; the font's published properties
// extend those of TPersistent. Spacing is not among them and goes through DefineProperties
// instead.
const ui::TClassInfo& TSampleFont::ClassInfo() {
  static const ui::TClassInfo info = ui::TClassBuilder<TSampleFont>("TSampleFont", &TPersistent::ClassInfo())
                                         .Property("Name", &TSampleFont::name, &TSampleFont::name)
                                         .Property("Size", &TSampleFont::size, &TSampleFont::size).Default(8)
                                         .Property("Color", &TSampleFont::color, &TSampleFont::color).Default(0).Idents(SampleColors)
                                         .Build();
  return info;
}

// Copies all four fields, spacing included, from another TSampleFont; any other source falls
// through to the base Assign.
void TSampleFont::Assign(const ui::TPersistent& source) {
  if (auto* f = dynamic_cast<const TSampleFont*>(&source)) {
    name = f->name;
    size = f->size;
    color = f->color;
    spacing = f->spacing;
    return;
  }
  TPersistent::Assign(source);
}

// Spacing is stored only when it is nonzero, the last argument; reading assigns whatever integer
// the stream holds.
void TSampleFont::DefineProperties(ui::TFiler& filer) {
  filer.DefineProperty(
      "Spacing", [this](ui::TReader& r) { spacing = r.ReadInteger(); },
      [this](ui::TWriter& w) { w.WriteInteger(spacing); }, spacing != 0);
}

// No parent class info is passed, so the column has only these four properties. Link is a
// component reference held inside a collection item.
const ui::TClassInfo& TSampleColumn::ClassInfo() {
  static const ui::TClassInfo info =
      ui::TClassBuilder<TSampleColumn>("TSampleColumn", nullptr)
          .Property("Title", &TSampleColumn::title, &TSampleColumn::title)
          .Property("FieldIndex", &TSampleColumn::fieldIndex, &TSampleColumn::fieldIndex).Default(0)
          .Property("Width", &TSampleColumn::width, &TSampleColumn::width).Default(64)
          .Property("Link", &TSampleColumn::link, &TSampleColumn::link)
          .Build();
  return info;
}

// Each Default matches the member initializer in the header (Options {soEditing, soTitles}, Color
// clBtnFace, Enabled true, Accel 'a'). Caption goes through SetCaption, so reading records
// captionSetWhileReading. Font, Lines and Columns have only a getter that returns the member
// object's address. Buddy uses the accessor pair, so free notifications follow the reference.
const ui::TClassInfo& TSampleComponent::ClassInfo() {
  static const ui::TClassInfo info =
      ui::TClassBuilder<TSampleComponent>("TSampleComponent", &TComponent::ClassInfo())
          .Property("Left", &TSampleComponent::left, &TSampleComponent::left).Default(0)
          .Property("Big", &TSampleComponent::big, &TSampleComponent::big)
          .Property("Enabled", &TSampleComponent::enabled, &TSampleComponent::enabled).Default(true)
          .Enum("Align", SampleAlignInfo, &TSampleComponent::align, &TSampleComponent::align).Default(saNone)
          .Set("Options", SampleOptionInfo, &TSampleComponent::options, &TSampleComponent::options)
              .Default(TSampleOptions{soEditing, soTitles})
          .Property("Caption", &TSampleComponent::caption, &TSampleComponent::SetCaption)
          .Property("Hint", &TSampleComponent::hint, &TSampleComponent::hint).Default("")
          .Property("Ratio", &TSampleComponent::ratio, &TSampleComponent::ratio).Default(0.0)
          .Property("Scale", &TSampleComponent::scale, &TSampleComponent::scale).Default(1.0f)
          .Property("Price", &TSampleComponent::price, &TSampleComponent::price).Default(rtl::Currency{})
          .Property("Stamp", &TSampleComponent::stamp, &TSampleComponent::stamp).Default(rtl::DateTime{})
          .Property("Accel", &TSampleComponent::accel, &TSampleComponent::accel).Default('a')
          .Property("Color", &TSampleComponent::color, &TSampleComponent::color).Default(clBtnFace).Idents(SampleColors)
          .Property("Font", [](const TSampleComponent& c) { return &c.font; })
          .Property("Lines", [](const TSampleComponent& c) { return &c.lines; })
          .Property("Columns", [](const TSampleComponent& c) { return &c.columns; })
          .Property("Buddy", &TSampleComponent::Buddy, &TSampleComponent::SetBuddy)
          .Event("OnChange", &TSampleComponent::OnChange)
          .Event("OnValidate", &TSampleComponent::OnValidate)
          .Build();
  return info;
}

// Columns gets a factory so that each Add creates a TSampleColumn, which Notification and
// BuildRichForm cast the items back to.
TSampleComponent::TSampleComponent(ui::TComponent* owner)
    : TComponent(owner), columns([](rtl::TCollection* c) { return new TSampleColumn(c); }) {}

TSampleComponent::~TSampleComponent() = default;

// The old buddy's free notification is removed before switching, and one is requested from the new
// buddy, so Notification hears when the current buddy goes away. Passing nullptr only drops the
// old link.
void TSampleComponent::SetBuddy(TSampleComponent* value) {
  if (buddy_) RemoveFreeNotification(buddy_);
  buddy_ = value;
  if (buddy_) FreeNotification(buddy_);
}

// Both IsReading and IsLoading must hold, so a call made from code after loading stores false.
void TSampleComponent::SetCaption(const std::string& value) {
  caption = value;
  captionSetWhileReading = IsReading() && IsLoading();
}

// The base Loaded runs first. The entry is the name plus "->" and the buddy's name when the
// reference is already set, e.g. "First->Second"; a bare "First" means the buddy was still null.
void TSampleComponent::Loaded() {
  TComponent::Loaded();
  loadLog.push_back(Name() + (buddy_ ? "->" + buddy_->Name() : ""));
}

// On removal, clears the buddy pointer if it names the removed component, and clears every column
// link that points at it; other operations reach only the base.
void TSampleComponent::Notification(ui::TComponent* c, ui::TOperation op) {
  TComponent::Notification(c, op);
  if (op == ui::opRemove && c == buddy_) buddy_ = nullptr;
  if (op == ui::opRemove) {
    for (int i = 0; i < columns.Count(); ++i) {
      auto* col = rtl::ItemAs<TSampleColumn>(columns, i);
      if (col->link == c) col->link = nullptr;
    }
  }
}

// Extra is stored only when it is nonempty; reading empties the vector first, then takes 64-bit
// integers until the list ends. Blob reading sizes the buffer to the whole stream and skips
// ReadBuffer for a zero-length stream; writing likewise skips an empty buffer.
void TSampleComponent::DefineProperties(ui::TFiler& filer) {
  filer.DefineProperty(
      "Extra",
      [this](ui::TReader& r) {
        extra.clear();
        r.ReadListBegin();
        while (!r.EndOfList()) extra.push_back(r.ReadInt64());
        r.ReadListEnd();
      },
      [this](ui::TWriter& w) {
        w.WriteListBegin();
        for (int64_t v : extra) w.WriteInteger(v);
        w.WriteListEnd();
      },
      !extra.empty());
  filer.DefineBinaryProperty(
      "Blob",
      [this](rtl::TStream& s) {
        blob.resize(static_cast<size_t>(s.Size()));
        if (!blob.empty()) s.ReadBuffer(blob.data(), static_cast<int64_t>(blob.size()));
      },
      [this](rtl::TStream& s) {
        if (!blob.empty()) s.WriteBuffer(blob.data(), static_cast<int64_t>(blob.size()));
      },
      !blob.empty());
}

// Publishes the two handlers under the names that BuildRichForm binds OnChange and OnValidate to,
// and the field First under its own name.
const ui::TClassInfo& TSampleForm::ClassInfo() {
  static const ui::TClassInfo info = ui::TClassBuilder<TSampleForm>("TSampleForm", &TSampleComponent::ClassInfo())
                                         .Method("HandleChange", &TSampleForm::HandleChange)
                                         .Method("HandleValidate", &TSampleForm::HandleValidate)
                                         .Field("First", &TSampleForm::First)
                                         .Build();
  return info;
}

void TSampleForm::HandleChange(rtl::TObject*) { ++changes; }
// Ignores the incoming code and always sets 42.
void TSampleForm::HandleValidate(rtl::TObject*, int& code) { code = 42; }

const ui::TClassInfo& TGridStandIn::ClassInfo() {
  static const ui::TClassInfo info = ui::TClassBuilder<TGridStandIn>("TGridStandIn", &TComponent::ClassInfo()).Build();
  return info;
}

void TGridStandIn::DefineProperties(ui::TFiler& filer) {
  filer.DefineProperty(
      "ColCount", [this](ui::TReader& r) { colCount = r.ReadInteger(); },
      [this](ui::TWriter& w) { w.WriteInteger(colCount); }, true);
  filer.DefineProperty(
      "ColWidths",
      [this](ui::TReader& r) {
        // Sized from colCount, so ColCount must already hold its read value; a negative count is
        // clamped to zero and gives an empty list. Each entry is then overwritten from the stream.
        colWidths.assign(static_cast<size_t>(std::max(colCount, 0)), 0);
        r.ReadListBegin();
        for (int& w : colWidths) w = r.ReadInteger();
        r.ReadListEnd();
      },
      [this](ui::TWriter& w) {
        w.WriteListBegin();
        for (int v : colWidths) w.WriteInteger(v);
        w.WriteListEnd();
      },
      true);
  filer.DefineProperty(
      "DAOColumns",
      [this](ui::TReader& r) {
        columns.clear();
        r.ReadListBegin();
        // Reads colCount - 1 records of title, field index and width; with colCount 3, as the
        // sample writer sets, that is two. The writer writes every entry in columns.
        for (int i = 0; i < colCount - 1; ++i) {
          Column c;
          c.title = r.ReadString();
          c.fieldIndex = r.ReadInteger();
          c.width = r.ReadInteger();
          columns.push_back(c);
        }
        r.ReadListEnd();
      },
      [this](ui::TWriter& w) {
        w.WriteListBegin();
        for (const Column& c : columns) {
          w.WriteString(c.title);
          w.WriteInteger(c.fieldIndex);
          w.WriteInteger(c.width);
        }
        w.WriteListEnd();
      },
      active);
}

const ui::TClassInfo& TSamplePanel::ClassInfo() {
  static const ui::TClassInfo info = ui::TClassBuilder<TSamplePanel>("TSamplePanel", &TComponent::ClassInfo()).Build();
  return info;
}

TSamplePanel::~TSamplePanel() {
  // The children may outlive this part of the object (the form owns them): detach them
  // while the list still exists.
  for (TSamplePanel* child : children) child->parent_ = nullptr;
  children.clear();
  // Removes this panel from its own parent's children list.
  SetParentComponent(nullptr);
}

// Leaving the old parent's list before joining the new one keeps a panel listed under at most one
// parent. A value that is null or not a TSamplePanel leaves the panel without a parent.
void TSamplePanel::SetParentComponent(ui::TComponent* value) {
  if (parent_) std::erase(parent_->children, this);
  parent_ = dynamic_cast<TSamplePanel*>(value);
  if (parent_) parent_->children.push_back(this);
}

// After the base children, reports only the panel children whose owner is root.
void TSamplePanel::GetChildren(const std::function<void(ui::TComponent*)>& proc, ui::TComponent* root) {
  TComponent::GetChildren(proc, root);
  for (TSamplePanel* child : children) {
    if (child->Owner() == root) proc(child);
  }
}

void TSamplePanel::Notification(ui::TComponent* c, ui::TOperation op) {
  TComponent::Notification(c, op);
  // Erasing a component that is not listed changes nothing.
  if (op == ui::opRemove) std::erase(children, c);
}

void RegisterSampleClasses() {
  ui::RegisterClasses({&TSampleForm::ClassInfo(), &TSampleComponent::ClassInfo(), &TGridStandIn::ClassInfo(),
                       &TSamplePanel::ClassInfo()});
}

// The caller owns the returned form; every component created here has the form as owner.
TSampleForm* BuildRichForm() {
  auto* form = new TSampleForm(nullptr);
  form->SetName("SampleForm");
  form->SetCaption("Customers");
  form->left = 8;
  auto* first = new TSampleComponent(form);
  first->SetName("First");
  auto* second = new TSampleComponent(form);
  second->SetName("Second");
  auto* inner = new TSampleComponent(form);
  inner->SetName("Inner");

  // Values away from the defaults and the easy cases: a negative Left, a Big above 32 bits (2^40),
  // a caption with quotes, a line break and non-ASCII bytes, and a 300-character hint.
  first->left = -129;
  first->big = int64_t{1} << 40;
  first->enabled = false;
  first->align = saClient;
  first->options = TSampleOptions{soIndicator, soTabs};
  first->SetCaption("It's \"quoted\"\r\nand caf\xC3\xA9 \xE2\x82\xAC");
  first->hint = std::string(300, 'h');
  first->ratio = 0.1;
  first->scale = 2.5f;
  first->price = rtl::Currency::FromScaled(123456789);
  first->stamp = rtl::DateTime{45000.75};
  first->accel = '&';
  first->color = 0x0000FF;
  first->font.name = "Serif";
  first->font.size = 12;
  first->font.color = clBtnFace;
  first->lines.Add("First");
  first->lines.Add("Prior");
  // An empty last line, so an empty entry must survive a round trip.
  first->lines.Add("");
  first->SetBuddy(second);  // forward reference
  first->extra = {1, -200, 70000, int64_t{1} << 35};
  // Byte i holds i*7 truncated to 8 bits: i = 37 gives 259, stored as 3.
  for (int i = 0; i < 100; ++i) first->blob.push_back(static_cast<uint8_t>(i * 7));
  auto* col = static_cast<TSampleColumn*>(first->columns.Add());
  col->title = "Name";
  col->link = inner;  // a reference from inside a collection item
  col = static_cast<TSampleColumn*>(first->columns.Add());
  col->title = "City";
  col->fieldIndex = 3;
  col->width = 120;
  // Binds by method name with no object; the names are those TSampleForm publishes.
  first->OnChange.Bind("HandleChange", nullptr);
  first->OnValidate.Bind("HandleValidate", nullptr);

  second->SetBuddy(first);  // backward reference
  // Second gets a double near the edge of the range and an empty Options set, unlike the default
  // {soEditing, soTitles}.
  second->ratio = -1.5e300;
  second->options = TSampleOptions{};
  second->align = saTop;
  second->SetCaption("");
  // Inner's buddy is the root form itself, accepted because TSampleForm is a TSampleComponent.
  inner->SetBuddy(form);
  inner->SetCaption("x");
  return form;
}

}  // namespace sample

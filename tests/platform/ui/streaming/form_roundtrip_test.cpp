// Writing and reading component trees: every property kind, defaults left out,
// nested persistents, collections, references both ways, Loaded, events, both
// encodings.
#include <gtest/gtest.h>

#include <memory>

#include "form_compare.h"
#include "sample_components.h"
#include "ui/core/class_builder.h"
#include "ui/streaming/form_convert.h"
#include "ui/streaming/form_file.h"
#include "ui/streaming/reader.h"
#include "ui/streaming/writer.h"

namespace {

using sample::TSampleComponent;
using sample::TSampleForm;

// SetUp registers the sample classes that reading needs. It also empties the static loadLog, which
// otherwise keeps entries from earlier tests.
class FormRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    sample::RegisterSampleClasses();
    TSampleComponent::loadLog.clear();
  }

  // Writes the root in the chosen encoding to a memory stream and returns the raw bytes as a
  // string.
  static std::string Write(ui::TComponent* root, ui::TFormFormat format) {
    rtl::TMemoryStream s;
    ui::WriteComponentToStream(root, s, format);
    return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
  }

  // Copies the bytes into a fresh stream and rewinds it to 0 so reading starts at the first byte.
  // The component is read with no owner, and the caller takes ownership through the unique_ptr.
  static std::unique_ptr<ui::TComponent> Read(const std::string& bytes, const ui::TFormReadOptions& options = {}) {
    rtl::TMemoryStream s;
    s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    s.SetPosition(0);
    return std::unique_ptr<ui::TComponent>(ui::ReadComponentFromStream(s, nullptr, options));
  }
};

// The same built form goes through each encoding in turn and is compared as a whole tree.
TEST_F(FormRoundTrip, EveryPropertyKindSurvivesBothEncodings) {
  std::unique_ptr<TSampleForm> original(sample::BuildRichForm());
  for (auto format : {ui::TFormFormat::Binary, ui::TFormFormat::Text}) {
    SCOPED_TRACE(format == ui::TFormFormat::Binary ? "binary" : "text");
    auto copy = Read(Write(original.get(), format));
    ASSERT_EQ(copy->ClassName(), "TSampleForm");
    sample::ExpectSameTree(*original, *copy);
  }
}

// The writer's binary, turned into text and back, must give identical bytes. The converter's text
// must also equal what the writer produces directly in text format.
TEST_F(FormRoundTrip, ConverterIsLosslessBothWays) {
  std::unique_ptr<TSampleForm> original(sample::BuildRichForm());
  std::string binary = Write(original.get(), ui::TFormFormat::Binary);
  // A span viewing the string's bytes as uint8_t, without a copy.
  auto bytes = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(binary.data()), binary.size());
  std::string text = ui::BinaryFormToText(bytes);
  std::vector<uint8_t> back = ui::TextFormToBinary(text);
  EXPECT_EQ(std::string(back.begin(), back.end()), binary);
  EXPECT_EQ(text, Write(original.get(), ui::TFormFormat::Text));
  EXPECT_EQ(ui::BinaryFormToText(back), text);
  // Lines stay short: long strings and binary data are split.
  size_t start = 0;
  // The loop depends on the text ending in '\n'. Otherwise find would return npos and the length
  // computed below would be meaningless.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    EXPECT_LE(end - start, 100u) << text.substr(start, end - start);
    start = end + 1;
  }
}

TEST_F(FormRoundTrip, PropertiesEqualToTheirDefaultsAreNotStored) {
  TSampleComponent c(nullptr);
  c.SetName("Plain");
  // Only the properties without a declared default are written (Font.Name has none).
  EXPECT_EQ(Write(&c, ui::TFormFormat::Text),
            "object Plain: TSampleComponent\n"
            "  Big = 0\n"
            "  Caption = ''\n"
            "  Font.Name = 'Sans'\n"
            "end\n");
  // Each changed property then appears in property-table order, not in the order of these
  // assignments. For example, Enabled is listed before Align although it is set last.
  c.align = sample::saBottom;
  c.options = sample::TSampleOptions{sample::soEditing};
  c.color = 0x0000FF;
  c.font.size = 9;
  c.lines.Add("x");
  c.enabled = false;
  EXPECT_EQ(Write(&c, ui::TFormFormat::Text),
            "object Plain: TSampleComponent\n"
            "  Big = 0\n"
            "  Enabled = False\n"
            "  Align = saBottom\n"
            "  Options = [soEditing]\n"
            "  Caption = ''\n"
            "  Color = clRed\n"
            "  Font.Name = 'Sans'\n"
            "  Font.Size = 9\n"
            "  Lines.Strings = (\n"
            "    'x')\n"
            "end\n");
}

// The nested Font object's values are written flattened under the "Font." prefix and read back
// into the same sub-object.
TEST_F(FormRoundTrip, NestedObjectsStoreTheirOwnDataUnderTheirPath) {
  TSampleComponent c(nullptr);
  c.SetName("C");
  c.font.spacing = 3;
  std::string text = Write(&c, ui::TFormFormat::Text);
  EXPECT_NE(text.find("  Font.Name = 'Sans'\n  Font.Spacing = 3\n"), std::string::npos) << text;
  auto copy = Read(text);
  EXPECT_EQ(static_cast<TSampleComponent*>(copy.get())->font.spacing, 3);
}

// loadLog shows one Loaded per component, in creation order, and each entry already shows its
// Buddy. First's Buddy names Second, which comes later in the stream. So all references, the
// column's link and the root's First field are resolved before any Loaded runs.
TEST_F(FormRoundTrip, ReferencesAreResolvedBeforeLoadedWhichRunsOnceInCreationOrder) {
  std::unique_ptr<TSampleForm> original(sample::BuildRichForm());
  auto copy = Read(Write(original.get(), ui::TFormFormat::Binary));
  auto* form = static_cast<TSampleForm*>(copy.get());
  EXPECT_EQ(TSampleComponent::loadLog,
            (std::vector<std::string>{"SampleForm", "First->Second", "Second->First", "Inner->SampleForm"}));
  auto* first = static_cast<TSampleComponent*>(form->FindComponent("First"));
  auto* second = static_cast<TSampleComponent*>(form->FindComponent("Second"));
  auto* inner = static_cast<TSampleComponent*>(form->FindComponent("Inner"));
  EXPECT_EQ(first->Buddy(), second);  // written before Second existed
  EXPECT_EQ(second->Buddy(), first);
  EXPECT_EQ(inner->Buddy(), form);
  EXPECT_EQ(rtl::ItemAs<sample::TSampleColumn>(first->columns, 0)->link, inner);
  EXPECT_EQ(form->First, first);  // the root's field
  // Both the root and a child must have their loading and reading flags cleared once the read
  // returns.
  for (ui::TComponent* c : {static_cast<ui::TComponent*>(form), static_cast<ui::TComponent*>(first)}) {
    EXPECT_FALSE(c->IsLoading());
    EXPECT_FALSE(c->IsReading());
  }
  // The caption was assigned while reading; assigning it afterwards clears the marker.
  EXPECT_TRUE(first->captionSetWhileReading);
  first->SetCaption("later");
  EXPECT_FALSE(first->captionSetWhileReading);
}

// The callback runs once per read, whatever the encoding.
TEST_F(FormRoundTrip, BeforeLoadedSeesTheWholeFormBeforeAnyLoaded) {
  // A form runner sets there what forms never store; each encoding calls it once.
  std::unique_ptr<TSampleForm> original(sample::BuildRichForm());
  for (auto format : {ui::TFormFormat::Binary, ui::TFormFormat::Text}) {
    TSampleComponent::loadLog.clear();
    std::vector<std::string> seen;
    ui::TFormReadOptions options;
    options.beforeLoaded = [&](ui::TComponent* root) {
      auto* first = static_cast<TSampleComponent*>(root->FindComponent("First"));
      // Records the root's name, First's buddy and the number of Loaded calls so far.
      // "SampleForm:Second:0" proves that the references are resolved and that no Loaded has run
      // yet.
      seen.push_back(root->Name() + ":" + (first && first->Buddy() ? first->Buddy()->Name() : "?") + ":" +
                     std::to_string(TSampleComponent::loadLog.size()));
      // A value set here must still be there after the read, so neither Loaded nor the rest of
      // reading overwrites it.
      first->hint = "set before Loaded";
    };
    rtl::TMemoryStream s;
    ui::WriteComponentToStream(original.get(), s, format);
    s.SetPosition(0);
    std::unique_ptr<ui::TComponent> copy(ui::ReadComponentFromStream(s, nullptr, options));
    EXPECT_EQ(seen, (std::vector<std::string>{"SampleForm:Second:0"}));
    // All four components still get their Loaded after the callback.
    EXPECT_EQ(TSampleComponent::loadLog.size(), 4u);
    EXPECT_EQ(static_cast<TSampleComponent*>(copy->FindComponent("First"))->hint, "set before Loaded");
  }
}

// Handler names stored in the form are bound to methods of the read root. Calling them updates
// that root's changes counter and returns code 42 through the reference argument.
TEST_F(FormRoundTrip, EventsBindToTheRootsMethods) {
  std::unique_ptr<TSampleForm> original(sample::BuildRichForm());
  auto copy = Read(Write(original.get(), ui::TFormFormat::Binary));
  auto* form = static_cast<TSampleForm*>(copy.get());
  auto* first = static_cast<TSampleComponent*>(form->FindComponent("First"));
  ASSERT_TRUE(first->OnChange);
  first->OnChange(first);
  EXPECT_EQ(form->changes, 1);
  int code = 0;
  first->OnValidate(first, code);
  EXPECT_EQ(code, 42);
}

// An unknown handler name fails with the line and property path. With ignoreHandlers the event
// stays unbound but keeps its method name, so writing the form reproduces the line.
TEST_F(FormRoundTrip, IgnoredHandlersKeepTheirNamesForWritingBack) {
  std::string text =
      "object F: TSampleForm\n"
      "  OnChange = NoSuchMethod\n"
      "end\n";
  try {
    Read(text);
    ADD_FAILURE() << "unknown handler accepted";
  } catch (const rtl::EReadError& e) {
    EXPECT_EQ(e.Message(), "Line 2: Error reading F.OnChange: Method NoSuchMethod not found in TSampleForm");
  }
  ui::TFormReadOptions options;
  options.ignoreHandlers = true;
  auto form = Read(text, options);
  auto* f = static_cast<TSampleForm*>(form.get());
  EXPECT_FALSE(f->OnChange);
  EXPECT_EQ(f->OnChange.MethodName(), "NoSuchMethod");
  EXPECT_NE(Write(f, ui::TFormFormat::Text).find("OnChange = NoSuchMethod"), std::string::npos);
}

// Reading into an existing root reuses the component it already owns under the same name. The same
// pointer receives Left = 5, and only Added is created. Added's Buddy resolves to the reused
// component, the root takes the stream's name, and the whole stream is consumed.
TEST_F(FormRoundTrip, ReadingIntoAnExistingRootReusesComponentsItAlreadyOwns) {
  TSampleForm form(nullptr);
  auto* made = new TSampleComponent(&form);  // as a form's constructor would make it
  made->SetName("First");
  rtl::TMemoryStream s;
  std::string text =
      "object SampleForm: TSampleForm\n"
      "  object First: TSampleComponent\n"
      "    Left = 5\n"
      "  end\n"
      "  object Added: TSampleComponent\n"
      "    Buddy = First\n"
      "  end\n"
      "end\n";
  s.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
  s.SetPosition(0);
  EXPECT_EQ(ui::ReadComponentFromStream(s, &form), &form);
  ASSERT_EQ(form.ComponentCount(), 2);
  EXPECT_EQ(form.Components(0), made);
  EXPECT_EQ(made->left, 5);
  EXPECT_EQ(static_cast<TSampleComponent*>(form.Components(1))->Buddy(), made);
  EXPECT_EQ(form.Name(), "SampleForm");
  EXPECT_EQ(s.Position(), s.Size());
}

// InnerPanel is owned by the root but parented to Outer, so it is written nested inside Outer.
// Plain, which has no parent set, appears before Outer in the expected text.
TEST_F(FormRoundTrip, ChildrenWithAParentAreStoredInsideIt) {
  sample::TSamplePanel root(nullptr);
  root.SetName("Form1");
  auto* outer = new sample::TSamplePanel(&root);
  outer->SetName("Outer");
  outer->SetParentComponent(&root);
  auto* inner = new sample::TSamplePanel(&root);  // owned by the form, drawn in Outer
  inner->SetName("InnerPanel");
  inner->SetParentComponent(outer);
  auto* plain = new TSampleComponent(&root);
  plain->SetName("Plain");
  std::string text = Write(&root, ui::TFormFormat::Text);
  EXPECT_EQ(text,
            "object Form1: TSamplePanel\n"
            "  object Plain: TSampleComponent\n"
            "    Big = 0\n"
            "    Caption = ''\n"
            "    Font.Name = 'Sans'\n"
            "  end\n"
            "  object Outer: TSamplePanel\n"
            "    object InnerPanel: TSamplePanel\n"
            "    end\n"
            "  end\n"
            "end\n");
  auto copy = Read(text);
  auto* outerCopy = static_cast<sample::TSamplePanel*>(copy->FindComponent("Outer"));
  auto* innerCopy = static_cast<sample::TSamplePanel*>(copy->FindComponent("InnerPanel"));
  // FindComponent on the root finds InnerPanel, so reading it inside Outer still makes the root
  // its owner.
  ASSERT_NE(innerCopy, nullptr);  // owned by the root although stored inside Outer
  EXPECT_EQ(innerCopy->GetParentComponent(), outerCopy);
  EXPECT_EQ(outerCopy->GetParentComponent(), copy.get());
  // Writing the copy gives the same text, so the parent layout survives a full round.
  EXPECT_EQ(Write(copy.get(), ui::TFormFormat::Text), text);
}

// The second Columns value replaces the items of the first. Ghost is never resolved, so the read
// succeeds, and two items remain with the first one linking to F.
TEST_F(FormRoundTrip, ACollectionReadTwiceDropsReferencesOfItsOldItems) {
  // The first Columns value refers to a component that does not exist; the second
  // replaces those items, so nothing is left to resolve.
  auto form = Read(
      "object F: TSampleForm\n"
      "  Columns = <\n"
      "    item\n"
      "      Link = Ghost\n"
      "    end>\n"
      "  Columns = <\n"
      "    item\n"
      "      Link = F\n"
      "    end\n"
      "    item\n"
      "    end>\n"
      "end\n");
  auto* f = static_cast<TSampleForm*>(form.get());
  ASSERT_EQ(f->columns.Count(), 2);
  EXPECT_EQ(rtl::ItemAs<sample::TSampleColumn>(f->columns, 0)->link, f);
}

// A component whose nested property leads back to itself.
class TLoopy : public ui::TComponent {
  KORVANE_PUBLISHED
 public:
  using ui::TComponent::TComponent;
  // Starts at 1.
  int depth = 1;
};

// The class info is built once, on the first call, on top of TComponent's. The Again getter
// returns the object itself, so following nested properties never reaches an end.
const ui::TClassInfo& TLoopy::ClassInfo() {
  static const ui::TClassInfo info = ui::TClassBuilder<TLoopy>("TLoopy", &TComponent::ClassInfo())
                                         .Property("Depth", &TLoopy::depth, &TLoopy::depth)
                                         .Property("Again", [](const TLoopy& l) { return const_cast<rtl::TObject*>(static_cast<const rtl::TObject*>(&l)); })
                                         .Build();
  return info;
}

// rfind with position 0 checks that the message starts with the given path prefix. The writer
// names the repeated Again chain where it gives up.
TEST_F(FormRoundTrip, WritingStopsAtNestedPropertiesThatLeadBack) {
  TLoopy loopy(nullptr);
  rtl::TMemoryStream s;
  try {
    ui::WriteComponentToStream(&loopy, s, ui::TFormFormat::Binary);
    ADD_FAILURE() << "written";
  } catch (const rtl::EWriteError& e) {
    EXPECT_EQ(e.Message().rfind("Nested properties too deep at Again.Again.", 0), 0u) << e.Message();
  }
  EXPECT_EQ(s.Size(), 0);  // nothing half-written reaches the stream
}

// The grid stores ColCount, a ColWidths list and its columns as custom data, and reading must
// rebuild all three.
TEST_F(FormRoundTrip, GridStandInStoresItsColumnsAndReadsThemBack) {
  sample::TGridStandIn grid(nullptr);
  grid.SetName("Grid1");
  grid.colCount = 3;
  grid.colWidths = {11, 64, 120};
  grid.columns = {{"Name", 0, 64}, {"City", 3, 120}};
  grid.active = true;
  auto copy = Read(Write(&grid, ui::TFormFormat::Text));
  auto* g = static_cast<sample::TGridStandIn*>(copy.get());
  EXPECT_EQ(g->colCount, 3);
  EXPECT_EQ(g->colWidths, (std::vector<int>{11, 64, 120}));
  ASSERT_EQ(g->columns.size(), 2u);
  EXPECT_EQ(g->columns[1].title, "City");
  EXPECT_EQ(g->columns[1].fieldIndex, 3);
  EXPECT_EQ(g->columns[1].width, 120);
  // Saved while inactive: no DAOColumns.
  grid.active = false;
  // With active false, writing leaves out the DAOColumns entry completely.
  EXPECT_EQ(Write(&grid, ui::TFormFormat::Text).find("DAOColumns"), std::string::npos);
}

}  // namespace

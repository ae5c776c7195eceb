// Malformed forms: each kind of fault gives rtl::EReadError with a clear message, and
// the read leaves no component it created behind (run under AddressSanitizer, which
// also reports leaks).
#include <gtest/gtest.h>

#include <memory>

#include "sample_components.h"
#include "ui/streaming/form_convert.h"
#include "ui/streaming/form_file.h"
#include "ui/streaming/reader.h"

namespace {

using sample::TSampleComponent;
using sample::TSampleForm;

// SetUp registers the sample classes and empties the static loadLog, because the tests check that
// no Loaded ran.
class MalformedForm : public ::testing::Test {
 protected:
  void SetUp() override {
    sample::RegisterSampleClasses();
    TSampleComponent::loadLog.clear();
  }
};

// Reads text into an existing form and returns the error message ("" when it reads).
std::string ReadIntoForm(TSampleForm& form, const std::string& text) {
  rtl::TMemoryStream s;
  s.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
  s.SetPosition(0);
  try {
    // The returned root is ignored; only whether the call throws matters.
    ui::ReadComponentFromStream(s, &form);
  } catch (const rtl::EReadError& e) {
    // Only EReadError is caught, so any other exception escapes and fails the test.
    return e.Message();
  }
  return "";
}

TEST_F(MalformedForm, EachFaultIsAReadErrorAndCreatedComponentsAreGone) {
  const struct {
    const char* what;
    const char* text;
    const char* message;
  } cases[] = {
      {"unknown class",
       "object F: TSampleForm\n  object A: TSampleComponent\n  end\n  object B: TNoSuchClass\n  end\nend\n",
       "Line 4: Class TNoSuchClass not found"},
      {"unknown property", "object F: TSampleForm\n  object A: TSampleComponent\n    Colour = 1\n  end\nend\n",
       "Line 3: Error reading A.Colour: Property Colour does not exist"},
      {"unknown nested property", "object F: TSampleForm\n  Font.Weight = 1\nend\n",
       "Line 2: Error reading F.Font.Weight: Property Weight does not exist"},
      {"wrong value type", "object F: TSampleForm\n  object A: TSampleComponent\n    Left = 'eight'\n  end\nend\n",
       "Line 3: Error reading A.Left: Integer expected but string found"},
      {"Boolean as integer", "object F: TSampleForm\n  Enabled = 1\nend\n",
       "Line 2: Error reading F.Enabled: Boolean expected but integer found"},
      {"unknown enumeration member", "object F: TSampleForm\n  Align = saMiddle\nend\n",
       "Line 2: Error reading F.Align: saMiddle is not a member of TSampleAlign"},
      {"unknown set member", "object F: TSampleForm\n  Options = [soEditing, soBogus]\nend\n",
       "Line 2: Error reading F.Options: soBogus is not a member of TSampleOption"},
      {"integer out of range", "object F: TSampleForm\n  Left = 3000000000\nend\n",
       "Line 2: Error reading F.Left: 3000000000 is out of range for property Left"},
      {"list too long", "object F: TSampleForm\n  object G: TGridStandIn\n    ColCount = 2\n    ColWidths = (11 64 99)\n  end\nend\n",
       "Line 4: Error reading G.ColWidths: End of list expected but integer found"},
      {"list too short", "object F: TSampleForm\n  object G: TGridStandIn\n    ColCount = 3\n    ColWidths = (11 64)\n  end\nend\n",
       "Line 4: Error reading G.ColWidths: Integer expected but end of list found"},
      {"missing reference", "object F: TSampleForm\n  object A: TSampleComponent\n    Buddy = Ghost\n  end\nend\n",
       "Line 3: Error reading A.Buddy: Component Ghost not found"},
      {"reference of the wrong class",
       "object F: TSampleForm\n  object A: TSampleComponent\n    Buddy = G\n  end\n  object G: TGridStandIn\n  end\nend\n",
       "Line 5: Error reading A.Buddy: Invalid property value: Buddy needs TSampleComponent, not TGridStandIn"},
      {"duplicate name", "object F: TSampleForm\n  object A: TSampleComponent\n  end\n  object A: TGridStandIn\n  end\nend\n",
       "Line 4: Error reading A: A component named A already exists"},
      {"invalid name", "object F: TSampleForm\n  object A: TSampleComponent\n  end\n  object 1: TGridStandIn\n  end\nend\n",
       "Line 4, column 10: Class name expected but number 1 found"},
      {"collection of the wrong item property", "object F: TSampleForm\n  Columns = <\n    item\n      Heading = 'x'\n    end>\nend\n",
       "Line 4: Error reading F.Columns[0].Heading: Property Heading does not exist"},
      {"inherited component missing", "object F: TSampleForm\n  inherited Gone: TSampleComponent\n  end\nend\n",
       "Line 2: Ancestor for 'Gone' not found"},
      {"syntax", "object F: TSampleForm\n  Left = ]\nend\n", "Line 2, column 10: Value expected but ']' found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TSampleForm form(nullptr);
    auto* own = new TSampleComponent(&form);  // made by the form itself: must survive
    own->SetName("Own");
    EXPECT_EQ(ReadIntoForm(form, c.text), c.message);
    // Exactly Own remains. Components the failed read created are gone, including ones already
    // read completely, such as A before the unknown class.
    ASSERT_EQ(form.ComponentCount(), 1);
    EXPECT_EQ(form.Components(0), own);
    EXPECT_EQ(form.First, nullptr);
    EXPECT_FALSE(form.IsLoading());
    EXPECT_FALSE(form.IsReading());
    // No Loaded runs when reading fails.
    EXPECT_TRUE(TSampleComponent::loadLog.empty());
  }
}

// Every prefix of a valid binary form, from 0 bytes up to one short of the full size, must throw
// EReadError. At length 0 nothing is written, so an empty stream is covered too.
TEST_F(MalformedForm, EveryTruncationOfAValidFormFailsCleanly) {
  std::unique_ptr<TSampleForm> original(sample::BuildRichForm());
  rtl::TMemoryStream full;
  ui::WriteComponentToStream(original.get(), full, ui::TFormFormat::Binary);
  const auto* bytes = full.Memory();
  for (int64_t len = 0; len < full.Size(); ++len) {
    SCOPED_TRACE(len);
    rtl::TMemoryStream cut;
    if (len) cut.WriteBuffer(bytes, len);
    cut.SetPosition(0);
    ui::TReader reader(cut);
    EXPECT_THROW(reader.ReadRootComponent(nullptr), rtl::EReadError);
  }
  // None of the truncated reads got as far as calling any Loaded.
  EXPECT_TRUE(TSampleComponent::loadLog.empty());
}

// Bad signatures and an unregistered root class are reported without line or offset.
TEST_F(MalformedForm, BadSignatureAndBadTags) {
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* message;
  } cases[] = {
      {"no signature", {'T', 'P', 'F', '1', 0, 0, 0, 0}, "Invalid stream format"},
      {"empty", {}, "Invalid stream format"},
      {"unregistered root class", {'T', 'P', 'F', '0', 4, 'T', 'A', 'b', 'c', 0, 0, 0}, "Class TAbc not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rtl::TMemoryStream s;
    if (!c.bytes.empty()) s.WriteBuffer(c.bytes.data(), static_cast<int64_t>(c.bytes.size()));
    s.SetPosition(0);
    ui::TReader reader(s);
    try {
      reader.ReadRootComponent(nullptr);
      ADD_FAILURE() << "accepted";
    } catch (const rtl::EReadError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // A tag beyond the format inside a known component.
  std::vector<uint8_t> bad = {'T', 'P', 'F', '0', 16};
  // The 16 is the length prefix of "TSampleComponent", which has 16 characters.
  for (char ch : std::string("TSampleComponent")) bad.push_back(static_cast<uint8_t>(ch));
  // A name "S" of length 1 and a property "Left" of length 4, then tag 99 and two zero bytes. The
  // message names the path but no offset.
  for (uint8_t b : std::vector<uint8_t>{1, 'S', 4, 'L', 'e', 'f', 't', 99, 0, 0}) bad.push_back(b);
  rtl::TMemoryStream s;
  s.WriteBuffer(bad.data(), static_cast<int64_t>(bad.size()));
  s.SetPosition(0);
  ui::TReader reader(s);
  try {
    reader.ReadRootComponent(nullptr);
    ADD_FAILURE() << "accepted";
  } catch (const rtl::EReadError& e) {
    EXPECT_EQ(e.Message(), "Error reading S.Left: Invalid value type 99");
  }
}

// Loaded is where the failure comes from here, after all properties and children have been read.
TEST_F(MalformedForm, FailingLoadedLeavesNothingBehind) {
  // A root whose Loaded fails, as a data control that cannot open would.
  struct TFailing : TSampleComponent {
    using TSampleComponent::TSampleComponent;
    // The base Loaded runs first, then the throw.
    void Loaded() override {
      TSampleComponent::Loaded();
      throw rtl::Exception("cannot open");
    }
  };
  TFailing root(nullptr);
  std::string text = "object F: TSampleForm\n  object A: TSampleComponent\n  end\nend\n";
  rtl::TMemoryStream s;
  s.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
  s.SetPosition(0);
  try {
    ui::ReadComponentFromStream(s, &root);
    ADD_FAILURE() << "accepted";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), "cannot open");  // the component's own error, unchanged
  }
  // The child A created by the read is removed even though the failure came after reading
  // finished, and the loading flag is cleared.
  EXPECT_EQ(root.ComponentCount(), 0);
  EXPECT_FALSE(root.IsLoading());
}

TEST_F(MalformedForm, LenientReadingSkipsUnknownProperties) {
  // Colour's value nests a list, a collection, binary data, a set and a string, so skipping it
  // means skipping the whole nested value.
  std::vector<uint8_t> binary = ui::TextFormToBinary(
      "object F: TSampleForm\n  Colour = (1 2 <item X = 1 end> {00FF} [a, b] 'x')\n  Left = 4\nend\n");
  TSampleForm form(nullptr);
  std::vector<std::string> skipped;
  ui::TReader reader(std::move(binary));
  // Returning true tells the reader to skip the faulty property and go on.
  reader.OnError = [&](const std::string& message) {
    skipped.push_back(message);
    return true;
  };
  reader.ReadRootComponent(&form);
  // The handler is called once, for Colour only, and reading continues so that Left = 4 is still
  // applied.
  EXPECT_EQ(skipped, (std::vector<std::string>{"Error reading F.Colour: Property Colour does not exist"}));
  EXPECT_EQ(form.left, 4);
}

}  // namespace

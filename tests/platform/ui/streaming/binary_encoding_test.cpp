// The exact bytes of binary forms: the grid's stored columns, string and integer tags,
// floats of every width.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "sample_components.h"
#include "ui/streaming/form_binary.h"
#include "ui/streaming/form_file.h"
#include "ui/streaming/reader.h"
#include "ui/streaming/writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the characters as raw bytes with no terminator.
Bytes Str(std::string_view s) { return Bytes(s.begin(), s.end()); }
// Joins the parts in order; an empty list gives an empty vector.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// One length byte followed by the text. The cast keeps only the low byte, so this only fits
// strings of up to 255 bytes.
Bytes ShortStr(std::string_view s) { return Cat({Bytes{static_cast<uint8_t>(s.size())}, Str(s)}); }

// Copies the stream's whole contents, from Memory() to Size(), so tests can compare them byte for
// byte.
Bytes WriteBinary(ui::TComponent* root) {
  rtl::TMemoryStream s;
  ui::WriteComponentToStream(root, s, ui::TFormFormat::Binary);
  return Bytes(s.Memory(), s.Memory() + s.Size());
}

std::unique_ptr<ui::TComponent> ReadBinary(const Bytes& bytes) {
  rtl::TMemoryStream s;
  s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  // Rewinds the stream after writing; otherwise the reader would start at the end and find
  // nothing.
  s.SetPosition(0);
  ui::TReader reader(s);
  // Passing nullptr lets the reader supply the root. The unique_ptr then owns whatever it returns.
  return std::unique_ptr<ui::TComponent>(reader.ReadRootComponent(nullptr));
}

// Header and end markers of a component without children around its properties.
Bytes Component(std::string_view cls, std::string_view name, const Bytes& props) {
  return Cat({Str("TPF0"), ShortStr(cls), ShortStr(name), props, Bytes{0x00, 0x00}});
}

class BinaryEncoding : public ::testing::Test {
 protected:
  // Each test registers the sample classes, so the reader can create them from their class names.
  void SetUp() override { sample::RegisterSampleClasses(); }
};

TEST_F(BinaryEncoding, GridColumnsAreStoredExactlyAsTheFormatPrescribes) {
  sample::TGridStandIn grid(nullptr);
  grid.SetName("Grid1");
  grid.colCount = 3;
  grid.colWidths = {11, 64, 120};
  grid.columns = {{"Name", 0, 64}, {"City", 3, 120}};
  grid.active = true;
  Bytes props = Cat({Bytes{0x08}, Str("ColCount"), Bytes{0x02, 0x03},                              //
                     Bytes{0x09}, Str("ColWidths"), Bytes{0x01, 0x02, 0x0B, 0x02, 0x40, 0x02, 0x78, 0x00},  //
                     Bytes{0x0A}, Str("DAOColumns"),
                     Bytes{0x01, 0x06, 0x04, 0x4E, 0x61, 0x6D, 0x65, 0x02, 0x00, 0x02, 0x40, 0x06, 0x04, 0x43, 0x69,
                           0x74, 0x79, 0x02, 0x03, 0x02, 0x78, 0x00}});
  Bytes expected = Component("TGridStandIn", "Grid1", props);
  EXPECT_EQ(WriteBinary(&grid), expected);
  // Reads back the fixed expected bytes rather than the writer's output, so reading is checked on
  // its own even if writing changes.
  auto copy = ReadBinary(expected);
  auto* g = static_cast<sample::TGridStandIn*>(copy.get());
  EXPECT_EQ(g->colWidths, (std::vector<int>{11, 64, 120}));
  ASSERT_EQ(g->columns.size(), 2u);
  EXPECT_EQ(g->columns[0].title, "Name");
}

TEST_F(BinaryEncoding, StringTagsFollowLengthAndContent) {
  struct Case {
    std::string value;
    Bytes encoded;
  };
  std::string s255(255, 'a'), s256(256, 'b'), s300(300, 'c');
  // The lengths 0, 4, 255, 256 and 300 sit on both sides of 255, the most one length byte can
  // hold, so each string form is reached.
  const Case cases[] = {
      {"", {0x06, 0x00}},
      {"Name", Cat({{0x06, 0x04}, Str("Name")})},
      {s255, Cat({{0x06, 0xFF}, Str(s255)})},
      {s256, Cat({{0x0C, 0x00, 0x01, 0x00, 0x00}, Str(s256)})},
      {s300, Cat({{0x0C, 0x2C, 0x01, 0x00, 0x00}, Str(s300)})},
      {"caf\xC3\xA9", Cat({{0x14, 0x05, 0x00, 0x00, 0x00}, Str("caf\xC3\xA9")})},
  };
  for (const Case& c : cases) {
    // Traces the size rather than the value, so that a failure does not print hundreds of repeated
    // letters.
    SCOPED_TRACE(c.value.size());
    sample::TSampleComponent comp(nullptr);
    comp.SetName("S");
    comp.SetCaption(c.value);
    Bytes bytes = WriteBinary(&comp);
    Bytes caption = Cat({ShortStr("Caption"), c.encoded});
    // Searches for the property name followed by its encoding anywhere in the output, so the
    // header and other properties do not affect the match. A round trip then checks the value.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), caption.begin(), caption.end()), bytes.end());
    auto copy = ReadBinary(bytes);
    EXPECT_EQ(static_cast<sample::TSampleComponent*>(copy.get())->caption, c.value);
  }
  // A short string of an older writer with a Latin-1 byte reads as UTF-8.
  Bytes ansi = Component("TSampleComponent", "A", Cat({ShortStr("Caption"), {0x06, 0x04}, Str("caf\xE9")}));
  EXPECT_EQ(static_cast<sample::TSampleComponent*>(ReadBinary(ansi).get())->caption, "caf\xC3\xA9");
  // A UTF-16 string written by another writer reads as UTF-8.
  Bytes wide = Component("TSampleComponent", "W",
                         Cat({ShortStr("Caption"), {0x12, 0x03, 0x00, 0x00, 0x00, 0x41, 0x00, 0xAC, 0x20, 0x3D, 0xD8}}));
  // A lone surrogate becomes the replacement character.
  EXPECT_EQ(static_cast<sample::TSampleComponent*>(ReadBinary(wide).get())->caption, "A\xE2\x82\xAC\xEF\xBF\xBD");
  // The same text again with one more code unit, which completes the surrogate pair, so the pair
  // becomes one four-byte UTF-8 character instead of the replacement.
  wide = Component("TSampleComponent", "W",
                   Cat({ShortStr("Caption"), {0x12, 0x04, 0x00, 0x00, 0x00, 0x41, 0x00, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE}}));
  EXPECT_EQ(static_cast<sample::TSampleComponent*>(ReadBinary(wide).get())->caption, "A\xE2\x82\xAC\xF0\x9F\x98\x80");
}

TEST_F(BinaryEncoding, IntegersUseTheSmallestTag) {
  // Each value sits just inside or just outside a signed 8-, 16- or 32-bit range. A writer that
  // chooses its width off by one therefore fails at least one case.
  const struct {
    int64_t value;
    Bytes encoded;
  } cases[] = {
      {-128, {0x02, 0x80}},
      {127, {0x02, 0x7F}},
      {-129, {0x03, 0x7F, 0xFF}},
      {128, {0x03, 0x80, 0x00}},
      {-32768, {0x03, 0x00, 0x80}},
      {32767, {0x03, 0xFF, 0x7F}},
      {-32769, {0x04, 0xFF, 0x7F, 0xFF, 0xFF}},
      {32768, {0x04, 0x00, 0x80, 0x00, 0x00}},
      {INT32_MIN, {0x04, 0x00, 0x00, 0x00, 0x80}},
      {int64_t{INT32_MAX} + 1, {0x13, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00}},
      {INT64_MIN, {0x13, 0, 0, 0, 0, 0, 0, 0, 0x80}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    sample::TSampleComponent comp(nullptr);
    comp.SetName("S");
    comp.big = c.value;
    Bytes bytes = WriteBinary(&comp);
    Bytes big = Cat({ShortStr("Big"), c.encoded});
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), big.begin(), big.end()), bytes.end());
    // Every case also round-trips, so reading each tag back must give the exact 64-bit value.
    EXPECT_EQ(static_cast<sample::TSampleComponent*>(ReadBinary(bytes).get())->big, c.value);
  }
}

TEST_F(BinaryEncoding, ExtendedFloatsConvertExactly) {
  const struct {
    double value;
    Bytes ext;
  } cases[] = {
      {0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00}},
      {1.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
      {-2.5, {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0}},
      {std::numeric_limits<double>::infinity(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    uint8_t ext[10];
    ui::DoubleToExtended(c.value, ext);
    EXPECT_EQ(Bytes(ext, ext + 10), c.ext);
    EXPECT_EQ(ui::ExtendedToDouble(ext), c.value);
  }
  // These values have no fixed bytes and are checked only by round trip. They include a subnormal,
  // the smallest positive double and the largest finite double.
  for (double v : {0.1, -1e-310, 5e-324, 1.7976931348623157e308, -123456.789}) {
    SCOPED_TRACE(v);
    uint8_t ext[10];
    ui::DoubleToExtended(v, ext);
    EXPECT_EQ(ui::ExtendedToDouble(ext), v);
  }
  // NaN never compares equal to itself, so only its NaN-ness is checked.
  uint8_t nan[10];
  ui::DoubleToExtended(std::nan(""), nan);
  EXPECT_TRUE(std::isnan(ui::ExtendedToDouble(nan)));
  // An extended value beyond double's range becomes an infinity, not garbage.
  const uint8_t huge[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x7F};
  EXPECT_TRUE(std::isinf(ui::ExtendedToDouble(huge)));
}

TEST_F(BinaryEncoding, OtherFloatWidthsUseTheirOwnTags) {
  sample::TSampleComponent comp(nullptr);
  comp.SetName("S");
  comp.scale = 0.5f;
  comp.price = rtl::Currency::FromScaled(-15000);
  comp.stamp = rtl::DateTime{2.25};
  comp.ratio = 1.0;
  Bytes bytes = WriteBinary(&comp);
  // Each width is found by name plus bytes. Ratio's payload after its tag is the same ten bytes as
  // 1.0 in ExtendedFloatsConvertExactly.
  for (const Bytes& expected : {Cat({ShortStr("Scale"), {0x0F, 0x00, 0x00, 0x00, 0x3F}}),
                                Cat({ShortStr("Price"), {0x10, 0x68, 0xC5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}),
                                Cat({ShortStr("Stamp"), {0x11, 0, 0, 0, 0, 0, 0, 0x02, 0x40}}),
                                Cat({ShortStr("Ratio"), {0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}})}) {
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), expected.begin(), expected.end()), bytes.end());
  }
  auto copy = ReadBinary(bytes);
  auto* c = static_cast<sample::TSampleComponent*>(copy.get());
  // Reading back must give each exact value, including the currency's scaled integer.
  EXPECT_EQ(c->scale, 0.5f);
  EXPECT_EQ(c->price.scaled, -15000);
  EXPECT_EQ(c->stamp.value, 2.25);
  EXPECT_EQ(c->ratio, 1.0);
}

// Checks that the reader accepts any tag that can carry the value, not only the one the writer
// would pick. For example, Ratio, a floating property, is given under an integer tag and still
// reads as 256.0.
TEST_F(BinaryEncoding, ReadersAcceptEveryIntegerAndStringTag) {
  // Left (an integer) written with a wider tag than needed, Caption as a long string.
  Bytes bytes = Component("TSampleComponent", "S",
                          Cat({ShortStr("Left"), {0x13, 5, 0, 0, 0, 0, 0, 0, 0},  //
                               ShortStr("Caption"), {0x0C, 0x02, 0, 0, 0}, Str("ok"),
                               ShortStr("Ratio"), {0x03, 0x00, 0x01}}));
  auto copy = ReadBinary(bytes);
  auto* c = static_cast<sample::TSampleComponent*>(copy.get());
  EXPECT_EQ(c->left, 5);
  EXPECT_EQ(c->caption, "ok");
  EXPECT_EQ(c->ratio, 256.0);
}

}  // namespace

// Chunked copying between long binary and memo fields and streams, over the real
// engine: the chunk plan, the GetChunk and AppendChunk calls each size makes, the
// bytes that arrive, and the cases that must leave the stream or the field alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ChunkCallLog.h"
#include "controls/DAOUtil.h"
#include "engine/Dao.h"
#include "rtl/classes.h"
#include "support/package_fixtures.h"

namespace korvane::test {
namespace {

// Deterministic bytes from a linear congruential sequence started at seed, each byte taken from
// bits 16-23 of the state. The same size and seed always give the same bytes, so a test can
// rebuild the expected data.
std::vector<uint8_t> Pattern(int64_t size, uint8_t seed = 7) {
  std::vector<uint8_t> b(static_cast<size_t>(size));
  uint32_t x = seed;
  for (auto& v : b) {
    x = x * 1103515245u + 12345u;
    v = static_cast<uint8_t>(x >> 16);
  }
  return b;
}

// Copies the whole stream, whatever its position.
std::vector<uint8_t> Contents(rtl::TMemoryStream& s) { return std::vector<uint8_t>(s.Memory(), s.Memory() + s.Size()); }

class BinaryFieldStreamTest : public ::testing::Test {
 protected:
  // One row whose Data and Notes columns both start Null.
  void SetUp() override {
    db_ = dir_.Path() / "blobs.db";
    ExecSql(db_,
            "CREATE TABLE Blobs(Id INTEGER PRIMARY KEY, Data LONGBINARY, Notes MEMO);"
            "INSERT INTO Blobs VALUES(1, NULL, NULL);");
    database_ = DBEngine.Call("OpenDatabase", db_.string(), false, false, "");
    rs_ = database_.Call("OpenRecordset", "Blobs", 2);
  }
  // Closes the recordset before the database it belongs to.
  void TearDown() override {
    rs_.Call("Close");
    database_.Call("Close");
  }
  rtl::Variant Field(const char* name) const { return rs_.Get("Fields", name); }

  // Stores bytes in Data through SaveStreamToBinaryField and saves the record.
  void Store(const std::vector<uint8_t>& bytes, const char* field = "Data") {
    // An empty vector leaves the stream empty and skips WriteBuffer.
    rtl::TMemoryStream s;
    if (!bytes.empty()) s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    // The save writes into the record under edit, so Edit must come first and Update must follow
    // to store it.
    rs_.Call("Edit");
    SaveStreamToBinaryField(s, Field(field));
    rs_.Call("Update");
  }
  int64_t StoredLength(const char* column = "Data") const {
    // ifnull turns Null into -1, which keeps Null apart from a zero-length value.
    return std::stoll(QueryRows(db_, std::string("SELECT ifnull(length(") + column + "), -1) FROM Blobs").at(0));
  }

  TempDir dir_;
  std::filesystem::path db_;
  rtl::Variant database_;
  rtl::Variant rs_;
};

struct PlanCase {
  int64_t size;
  std::vector<int64_t> lengths;
};

// Chunks are 32768 bytes, and the first chunk takes the remainder when there is one. 100000 = 1696
// + 3 × 32768. An exact 32768 is one chunk, 32769 is 1 then 32768, and 0 has no chunks.
const std::vector<PlanCase> kPlans = {
    {0, {}},
    {1, {1}},
    {32767, {32767}},
    {32768, {32768}},
    {32769, {1, 32768}},
    {65536, {32768, 32768}},
    {100000, {1696, 32768, 32768, 32768}},
};

TEST(BinaryChunkPlan, FirstChunkTakesTheRemainderAndTheRestAreWhole) {
  for (const PlanCase& c : kPlans) {
    std::vector<TBinaryChunk> plan = BinaryChunkPlan(c.size);
    ASSERT_EQ(plan.size(), c.lengths.size()) << c.size;
    // Offsets are checked against the running sum, so the chunks must be contiguous. The last
    // check makes sure they cover the whole size.
    int64_t offset = 0;
    for (size_t i = 0; i < plan.size(); ++i) {
      EXPECT_EQ(plan[i].Offset, offset) << c.size << " chunk " << i;
      EXPECT_EQ(plan[i].Length, c.lengths[i]) << c.size << " chunk " << i;
      offset += plan[i].Length;
    }
    EXPECT_EQ(offset, c.size);
  }
}

TEST_F(BinaryFieldStreamTest, EachSizeIsWrittenAndReadInTheChunksOfThePlan) {
  for (const PlanCase& c : kPlans) {
    if (c.size == 0) continue;  // the empty cases have their own tests
    SCOPED_TRACE(c.size);
    // Seeding with the size gives each case different bytes.
    const std::vector<uint8_t> bytes = Pattern(c.size, static_cast<uint8_t>(c.size));
    // The log is built inside the loop, so each case installs it and removes it again.
    ChunkCallLog log;
    Store(bytes);
    std::vector<ChunkCall> appends = log.Named("AppendChunk");
    ASSERT_EQ(appends.size(), c.lengths.size());
    for (size_t i = 0; i < appends.size(); ++i) {
      EXPECT_EQ(appends[i].Length, c.lengths[i]) << "append " << i;
      // Each AppendChunk array has lower bound 1.
      EXPECT_EQ(appends[i].LowBound, 1) << "append " << i;
    }
    EXPECT_TRUE(log.Named("GetChunk").empty());
    EXPECT_EQ(StoredLength(), c.size);

    // Drops the write's calls so that only the read is counted.
    log.Clear();
    rtl::TMemoryStream s;
    SaveBinaryFieldToStream(Field("Data"), s);
    std::vector<ChunkCall> gets = log.Named("GetChunk");
    ASSERT_EQ(gets.size(), c.lengths.size());
    int64_t offset = 0;
    for (size_t i = 0; i < gets.size(); ++i) {
      EXPECT_EQ(gets[i].Offset, offset) << "get " << i;
      EXPECT_EQ(gets[i].Length, c.lengths[i]) << "get " << i;
      offset += c.lengths[i];
    }
    EXPECT_EQ(Contents(s), bytes);
    EXPECT_EQ(s.Position(), 0);
  }
}

// 40000 bytes are read as 7232 then 32768. They land after the four existing bytes, and the stream
// is then set back to position 0.
TEST_F(BinaryFieldStreamTest, ReadingAppendsAtTheStreamPositionAndRewinds) {
  Store(Pattern(40000));
  rtl::TMemoryStream s;
  const std::string head = "HEAD";
  s.WriteBuffer(head.data(), 4);
  SaveBinaryFieldToStream(Field("Data"), s);
  ASSERT_EQ(s.Size(), 40004);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.Memory()), 4), head);
  std::vector<uint8_t> tail(s.Memory() + 4, s.Memory() + s.Size());
  EXPECT_EQ(tail, Pattern(40000));
  EXPECT_EQ(s.Position(), 0);
}

TEST_F(BinaryFieldStreamTest, AnEmptyFieldLeavesTheStreamUntouched) {
  // Null first, then zero bytes that are not Null.
  for (const char* value : {"NULL", "x''"}) {
    SCOPED_TRACE(value);
    ExecSql(db_, std::string("UPDATE Blobs SET Data = ") + value);
    rs_.Call("Requery");
    rtl::TMemoryStream s;
    s.WriteBuffer("abc", 3);
    ChunkCallLog log;
    SaveBinaryFieldToStream(Field("Data"), s);
    EXPECT_TRUE(log.Calls.empty());
    EXPECT_EQ(s.Size(), 3);
    EXPECT_EQ(s.Position(), 3);  // not even rewound
  }
}

// Storing an empty stream makes no AppendChunk call, so the 5000 bytes already there remain.
TEST_F(BinaryFieldStreamTest, AnEmptyStreamKeepsTheFieldsOldContent) {
  Store(Pattern(5000));
  ChunkCallLog log;
  Store({});
  EXPECT_TRUE(log.Calls.empty());
  EXPECT_EQ(StoredLength(), 5000);
  rtl::TMemoryStream s;
  SaveBinaryFieldToStream(Field("Data"), s);
  EXPECT_EQ(Contents(s), Pattern(5000));
}

// The new 10 bytes must replace all 70000, not just overwrite the first 10.
TEST_F(BinaryFieldStreamTest, ShorterContentReplacesLongerContentWhole) {
  Store(Pattern(70000, 1));
  Store(Pattern(10, 2));
  EXPECT_EQ(StoredLength(), 10);
  rtl::TMemoryStream s;
  SaveBinaryFieldToStream(Field("Data"), s);
  EXPECT_EQ(Contents(s), Pattern(10, 2));
}

// The position sits at the end after writing, yet all 33000 bytes must still be stored.
TEST_F(BinaryFieldStreamTest, TheStreamIsReadFromItsStartWhateverItsPosition) {
  rtl::TMemoryStream s;
  const std::vector<uint8_t> bytes = Pattern(33000);
  s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  ASSERT_EQ(s.Position(), 33000);
  rs_.Call("Edit");
  SaveStreamToBinaryField(s, Field("Data"));
  rs_.Call("Update");
  rtl::TMemoryStream back;
  SaveBinaryFieldToStream(Field("Data"), back);
  EXPECT_EQ(Contents(back), bytes);
}

TEST_F(BinaryFieldStreamTest, MemoTextTravelsInChunksToo) {
  std::string text;
  // The text includes multibyte UTF-8 characters. Exceeding 65536 bytes forces at least three
  // chunks.
  for (int i = 0; i < 5000; ++i) text += "Größe café naïve " + std::to_string(i) + "\n";
  ASSERT_GT(text.size(), 65536u);
  Store(std::vector<uint8_t>(text.begin(), text.end()), "Notes");
  EXPECT_EQ(QueryRows(db_, "SELECT Notes = '" + text + "' FROM Blobs").at(0), "1");
  ChunkCallLog log;
  rtl::TMemoryStream s;
  SaveBinaryFieldToStream(Field("Notes"), s);
  // The chunk count follows the plan for the text's byte length, not its character count.
  EXPECT_EQ(log.Named("GetChunk").size(), BinaryChunkPlan(static_cast<int64_t>(text.size())).size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size())), text);
}

// Failures are swallowed and lose nothing that was there before.
TEST_F(BinaryFieldStreamTest, WritingOutsideAnEditFailsQuietlyAndKeepsTheField) {
  // SaveStreamToBinaryField swallows the engine's refusal, while WriteBinaryField lets it through
  // as rtl::Exception. Either way the 100 stored bytes survive.
  Store(Pattern(100));
  rtl::TMemoryStream s;
  s.WriteBuffer("xyz", 3);
  EXPECT_NO_THROW(SaveStreamToBinaryField(s, Field("Data")));  // no Edit: DAO refuses
  EXPECT_THROW(WriteBinaryField(s, Field("Data")), rtl::Exception);
  EXPECT_EQ(StoredLength(), 100);
  rtl::TMemoryStream back;
  SaveBinaryFieldToStream(Field("Data"), back);
  EXPECT_EQ(Contents(back), Pattern(100));
}

// A Null variant has no field object. The Save functions absorb the failure and leave the stream
// at 3 bytes, while ReadBinaryField throws.
TEST_F(BinaryFieldStreamTest, AFieldThatIsNoObjectFailsQuietly) {
  rtl::TMemoryStream s;
  s.WriteBuffer("abc", 3);
  EXPECT_NO_THROW(SaveBinaryFieldToStream(rtl::Variant::Null(), s));
  EXPECT_NO_THROW(SaveStreamToBinaryField(s, rtl::Variant::Null()));
  EXPECT_EQ(s.Size(), 3);
  EXPECT_THROW(ReadBinaryField(rtl::Variant::Null(), s), rtl::Exception);
}

}  // namespace
}  // namespace korvane::test

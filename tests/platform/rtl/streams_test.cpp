// Memory and file streams: positions, short reads, sizes and open errors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "rtl/classes.h"

using namespace rtl;

TEST(TMemoryStream, ReadsWritesAndSeeks) {
  TMemoryStream m;
  const char text[] = "abcdef";
  m.WriteBuffer(text, 6);
  EXPECT_EQ(m.Size(), 6);
  EXPECT_EQ(m.Position(), 6);
  m.SetPosition(2);
  char buf[8] = {};
  // From position 2, only 4 of the 6 bytes remain, so 4 are returned.
  EXPECT_EQ(m.Read(buf, 10), 4);  // a short read returns what is there
  EXPECT_STREQ(buf, "cdef");
  m.SetPosition(4);
  // Only 2 bytes remain, so ReadBuffer, unlike Read, throws.
  EXPECT_THROW(m.ReadBuffer(buf, 3), EReadError);
  // The size is 6, so bytes 6 and 7 become zero and the size becomes 9.
  m.SetPosition(8);  // writing past the end fills the gap
  m.WriteBuffer("z", 1);
  EXPECT_EQ(m.Size(), 9);
  EXPECT_EQ(m.Memory()[6], 0);
  m.SetSize(3);
  // Shrinking below the position pulls the position back to the new end.
  EXPECT_EQ(m.Position(), 3);
  EXPECT_THROW(m.Seek(-1, soBeginning), EStreamError);
}

TEST(TFileStream, RoundTripAndOpenErrors) {
  auto path = (std::filesystem::temp_directory_path() / ("korvane-stream-" + std::to_string(getpid()))).string();
  {
    TFileStream f(path, fmCreate);
    std::vector<uint8_t> big(100000);
    // The byte pattern i*7, truncated to 8 bits, makes the last byte's expected value computable.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7);
    f.WriteBuffer(big.data(), static_cast<int64_t>(big.size()));
  }
  {
    TFileStream f(path, fmOpenRead);
    EXPECT_EQ(f.Size(), 100000);
    TMemoryStream m;
    // A count of 0 copies the whole source, as the 100000 size confirms.
    m.CopyFrom(f, 0);
    EXPECT_EQ(m.Size(), 100000);
    EXPECT_EQ(m.Memory()[99999], static_cast<uint8_t>(99999 * 7));
  }
  std::filesystem::remove(path);
  // The file was just removed, so opening it for reading must fail.
  try {
    TFileStream f(path, fmOpenRead);
    FAIL();
  } catch (const EFOpenError& e) {
    // The message quotes the path and adds the system's error text.
    EXPECT_EQ(e.Message(), "Cannot open file \"" + path + "\". No such file or directory");
  }
}

// A database file cut short by another process while the engine has it open: the
// engine reports a DAO error and the process lives on. Each case runs in a child
// process, so that a crash shows as a failed case instead of ending the test program.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include "daoengine/mapped_header.h"
#include "engine_fixture.h"

namespace daoengine::testing {
namespace {

// What a child found, passed back through a pipe.
struct Outcome {
  int error = 0;         // DAO error raised; 0 for none
  int rowsAfterCut = 0;  // records read after the cut before the error or the end
  char message[200] = {};
};

// Runs body in a child process and returns its outcome; a child that dies by a signal
// fails the test with the signal's name.
Outcome InChild(const std::function<Outcome()>& body) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  pid_t child = fork();
  EXPECT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    Outcome o = body();
    _exit(write(fds[1], &o, sizeof o) == sizeof o ? 0 : 2);
  }
  close(fds[1]);
  Outcome o;
  const bool got = read(fds[0], &o, sizeof o) == sizeof o;
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_FALSE(WIFSIGNALED(status)) << "the child died of " << strsignal(WTERMSIG(status));
  EXPECT_TRUE(got && WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return o;
}

class DaoTruncatedFileTest : public EngineTest, public ::testing::WithParamInterface<off_t> {};

TEST_P(DaoTruncatedFileTest, ReadingOnAfterTheCutRaisesADaoErrorNotACrash) {
  std::string sql = "BEGIN; CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT);";
  for (int i = 1; i <= 1000; ++i) sql += "INSERT INTO t VALUES (" + std::to_string(i) + ", 'row " + std::to_string(i) + "');";
  const std::string path = MakeDatabase("cut.db", sql + "COMMIT;");
  const off_t cutTo = GetParam();
  Outcome o = InChild([&] {
    Outcome out;
    rtl::Variant db = Open(path);
    rtl::Variant rs = db.Call("OpenRecordset", "t", 2);
    rtl::Variant name = rs.Get("Fields", "name");
    rs.Call("MoveNext");  // moving record by record reads ahead
    name.Get("Value");
    if (truncate(path.c_str(), cutTo) != 0) _exit(4);
    std::string message;
    out.error = DaoError(
        [&] {
          for (; !rs.Get("EOF").AsBoolean(); rs.Call("MoveNext")) {
            name.Get("Value");
            ++out.rowsAfterCut;
          }
        },
        &message);
    std::strncpy(out.message, message.c_str(), sizeof out.message - 1);
    return out;
  });
  EXPECT_NE(o.error, 0) << "read " << o.rowsAfterCut << " records of a file cut to " << cutTo << " bytes";
  EXPECT_STRNE(o.message, "");
  EXPECT_LT(o.rowsAfterCut, 999);
}

INSTANTIATE_TEST_SUITE_P(CutTo, DaoTruncatedFileTest, ::testing::Values(0, 60, 4096),
                         [](const auto& info) { return "Bytes" + std::to_string(info.param); });

TEST_F(EngineTest, AMappedHeaderSeesOtherWritersAndReportsACutInsteadOfFaulting) {
  const std::string path = dir_ + "/plain.bin";
  std::ofstream(path) << std::string(100, 'a');
  Outcome o = InChild([&] {
    Outcome out;
    MappedHeader header;
    unsigned char b[4] = {};
    if (!header.Map(path, 100)) return out.error = 1, out;
    if (!header.Read(20, b, 4) || std::memcmp(b, "aaaa", 4) != 0) return out.error = 2, out;
    std::ofstream(path, std::ios::in | std::ios::out) << "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";  // another writer
    if (!header.Read(20, b, 4) || std::memcmp(b, "bbbb", 4) != 0) return out.error = 3, out;
    if (truncate(path.c_str(), 0) != 0) return out.error = 4, out;
    if (header.Read(20, b, 4)) return out.error = 5, out;  // the cut is reported
    if (header.Mapped()) return out.error = 6, out;        // and the mapping given up
    if (header.Read(20, b, 4)) return out.error = 7, out;
    // A file shorter than asked for is not mapped at all.
    MappedHeader shortFile;
    if (shortFile.Map(path, 100)) return out.error = 8, out;
    return out;
  });
  EXPECT_EQ(o.error, 0) << "step " << o.error;
}

}  // namespace
}  // namespace daoengine::testing

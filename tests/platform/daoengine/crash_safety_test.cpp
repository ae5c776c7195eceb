// A writer killed in the middle of an update loop leaves an intact database that
// holds every update whose Update call returned.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine_fixture.h"

namespace daoengine::testing {
namespace {

class DaoCrashSafetyTest : public EngineTest {};

TEST_F(DaoCrashSafetyTest, KilledWriterLosesNoReturnedUpdate) {
  std::string path = MakeDatabase("crash.db",
                                  "CREATE TABLE counter (id INTEGER PRIMARY KEY, n INTEGER NOT NULL);"
                                  "INSERT INTO counter VALUES (1, 0);"
                                  "CREATE TABLE log (id INTEGER PRIMARY KEY, n INTEGER NOT NULL, pad BLOB);");
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    // The writer: each round changes the counter and adds a log record, then reports.
    try {
      rtl::Variant db = Engine().Call("OpenDatabase", path, false, false, "");
      rtl::Variant counter = db.Call("OpenRecordset", "counter", 2);
      rtl::Variant log = db.Call("OpenRecordset", "log", 2);
      rtl::Variant n = counter.Get("Fields", "n");
      std::vector<uint8_t> pad(3000, 0xAB);
      for (int32_t i = 1;; ++i) {
        counter.Call("Edit");
        n.Put("Value", i);
        counter.Call("Update");
        log.Call("AddNew");
        log.Get("Fields", "n").Put("Value", i);
        log.Get("Fields", "pad").Put("Value", rtl::Variant::ByteArray(pad));
        log.Call("Update");
        if (write(fds[1], &i, sizeof i) != sizeof i) _exit(2);
      }
    } catch (...) {
      _exit(3);
    }
  }
  close(fds[1]);
  int32_t last = 0, got = 0;
  while (last < 40 && read(fds[0], &got, sizeof got) == sizeof got) last = got;
  kill(child, SIGKILL);
  // Reports already in the pipe are updates that returned too.
  while (read(fds[0], &got, sizeof got) == sizeof got) last = got;
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own with " << WEXITSTATUS(status);
  ASSERT_GE(last, 40);

  EXPECT_EQ(QueryText(path, "PRAGMA integrity_check"), "ok");
  rtl::Variant db = Open(path);
  rtl::Variant counter = db.Call("OpenRecordset", "counter", 2);
  int32_t n = counter.Get("Fields", "n").Get("Value").AsInteger();
  EXPECT_GE(n, last);
  EXPECT_LE(n, last + 1);  // at most the round the kill interrupted after its first Update
  rtl::Variant log = db.Call("OpenRecordset", "log", 2);
  log.Call("MoveLast");
  EXPECT_GE(log.Get("RecordCount").AsInteger(), last);
  // Every logged round is whole: numbered 1..count without gaps.
  EXPECT_EQ(QueryText(path, "SELECT count(*) = max(n) AND min(n) = 1 FROM log"), "1");
}

}  // namespace
}  // namespace daoengine::testing

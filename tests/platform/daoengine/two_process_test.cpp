// Two processes on one file: a reader never fails because a writer commits, in the
// default rollback journal and in the write-ahead log chosen by the connect text.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "engine_fixture.h"

namespace daoengine::testing {
namespace {

class DaoTwoProcessTest : public EngineTest {
 protected:
  // Runs a writer process (adding and changing records, rounds times) beside this
  // process reading the file over and over until the writer is done; returns the DAO
  // errors each side met, by number, and checks the file afterwards.
  void ReadWhileWriting(const std::string& file, const std::string& connect, std::map<int, int>& readerErrors,
                        std::map<int, std::string>& messages, int& writerStatus, int& reads) {
    std::string path = MakeDatabase(file,
                                    "CREATE TABLE counter (id INTEGER PRIMARY KEY, n INTEGER NOT NULL);"
                                    "INSERT INTO counter VALUES (1, 0);"
                                    "CREATE TABLE log (id INTEGER PRIMARY KEY, n INTEGER NOT NULL, pad TEXT);");
    constexpr int kRounds = 120;
    int started[2];
    ASSERT_EQ(pipe(started), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(started[0]);
      int failures = 0;
      try {
        rtl::Variant db = Engine().Call("OpenDatabase", path, false, false, connect);
        rtl::Variant counter = db.Call("OpenRecordset", "counter", 2);
        rtl::Variant log = db.Call("OpenRecordset", "log", 2);
        if (write(started[1], "1", 1) != 1) _exit(2);
        for (int32_t i = 1; i <= kRounds; ++i) {
          if (DaoError([&] {
                counter.Call("Edit");
                counter.Get("Fields", "n").Put("Value", i);
                counter.Call("Update");
                log.Call("AddNew");
                log.Get("Fields", "n").Put("Value", i);
                log.Get("Fields", "pad").Put("Value", std::string(2000, 'p'));
                log.Call("Update");
              }) != 0)
            ++failures;
        }
      } catch (...) {
        _exit(3);
      }
      _exit(failures == 0 ? 0 : 10 + std::min(failures, 100));
    }
    close(started[1]);
    char c;
    ASSERT_EQ(read(started[0], &c, 1), 1);
    close(started[0]);
    // Read until the writer has finished, and at least 20 times; at most 2,000 times.
    reads = 0;
    int status = 0;
    bool done = false;
    while (reads < 2000 && (!done || reads < 20)) {
      ++reads;
      std::string message;
      int err = DaoError([&] {
        rtl::Variant db = Engine().Call("OpenDatabase", path, false, true, connect);
        rtl::Variant rs = db.Call("OpenRecordset", "log", 2);
        if (!rs.Get("EOF").AsBoolean()) {
          rs.Call("MoveLast");
          rs.Get("Fields", "n").Get("Value");
        }
        rtl::Variant copy = db.Call("OpenRecordset", "SELECT n FROM counter", 4);
        copy.Get("Fields", 0).Get("Value");
      }, &message);
      if (err && ++readerErrors[err] == 1) messages[err] = message;
      if (!done && waitpid(child, &status, WNOHANG) == child) done = true;
    }
    if (!done) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
    }
    writerStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    EXPECT_EQ(QueryText(path, "SELECT count(*) || ' ' || (SELECT n FROM counter) FROM log"),
              std::to_string(kRounds) + " " + std::to_string(kRounds));
  }
};

TEST_F(DaoTwoProcessTest, ReadersNeverFailWhileAWriterCommits) {
  struct Row {
    const char* name;
    const char* connect;
    const char* journal;  // the file's journal mode afterwards
  } rows[] = {
      {"rollback journal", "", "delete"},
      {"write-ahead log", ";PWD=x;JOURNAL=WAL", "wal"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    std::map<int, int> readerErrors;
    std::map<int, std::string> messages;
    int writerStatus = -1, reads = 0;
    ReadWhileWriting(std::string(r.name) + ".db", r.connect, readerErrors, messages, writerStatus, reads);
    EXPECT_EQ(writerStatus, 0);
    EXPECT_GE(reads, 20);
    std::string errors;
    for (const auto& [code, count] : readerErrors)
      errors += std::to_string(count) + " x " + std::to_string(code) + " (" + messages[code] + ") ";
    EXPECT_EQ(errors, "") << "in " << reads << " reads";
    EXPECT_EQ(QueryText(dir_ + "/" + r.name + ".db", "PRAGMA journal_mode"), r.journal);
  }
}

TEST_F(DaoTwoProcessTest, ConnectTextChoosesTheJournal) {
  std::string path = MakeDatabase("j.db", "CREATE TABLE t (a); INSERT INTO t VALUES (1);");
  struct Row {
    const char* connect;
    bool readOnly;
    int error;
    const char* journal;  // the file's mode afterwards
  } rows[] = {
      {"", false, 0, "delete"},
      {";JOURNAL=WAL", true, 0, "delete"},  // a read-only open changes nothing
      {";PWD=secret;JOURNAL=WAL", false, 0, "wal"},
      {"", false, 0, "wal"},  // the mode stays with the file
      {"; journal = delete ;", false, 0, "delete"},
      {";JOURNAL=FAST", false, 3001, "delete"},
      {";JOURNAL=", false, 3001, "delete"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.connect);
    EXPECT_EQ(DaoError([&] {
                rtl::Variant db = Engine().Call("OpenDatabase", path, false, r.readOnly, r.connect);
                EXPECT_EQ(db.Call("OpenRecordset", "t", 2).Get("Fields", 0).Get("Value").AsInteger(), 1);
              }),
              r.error);
    EXPECT_EQ(QueryText(path, "PRAGMA journal_mode"), r.journal);
  }
}

}  // namespace
}  // namespace daoengine::testing

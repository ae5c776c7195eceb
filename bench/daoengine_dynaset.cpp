// The engine against raw SQLite doing the same work in the same run, on a generated
// table of 8 columns (1,000,000 rows unless told otherwise), as a program using the
// engine would: the package's dispatch routine installed, DBEngine -> OpenDatabase ->
// OpenRecordset(table, dynaset), late-bound calls. Each line gives the engine's processor time, raw SQLite's (prepared
// statements, the limit) and their ratio against the goal (medians of three, of five
// taking turns with raw for the scans):
//   open + exact count, first row shown, scans through Fields(i).Value and through
//   GetRows(128), random pages (AbsolutePosition + GetRows(30)), updates one
//   transaction each and all in one workspace transaction, one late-bound property
//   read, and the heap the open dynaset takes.
//
//   bench_daoengine_dynaset [rows] [updates]
#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "daoengine/class_factory.h"
#include "data/DispatchRegistry.h"
#include "rtl/comobj.h"
#include "rtl/exceptions.h"
#include "bench_lines.h"
#include "engine_workloads.h"

namespace {

// The median of three runs of f in processor time (each may set up its own state first
// through prepare).
double Millis(const std::function<void()>& f, const std::function<void()>& prepare = {}) {
  return korvane::bench::MedianMillis(korvane::bench::Clock::kProcess, f, prepare);
}

// Medians of five runs of each side in processor time, the sides taking turns, so that
// a slow spell of a shared machine falls on both sides rather than on one. prepare runs
// (not timed) before each run of the engine's side.
struct SideBySide {
  double engine;
  double raw;
};
SideBySide TakingTurns(const std::function<void()>& engine, const std::function<void()>& raw,
                       const std::function<void()>& prepare) {
  constexpr int kRuns = 5;
  std::vector<double> e, r;
  for (int i = 0; i < kRuns; ++i) {
    prepare();
    double t0 = korvane::bench::NowMillis(korvane::bench::Clock::kProcess);
    engine();
    e.push_back(korvane::bench::NowMillis(korvane::bench::Clock::kProcess) - t0);
    t0 = korvane::bench::NowMillis(korvane::bench::Clock::kProcess);
    raw();
    r.push_back(korvane::bench::NowMillis(korvane::bench::Clock::kProcess) - t0);
  }
  std::sort(e.begin(), e.end());
  std::sort(r.begin(), r.end());
  return {e[kRuns / 2], r[kRuns / 2]};
}

// Heap in use, including the large blocks malloc maps on their own.
size_t HeapInUse() {
  auto m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

void Check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
    std::exit(1);
  }
}


int64_t SumRow(sqlite3_stmt* st, int nf) {
  int64_t sink = 0;
  for (int i = 0; i < nf; ++i) {
    switch (sqlite3_column_type(st, i)) {
      case SQLITE_INTEGER: sink += sqlite3_column_int64(st, i); break;
      case SQLITE_FLOAT: sink += static_cast<int64_t>(sqlite3_column_double(st, i)); break;
      case SQLITE_TEXT: sink += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, i))).size(); break;
      default: break;
    }
  }
  return sink;
}

}  // namespace

using korvane::bench::Line;
using korvane::bench::Report;
using korvane::bench::ReportMillis;

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const int updates = argc > 2 ? std::atoi(argv[2]) : 10000;
  std::string dir = (std::filesystem::temp_directory_path() / "korvane-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) return 1;
  std::string path = dir + "/big.db";

  sqlite3* raw = nullptr;
  Check(sqlite3_open(path.c_str(), &raw), raw);
  Check(sqlite3_exec(raw,
                     ("CREATE TABLE big (id INTEGER PRIMARY KEY, name VARCHAR(40), amount DOUBLE, qty INTEGER, "
                      "created DATETIME, flag BOOLEAN, city VARCHAR(20), score SINGLE);"
                      "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < " +
                      std::to_string(rows) +
                      ") INSERT INTO big SELECT i, 'name ' || i, i * 0.25, i % 1000, "
                      "datetime(1600000000 + i * 60, 'unixepoch'), i % 2, 'city ' || (i % 97), i % 7 FROM s;")
                         .c_str(),
                     nullptr, nullptr, nullptr),
        raw);
  std::printf("%d rows of 8 columns; %ld processors, load average %.1f (medians of 3, processor time)\n\n", rows,
              sysconf(_SC_NPROCESSORS_ONLN), korvane::bench::LoadAverage());
  std::printf("%-52s %10s %10s %9s\n", "work", "engine ms", "raw ms", "ratio");

  // Every late-bound call goes through the data control's dispatch routine, as in a
  // program that uses the package.
  korvane::DAODataInitialization();
  daoengine::RegisterEngineClasses();
  rtl::Variant engine(rtl::CreateComObject(daoengine::CLSID_DBEngine35, daoengine::IID_DBEngine35));
  rtl::Variant ws = engine.Get("Workspaces", 0);
  rtl::Variant db = ws.Call("OpenDatabase", path, false, false, "");
  int64_t sink = 0;
  const int nf = 8;

  // Open + exact count: the dynaset's RecordCount after MoveLast; raw collects the keys.
  Line("open + exact count", [&] {
    double e = Millis([&] { sink += korvane::bench::OpenAndCount(db, "big"); });
    double r = Millis([&] {
      std::vector<int64_t> ids;
      sqlite3_stmt* st = nullptr;
      Check(sqlite3_prepare_v2(raw, "SELECT rowid FROM big ORDER BY rowid", -1, &st, nullptr), raw);
      while (sqlite3_step(st) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(st, 0));
      sqlite3_finalize(st);
      sink += static_cast<int64_t>(ids.size());
    });
    Report("open + exact count (MoveLast, RecordCount)", e, r, 1.2);
    e = Millis([&] {
      rtl::Variant rs = db.Call("OpenRecordset", "big", 2);
      sink += rs.Get("RecordCount").AsInteger();
    });
    r = Millis([&] {
      sqlite3_stmt* st = nullptr;
      Check(sqlite3_prepare_v2(raw, "SELECT count(*) FROM big", -1, &st, nullptr), raw);
      Check(sqlite3_step(st), raw);
      sink += sqlite3_column_int64(st, 0);
      sqlite3_finalize(st);
    });
    Report("open + RecordCount (count asked at once)", e, r, 2);
  });

  // The first row shown: open, read every field of the first record.
  Line("first row shown", [&] {
    double e = Millis([&] {
      rtl::Variant rs = db.Call("OpenRecordset", "big", 2);
      for (int i = 0; i < nf; ++i) sink += rs.Get("Fields", i).Get("Value").Type();
    });
    double r = Millis([&] {
      sqlite3_stmt* st = nullptr;
      Check(sqlite3_prepare_v2(raw, "SELECT * FROM big ORDER BY rowid", -1, &st, nullptr), raw);
      if (sqlite3_step(st) == SQLITE_ROW) sink += SumRow(st, nf);
      sqlite3_finalize(st);
    });
    ReportMillis("first row shown", e, r, 10);
  });

  // Memory: the heap an open dynaset takes with every key collected.
  size_t heapBefore = HeapInUse();
  rtl::Variant rs = db.Call("OpenRecordset", "big", 2);
  rs.Call("MoveLast");
  rs.Call("MoveFirst");
  double mb = static_cast<double>(HeapInUse() - heapBefore) / (1024.0 * 1024.0);
  std::printf("%-52s %10.1f MB   goal <= 40 MB %s\n", "heap taken by the open dynaset (all keys)", mb,
              mb <= 40 ? "" : "(missed)");

  auto rawScan = [&] {
    sqlite3_stmt* st = nullptr;
    Check(sqlite3_prepare_v2(raw, "SELECT * FROM big ORDER BY rowid", -1, &st, nullptr), raw);
    while (sqlite3_step(st) == SQLITE_ROW) sink += SumRow(st, nf);
    sqlite3_finalize(st);
  };
  // Scans: every field of every row, late-bound, each beside raw's scan.
  auto fromFirst = [&] { rs.Call("MoveFirst"); };
  Line("scan Fields(i).Value", [&] {
    auto t = TakingTurns([&] { sink += korvane::bench::ScanFields(rs, nf, false); }, rawScan, fromFirst);
    Report("scan, every field through Fields(i).Value", t.engine, t.raw, 2);
  });
  Line("scan held fields", [&] {
    auto t = TakingTurns([&] { sink += korvane::bench::ScanFields(rs, nf, true); }, rawScan, fromFirst);
    Report("scan, field objects held (as bound controls do)", t.engine, t.raw, 2);
  });
  Line("scan GetRows", [&] {
    auto t = TakingTurns(
        [&] {
          while (!rs.Get("EOF").AsBoolean()) {
            rtl::Variant block = rs.Call("GetRows", 128);
            sink += block.ArrayHighBound(2);
          }
        },
        rawScan, fromFirst);
    Report("scan through GetRows(128)", t.engine, t.raw, 1.5);
  });

  // 1,000 random pages of 30 rows.
  const std::vector<int> jumps = korvane::bench::PageStarts(rows);
  Line("random pages", [&] {
    double e = Millis([&] { sink += korvane::bench::RandomPages(rs, jumps, 30); });
    double r = Millis([&] {
      sqlite3_stmt* st = nullptr;
      Check(sqlite3_prepare_v2(raw, "SELECT * FROM big WHERE rowid >= ? ORDER BY rowid LIMIT 30", -1, &st, nullptr),
            raw);
      for (int j : jumps) {
        sqlite3_bind_int64(st, 1, j + 1);
        while (sqlite3_step(st) == SQLITE_ROW) sink += SumRow(st, nf);
        sqlite3_reset(st);
      }
      sqlite3_finalize(st);
    });
    Report("1,000 random pages (AbsolutePosition + GetRows(30))", e, r, 2);
  });

  // One late-bound property read on a held object, in nanoseconds.
  Line("property read", [&] {
    constexpr int kReads = 1000000;
    double e = Millis([&] {
      for (int k = 0; k < kReads; ++k) sink += rs.Get("EOF").Type();
    });
    std::printf("%-52s %10.1f ns per read   goal <= 40 ns %s\n", "one late-bound property read (EOF)",
                e * 1e6 / kReads, e * 1e6 / kReads <= 40 ? "" : "(missed)");
  });

  // Updates. Both connections skip the disk flush so the figures show the engine's cost,
  // not the disk's.
  db.Call("Execute", "PRAGMA synchronous = OFF");
  Check(sqlite3_exec(raw, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr), raw);
  rtl::Variant amount = rs.Get("Fields", "amount");
  auto engineUpdates = [&](double base) { korvane::bench::EditEach(rs, amount, jumps, updates, base); };
  auto rawUpdates = [&](double base) {
    sqlite3_stmt* st = nullptr;
    Check(sqlite3_prepare_v2(raw, "UPDATE big SET amount = ? WHERE rowid = ?", -1, &st, nullptr), raw);
    for (int k = 0; k < updates; ++k) {
      sqlite3_bind_double(st, 1, base + k);
      sqlite3_bind_int64(st, 2, jumps[static_cast<size_t>(k) % jumps.size()] + 1);
      Check(sqlite3_step(st), raw);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
  };
  const std::string n = std::to_string(updates);
  Line(n + " updates, one transaction each", [&] {
    double e = Millis([&] { engineUpdates(0.5); });
    double r = Millis([&] { rawUpdates(0.75); });
    Report(n + " updates, one transaction each", e, r, 1.2);
  });
  Line(n + " updates in one transaction", [&] {
    double e = Millis([&] {
      ws.Call("BeginTrans");
      engineUpdates(1.5);
      ws.Call("CommitTrans");
    });
    double r = Millis([&] {
      Check(sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr), raw);
      rawUpdates(1.75);
      Check(sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr), raw);
    });
    Report(n + " updates in one workspace transaction", e, r, 2);
  });

  rs.Call("Close");
  db.Call("Close");
  sqlite3_close(raw);
  std::filesystem::remove_all(dir);
  korvane::DAODataFinalization();
  std::printf("\n(checksum %lld)\n", static_cast<long long>(sink % 1000));
  return 0;
}

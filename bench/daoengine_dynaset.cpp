// The engine against raw SQLite doing the same work in the same run, on a generated
// table of 1,000,000 rows: opening a dynaset with MoveLast/MoveFirst (and the memory
// its keys take), a late-bound scan reading every field, random AbsolutePosition
// jumps each followed by GetRows(30), and single-record Edit/Update cycles.
//
//   bench_daoengine_dynaset [rows] [edit cycles]
#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "daoengine/class_factory.h"
#include "rtl/comobj.h"

namespace {

// Processor time of the process: on a shared machine it is steadier than wall time.
double CpuMillis() {
  timespec t {};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Millis(const std::function<void()>& f) {
  double t0 = CpuMillis();
  f();
  return CpuMillis() - t0;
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

void Report(const char* what, double engine, double raw, double goal) {
  double ratio = engine / raw;
  std::printf("%-52s %10.1f %10.1f %7.2fx   goal <= %.0fx %s\n", what, engine, raw, ratio, goal,
              ratio <= goal ? "" : "(missed)");
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const int edits = argc > 2 ? std::atoi(argv[2]) : 10000;
  std::string dir = (std::filesystem::temp_directory_path() / "korvane-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) return 1;
  std::string path = dir + "/big.db";

  sqlite3* raw = nullptr;
  Check(sqlite3_open(path.c_str(), &raw), raw);
  double genMs = Millis([&] {
    Check(sqlite3_exec(raw,
                       ("CREATE TABLE big (id INTEGER PRIMARY KEY, name VARCHAR(40), amount DOUBLE, qty INTEGER, "
                        "created DATETIME, flag BOOLEAN);"
                        "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < " +
                        std::to_string(rows) +
                        ") INSERT INTO big SELECT i, 'name ' || i, i * 0.25, i % 1000, "
                        "datetime(1600000000 + i * 60, 'unixepoch'), i % 2 FROM s;")
                           .c_str(),
                       nullptr, nullptr, nullptr),
          raw);
  });
  std::printf("generated %d rows in %.0f ms\n\n", rows, genMs);
  std::printf("%-52s %10s %10s %8s   (processor time)\n", "work", "engine ms", "raw ms", "ratio");

  daoengine::RegisterEngineClasses();
  rtl::Variant engine(rtl::CreateComObject(daoengine::CLSID_DBEngine35, daoengine::IID_DBEngine35));
  rtl::Variant db = engine.Call("OpenDatabase", path, false, false, "");

  // 1. Open a dynaset, MoveLast, MoveFirst; raw: collect the rowids.
  size_t heapBefore = HeapInUse();
  rtl::Variant rs;
  double openMs = Millis([&] {
    rs = db.Call("OpenRecordset", "big", 2);
    rs.Call("MoveLast");
    rs.Call("MoveFirst");
  });
  size_t heapAfter = HeapInUse();
  std::vector<int64_t> ids;
  double rawOpenMs = Millis([&] {
    sqlite3_stmt* st = nullptr;
    Check(sqlite3_prepare_v2(raw, "SELECT rowid FROM big ORDER BY rowid", -1, &st, nullptr), raw);
    while (sqlite3_step(st) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
  });
  Report("open dynaset + MoveLast + MoveFirst", openMs, rawOpenMs, 2);
  double mb = static_cast<double>(heapAfter - heapBefore) / (1024.0 * 1024.0);
  std::printf("%-52s %10.1f MB   goal < 40 MB %s\n", "  heap taken by the open dynaset", mb, mb < 40 ? "" : "(missed)");

  // 2. Scan every row reading every field late-bound (field objects held, as controls hold them).
  const int nf = rs.Get("Fields").Get("Count").AsInteger();
  std::vector<rtl::Variant> fields;
  for (int i = 0; i < nf; ++i) fields.push_back(rs.Get("Fields", i));
  int64_t sink = 0;
  double scanMs = Millis([&] {
    while (!rs.Get("EOF").AsBoolean()) {
      for (auto& f : fields) sink += f.Get("Value").Type();
      rs.Call("MoveNext");
    }
  });
  double rawScanMs = Millis([&] {
    sqlite3_stmt* st = nullptr;
    Check(sqlite3_prepare_v2(raw, "SELECT * FROM big ORDER BY rowid", -1, &st, nullptr), raw);
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int i = 0; i < nf; ++i) {
        switch (sqlite3_column_type(st, i)) {
          case SQLITE_INTEGER: sink += sqlite3_column_int64(st, i); break;
          case SQLITE_FLOAT: sink += static_cast<int64_t>(sqlite3_column_double(st, i)); break;
          case SQLITE_TEXT: sink += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, i))).size(); break;
          default: break;
        }
      }
    }
    sqlite3_finalize(st);
  });
  Report("scan all rows, every field late-bound", scanMs, rawScanMs, 5);

  // 3. 1,000 random AbsolutePosition jumps, each followed by GetRows(30).
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> pick(0, rows - 1);
  std::vector<int> jumps(1000);
  for (auto& j : jumps) j = pick(rng);
  double jumpMs = Millis([&] {
    for (int j : jumps) {
      rs.Put("AbsolutePosition", j);
      rtl::Variant block = rs.Call("GetRows", 30);
      sink += block.ArrayHighBound(2);
    }
  });
  double rawJumpMs = Millis([&] {
    sqlite3_stmt* st = nullptr;
    Check(sqlite3_prepare_v2(raw, "SELECT * FROM big WHERE rowid >= ? ORDER BY rowid LIMIT 30", -1, &st, nullptr), raw);
    for (int j : jumps) {
      sqlite3_bind_int64(st, 1, ids[static_cast<size_t>(j)]);
      while (sqlite3_step(st) == SQLITE_ROW)
        for (int i = 0; i < nf; ++i) sink += sqlite3_column_type(st, i);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
  });
  Report("1,000 AbsolutePosition jumps + GetRows(30)", jumpMs, rawJumpMs, 3);

  // 4. Single-record Edit/Update cycles, each its own transaction on both sides. Both
  // connections skip the disk flush so the figures show the engine's cost, not the disk's.
  db.Call("Execute", "PRAGMA synchronous = OFF");
  Check(sqlite3_exec(raw, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr), raw);
  rtl::Variant amount = rs.Get("Fields", "amount");
  double editMs = Millis([&] {
    for (int k = 0; k < edits; ++k) {
      rs.Put("AbsolutePosition", jumps[static_cast<size_t>(k) % jumps.size()]);
      rs.Call("Edit");
      amount.Put("Value", k * 1.5);
      rs.Call("Update");
    }
  });
  double rawEditMs = Millis([&] {
    sqlite3_stmt* st = nullptr;
    Check(sqlite3_prepare_v2(raw, "UPDATE big SET amount = ? WHERE rowid = ?", -1, &st, nullptr), raw);
    for (int k = 0; k < edits; ++k) {
      sqlite3_bind_double(st, 1, k * 2.5);
      sqlite3_bind_int64(st, 2, ids[static_cast<size_t>(jumps[static_cast<size_t>(k) % jumps.size()])]);
      Check(sqlite3_step(st), raw);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
  });
  std::string label = std::to_string(edits) + " Edit/Update cycles (synchronous off)";
  std::printf("%-52s %10.1f %10.1f %7.2fx   (no goal)\n", label.c_str(), editMs, rawEditMs, editMs / rawEditMs);

  rs.Call("Close");
  db.Call("Close");
  sqlite3_close(raw);
  std::filesystem::remove_all(dir);
  std::printf("\n(checksum %lld)\n", static_cast<long long>(sink % 1000));
  return 0;
}

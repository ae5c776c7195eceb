// The engine over a PostgreSQL server against raw libpq prepared statements doing the
// same work in the same run, on a generated table of 8 columns (100,000 rows unless told
// otherwise): open + exact count, a scan through Fields(i).Value, random pages
// (AbsolutePosition + GetRows(30)), updates one transaction each (blind, and of a record
// shown first, as a form edits) and inserts. Times are medians of 5, the sides taking
// turns, in wall time (the server's work counts for both), in processor time of the
// program and of its server process (steadier on a busy machine), and of the program
// alone (the client's own cost); the goal is 2x of raw libpq.
//
// The server is the one KORVANE_PG_STATE names (a state file of the test cluster
// script), else a cluster of the benchmark's own started with that script.
//
//   bench_daoengine_pg_bench [rows] [updates]
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "daoengine/class_factory.h"
#include "data/DispatchRegistry.h"
#include "rtl/comobj.h"
#include "rtl/exceptions.h"
#include "bench_lines.h"
#include "engine_workloads.h"

#ifndef KORVANE_PG_CLUSTER_SCRIPT
#define KORVANE_PG_CLUSTER_SCRIPT ""
#endif

namespace {

PGresult* Exec(PGconn* c, const char* sql) {
  PGresult* r = PQexec(c, sql);
  auto st = PQresultStatus(r);
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
    std::fprintf(stderr, "libpq: %s\n", PQerrorMessage(c));
    std::exit(1);
  }
  return r;
}

void Prepare(PGconn* c, const char* name, const char* sql) {
  PGresult* r = PQprepare(c, name, sql, 0, nullptr);
  if (PQresultStatus(r) != PGRES_COMMAND_OK) {
    std::fprintf(stderr, "libpq: %s\n", PQerrorMessage(c));
    std::exit(1);
  }
  PQclear(r);
}

PGresult* Run(PGconn* c, const char* name, std::vector<std::string> params) {
  std::vector<const char*> v;
  for (auto& p : params) v.push_back(p.c_str());
  PGresult* r = PQexecPrepared(c, name, static_cast<int>(v.size()), v.data(), nullptr, nullptr, 0);
  auto st = PQresultStatus(r);
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
    std::fprintf(stderr, "libpq: %s\n", PQerrorMessage(c));
    std::exit(1);
  }
  return r;
}

// Reads every value of a result as a program would (numbers parsed, text measured).
int64_t SumResult(const PGresult* r) {
  int64_t sink = 0;
  for (int row = 0; row < PQntuples(r); ++row)
    for (int col = 0; col < PQnfields(r); ++col) sink += static_cast<int64_t>(std::strlen(PQgetvalue(r, row, col)));
  return sink;
}

std::map<std::string, std::string> ReadState(const std::string& path) {
  std::map<std::string, std::string> kv;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (auto eq = line.find('='); eq != std::string::npos) kv[line.substr(0, eq)] = line.substr(eq + 1);
  return kv;
}

}  // namespace

using korvane::bench::Clock;
using korvane::bench::Line;
using korvane::bench::Report;
using korvane::bench::Times;

namespace {

// The line of a piece of work in wall time (the server's work counts for both sides),
// under it in processor time of the program and of its server process, which the
// machine's other work disturbs less, and of the program alone.
void ReportTimes(const std::string& what, const Times& engine, const Times& raw) {
  Report(what, engine.wall, raw.wall, 2);
  Report("  processor time (program + its server process)", engine.processor, raw.processor, 2);
  Report("  processor time of the program alone", engine.program, raw.program, 2);
}

// Runs the engine's work (each time after prepare) and raw libpq's in turn, five times
// each, the first of each round changing sides so that neither always meets what the
// other left (dead rows, a busy spell of the machine); reports the medians.
void Compare(const std::string& what, int engineServer, int rawServer, const std::function<void()>& engine,
             const std::function<void()>& raw, const std::function<void()>& prepare = {}) {
  auto processorOf = [](int serverPid) {
    return [serverPid] {
      return korvane::bench::NowMillis(Clock::kProcess) + korvane::bench::ProcessorMillisOf(serverPid);
    };
  };
  std::vector<Times> e, r;
  for (int round = 0; round < 5; ++round) {
    for (int side = 0; side < 2; ++side) {
      if ((round + side) % 2 == 0) e.push_back(korvane::bench::TimeOnce(processorOf(engineServer), engine, prepare));
      else r.push_back(korvane::bench::TimeOnce(processorOf(rawServer), raw));
    }
  }
  ReportTimes(what, korvane::bench::MedianOf(e), korvane::bench::MedianOf(r));
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int updates = argc > 2 ? std::atoi(argv[2]) : 2000;
  std::string state;
  std::string ownState;
  if (const char* s = std::getenv("KORVANE_PG_STATE")) {
    state = s;
  } else {
    ownState = (std::filesystem::temp_directory_path() / ("korvane-pgbench-" + std::to_string(getpid()))).string();
    state = ownState;
    if (std::system((std::string(KORVANE_PG_CLUSTER_SCRIPT) + " start " + state).c_str()) != 0) return 1;
  }
  auto kv = ReadState(state);
  auto stop = [&] {
    if (!ownState.empty() && std::system((std::string(KORVANE_PG_CLUSTER_SCRIPT) + " stop " + ownState).c_str()) != 0)
      std::fprintf(stderr, "could not stop the benchmark's server\n");
  };
  if (kv.count("ERROR") || kv["PORT"].empty()) {
    std::printf("no server: %s\n", kv.count("ERROR") ? kv["ERROR"].c_str() : "state file unreadable");
    stop();
    return 0;
  }
  setenv("PGPASSWORD", kv["PASSWORD"].c_str(), 1);
  const std::string conninfo = "host=" + kv["HOST"] + " port=" + kv["PORT"] + " user=" + kv["USER"] + " dbname=korvane";
  PGconn* raw = PQconnectdb(conninfo.c_str());
  if (PQstatus(raw) != CONNECTION_OK) {
    std::fprintf(stderr, "libpq: %s\n", PQerrorMessage(raw));
    stop();
    return 1;
  }
  PQclear(Exec(raw, "SET client_min_messages = warning; DROP TABLE IF EXISTS bench_big"));
  PQclear(Exec(raw, ("CREATE TABLE bench_big (id SERIAL PRIMARY KEY, name VARCHAR(40), amount DOUBLE PRECISION, "
                     "qty INTEGER, created TIMESTAMP, flag BOOLEAN, city VARCHAR(20), score REAL);"
                     "INSERT INTO bench_big (name, amount, qty, created, flag, city, score) SELECT 'name ' || i, "
                     "i * 0.25, i % 1000, timestamp '2020-09-13' + i * interval '1 minute', i % 2 = 1, 'city ' || "
                     "(i % 97), i % 7 FROM generate_series(1, " + std::to_string(rows) + ") AS i; ANALYZE bench_big")
                        .c_str()));
  std::printf("%d rows of 8 columns on a local server; %ld processors, load average %.1f (medians of 5, sides in turn)\n\n",
              rows, sysconf(_SC_NPROCESSORS_ONLN), korvane::bench::LoadAverage());
  std::printf("%-52s %10s %10s %9s\n", "work", "engine ms", "libpq ms", "ratio");

  korvane::DAODataInitialization();
  daoengine::RegisterEngineClasses();
  rtl::Variant engine(rtl::CreateComObject(daoengine::CLSID_DBEngine35, daoengine::IID_DBEngine35));
  rtl::Variant db = engine.Get("Workspaces", 0).Call(
      "OpenDatabase", "korvane", false, false,
      "ODBC;DRIVER=PostgreSQL;SERVER=" + kv["HOST"] + ";PORT=" + kv["PORT"] + ";UID=" + kv["USER"]);
  int64_t sink = 0;
  const int nf = 8;
  // The server process of each side's connection (the engine's asked through the engine).
  const int rawServer = PQbackendPID(raw);
  const int engineServer =
      db.Call("OpenRecordset", "SELECT pg_backend_pid() AS pid", 4).Get("Fields", 0).Get("Value").AsInteger();
  Prepare(raw, "keys", "SELECT id FROM bench_big ORDER BY id");
  Prepare(raw, "all", "SELECT * FROM bench_big ORDER BY id");
  Prepare(raw, "page", "SELECT * FROM bench_big WHERE id >= $1 ORDER BY id LIMIT 30");
  Prepare(raw, "update", "UPDATE bench_big SET amount = $1 WHERE id = $2");
  Prepare(raw, "row", "SELECT * FROM bench_big WHERE id = $1");
  Prepare(raw, "insert", "INSERT INTO bench_big (qty, score) VALUES ($1, $2) RETURNING id");

  Line("open + exact count", [&] {
    Compare("open + exact count (MoveLast, RecordCount)", engineServer, rawServer,
            [&] { sink += korvane::bench::OpenAndCount(db, "bench_big"); },
            [&] {
      PGresult* res = Run(raw, "keys", {});
      std::vector<int64_t> ids(static_cast<size_t>(PQntuples(res)));
      for (size_t i = 0; i < ids.size(); ++i) ids[i] = std::atoll(PQgetvalue(res, static_cast<int>(i), 0));
      sink += static_cast<int64_t>(ids.size());
      PQclear(res);
    });
  });

  rtl::Variant rs = db.Call("OpenRecordset", "bench_big", 2);
  Line("scan Fields(i).Value", [&] {
    Compare("scan, every field through Fields(i).Value", engineServer, rawServer,
            [&] { sink += korvane::bench::ScanFields(rs, nf, true); },
            [&] {
      PGresult* res = Run(raw, "all", {});
      sink += SumResult(res);
      PQclear(res);
    }, [&] { rs.Call("MoveFirst"); });
  });

  const std::vector<int> jumps = korvane::bench::PageStarts(rows - 30);
  Line("random pages", [&] {
    Compare("1,000 random pages (AbsolutePosition + GetRows(30))", engineServer, rawServer,
            [&] { sink += korvane::bench::RandomPages(rs, jumps, 30); },
            [&] {
      for (int j : jumps) {
        PGresult* res = Run(raw, "page", {std::to_string(j + 1)});
        sink += SumResult(res);
        PQclear(res);
      }
    });
  });

  Line("updates", [&] {
    rtl::Variant amount = rs.Get("Fields", "amount");
    Compare(std::to_string(updates) + " updates, one transaction each", engineServer, rawServer,
            [&] { korvane::bench::EditEach(rs, amount, jumps, updates, 0.5); },
            [&] {
      for (int k = 0; k < updates; ++k) {
        PQclear(Run(raw, "update", {std::to_string(0.75 + k), std::to_string(jumps[static_cast<size_t>(k) % jumps.size()] + 1)}));
      }
    });
  });

  Line("show and edit", [&] {
    std::vector<rtl::Variant> fields;
    for (int i = 0; i < nf; ++i) fields.push_back(rs.Get("Fields", i));
    rtl::Variant amount = rs.Get("Fields", "amount");
    Compare(std::to_string(updates) + " records shown, then edited (one transaction each)", engineServer, rawServer,
            [&] { sink += korvane::bench::ShowAndEditEach(rs, fields, amount, jumps, updates, 0.25); },
            [&] {
      for (int k = 0; k < updates; ++k) {
        const std::string id = std::to_string(jumps[static_cast<size_t>(k) % jumps.size()] + 1);
        PGresult* res = Run(raw, "row", {id});
        sink += SumResult(res);
        PQclear(res);
        PQclear(Run(raw, "update", {std::to_string(0.25 + k), id}));
      }
    });
  });

  Line("inserts", [&] {
    const int inserts = updates / 2;
    std::vector<rtl::Variant> fields = {rs.Get("Fields", "qty"), rs.Get("Fields", "score")};
    Compare(std::to_string(inserts) + " inserts (AddNew, two fields, Update)", engineServer, rawServer,
            [&] { korvane::bench::AddEach(rs, fields, inserts); },
            [&] {
      for (int k = 0; k < inserts; ++k) {
        PGresult* res = Run(raw, "insert", {std::to_string(k), std::to_string(k + 1)});
        sink += SumResult(res);
        PQclear(res);
      }
    });
  });

  rs.Call("Close");
  db.Call("Close");
  PQclear(Exec(raw, "DROP TABLE bench_big"));
  PQfinish(raw);
  korvane::DAODataFinalization();
  stop();
  std::printf("\nload average %.1f at the end (checksum %lld)\n", korvane::bench::LoadAverage(),
              static_cast<long long>(sink % 1000));
  return 0;
}

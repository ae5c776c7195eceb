// The navigator's Next button over a data control with ten attached field links,
// reported next to raw MoveNext calls on a recordset of the same table opened
// straight from the engine, measured in the same run. Each pass walks 10,000 records.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/DAOData.h"
#include "engine/Dao.h"

namespace {

using korvane::TDAOData;
using korvane::TDAOFieldDataLink;

constexpr int kMoves = 10000;
constexpr int kFieldLinks = 10;

// A database of kMoves + 1 rows with kFieldLinks value columns, made once.
class BenchDatabase {
 public:
  BenchDatabase() {
    dir_ = std::filesystem::temp_directory_path() / ("korvane-navbench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    path_ = dir_ / "bench.db";
    sqlite3* h = nullptr;
    if (sqlite3_open(path_.c_str(), &h) != SQLITE_OK) throw std::runtime_error("cannot create the database");
    std::string sql = "BEGIN; CREATE TABLE Rows(Id INTEGER PRIMARY KEY";
    for (int c = 0; c < kFieldLinks; ++c) sql += ", C" + std::to_string(c) + " TEXT";
    sql += ");";
    for (int r = 1; r <= kMoves + 1; ++r) {
      sql += "INSERT INTO Rows VALUES(" + std::to_string(r);
      for (int c = 0; c < kFieldLinks; ++c) sql += ", 'v" + std::to_string(r) + "_" + std::to_string(c) + "'";
      sql += ");";
    }
    sql += "COMMIT;";
    char* err = nullptr;
    if (sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      std::string msg = err ? err : "?";
      sqlite3_free(err);
      sqlite3_close(h);
      throw std::runtime_error(msg);
    }
    sqlite3_close(h);
  }
  ~BenchDatabase() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path dir_;
  std::filesystem::path path_;
};

BenchDatabase& Database() {
  static BenchDatabase db;
  return db;
}

// kMoves raw MoveNext calls on an engine recordset that no data control owns (the
// calls still pass the process's interception routine, as every late-bound call does).
void BM_RawMoveNext(benchmark::State& state) {
  rtl::Variant db = korvane::DBEngine.Call("OpenDatabase", Database().Path(), false, true, "");
  rtl::Variant rs = db.Call("OpenRecordset", "Rows", 2, 0);
  for (auto _ : state) {
    rs.Call("MoveFirst");
    for (int i = 0; i < kMoves; ++i) rs.Call("MoveNext");
  }
  state.counters["moves"] = benchmark::Counter(static_cast<double>(kMoves) * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
  rs.Call("Close");
  db.Call("Close");
}

// kMoves clicks of the navigator's Next button; every click saves nothing, moves,
// corrects BOF/EOF, tells ten field links (each reads its value, as a field-bound
// control does) and refreshes the buttons.
void BM_NavigatorNextWithTenFieldLinks(benchmark::State& state) {
  TDAOData control(nullptr);
  control.SetDatabaseName(Database().Path());
  control.SetRecordSource("Rows");
  std::vector<std::unique_ptr<TDAOFieldDataLink>> links;
  size_t valueBytes = 0;
  for (int c = 0; c < kFieldLinks; ++c) {
    auto link = std::make_unique<TDAOFieldDataLink>();
    TDAOFieldDataLink* raw = link.get();
    link->OnRecordPositionChanged = [raw, &valueBytes](rtl::TObject*) {
      valueBytes += rtl::VarToStr(raw->GetFieldValue()).size();
    };
    link->SetFieldName("C" + std::to_string(c));
    link->SetDAOData(&control);
    links.push_back(std::move(link));
  }
  control.SetActive(true);
  korvane::TDAODataButton* next = control.GetButton(korvane::btNext);
  for (auto _ : state) {
    control.BtnClick(korvane::btFirst);
    for (int i = 0; i < kMoves; ++i) next->Click();
  }
  benchmark::DoNotOptimize(valueBytes);
  state.counters["moves"] = benchmark::Counter(static_cast<double>(kMoves) * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
  for (auto& l : links) l->SetDAOData(nullptr);
  control.SetActive(false);
}

BENCHMARK(BM_RawMoveNext)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavigatorNextWithTenFieldLinks)->Unit(benchmark::kMillisecond);

// The console report plus the ratio of the navigator's time to the raw baseline.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
      const double perPass = r.GetAdjustedRealTime();
      if (r.benchmark_name().find("BM_RawMoveNext") == 0) raw_ = perPass;
      if (r.benchmark_name().find("BM_NavigatorNext") == 0) navigator_ = perPass;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (raw_ > 0 && navigator_ > 0) {
      std::printf("navigator Next with %d field links / raw MoveNext: %.2f (per %d moves: %.1f ms vs %.1f ms)\n",
                  kFieldLinks, navigator_ / raw_, kMoves, navigator_, raw_);
    }
  }

 private:
  double raw_ = 0;
  double navigator_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  korvane::DaoInitialization();
  korvane::DAODataInitialization();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  korvane::DAODataFinalization();
  korvane::DaoFinalization();
  return 0;
}

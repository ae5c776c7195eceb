// PgDn from the first to the last record through a grid of 30 visible rows in the
// headless host, painting after every page, next to the same walk done with raw
// SQLite (one keyed query of 30 rows per page) measured in the same run. Also
// reports GetRows calls per page and the memory the data control and the grid take
// beyond the dynaset's keys.
//   bench_grid_pgdn_bench [ROWS]   (default 1,000,000)
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "data/DAOData.h"
#include "engine/Dao.h"
#include "grid/DAOGrid.h"
#include "rtl/dispatch.h"
#include "ui/controls/form.h"
#include "ui/controls/window_system.h"

namespace {

constexpr int kVisibleRows = 30;

// Only SQLITE_OK, SQLITE_DONE and SQLITE_ROW pass. Any other code throws with the handle's
// message, so one failed step ends the whole run through main's catch.
void Check(int rc, sqlite3* h, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(h));
}

// Rows(Id, Name, City, Amount), written in one transaction.
void MakeDatabase(const std::string& path, int rows) {
  sqlite3* h = nullptr;
  Check(sqlite3_open(path.c_str(), &h), h, "open");
  // BEGIN goes in the same exec as the CREATE, so every insert up to the COMMIT below lands in one
  // transaction.
  Check(sqlite3_exec(h, "BEGIN; CREATE TABLE Rows(Id INTEGER PRIMARY KEY, Name TEXT, City TEXT, Amount DOUBLE);",
                     nullptr, nullptr, nullptr),
        h, "create");
  sqlite3_stmt* st = nullptr;
  // Prepared once and reused for every row. Reset below makes it steppable again, and each row's
  // binds overwrite the last.
  Check(sqlite3_prepare_v2(h, "INSERT INTO Rows VALUES(?, ?, ?, ?)", -1, &st, nullptr), h, "prepare");
  for (int i = 1; i <= rows; ++i) {
    std::string name = "Name " + std::to_string(i);
    // City repeats in a cycle of 977 values. For example, rows 1 and 978 both get "City 1".
    std::string city = "City " + std::to_string(i % 977);
    // Ids run 1..rows with no gaps, which the baseline's "Id >= ?" paging relies on.
    sqlite3_bind_int(st, 1, i);
    sqlite3_bind_text(st, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, city.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(st, 4, i * 0.25);
    Check(sqlite3_step(st), h, "insert");
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  Check(sqlite3_exec(h, "COMMIT;", nullptr, nullptr, nullptr), h, "commit");
  sqlite3_close(h);
}

// The baseline: each page is one keyed query of the rows it shows, every value read.
double RawWalk(const std::string& path, int rows, long& pages) {
  sqlite3* h = nullptr;
  Check(sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READONLY, nullptr), h, "open");
  sqlite3_stmt* st = nullptr;
  Check(sqlite3_prepare_v2(h, "SELECT Id, Name, City, Amount FROM Rows WHERE Id >= ? ORDER BY Id LIMIT ?", -1, &st,
                           nullptr),
        h, "prepare");
  // The timing starts after open and prepare, so only the page queries are measured.
  auto start = std::chrono::steady_clock::now();
  size_t checksum = 0;
  pages = 0;
  // Top advances by 29, one less than a page, so each page's last row is the next page's first: 1,
  // 30, 59, and so on. With 1,000,000 rows that is 34,483 pages.
  for (int top = 1; top <= rows; top += kVisibleRows - 1) {
    sqlite3_bind_int(st, 1, top);
    sqlite3_bind_int(st, 2, kVisibleRows);
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int c = 0; c < 4; ++c) {
        // Every column, integer and double too, is fetched as text. A NULL gives a null pointer
        // and adds 0.
        const unsigned char* t = sqlite3_column_text(st, c);
        checksum += t ? t[0] : 0;
      }
    }
    sqlite3_reset(st);
    ++pages;
  }
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  sqlite3_finalize(st);
  sqlite3_close(h);
  // The checksum is used only here, so the reads above stay part of the timed work.
  if (checksum == 0) std::printf("(empty walk)\n");
  return ms;
}

// Resident memory in bytes.
long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  // statm gives pages: first the total size, then the resident count, which is scaled by the page
  // size.
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

long getRowsCalls = 0;
rtl::TVarDispProc savedProc = nullptr;
void CountingProc(rtl::Variant* result, const rtl::Variant& instance, const rtl::CallDesc& desc,
                  std::vector<rtl::Variant>& params) {
  // The name is compared in upper case, so any spelling of GetRows is counted. Every call still
  // goes on to the saved routine unchanged.
  if (rtl::UpperCase(desc.name) == "GETROWS") ++getRowsCalls;
  savedProc(result, instance, desc, params);
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
  // The directory is named per process id, so concurrent runs do not share a database file.
  const auto dir = std::filesystem::temp_directory_path() / ("korvane-gridbench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "bench.db").string();
  int status = 0;
  try {
    MakeDatabase(path, rows);
    korvane::DaoInitialization();
    korvane::DAODataInitialization();

    long rawPages = 0;
    // The raw walk runs before the form exists, on the same freshly written file.
    const double rawMs = RawWalk(path, rows, rawPages);

    auto form = std::make_unique<ui::TForm>(nullptr);
    form->SetBounds(0, 0, 640, 700);
    auto* control = new korvane::TDAOData(form.get());
    control->SetParent(form.get());
    control->SetDatabaseName(path);
    control->SetRecordSource("Rows");
    auto* grid = new korvane::TDAOGrid(form.get());
    grid->SetParent(form.get());
    // 30 whole rows of 17 pixels and a line, under an 18-pixel title row.
    grid->SetBounds(0, 30, 600, 18 + kVisibleRows * 18 + 4);
    form->Show();
    // Pending messages are handled before the memory baseline, so showing the form is not counted
    // as dynaset memory.
    ui::ProcessPendingMessages();

    const long before = ResidentBytes();
    control->SetActive(true);  // the dynaset's keys
    const long withKeys = ResidentBytes();
    grid->SetDataControl(control);
    ui::ProcessPendingMessages();
    const long withGrid = ResidentBytes();
    if (grid->VisibleRowCount() != kVisibleRows)
      std::printf("note: the grid shows %d rows, not %d\n", grid->VisibleRowCount(), kVisibleRows);

    // The dispatch routine is swapped only around the walk, so GetRows calls made during
    // activation and the first paint are not counted.
    savedProc = rtl::VarDispProc;
    rtl::VarDispProc = &CountingProc;
    long pages = 0;
    auto start = std::chrono::steady_clock::now();
    grid->SetFocus();
    // The walk stops once the link's position reaches rows - 1. Each iteration is one page.
    while (grid->GetDataLink()->GetCurrentRecordsetPosition() < rows - 1) {
      grid->Perform(ui::WM_KEYDOWN, ui::VK_NEXT, 0);
      ui::ProcessPendingMessages();  // paints the grid
      ++pages;
    }
    const double gridMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The routine is restored before teardown, so later calls do not go through the counter.
    rtl::VarDispProc = savedProc;
    const long afterWalk = ResidentBytes();

    std::printf("rows %d, %d visible, %ld pages\n", rows, grid->VisibleRowCount(), pages);
    std::printf("grid PgDn first to last (with painting): %.1f ms; raw SQLite pages: %.1f ms; ratio %.1f\n", gridMs,
                rawMs, rawMs > 0 ? gridMs / rawMs : 0.0);
    std::printf("GetRows calls: %ld, per page %.3f (at most 1 expected)\n", getRowsCalls,
                pages ? static_cast<double>(getRowsCalls) / static_cast<double>(pages) : 0.0);
    std::printf("memory: dynaset keys %.1f MB; grid and link on top %.1f MB at activation, %.1f MB after the walk\n",
                (withKeys - before) / 1048576.0, (withGrid - withKeys) / 1048576.0,
                (afterWalk - withKeys) / 1048576.0);
    // Teardown order: deactivate, destroy the form (which owns the control and the grid), then
    // finalize the units in reverse of their initialization.
    control->SetActive(false);
    form.reset();
    korvane::DAODataFinalization();
    korvane::DaoFinalization();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "grid benchmark: %s\n", e.what());
    status = 1;
  }
  // remove_all takes an error_code, so cleanup cannot throw. It runs whether or not the run
  // failed.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return status;
}

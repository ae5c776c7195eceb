// The buffered data link under long random sequences of what a grid does: moves of
// every kind, window and buffer size changes (also while an edit is pending), the
// margin switched, cell edits, added records, saves, cancels and deletions. After
// every step the rows the window shows must be the records' values (the current
// record's typed value where one is pending), and the table must hold exactly what
// was saved: no typed value is lost, none is saved that was cancelled.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "DataTestSupport.h"
#include "data/bufflink.h"
#include "engine/DaoConst.h"

namespace korvane::test {
namespace {

using Rows = std::vector<std::pair<int, std::string>>;  // Id, Name in Id order

class BufferedLinkRandom : public ::testing::TestWithParam<unsigned> {
 protected:
  void SetUp() override {
    db = dir.Path() / "random.db";
    std::string sql = "BEGIN;CREATE TABLE People(Id INTEGER PRIMARY KEY, Name TEXT NOT NULL);";
    for (int i = 1; i <= 40; ++i) {
      sql += "INSERT INTO People VALUES(" + std::to_string(i) + ", 'P" + std::to_string(i) + "');";
      rows.emplace_back(i, "P" + std::to_string(i));
    }
    ExecSql(db, sql + "COMMIT;");
    control = MakeDataControl(db, "People");
    control->SetConfirmDelete(false);
    link.SetRequestedWindowRowCount(6);
    link.SetMaxBufferSize(10);
    link.SetDAOData(control.get());
    // As the grid does: a deleted record's rows are read again.
    link.OnCurrentRecordDeleted = [this](rtl::TObject*) { link.RefreshBuffer(); };
    control->SetActive(true);
  }
  void TearDown() override { link.SetDAOData(nullptr); }

  void Nav(const char* member) { control->GetRecordset().Call(member); }
  void Nav(const char* member, int arg) { control->GetRecordset().Call(member, arg); }
  bool Empty() { return link.GetIsEmpty(); }

  // What saving the pending edit or added record does to the table.
  void Saved() {
    if (addTyped) rows.emplace_back(rows.empty() ? 1 : rows.back().first + 1, *addTyped);
    if (editTyped) {
      for (auto& r : rows)
        if (r.first == editId) r.second = *editTyped;
    }
    Forget();
  }
  void Forget() {
    addTyped.reset();
    editTyped.reset();
    editId = -1;
  }
  bool Pending() const { return addTyped || editTyped; }

  // The table and the shown window against the model.
  void Check(const std::string& where) {
    SCOPED_TRACE(where);
    Rows stored;
    for (const std::string& line : QueryRows(db, "SELECT Id || '|' || Name FROM People ORDER BY Id;")) {
      const size_t bar = line.find('|');
      stored.emplace_back(std::stoi(line.substr(0, bar)), line.substr(bar + 1));
    }
    ASSERT_EQ(stored, rows) << "the table does not hold what was saved";
    const int mode = [&] {
      control->SetInternalDispatch(true);
      const int m = control->GetRecordset().Get("EditMode").AsInteger();
      control->SetInternalDispatch(false);
      return m;
    }();
    ASSERT_EQ(mode, addTyped ? dbEditAdd : editTyped ? dbEditInProgress : dbEditNone);
    const int count = static_cast<int>(rows.size()) + (addTyped ? 1 : 0);
    ASSERT_EQ(link.GetRecordCount(), count);
    if (count == 0) {
      ASSERT_EQ(link.GetWindowRowCount(), 0);
      return;
    }
    const int pos = link.GetCurrentRecordsetPosition();
    ASSERT_GE(pos, 0);
    ASSERT_LT(pos, count);
    if (addTyped) {
      ASSERT_EQ(pos, count - 1);
    } else {
      ASSERT_EQ(CurrentId(*control), rows[static_cast<size_t>(pos)].first);
    }
    // The current record's value, typed or stored.
    const std::string current = addTyped ? *addTyped : editTyped ? *editTyped : rows[static_cast<size_t>(pos)].second;
    ASSERT_EQ(link.GetCellValue(1).AsString(), current);
    if (!Pending()) return;
    ASSERT_TRUE(link.GetColumnDirty(1));
    ASSERT_TRUE(link.GetEditStarted());
    // Every shown row: the window may have been kept while sizes changed during the
    // edit, but what it shows is right.
    const int first = link.GetWindowFirst();
    for (int r = 0; r < link.GetWindowRowCount(); ++r) {
      const int at = first + r;
      ASSERT_LT(at, count);
      std::string expected;
      if (at == pos) {
        expected = current;
      } else {
        expected = rows[static_cast<size_t>(at)].second;
      }
      ASSERT_EQ(link.GetWindowCell(1, r).AsString(), expected) << "window row " << r;
    }
  }

  // Every shown row once nothing is pending.
  void CheckWindow(const std::string& where) {
    SCOPED_TRACE(where);
    if (Pending() || rows.empty()) return;
    const int first = link.GetWindowFirst();
    for (int r = 0; r < link.GetWindowRowCount(); ++r) {
      const auto& row = rows.at(static_cast<size_t>(first + r));
      ASSERT_EQ(link.GetWindowCell(0, r).AsInteger(), row.first) << "window row " << r;
      ASSERT_EQ(link.GetWindowCell(1, r).AsString(), row.second) << "window row " << r;
    }
    if (link.GetWindowRowCount() > 0) {
      ASSERT_EQ(link.GetCurrentWindowPosition(), link.GetCurrentRecordsetPosition() - first);
    }
  }

  TempDir dir;
  std::filesystem::path db;
  std::unique_ptr<TDAOData> control;
  TDAOBufferedDataLink link;
  Rows rows;                             // what the table must hold
  std::optional<std::string> addTyped;   // the added record's typed name
  std::optional<std::string> editTyped;  // the edited record's typed name
  int editId = -1;                       // the edited record's Id
};

TEST_P(BufferedLinkRandom, ShownCellsAreTheRecordsAndNoTypedValueIsLost) {
  std::mt19937 rng(GetParam());
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  for (int step = 0; step < 1500; ++step) {
    const int op = pick(14);
    std::string what;
    const std::string value = "v" + std::to_string(step);
    try {
      switch (op) {
        case 0:
        case 1:
        case 2:
        case 3: {
          if (Empty() && !addTyped) {
            what = "no move on an empty table";
            break;
          }
          static const char* const moves[] = {"MoveNext", "MovePrevious", "MoveFirst", "MoveLast"};
          what = moves[op];
          Nav(moves[op]);
          Saved();
          break;
        }
        case 4: {
          if (Empty() && !addTyped) break;
          const int by = pick(15) - 7;
          what = "Move " + std::to_string(by);
          Nav("Move", by);
          Saved();
          break;
        }
        case 5: {
          if (Empty() || addTyped) break;
          const int to = pick(static_cast<int>(rows.size()));
          what = "position " + std::to_string(to);
          link.SetCurrentRecordsetPosition(to);
          Saved();
          break;
        }
        case 6:
        case 7: {
          if (Empty() && !addTyped) break;
          what = "type " + value;
          link.SetCellValue(1, value);
          if (addTyped) {
            addTyped = value;
          } else {
            editTyped = value;
            editId = CurrentId(*control);
          }
          break;
        }
        case 8:
          what = "add " + value;
          Nav("AddNew");
          Saved();
          link.SetCellValue(1, value);
          addTyped = value;
          break;
        case 9:
          what = "update";
          Nav("Update");
          Saved();
          break;
        case 10:
          what = "cancel";
          Nav("CancelUpdate");
          Forget();
          break;
        case 11: {
          if (Empty() && !addTyped) break;
          what = "delete";
          if (addTyped) {
            // Deleting the record being added discards it.
            Nav("Delete");
            Forget();
            break;
          }
          const int id = CurrentId(*control);
          Nav("Delete");
          Forget();
          std::erase_if(rows, [id](const auto& r) { return r.first == id; });
          break;
        }
        case 12: {
          const int count = pick(13);
          what = "window " + std::to_string(count);
          link.SetRequestedWindowRowCount(count);
          break;
        }
        default: {
          const int size = pick(17);
          what = "buffer " + std::to_string(size) + (step % 2 ? ", margin" : ", no margin");
          link.SetMargin(step % 2 == 1);
          link.SetMaxBufferSize(size);
          break;
        }
      }
    } catch (const std::exception& e) {
      FAIL() << "step " << step << ": " << what << ": " << e.what();
    }
    const std::string where = "step " + std::to_string(step) + ": " + what;
    try {
      Check(where);
      CheckWindow(where);
    } catch (const std::exception& e) {
      FAIL() << where << ": " << e.what();
    }
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, BufferedLinkRandom, ::testing::Values(1u, 20u, 2026u));

}  // namespace
}  // namespace korvane::test

// The buffered data link over the real engine: window and buffer invariants after
// every move over recordsets of 0 to 1000 records, GetRows counted at the dispatch
// routine so that a read happens only when the needed rows leave the buffer, the
// margin, empty requests and buffers, the added record's row, pending cell values
// with save, cancel and a failing write, moves by position and window row, and every
// error message.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "data/bufflink.h"
#include "engine/Dao.h"
#include "engine/DaoConst.h"
#include "rtl/dispatch.h"

namespace korvane::test {
namespace {

// Counts GetRows calls by putting itself in front of the dispatch routine (and so in
// front of the data control's interception) for its lifetime.
class GetRowsCounter {
 public:
  // Installs Proc as the process-wide dispatch routine and keeps the previous one to forward to.
  // current_ is a single static, so only one counter may be alive at a time. Nested counters must
  // end in reverse order for the right routine to be restored.
  GetRowsCounter() : saved_(rtl::VarDispProc) {
    current_ = this;
    rtl::VarDispProc = &Proc;
  }
  // Puts back exactly the routine that was in place at construction. Calls made after this are no
  // longer counted.
  ~GetRowsCounter() {
    rtl::VarDispProc = saved_;
    current_ = nullptr;
  }
  // Copying is deleted because a copy's destructor would restore the saved routine a second time
  // and clear current_ while the original still counts.
  GetRowsCounter(const GetRowsCounter&) = delete;
  GetRowsCounter& operator=(const GetRowsCounter&) = delete;
  int Calls() const { return calls_; }

 private:
  // Compares the member name in upper case, so "GetRows" and "getrows" both count. It then
  // forwards every call, GetRows included, to the saved routine, so the engine's behaviour is
  // unchanged apart from the count.
  static void Proc(rtl::Variant* result, const rtl::Variant& instance, const rtl::CallDesc& desc,
                   std::vector<rtl::Variant>& params) {
    if (rtl::UpperCase(desc.name) == "GETROWS") ++current_->calls_;
    current_->saved_(result, instance, desc, params);
  }
  static GetRowsCounter* current_;
  rtl::TVarDispProc saved_;
  int calls_ = 0;
};
GetRowsCounter* GetRowsCounter::current_ = nullptr;

// The message of the EKorvaneError fn raises, or "" when it raises none.
template <class Fn>
std::string ErrorOf(Fn fn) {
  // Only EKorvaneError is caught. Any other exception propagates and fails the test instead of
  // being read as a message.
  try {
    fn();
  } catch (const EKorvaneError& e) {
    return e.Message();
  }
  return "";
}

// People(Id, Name) with rows 1..count named "P1".."Pn" and an empty table Empty,
// written in one transaction.
std::filesystem::path MakeNumberedDb(const TempDir& dir, int count) {
  // The file name is fixed, so calling this twice with one directory writes into the same
  // people.db.
  auto db = dir.Path() / "people.db";
  std::string sql =
      "BEGIN;CREATE TABLE People(Id INTEGER PRIMARY KEY, Name TEXT NOT NULL);"
      "CREATE TABLE Empty(Id INTEGER PRIMARY KEY, Name TEXT);";
  // Row i gets Id i and Name "P" + i. So at recordset position p the Id is p + 1 and the Name is
  // "P" + (p + 1), which the invariant checks and WindowId comparisons rely on.
  for (int i = 1; i <= count; ++i) sql += "INSERT INTO People VALUES(" + std::to_string(i) + ", 'P" + std::to_string(i) + "');";
  // All the inserts go in one transaction, so 1000 rows cost a single commit.
  ExecSql(db, sql + "COMMIT;");
  return db;
}

class BufferedLink : public ::testing::Test {
 protected:
  // The link is attached before activation so it hears ActiveChanged. Any window, buffer or margin
  // setting made before Open is already in place when activation builds the first window and
  // buffer.
  void Open(int count, const std::string& table = "People") {
    db = MakeNumberedDb(dir, count);
    control = MakeDataControl(db, table);
    link.SetDAOData(control.get());
    control->SetActive(true);
  }
  // Detaches while the control still exists, so the link never refers to a destroyed control.
  void TearDown() override { link.SetDAOData(nullptr); }
  rtl::Variant Rs() const { return control->GetRecordset(); }
  // An ordinary (intercepted) call on the recordset.
  template <class... A>
  void Nav(const char* member, A... args) {
    // Calls go through the ordinary dispatch, so the data control's interception and the link's
    // notifications run as they would for a user's move.
    Rs().Call(member, args...);
  }
  // Column 0 is Id, so WindowId(r) is the position of window row r plus one.
  int WindowId(int row) const { return link.GetWindowCell(0, row).AsInteger(); }

  TempDir dir;
  std::filesystem::path db;
  std::unique_ptr<TDAOData> control;
  TDAOBufferedDataLink link;
};

// The invariants that hold after every window and buffer computation.
void ExpectInvariants(const TDAOBufferedDataLink& l, const std::string& where) {
  SCOPED_TRACE(where);
  const int n = l.GetRecordCount();
  const int pos = l.GetCurrentRecordsetPosition();
  // With no records every extent is -1, both counts are 0 and the buffer Variant is Null.
  if (n == 0) {
    EXPECT_EQ(l.GetWindowRowCount(), 0);
    EXPECT_EQ(l.GetWindowFirst(), -1);
    EXPECT_EQ(l.GetWindowLast(), -1);
    EXPECT_EQ(l.GetBufferRowCount(), 0);
    EXPECT_EQ(l.GetBufferFirst(), -1);
    EXPECT_EQ(l.GetBufferLast(), -1);
    EXPECT_TRUE(l.GetBuffer().IsNull());
    return;
  }
  // Example: a request for 10 rows over 3 records gives 3 window rows.
  EXPECT_EQ(l.GetWindowRowCount(), std::min(l.GetRequestedWindowRowCount(), n));
  // Examples: max 128 over 1000 records with a 10-row window gives 128. Max 0 with a 7-row window
  // gives 7. Max 0 with no window gives 1, because the current record is always buffered. Max 128
  // over 50 records gives 50.
  EXPECT_EQ(l.GetBufferRowCount(), std::max({std::min(l.GetMaxBufferSize(), n), l.GetWindowRowCount(), 1}));
  EXPECT_GE(l.GetBufferFirst(), 0);
  EXPECT_LE(l.GetBufferLast(), n - 1);
  EXPECT_EQ(l.GetBufferLast() - l.GetBufferFirst() + 1, l.GetBufferRowCount());
  EXPECT_EQ(l.GetCurrentBufferPosition(), pos - l.GetBufferFirst());
  EXPECT_GE(pos, l.GetBufferFirst());
  EXPECT_LE(pos, l.GetBufferLast());
  if (l.GetWindowRowCount() > 0) {
    EXPECT_LE(l.GetBufferFirst(), l.GetWindowFirst());
    EXPECT_LE(l.GetWindowLast(), l.GetBufferLast());
    EXPECT_EQ(l.GetWindowLast() - l.GetWindowFirst() + 1, l.GetWindowRowCount());
    EXPECT_EQ(l.GetCurrentWindowPosition(), pos - l.GetWindowFirst());
    EXPECT_GE(l.GetCurrentWindowPosition(), 0);
    EXPECT_LT(l.GetCurrentWindowPosition(), l.GetWindowRowCount());
  }
  // The buffer holds the rows it claims: People's Id is position + 1.
  ASSERT_TRUE(l.GetBuffer().IsArray());
  // The buffer is indexed At(column, row), so its second dimension is the rows and its high bound
  // plus one is the row count.
  EXPECT_EQ(l.GetBuffer().ArrayHighBound(2) + 1, l.GetBufferRowCount());
  EXPECT_EQ(l.GetBuffer().At(0, 0).AsInteger(), l.GetBufferFirst() + 1);
  EXPECT_EQ(l.GetCellValue(0).AsInteger(), pos + 1);
  for (int r = 0; r < l.GetWindowRowCount(); ++r) EXPECT_EQ(l.GetWindowCell(0, r).AsInteger(), l.GetWindowFirst() + r + 1);
}

// --- invariants over every move ------------------------------------------------------

struct WalkCase {
  // The number of People rows written for the case.
  int records;
  // The requested window row count.
  int requested;
  // The maximum buffer size; 0 means the buffer holds only the window, or only the current record.
  int maxBuffer;
  // With the margin on, one row below the current record is kept visible when moving down.
  bool margin;
};

// Example: {100, 12, 0, true} gives "N100_W12_B0_Margin".
std::string WalkName(const ::testing::TestParamInfo<WalkCase>& info) {
  const WalkCase& c = info.param;
  return "N" + std::to_string(c.records) + "_W" + std::to_string(c.requested) + "_B" + std::to_string(c.maxBuffer) +
         (c.margin ? "_Margin" : "_NoMargin");
}

class BufferedLinkWalk : public BufferedLink, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(BufferedLinkWalk, InvariantsHoldAndRowsAreReadOnlyWhenTheyLeaveTheBuffer) {
  const WalkCase& c = GetParam();
  // All three settings are made before Open, so activation already uses them.
  link.SetMargin(c.margin);
  link.SetRequestedWindowRowCount(c.requested);
  link.SetMaxBufferSize(c.maxBuffer);
  Open(c.records);
  ExpectInvariants(link, "after activation");
  const int margin = c.margin ? 1 : 0;

  // The counter is installed after activation, so the first read made by activation is not
  // counted.
  GetRowsCounter counter;
  // Every kind of move the grid makes: one row at a time both ways, pages both ways,
  // the ends, and jumps by position.
  std::vector<std::pair<std::string, std::function<void()>>> moves;
  // An empty recordset has nowhere to move (DAO refuses moves without records).
  const int steps = c.records;
  for (int i = 0; i < steps; ++i) moves.emplace_back("next", [this] { Nav("MoveNext"); });
  for (int i = 0; i < steps; ++i) moves.emplace_back("prior", [this] { Nav("MovePrevious"); });
  if (steps > 0) {
    // steps / 9 + 1 pages of 9 cover at least the record count, for example 12 pages or 108 rows
    // over 100 records.
    for (int i = 0; i < steps / 9 + 1; ++i) moves.emplace_back("page down", [this] { Nav("Move", 9); });
    for (int i = 0; i < steps / 9 + 1; ++i) moves.emplace_back("page up", [this] { Nav("Move", -9); });
    moves.emplace_back("last", [this] { Nav("MoveLast"); });
    moves.emplace_back("first", [this] { Nav("MoveFirst"); });
    // Over 100 records the jumps go to 50, 99, 0, 33 and 66.
    for (int p : {c.records / 2, c.records - 1, 0, c.records / 3, c.records * 2 / 3}) {
      moves.emplace_back("jump " + std::to_string(p), [this, p] { link.SetCurrentRecordsetPosition(p); });
    }
  }
  for (size_t step = 0; step < moves.size(); ++step) {
    const int oldFirst = link.GetWindowFirst();
    const int oldLast = link.GetWindowLast();
    const int oldBufferFirst = link.GetBufferFirst();
    const int oldBufferLast = link.GetBufferLast();
    const int before = counter.Calls();
    moves[step].second();
    const std::string where = moves[step].first + " (step " + std::to_string(step) + ")";
    ExpectInvariants(link, where);
    if (c.records == 0) {
      EXPECT_EQ(counter.Calls(), 0) << where;
      continue;
    }
    const int pos = link.GetCurrentRecordsetPosition();
    // The window moves only as far as it must.
    if (link.GetWindowRowCount() > 0) {
      // Example with the margin, old window 0..9 and a move to 9: 9 > 9 - 1, so the window's last
      // row becomes 10 and the first becomes 1. The same move without the margin keeps 0..9.
      if (pos >= oldFirst && pos <= oldLast - margin) {
        EXPECT_EQ(link.GetWindowFirst(), oldFirst) << where;
      } else if (pos < oldFirst) {
        EXPECT_EQ(link.GetWindowFirst(), pos) << where;
      } else if (pos > oldLast - margin) {
        EXPECT_EQ(link.GetWindowLast(), std::min(pos + margin, c.records - 1)) << where;
      }
    }
    // One GetRows when the rows needed left the buffer, none otherwise.
    const int low = link.GetWindowRowCount() > 0 ? link.GetWindowFirst() : pos;
    const int high = link.GetWindowRowCount() > 0 ? link.GetWindowLast() : pos;
    // If every needed row was already in the old buffer there must be no read; otherwise there
    // must be exactly one GetRows.
    const bool inside = low >= oldBufferFirst && high <= oldBufferLast;
    EXPECT_EQ(counter.Calls() - before, inside ? 0 : 1) << where;
  }
}

// The cases cover no records, one record, a zero buffer (buffer equals the window), a zero window
// (buffer alone) and 1000 records.
INSTANTIATE_TEST_SUITE_P(
    Recordsets, BufferedLinkWalk,
    ::testing::Values(WalkCase{0, 10, 128, false}, WalkCase{1, 10, 128, false}, WalkCase{1, 10, 128, true},
                      WalkCase{10, 10, 128, false}, WalkCase{10, 4, 0, true}, WalkCase{100, 10, 128, false},
                      WalkCase{100, 10, 128, true}, WalkCase{100, 12, 0, false}, WalkCase{100, 12, 0, true},
                      WalkCase{100, 0, 16, false}, WalkCase{1000, 12, 128, true}, WalkCase{1000, 32, 128, false},
                      WalkCase{1000, 0, 128, false}, WalkCase{1000, 12, 0, true}),
    WalkName);

// --- window scrolling ---------------------------------------------------------------

TEST_F(BufferedLink, TenRowWindowOverAHundredRecordsScrollsByTheLeastAmount) {
  struct Step {
    int position;
    int first0, first1;  // expected WindowFirst without and with the margin
  };
  // Trace: window 0..9 at 11 without the margin gives first 2. A move to 5 stays inside 2..11, and
  // a move to 1 gives first 1. At 50 the last row becomes 50 (first 41), or 51 with the margin
  // (first 42). At 98 with the margin the last row is capped at 99 (first 90).
  const Step steps[] = {{0, 0, 0},   {8, 0, 0},   {9, 0, 1},   {10, 1, 2},  {11, 2, 3},  {5, 2, 3},
                        {1, 1, 1},   {0, 0, 0},   {50, 41, 42}, {98, 89, 90}, {99, 90, 90}, {95, 90, 90},
                        {40, 40, 40}};
  link.SetRequestedWindowRowCount(10);
  Open(100);
  for (bool margin : {false, true}) {
    SCOPED_TRACE(margin ? "margin 1" : "margin 0");
    // Reactivation brings the control back to the first record with a new window, so each pass
    // starts from WindowFirst 0 with the margin just set.
    control->SetActive(false);
    link.SetMargin(margin);
    control->SetActive(true);
    EXPECT_EQ(link.GetWindowFirst(), 0);
    for (const Step& s : steps) {
      link.SetCurrentRecordsetPosition(s.position);
      EXPECT_EQ(link.GetWindowFirst(), margin ? s.first1 : s.first0) << "at " << s.position;
      EXPECT_EQ(link.GetCurrentWindowPosition(), s.position - link.GetWindowFirst());
    }
  }
}

TEST_F(BufferedLink, OneRowAtATimeFromTheTopScrollsAfterTheLastRow) {
  link.SetRequestedWindowRowCount(10);
  Open(100);
  // Positions 1..9 stay inside window 0..9, so nothing scrolls.
  for (int p = 1; p <= 9; ++p) {
    Nav("MoveNext");
    EXPECT_EQ(link.GetWindowFirst(), 0);
  }
  // From position 10 each move scrolls the window by one, keeping the current record on the last
  // window row (9), so first is p - 9.
  for (int p = 10; p <= 20; ++p) {
    Nav("MoveNext");
    EXPECT_EQ(link.GetWindowFirst(), p - 9);
    EXPECT_EQ(link.GetCurrentWindowPosition(), 9);
  }
  Nav("MoveLast");
  EXPECT_EQ(link.GetWindowFirst(), 90);
  EXPECT_EQ(link.GetWindowLast(), 99);
}

TEST_F(BufferedLink, AWindowRequestBeyondTheEndIsPulledBack) {
  link.SetRequestedWindowRowCount(10);
  Open(100);
  // Position 95 lies below window 0..9, so the window ends there: 86..95.
  link.SetCurrentRecordsetPosition(95);
  EXPECT_EQ(link.GetWindowFirst(), 86);  // moved down: ends at the current record
  link.SetCurrentRecordsetPosition(92);
  // Growing the window from first 86 to 20 rows would pass record 99, so it is pulled back to end
  // at 99 and starts at 80.
  link.SetRequestedWindowRowCount(20);   // 90 .. 109 would pass the end
  EXPECT_EQ(link.GetWindowFirst(), 80);
  EXPECT_EQ(link.GetWindowLast(), 99);
  // 200 rows are capped at the 100 records. The buffer becomes max(min(128, 100), 100, 1) = 100.
  link.SetRequestedWindowRowCount(200);  // more than there are records
  EXPECT_EQ(link.GetWindowRowCount(), 100);
  EXPECT_EQ(link.GetWindowFirst(), 0);
  EXPECT_EQ(link.GetBufferRowCount(), 100);
  ExpectInvariants(link, "whole recordset");
}

// --- the buffer ---------------------------------------------------------------------

TEST_F(BufferedLink, BufferFollowsTheDirectionOfTravel) {
  link.SetRequestedWindowRowCount(10);
  Open(1000);
  // The default maximum buffer size is 128, so activation reads rows 0..127.
  EXPECT_EQ(link.GetBufferFirst(), 0);
  EXPECT_EQ(link.GetBufferLast(), 127);
  GetRowsCounter counter;
  // Window 118..127 still lies inside buffer 0..127, so no read happens.
  link.SetCurrentRecordsetPosition(127);
  EXPECT_EQ(counter.Calls(), 0);
  EXPECT_EQ(link.GetWindowFirst(), 118);
  // Window 119..128 needs row 128, so one read fills 128 rows from 119: 119..246.
  link.SetCurrentRecordsetPosition(128);  // the window's last row leaves the buffer
  EXPECT_EQ(counter.Calls(), 1);
  EXPECT_EQ(link.GetBufferFirst(), 119);  // starts at the window's first row
  EXPECT_EQ(link.GetBufferLast(), 246);
  // Window 491..500 is outside the buffer, so the buffer becomes 491..618.
  link.SetCurrentRecordsetPosition(500);
  EXPECT_EQ(link.GetBufferFirst(), 491);
  // Moving up to 490 gives window 490..499. The new buffer ends at 499 and starts 127 rows
  // earlier, at 372.
  link.SetCurrentRecordsetPosition(490);  // above the buffer: it ends at the window's last row
  EXPECT_EQ(link.GetWindowFirst(), 490);
  EXPECT_EQ(link.GetBufferLast(), 499);
  EXPECT_EQ(link.GetBufferFirst(), 372);
  // Window 3..12 is outside 372..499. A 128-row buffer ending at 12 would start below 0, so it is
  // pulled to 0..127. The four reads were for positions 128, 500, 490 and 3.
  link.SetCurrentRecordsetPosition(3);  // near the top: never below position 0
  EXPECT_EQ(link.GetBufferFirst(), 0);
  EXPECT_EQ(link.GetBufferLast(), 127);
  EXPECT_EQ(counter.Calls(), 4);
  // Window 990..999; a buffer starting there would pass the end, so it ends at 999 and starts at
  // 872.
  link.SetCurrentRecordsetPosition(999);
  EXPECT_EQ(link.GetBufferLast(), 999);
  EXPECT_EQ(link.GetBufferFirst(), 872);
}

TEST_F(BufferedLink, NoWindowStillBuffersFromTheCurrentRecord) {
  // No window row count is set, so there is no window and only the buffer follows the current
  // record.
  Open(300);
  // Position 40 is still inside the 0..127 buffer read at activation.
  link.SetCurrentRecordsetPosition(40);
  EXPECT_EQ(link.GetWindowRowCount(), 0);
  EXPECT_EQ(link.GetWindowFirst(), -1);
  EXPECT_EQ(link.GetCurrentWindowPosition(), -1);
  EXPECT_EQ(link.GetBufferRowCount(), 128);
  EXPECT_EQ(link.GetBufferFirst(), 0);
  // 200..327 would pass record 299, so the buffer becomes 172..299. Position 200 holds Id 201,
  // named "P201".
  link.SetCurrentRecordsetPosition(200);  // starts at 200, pulled back to end at the last record
  EXPECT_EQ(link.GetBufferLast(), 299);
  EXPECT_EQ(link.GetBufferFirst(), 172);
  EXPECT_EQ(link.GetCellValue(1).AsString(), "P201");
  // With no window rows, every window row index is out of range.
  EXPECT_EQ(ErrorOf([&] { link.GetWindowCell(0, 0); }), kInvalidRowValue);
}

TEST_F(BufferedLink, NoWindowAndNoBufferStillHoldTheCurrentRecordsTypedValue) {
  link.SetRequestedWindowRowCount(0);
  link.SetMaxBufferSize(0);
  Open(10);
  link.SetCurrentRecordsetPosition(4);
  // Both sizes are 0, but the buffer never drops below the current record's one row.
  EXPECT_EQ(link.GetBufferRowCount(), 1);
  EXPECT_EQ(link.GetCellValue(1).AsString(), "P5");
  link.SetCellValue(1, "typed");
  EXPECT_EQ(link.GetCellValue(1).AsString(), "typed");
  // The typed value is written by the save itself, even though the link buffers just one row.
  Nav("Update");
  EXPECT_EQ(QueryRows(db, "SELECT Name FROM People WHERE Id = 5;"), std::vector<std::string>{"typed"});
  ExpectInvariants(link, "after the save");
}

TEST_F(BufferedLink, ZeroMaxBufferSizeBuffersExactlyTheWindow) {
  link.SetRequestedWindowRowCount(7);
  link.SetMaxBufferSize(0);
  Open(50);
  // With max 0 the buffer is exactly the 7 window rows.
  EXPECT_EQ(link.GetBufferRowCount(), 7);
  link.SetCurrentRecordsetPosition(30);
  EXPECT_EQ(link.GetBufferFirst(), link.GetWindowFirst());
  EXPECT_EQ(link.GetBufferLast(), link.GetWindowLast());
  // Without a window the current record alone stays buffered: it holds what is typed.
  link.SetRequestedWindowRowCount(0);
  // With the window also 0 only the current record stays buffered: position 30, Id 31.
  EXPECT_EQ(link.GetBufferRowCount(), 1);
  EXPECT_EQ(link.GetBufferFirst(), 30);
  EXPECT_EQ(link.GetCellValue(0).AsInteger(), 31);
}

TEST_F(BufferedLink, EmptyRecordsetHasNoWindowNoBufferAndNoRead) {
  link.SetRequestedWindowRowCount(10);
  db = MakeNumberedDb(dir, 3);
  control = MakeDataControl(db, "Empty");
  link.SetDAOData(control.get());
  // The counter is installed before activation, so activating an empty table is shown to read
  // nothing.
  GetRowsCounter counter;
  control->SetActive(true);
  ExpectInvariants(link, "empty");
  EXPECT_EQ(link.GetCurrentRecordsetPosition(), -1);
  EXPECT_EQ(link.GetCurrentWindowPosition(), -1);
  EXPECT_EQ(link.GetCurrentBufferPosition(), -1);
  EXPECT_EQ(counter.Calls(), 0);
  EXPECT_EQ(ErrorOf([&] { link.GetWindowCell(0, 0); }), kInvalidRowValue);
  EXPECT_EQ(ErrorOf([&] { link.GetCellValue(0); }), kNotOnValidRecord);
  EXPECT_EQ(ErrorOf([&] { link.SetCellValue(0, 1); }), kNotOnValidRecord);
  // No error is raised, and the position stays -1.
  link.SetCurrentRecordsetPosition(3);  // ignored on an empty recordset
  EXPECT_EQ(link.GetCurrentRecordsetPosition(), -1);
}

TEST_F(BufferedLink, RefreshBufferRereadsAndRefusesWhileEditing) {
  link.SetRequestedWindowRowCount(5);
  Open(20);
  // The change is made behind the control's back, so the buffer keeps showing the old "P2" until a
  // reread.
  ExecSql(db, "UPDATE People SET Name = 'changed' WHERE Id = 2;");
  EXPECT_EQ(link.GetWindowCell(1, 1).AsString(), "P2");
  GetRowsCounter counter;
  link.RefreshBuffer();
  EXPECT_EQ(counter.Calls(), 1);
  EXPECT_EQ(link.GetWindowCell(1, 1).AsString(), "changed");
  EXPECT_EQ(AbsolutePosition(*control), 0);  // the current record is back where it was

  // Without SuppressEdit a cell write starts an edit on the record.
  link.SetCellValue(1, "edited");
  ASSERT_EQ(control->GetEditMode(), dbEditInProgress);
  ExecSql(db, "UPDATE People SET Name = 'again' WHERE Id = 3;");
  // The refusal comes before any read, so the count stays 1. The control's internal dispatch flag
  // is checked to be off again after the error.
  EXPECT_EQ(ErrorOf([&] { link.RefreshBuffer(); }), kCannotRefreshInEditMode);
  EXPECT_EQ(counter.Calls(), 1);
  EXPECT_EQ(link.GetWindowCell(1, 0).AsString(), "edited");  // the buffer was not touched
  EXPECT_EQ(link.GetWindowCell(1, 2).AsString(), "P3");
  EXPECT_FALSE(control->GetInternalDispatch());
}

TEST_F(BufferedLink, OneRowWindowWithTheMarginShowsTheCurrentRecord) {
  // A small buffer makes every stray window row a read outside it.
  link.SetMargin(true);
  link.SetRequestedWindowRowCount(1);
  link.SetMaxBufferSize(2);
  Open(30);
  for (int pos : {1, 2, 3, 10, 29, 28, 0, 15, 16, 14}) {
    link.SetCurrentRecordsetPosition(pos);
    ExpectInvariants(link, "at " + std::to_string(pos));
    EXPECT_EQ(link.GetWindowFirst(), pos);
    EXPECT_EQ(WindowId(0), pos + 1);
  }
  // Five moves down from 14 reach 19, which holds Id 20.
  for (int i = 0; i < 5; ++i) Nav("MoveNext");
  ExpectInvariants(link, "after five moves down");
  EXPECT_EQ(WindowId(0), 20);
}

TEST_F(BufferedLink, WindowAndBufferSizeChangesWaitForAPendingEditAndKeepItsValue) {
  struct Change {
    const char* name;
    std::function<void(TDAOBufferedDataLink&)> apply;
  };
  const Change changes[] = {
      {"larger window", [](TDAOBufferedDataLink& l) { l.SetRequestedWindowRowCount(9); }},
      {"smaller buffer", [](TDAOBufferedDataLink& l) { l.SetMaxBufferSize(3); }},
      {"larger buffer", [](TDAOBufferedDataLink& l) { l.SetMaxBufferSize(40); }},
  };
  Open(30);
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    // Every pass resets the sizes to window 5 and buffer 8 on position 3 (Id 4) before typing.
    link.SetRequestedWindowRowCount(5);
    link.SetMaxBufferSize(8);
    link.SetCurrentRecordsetPosition(3);
    link.SetCellValue(1, "typed");
    GetRowsCounter counter;
    // The size changes raise no error while the edit is pending; they are held until the edit
    // ends.
    EXPECT_EQ(ErrorOf([&] { c.apply(link); }), "");
    // Nothing was read or dropped: the typed value is still shown and still pending.
    EXPECT_EQ(counter.Calls(), 0);
    EXPECT_EQ(link.GetCellValue(1).AsString(), "typed");
    EXPECT_EQ(link.GetWindowCell(1, link.GetCurrentWindowPosition()).AsString(), "typed");
    EXPECT_TRUE(link.GetColumnDirty(1));
    Nav("Update");
    // Once the edit ends the new sizes apply.
    ExpectInvariants(link, "after the save");
    EXPECT_EQ(QueryRows(db, "SELECT Name FROM People WHERE Id = 4;"), std::vector<std::string>{"typed"});
    Nav("MoveNext");
    ExpectInvariants(link, "after a move");
    // Restores Id 4's name behind the control, so the next pass types over "P4" again.
    ExecSql(db, "UPDATE People SET Name = 'P4' WHERE Id = 4;");
  }
}

// Makes every GetRows fail while it lives.
class FailingGetRows {
 public:
  // The static Proc cannot reach saved_, so the previous routine is also kept in savedCurrent_ for
  // forwarding. Only one instance may live at a time.
  FailingGetRows() : saved_(rtl::VarDispProc) {
    savedCurrent_ = saved_;
    rtl::VarDispProc = &Proc;
  }
  ~FailingGetRows() { rtl::VarDispProc = saved_; }
  FailingGetRows(const FailingGetRows&) = delete;
  FailingGetRows& operator=(const FailingGetRows&) = delete;

 private:
  static void Proc(rtl::Variant* result, const rtl::Variant& instance, const rtl::CallDesc& desc,
                   std::vector<rtl::Variant>& params) {
    // The failure is an EKorvaneError, so ErrorOf reports its message.
    if (rtl::UpperCase(desc.name) == "GETROWS") throw EKorvaneError("rows unavailable");
    savedCurrent_(result, instance, desc, params);
  }
  static rtl::TVarDispProc savedCurrent_;
  rtl::TVarDispProc saved_;
};
rtl::TVarDispProc FailingGetRows::savedCurrent_ = nullptr;

TEST_F(BufferedLink, AFailedReadKeepsTheOldBufferAndItsExtent) {
  link.SetRequestedWindowRowCount(5);
  link.SetMaxBufferSize(8);
  Open(30);
  const int first = link.GetBufferFirst();
  const int count = link.GetBufferRowCount();
  {
    FailingGetRows failing;
    // Growing to 20 rows needs a read. The failure reaches the setter's caller instead of leaving
    // a half-built buffer.
    EXPECT_EQ(ErrorOf([&] { link.SetMaxBufferSize(20); }), "rows unavailable");
  }
  EXPECT_EQ(link.GetBufferFirst(), first);
  EXPECT_EQ(link.GetBufferRowCount(), count);
  ASSERT_TRUE(link.GetBuffer().IsArray());
  // The window still shows rows 0..4 (Ids 1..5) from the buffer kept before the failure.
  for (int r = 0; r < link.GetWindowRowCount(); ++r) EXPECT_EQ(WindowId(r), r + 1);
  // The next move reads what it needs.
  Nav("Move", 12);
  ExpectInvariants(link, "after the move");
}

// --- notifications and activation ---------------------------------------------------

TEST_F(BufferedLink, OwnerHearsOfActivationOnlyOnceTheWindowExists) {
  std::vector<std::string> log;
  // The handler logs the window row count and the pending flag at the moment the event fires. The
  // expected "rows=4 pending=0" shows the window is built before the owner hears of activation.
  link.OnActiveChanged = [&](rtl::TObject*) {
    log.push_back("active rows=" + std::to_string(link.GetWindowRowCount()) +
                  " pending=" + std::to_string(link.GetActivationPending()));
  };
  link.OnRecordPositionChanged = [&](rtl::TObject*) { log.push_back("position"); };
  link.SetRequestedWindowRowCount(4);
  link.SetMargin(true);
  link.SetMaxBufferSize(9);
  Open(10);
  EXPECT_EQ(log, (std::vector<std::string>{"active rows=4 pending=0", "position"}));
  EXPECT_EQ(link.GetFieldCount(), 2);
  ASSERT_NE(link.GetFieldNamesList(), nullptr);
  EXPECT_EQ(link.GetFieldNamesList()->GetCommaText(), "Id,Name");
  log.clear();
  // Deactivating clears the fields, records, position and buffer, but keeps the owner's window,
  // margin and buffer settings.
  control->SetActive(false);
  EXPECT_EQ(log, std::vector<std::string>{"active rows=0 pending=0"});
  EXPECT_EQ(link.GetFieldCount(), 0);
  EXPECT_EQ(link.GetFieldNamesList(), nullptr);
  EXPECT_EQ(link.GetRecordCount(), 0);
  EXPECT_EQ(link.GetCurrentRecordsetPosition(), -1);
  EXPECT_EQ(link.GetBufferFirst(), -1);
  EXPECT_TRUE(link.GetBuffer().IsNull());
  // The owner's settings survive.
  EXPECT_EQ(link.GetRequestedWindowRowCount(), 4);
  EXPECT_TRUE(link.GetMargin());
  EXPECT_EQ(link.GetMaxBufferSize(), 9);
}

TEST_F(BufferedLink, ColumnOfIgnoresLetterCase) {
  // Before activation the link has no field names, so the lookup raises. An unknown name gives -1.
  EXPECT_EQ(ErrorOf([&] { link.ColumnOf("Id"); }), kDatalinkNotActive);
  Open(2);
  EXPECT_EQ(link.ColumnOf("Name"), 1);
  EXPECT_EQ(link.ColumnOf("nAME"), 1);
  EXPECT_EQ(link.ColumnOf("id"), 0);
  EXPECT_EQ(link.ColumnOf("City"), -1);
}

// --- the added record ---------------------------------------------------------------

class BufferedLinkAdd : public BufferedLink, public ::testing::WithParamInterface<int> {};

TEST_P(BufferedLinkAdd, AddedRecordIsOneMoreRowReadFromItsOwnArray) {
  const int n = GetParam();
  link.SetRequestedWindowRowCount(5);
  Open(n);
  if (n > 0) Nav("MoveLast");
  GetRowsCounter counter;
  // Adding a record reads nothing; its row comes from the link's own added-row array.
  Nav("AddNew");
  EXPECT_EQ(counter.Calls(), 0);
  EXPECT_TRUE(link.GetOnAddedRecord());
  EXPECT_EQ(link.GetRecordCount(), n + 1);
  EXPECT_EQ(link.GetCurrentRecordsetPosition(), n);
  // The added record is one more row after the last, at position n. With n = 0 the window has a
  // single row and no earlier row is checked.
  EXPECT_EQ(link.GetWindowRowCount(), std::min(5, n + 1));
  EXPECT_EQ(link.GetCurrentWindowPosition(), link.GetWindowRowCount() - 1);
  const int last = link.GetWindowRowCount() - 1;
  EXPECT_TRUE(link.GetWindowCell(1, last).IsNull());  // the new record's initial value
  if (last > 0) {
    EXPECT_EQ(link.GetWindowCell(1, last - 1).AsString(), "P" + std::to_string(n));
  }

  // Id is given explicitly as n + 1, which is also what the query below expects.
  link.SetCellValue(0, n + 1);
  link.SetCellValue(1, "New");
  EXPECT_EQ(link.GetWindowCell(1, last).AsString(), "New");
  EXPECT_EQ(link.GetCellValue(1).AsString(), "New");
  // Choosing the added row again saves it.
  link.SetCurrentRecordsetPosition(n);
  EXPECT_EQ(control->GetEditMode(), dbEditNone);
  EXPECT_FALSE(link.GetOnAddedRecord());
  EXPECT_EQ(link.GetRecordCount(), n + 1);
  EXPECT_EQ(link.GetCellValue(1).AsString(), "New");
  EXPECT_EQ(QueryRows(db, "SELECT Id, Name FROM People WHERE Name = 'New';"),
            std::vector<std::string>{std::to_string(n + 1) + "|New"});
  ExpectInvariants(link, "after saving the added record");
}

INSTANTIATE_TEST_SUITE_P(Recordsets, BufferedLinkAdd, ::testing::Values(0, 1, 10, 100, 1000));

TEST_F(BufferedLink, CancellingAnAddedRecordDropsItsRow) {
  link.SetRequestedWindowRowCount(5);
  Open(10);
  Nav("AddNew");
  // The typed value must not reach the table once the add is cancelled.
  link.SetCellValue(1, "Gone");
  Nav("CancelUpdate");
  EXPECT_FALSE(link.GetOnAddedRecord());
  EXPECT_TRUE(link.GetAddedRow().IsNull());
  EXPECT_EQ(link.GetRecordCount(), 10);
  ExpectInvariants(link, "after cancel");
  EXPECT_EQ(QueryRows(db, "SELECT COUNT(*) FROM People;"), std::vector<std::string>{"10"});
}

// --- pending values -----------------------------------------------------------------

TEST_F(BufferedLink, PendingValuesReachTheRecordOnlyWhenItIsSaved) {
  link.SetRequestedWindowRowCount(5);
  Open(10);
  link.SetCurrentRecordsetPosition(2);
  // Position 2 is window row 2, because window 0..4 starts at record 0.
  link.SetCellValue(1, "Third");
  EXPECT_TRUE(link.GetColumnDirty(1));
  EXPECT_FALSE(link.GetColumnDirty(0));
  EXPECT_TRUE(link.GetEditStarted());
  EXPECT_EQ(link.GetWindowCell(1, 2).AsString(), "Third");
  EXPECT_EQ(QueryRows(db, "SELECT Name FROM People WHERE Id = 3;"), std::vector<std::string>{"P3"});
  // The move saves the pending value, clears the column's mark, and the window row keeps the saved
  // value.
  Nav("MoveNext");  // a move saves the pending edit
  EXPECT_FALSE(link.GetColumnDirty(1));
  EXPECT_EQ(QueryRows(db, "SELECT Name FROM People WHERE Id = 3;"), std::vector<std::string>{"Third"});
  EXPECT_EQ(link.GetWindowCell(1, 2).AsString(), "Third");
}

TEST_F(BufferedLink, CancelRereadsEveryMarkedColumnAndLaterSavesWriteNothing) {
  link.SetRequestedWindowRowCount(5);
  Open(10);
  // Both columns are marked. Id 77 would move the record if it were ever written.
  link.SetCellValue(0, 77);
  link.SetCellValue(1, "Changed");
  // Cancel rereads every marked column and clears the marks, so the cells are back to Id 1 and
  // "P1".
  Nav("CancelUpdate");
  EXPECT_FALSE(link.GetColumnDirty(0));
  EXPECT_FALSE(link.GetColumnDirty(1));
  EXPECT_EQ(link.GetCellValue(0).AsInteger(), 1);
  EXPECT_EQ(link.GetCellValue(1).AsString(), "P1");
  // An edit started by someone else and saved: this link writes nothing.
  Nav("Edit");
  Nav("Update");
  EXPECT_EQ(QueryRows(db, "SELECT Id, Name FROM People WHERE Id IN (1, 77);"), std::vector<std::string>{"1|P1"});
}

TEST_F(BufferedLink, SuppressedEditWritesTheBufferWithoutStartingAnEdit) {
  link.SetRequestedWindowRowCount(5);
  Open(3);
  link.SetSuppressEdit(true);
  // With SuppressEdit the value is buffered and marked, but the record stays out of edit.
  link.SetCellValue(1, "Quiet");
  EXPECT_EQ(control->GetEditMode(), dbEditNone);
  EXPECT_FALSE(link.GetEditStarted());
  EXPECT_TRUE(link.GetColumnDirty(1));
  EXPECT_EQ(link.GetCellValue(1).AsString(), "Quiet");
}

// A refused value, by the field (a number column given text) or by the table (a CHECK
// on the save), in the first, a middle or the last pending column: every typed cell
// stays, the record stays in edit, the error reaches the caller; the user mends the
// one cell and the next save writes them all.
struct RefusedCase {
  const char* name;
  int refusedCol;           // Stock: 0 Id, 1 Name, 2 Qty, 3 Note
  const char* refused;      // what the user typed into it first
  const char* mended;       // what they type instead
  const char* leaveBy;      // the save that meets the refusal: "Update" or "MoveNext"
};

class BufferedLinkRefused : public BufferedLink, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(BufferedLinkRefused, EveryTypedCellStaysUntilTheMendedRowIsSaved) {
  const RefusedCase& c = GetParam();
  link.SetRequestedWindowRowCount(5);
  Open(1);
  ExecSql(db, "CREATE TABLE Stock(Id INTEGER PRIMARY KEY, Name TEXT, Qty LONG CHECK (Qty >= 0), "
              "Note TEXT CHECK (length(Note) <= 8));"
              "INSERT INTO Stock VALUES(1, 'Bolt', 10, 'steel'), (2, 'Nut', 20, 'brass');");
  // The link is detached before the old control is replaced, because assigning the unique_ptr
  // destroys that control.
  link.SetDAOData(nullptr);
  control = MakeDataControl(db, "Stock");
  link.SetDAOData(control.get());
  control->SetActive(true);
  const std::vector<std::string> typed = {"Washer", "30", "zinc"};  // Name, Qty, Note
  for (int col = 1; col <= 3; ++col)
    link.SetCellValue(col, col == c.refusedCol ? std::string(c.refused) : typed[static_cast<size_t>(col - 1)]);

  // The refusal is raised to the caller as an rtl::Exception.
  EXPECT_THROW(Nav(c.leaveBy), rtl::Exception);
  EXPECT_FALSE(control->GetInternalDispatch());
  EXPECT_EQ(control->GetEditMode(), dbEditInProgress);
  // When leaving by MoveNext, the refused save also stops the move, so the record stays at
  // position 0.
  EXPECT_EQ(link.GetCurrentRecordsetPosition(), 0);  // a refused save stops the move
  for (int col = 1; col <= 3; ++col) {
    SCOPED_TRACE(col);
    EXPECT_EQ(link.GetCellValue(col).AsString(), col == c.refusedCol ? c.refused : typed[static_cast<size_t>(col - 1)]);
  }
  EXPECT_EQ(QueryRows(db, "SELECT Name, Qty, Note FROM Stock WHERE Id = 1;"),
            std::vector<std::string>{"Bolt|10|steel"});

  // Only the refused cell is typed again. The other two were kept from the refused save.
  link.SetCellValue(c.refusedCol, std::string(c.mended));
  Nav("Update");
  EXPECT_EQ(control->GetEditMode(), dbEditNone);
  for (int col = 1; col <= 3; ++col) EXPECT_FALSE(link.GetColumnDirty(col)) << col;
  std::vector<std::string> expected = typed;
  expected[static_cast<size_t>(c.refusedCol - 1)] = c.mended;
  EXPECT_EQ(QueryRows(db, "SELECT Name, Qty, Note FROM Stock WHERE Id = 1;"),
            std::vector<std::string>{expected[0] + "|" + expected[1] + "|" + expected[2]});
  EXPECT_EQ(link.GetCellValue(2).AsString(), expected[1]);
}

// "many" is refused by the LONG field. "-5" fails CHECK (Qty >= 0). "galvanised" has 10 characters
// against CHECK (length(Note) <= 8).
INSTANTIATE_TEST_SUITE_P(
    Cases, BufferedLinkRefused,
    ::testing::Values(RefusedCase{"FieldRefusesMiddle", 2, "many", "40", "Update"},
                      RefusedCase{"FieldRefusesMiddleOnMove", 2, "many", "40", "MoveNext"},
                      RefusedCase{"TableRefusesMiddle", 2, "-5", "5", "Update"},
                      RefusedCase{"TableRefusesLastOnMove", 3, "galvanised", "tin", "MoveNext"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- moves by window row and the argument checks ------------------------------------

TEST_F(BufferedLink, WindowRowMovesTheRecordset) {
  // Before Open the link is not active, so both position setters raise.
  EXPECT_EQ(ErrorOf([&] { link.SetCurrentWindowPosition(0); }), kDatalinkNotActive);
  EXPECT_EQ(ErrorOf([&] { link.SetCurrentRecordsetPosition(0); }), kDatalinkNotActive);
  link.SetRequestedWindowRowCount(6);
  Open(40);
  link.SetCurrentRecordsetPosition(20);
  const int first = link.GetWindowFirst();
  // Window row 2 maps to recordset position first + 2, which holds Id first + 3.
  link.SetCurrentWindowPosition(2);
  EXPECT_EQ(link.GetCurrentRecordsetPosition(), first + 2);
  EXPECT_EQ(CurrentId(*control), first + 3);
  // The window has 6 rows, so only rows 0..5 are valid.
  EXPECT_EQ(ErrorOf([&] { link.SetCurrentWindowPosition(6); }), kInvalidRowValue);
  EXPECT_EQ(ErrorOf([&] { link.SetCurrentWindowPosition(-1); }), kInvalidRowValue);
}

TEST_F(BufferedLink, BadArgumentsRaiseTheirMessageAndKeepTheOldValue) {
  link.SetRequestedWindowRowCount(3);
  Open(5);
  // A failed setter keeps the old value: the default 128 here and 3 below.
  EXPECT_EQ(ErrorOf([&] { link.SetMaxBufferSize(-1); }), kSizeMustNotBeNegative);
  EXPECT_EQ(link.GetMaxBufferSize(), 128);
  EXPECT_EQ(ErrorOf([&] { link.SetRequestedWindowRowCount(-1); }), kCountMustNotBeNegative);
  EXPECT_EQ(link.GetRequestedWindowRowCount(), 3);
  // The column is checked before the row.
  EXPECT_EQ(ErrorOf([&] { link.GetWindowCell(2, 99); }), kInvalidColumnValue);
  EXPECT_EQ(ErrorOf([&] { link.GetWindowCell(-1, 0); }), kInvalidColumnValue);
  EXPECT_EQ(ErrorOf([&] { link.GetWindowCell(0, 3); }), kInvalidRowValue);
  EXPECT_EQ(ErrorOf([&] { link.GetCellValue(2); }), kInvalidColumnValue);
  EXPECT_EQ(ErrorOf([&] { link.SetCellValue(-1, 0); }), kInvalidColumnValue);
  // None of the refused calls started an edit.
  EXPECT_EQ(control->GetEditMode(), dbEditNone);
}

TEST_F(BufferedLink, ResetRereadsTheCurrentRecord) {
  link.SetRequestedWindowRowCount(3);
  Open(5);
  link.SetSuppressEdit(true);
  link.SetCellValue(1, "buffered only");
  // Reset drops the value buffered under SuppressEdit and rereads the current record. The other
  // window rows are unaffected.
  link.Reset();
  EXPECT_EQ(link.GetCellValue(1).AsString(), "P1");
  EXPECT_EQ(link.GetWindowCell(1, 1).AsString(), "P2");
}

}  // namespace
}  // namespace korvane::test

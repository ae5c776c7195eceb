// The notification sequences of the common user actions: what an attached link
// receives, in order, for each navigator action, with and without an OnValidate
// handler, over a real recordset.
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "engine/Dao.h"

namespace korvane::test {
namespace {

// The state an action starts from.
enum class Start { Browsing, Editing, Adding, EmptyBrowsing };

struct SequenceCase {
  const char* action;
  Start start;
  // What the action does: a navigator button, or a link starting an edit.
  TDAODataBtn button;
  bool linkEdit;
  // Notifications and events, "[OnValidate]" marking where the handler runs.
  std::vector<std::string> expected;
  // Id of the current record afterwards (0: do not check; -1: no current record).
  int idAfter;
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.action; }

// The entries that are notifications ("L.X") or the control's events, without the
// link's own handler entries; "L." is dropped.
std::vector<std::string> Notifications(const EventLog& log) {
  std::vector<std::string> out;
  for (const auto& e : log.entries) {
    if (e.rfind("L.", 0) == 0) {
      out.push_back(e.substr(2));
    } else if (e.find(':') == std::string::npos) {
      out.push_back(e);
    }
  }
  return out;
}

std::vector<std::string> Expand(const std::vector<std::string>& expected, bool validate) {
  std::vector<std::string> out;
  for (const auto& e : expected) {
    if (e == "[OnValidate]") {
      if (validate) out.push_back("OnValidate");
    } else {
      out.push_back(e);
    }
  }
  return out;
}

class NavigationSequence : public ::testing::TestWithParam<std::tuple<SequenceCase, bool>> {};

TEST_P(NavigationSequence, LinkReceivesTheTableSequence) {
  const SequenceCase& c = std::get<0>(GetParam());
  const bool validate = std::get<1>(GetParam());
  // The log outlives the control: the control's handlers write into it up to its end.
  EventLog log;
  TempDir dir;
  auto db = MakePeopleDb(dir, 5);
  auto control = MakeDataControl(db, c.start == Start::EmptyBrowsing ? "Empty" : "People");
  control->SetConfirmDelete(false);
  RecordingLink link("L", log);
  link.SetDAOData(control.get());
  control->SetActive(true);
  // Start on the second record, so that moves in both directions are real moves.
  if (c.start != Start::EmptyBrowsing) control->BtnClick(btNext);
  if (c.start == Start::Editing) {
    ASSERT_TRUE(link.Edit());
  } else if (c.start == Start::Adding) {
    control->BtnClick(btAdd);
    ASSERT_TRUE(link.Edit());
  }
  // A link that started an edit writes its value when asked to.
  link.OnUpdateData = [&](rtl::TObject*) {
    log.Add("L:OnUpdateData");
    link.SetInternalDispatch(true);
    link.GetRecordset().Get("Fields", "Name").Put("Value", "Written");
    link.SetInternalDispatch(false);
  };
  RecordControlEvents(*control, log);
  if (!validate) control->OnValidate = nullptr;
  log.Clear();

  if (c.linkEdit) {
    ASSERT_TRUE(link.Edit());
  } else {
    control->BtnClick(c.button);
  }

  EXPECT_EQ(Notifications(log), Expand(c.expected, validate)) << log.Text();
  EXPECT_FALSE(control->GetInternalDispatch());
  if (c.idAfter > 0) {
    EXPECT_EQ(CurrentId(*control), c.idAfter);
  }
  link.SetDAOData(nullptr);
}

const SequenceCase kSequences[] = {
    {"MoveNothingPending", Start::Browsing, btNext, false, {"RecordPositionChanged", "OnReposition"}, 3},
    {"MoveWhileEditing",
     Start::Editing,
     btNext,
     false,
     {"UpdateData", "[OnValidate]", "RecordValuesChanged", "EditModeChanged", "RecordPositionChanged",
      "OnReposition"},
     3},
    {"MoveWhileAdding",
     Start::Adding,
     btFirst,
     false,
     {"UpdateData", "[OnValidate]", "RecordPositionChanged", "EditModeChanged", "RecordPositionChanged",
      "OnReposition"},
     1},
    {"InsertNotEmpty",
     Start::Browsing,
     btAdd,
     false,
     {"RecordPositionChanged", "RecordAdded", "RecordPositionChanged", "OnReposition", "EditModeChanged"},
     0},
    {"InsertEmpty",
     Start::EmptyBrowsing,
     btAdd,
     false,
     {"RecordAdded", "RecordPositionChanged", "OnReposition", "EditModeChanged"},
     0},
    {"DeleteNothingPending",
     Start::Browsing,
     btDelete,
     false,
     {"CurrentRecordDeleted", "RecordPositionChanged", "OnReposition"},
     3},
    {"SaveWhileEditing",
     Start::Editing,
     btUpdate,
     false,
     {"UpdateData", "[OnValidate]", "RecordValuesChanged", "EditModeChanged"},
     2},
    {"SaveWhileAdding",
     Start::Adding,
     btUpdate,
     false,
     {"UpdateData", "[OnValidate]", "RecordPositionChanged", "EditModeChanged"},
     6},
    {"CancelWhileEditing",
     Start::Editing,
     btCancel,
     false,
     {"CancelUpdate", "EditModeChanged", "RecordPositionChanged"},
     2},
    {"CancelWhileAdding",
     Start::Adding,
     btCancel,
     false,
     {"CancelUpdate", "EditModeChanged", "CurrentRecordDeleted", "RecordPositionChanged"},
     5},
    {"LinkStartsEdit", Start::Browsing, btFirst, true, {"EditModeChanged"}, 2},
};

INSTANTIATE_TEST_SUITE_P(Table, NavigationSequence,
                         ::testing::Combine(::testing::ValuesIn(kSequences), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).action) +
                                  (std::get<1>(info.param) ? "_WithValidate" : "_NoValidate");
                         });

}  // namespace
}  // namespace korvane::test

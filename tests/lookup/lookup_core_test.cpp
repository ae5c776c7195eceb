// The lookup core over the sample database: the shown-field lists, Locate and its
// criterion, key selection, the circular-binding check and the incremental search.
#include <gtest/gtest.h>

#include "LookupTestSupport.h"
#include "engine/Dao.h"
#include "ui/controls/window_system.h"

namespace korvane::test {
namespace {

// --- The criterion ----------------------------------------------------------------

struct CriterionCase {
  const char* name;
  rtl::Variant value;
  // For text values loPartialKey turns equality into LIKE with a trailing *; loCaseInsensitive
  // adds nothing to the criterion text, and a non-text value stays an equality test.
  LocateOptionSet options;
  const char* expected;
};

// Each case pairs inputs with the exact criterion text. The table shows that double quotes inside
// text are doubled, Null becomes IS NULL, dates take the #m/d/yyyy h:mm:ss# form, and a name
// already in brackets is not wrapped twice. In a LIKE pattern each of *, ?, # and [ is put inside
// brackets so it matches as itself.
TEST(LocateCriterion, IsBuiltFromNameValueAndOptions) {
  const CriterionCase cases[] = {
      {"Name", rtl::Variant("AC/DC"), {}, "[Name] = \"AC/DC\""},
      {"Name", rtl::Variant::OleStr("AC/DC"), {}, "[Name] = \"AC/DC\""},
      {"Name", rtl::Variant("say \"hi\""), {}, "[Name] = \"say \"\"hi\"\"\""},
      {"ArtistId", rtl::Variant(int32_t{12}), {}, "[ArtistId] = 12"},
      {"ArtistId", rtl::Variant("12"), {}, "[ArtistId] = \"12\""},
      {"Price", rtl::Variant(0.5), {}, "[Price] = 0.5"},
      {"Flag", rtl::Variant(true), {}, "[Flag] = True"},
      {"Born", rtl::Variant(rtl::EncodeDateTime(2020, 1, 31, 8, 5, 0)), {}, "[Born] = #1/31/2020 8:05:00#"},
      {"Name", rtl::Variant::Null(), {}, "[Name] IS NULL"},
      {"Company Name", rtl::Variant("x"), {}, "[Company Name] = \"x\""},
      {"[Name]", rtl::Variant("x"), {}, "[Name] = \"x\""},
      {"Name", rtl::Variant("Be"), {loPartialKey}, "[Name] LIKE \"Be*\""},
      {"Name", rtl::Variant("Be"), {loPartialKey, loCaseInsensitive}, "[Name] LIKE \"Be*\""},
      {"Name", rtl::Variant("a*b?c#d[e"), {loPartialKey}, "[Name] LIKE \"a[*]b[?]c[#]d[[]e*\""},
      {"Name", rtl::Variant("O\"B"), {loPartialKey}, "[Name] LIKE \"O\"\"B*\""},
      // Prefix matching is for text; other values are compared for equality.
      {"ArtistId", rtl::Variant(int32_t{7}), {loPartialKey}, "[ArtistId] = 7"},
  };
  // The expected text is streamed as the failure message so a failing case can be told apart from
  // the others.
  for (const auto& c : cases) EXPECT_EQ(LocateCriterion(c.name, c.value, c.options), c.expected) << c.expected;
}

// --- Fixture over the sample database -------------------------------------------

class LookupCore : public LookupFixture {
 protected:
  void SetUp() override {
    LookupFixture::SetUp();
    UseChinook();
    // The box is created with the form as its owner and then parented to it, so it shows on the
    // fixture's form.
    box = new TDAOLookupListBox(form.get());
    box->SetName("Lookup1");
    box->SetParent(form.get());
    box->SetBounds(0, 40, 200, 100);
  }
  // Null until SetUp runs; each test gets a fresh box.
  TDAOLookupListBox* box = nullptr;
};

// For each list-field string the box must build a field list and a column list of equal length and
// order, and each column index must agree with the list link's own column for that field name.
TEST_F(LookupCore, ListFieldNameBuildsParallelLists) {
  struct Case {
    const char* listFields;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"", {"ArtistId"}},                      // nothing named: the key is shown
      {" Name ; ArtistId ;", {"Name", "ArtistId"}},
      {"Name;Nonsense", {"Name"}},
      {"Nonsense;;", {"ArtistId"}},           // none remain: the key is shown
      {"\tname", {"Name"}},                    // control characters trimmed, case ignored
  };
  // Bind takes the data field, the key field and the list fields; the empty list-field string here
  // leaves the key as the shown field.
  Bind(*box, "ArtistId", "ArtistId", "");
  Activate();
  for (const auto& c : cases) {
    box->SetListFieldName(c.listFields);
    ASSERT_TRUE(box->GetListActive()) << c.listFields;
    ASSERT_EQ(box->GetListFields().GetCount(), static_cast<int>(c.names.size())) << c.listFields;
    ASSERT_EQ(box->GetListColumns().GetCount(), static_cast<int>(c.names.size())) << c.listFields;
    for (size_t i = 0; i < c.names.size(); ++i) {
      // The field's properties are read with the list control's internal-dispatch switch on, and
      // the switch is turned off again before the next check.
      list->SetInternalDispatch(true);
      EXPECT_EQ(box->GetListFields().GetField(static_cast<int>(i)).Get("Name").AsString(), c.names[i]);
      list->SetInternalDispatch(false);
      EXPECT_EQ(box->GetListColumns().GetFieldColumn(static_cast<int>(i)),
                box->GetListLink().ColumnOf(c.names[i]));
    }
  }
}

// Each part is trimmed and one empty part after a final separator is dropped, but empty parts
// between separators are kept; an empty input or a lone separator gives one empty name.
TEST(SplitFieldNames, FollowsTheSeparatorRules) {
  EXPECT_EQ(SplitFieldNames(""), std::vector<std::string>{""});
  EXPECT_EQ(SplitFieldNames("a;"), std::vector<std::string>{"a"});
  EXPECT_EQ(SplitFieldNames(" a ; b ;"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitFieldNames("a;;b"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(SplitFieldNames(";"), std::vector<std::string>{""});
}

// The index is set before binding, so it is checked only when the lists are rebuilt: 5 and -1 lie
// outside the two-field list and 2 is one past its end, and each comes back as 0, the first field
// ArtistId.
TEST_F(LookupCore, ListFieldIndexOutsideTheListsIsReset) {
  for (int index : {5, -1, 2}) {
    box->SetListFieldIndex(index);
    Bind(*box, "ArtistId", "ArtistId", "Name;ArtistId");
    Activate();
    box->SetListFieldName("ArtistId;Name");  // rebuild
    EXPECT_EQ(box->GetListFieldIndex(), 0) << index;
    list->SetInternalDispatch(true);
    EXPECT_EQ(box->GetListField().Get("Name").AsString(), "ArtistId");
    list->SetInternalDispatch(false);
  }
  // An index inside the two-field list survives the rebuild unchanged.
  box->SetListFieldIndex(1);
  box->SetListFieldName("Name;ArtistId");
  EXPECT_EQ(box->GetListFieldIndex(), 1);
}

// A key field the list cannot find throws, and the failure leaves the list link inactive and the
// box unable to modify.
TEST_F(LookupCore, UnknownKeyFieldLeavesTheListInactive) {
  Bind(*box, "ArtistId", "ArtistId", "Name");
  Activate();
  ASSERT_TRUE(box->GetListActive());
  EXPECT_ANY_THROW(box->SetKeyFieldName("NoSuchKey"));
  EXPECT_FALSE(box->GetListActive());
  EXPECT_FALSE(box->CanModify());
}

TEST_F(LookupCore, LocateFindsTextsWithQuotesAndRefusesInjection) {
  Bind(*box, "ArtistId", "ArtistId", "Name");
  Activate();
  TDAOListDataLink& link = box->GetListLink();
  EXPECT_TRUE(link.Locate("Name", rtl::Variant("Guns N' Roses"), {}));
  EXPECT_EQ(FieldOf(*list, "ArtistId").AsInteger(), 88);
  // A text that tries to close the string and add a condition of its own is one text.
  const int before = AbsolutePosition(*list);
  // If the quotes were not doubled this would read as an OR condition true for every row; it fails
  // because the whole value is compared as one text.
  EXPECT_FALSE(link.Locate("Name", rtl::Variant("x\" OR ArtistId > 0 OR Name = \"x"), {}));
  EXPECT_EQ(AbsolutePosition(*list), before);
  // With loPartialKey the same value becomes a LIKE prefix that no name starts with.
  EXPECT_FALSE(link.Locate("Name", rtl::Variant("AC/DC\" OR \"1\" = \"1"), {loPartialKey}));
  EXPECT_EQ(AbsolutePosition(*list), before);
  // The engine's own table holds a name with a double quote once we put one there.
  ExecSql(db, "UPDATE Artist SET Name = 'The \"Band\"' WHERE ArtistId = 5;");
  // Closing and reopening the list makes it read the updated row before the search.
  list->SetActive(false);
  list->SetActive(true);
  EXPECT_TRUE(link.Locate("Name", rtl::Variant("The \"Band\""), {}));
  EXPECT_EQ(FieldOf(*list, "ArtistId").AsInteger(), 5);
}

TEST_F(LookupCore, LocateIntegerAndDigitString) {
  Bind(*box, "ArtistId", "ArtistId", "Name");
  Activate();
  TDAOListDataLink& link = box->GetListLink();
  EXPECT_TRUE(link.Locate("ArtistId", rtl::Variant(int32_t{42}), {}));
  EXPECT_EQ(FieldOf(*list, "ArtistId").AsInteger(), 42);
  // Digits as text are a quoted text literal, which the engine compares with the
  // number field as a number.
  EXPECT_EQ(LocateCriterion("ArtistId", rtl::Variant("43"), {}), "[ArtistId] = \"43\"");
  EXPECT_TRUE(link.Locate("ArtistId", rtl::Variant("43"), {}));
  EXPECT_EQ(FieldOf(*list, "ArtistId").AsInteger(), 43);
  // Locate leaves the internal-dispatch switch off when it returns.
  EXPECT_FALSE(list->GetInternalDispatch());
}

TEST_F(LookupCore, FailedLocateKeepsThePositionAndStillNotifies) {
  Bind(*box, "ArtistId", "ArtistId", "Name");
  Activate();
  TDAOListDataLink& link = box->GetListLink();
  ASSERT_TRUE(link.Locate("ArtistId", rtl::Variant(int32_t{10}), {}));
  const int before = AbsolutePosition(*list);
  int repositions = 0;
  // Reposition events are counted to show that a failed Locate still fires exactly one.
  list->OnReposition = [&](rtl::TObject*) { ++repositions; };
  EXPECT_FALSE(link.Locate("Name", rtl::Variant("No Such Artist"), {}));
  EXPECT_EQ(AbsolutePosition(*list), before);
  EXPECT_EQ(repositions, 1);
  EXPECT_FALSE(list->GetInternalDispatch());
  // A bad field name: the engine's error, the switch off again.
  EXPECT_ANY_THROW(link.Locate("NoSuchField", rtl::Variant("x"), {}));
  EXPECT_FALSE(list->GetInternalDispatch());
  // The handler captures a local by reference, so it is cleared before the counter goes out of
  // scope.
  list->OnReposition = nullptr;
}

TEST_F(LookupCore, LocateOnAnInactiveLinkIsAClearError) {
  // A link never attached to a list control is not active, and Locate throws EKorvaneError with
  // this exact text.
  TDAOListDataLink link;
  try {
    link.Locate("Name", rtl::Variant("x"), {});
    FAIL() << "no error";
  } catch (const EKorvaneError& e) {
    EXPECT_STREQ(e.what(), "Datalink not active");
  }
}

TEST_F(LookupCore, PartialKeyMatchesPrefixesWithoutRegardToCase) {
  Bind(*box, "ArtistId", "ArtistId", "Name");
  Activate();
  TDAOListDataLink& link = box->GetListLink();
  // 'ben' with both options is a case-insensitive prefix and lands on ArtistId 171.
  EXPECT_TRUE(link.Locate("Name", rtl::Variant("ben"), {loCaseInsensitive, loPartialKey}));
  EXPECT_EQ(FieldOf(*list, "ArtistId").AsInteger(), 171);
  // A wildcard the user typed is a character, not a pattern.
  EXPECT_FALSE(link.Locate("Name", rtl::Variant("B*Guy"), {loPartialKey}));
  // Only the typed characters form the prefix: 'AC/' finds AC/DC, ArtistId 1.
  EXPECT_TRUE(link.Locate("Name", rtl::Variant("AC/"), {loPartialKey}));
  EXPECT_EQ(FieldOf(*list, "ArtistId").AsInteger(), 1);
}

TEST_F(LookupCore, LocateKeyWithNullKeyDoesNotTouchTheList) {
  Bind(*box, "ArtistId", "ArtistId", "Name");
  Activate();
  // With a Null key LocateKey returns false without moving the list, so no reposition event fires.
  box->SetKeyValue(rtl::Variant::Null());
  int repositions = 0;
  list->OnReposition = [&](rtl::TObject*) { ++repositions; };
  EXPECT_FALSE(box->LocateKey());
  EXPECT_EQ(repositions, 0);
  list->OnReposition = nullptr;
}

TEST_F(LookupCore, KeyFollowsTheDataRecord) {
  Bind(*box, "ArtistId", "ArtistId", "Name");
  Activate();
  EXPECT_EQ(box->GetKeyValue().AsInteger(), 1);  // album 1 is by AC/DC
  // Moving the data control to the next record updates the key to that album's ArtistId.
  data->BtnClick(btNext);
  EXPECT_EQ(box->GetKeyValue().AsInteger(), 2);
  // Closing the data control leaves no current record, and the key reads as Null.
  data->SetActive(false);
  EXPECT_TRUE(box->GetKeyValue().IsNull());
}

// With only a list control, selecting a key still fires OnClick once, but with no data field to
// hold it the key value stays Null.
TEST_F(LookupCore, SelectKeyValueWithoutDataControl) {
  box->SetListControl(list);
  box->SetKeyFieldName("ArtistId");
  list->SetActive(true);
  int clicks = 0;
  box->OnClick = [&](rtl::TObject*) { ++clicks; };
  box->SelectKeyValue(rtl::Variant(int32_t{5}));
  EXPECT_TRUE(box->GetKeyValue().IsNull());
  EXPECT_EQ(clicks, 1);
}

TEST_F(LookupCore, SetKeyValueWithAnEqualValueDoesNothing) {
  auto* combo = new TDAOLookupComboBox(form.get());
  combo->SetParent(form.get());
  Bind(*combo, "ArtistId", "ArtistId", "Name");
  Activate();
  ASSERT_EQ(combo->GetDisplayText(), "AC/DC");
  // The text comes back from the list only when the key changes.
  ExecSql(db, "UPDATE Artist SET Name = 'Changed' WHERE ArtistId = 1;");
  // Setting the key it already holds does not re-read the list, so the old text stays although the
  // row was changed.
  combo->SetKeyValue(rtl::Variant(int32_t{1}));
  EXPECT_EQ(combo->GetDisplayText(), "AC/DC");
  combo->SetKeyValue(rtl::Variant(int64_t{1}));  // equal across integer kinds
  EXPECT_EQ(combo->GetDisplayText(), "AC/DC");
  // A different key re-reads the list and shows ArtistId 2's name.
  combo->SetKeyValue(rtl::Variant(int32_t{2}));
  EXPECT_EQ(combo->GetDisplayText(), "Accept");
}

TEST_F(LookupCore, SameDataControlForBothLinksIsRefused) {
  // The fixture's list pointer now names the data control, so both links use one control.
  list = data;
  box->SetListControl(data);
  box->SetKeyFieldName("ArtistId");
  box->SetDataFieldName("ArtistId");
  data->SetActive(true);  // the list link goes active first: the data link is not yet
  try {
    // Attaching the data control second is refused with the full message.
    box->SetDataControl(data);
    FAIL() << "no error";
  } catch (const EKorvaneError& e) {
    EXPECT_STREQ(e.what(), "DataControl and LookupControl may not refer to the same DAOData control");
  }
  // The other order: the list becomes active second.
  auto* other = new TDAOLookupListBox(form.get());
  other->SetParent(form.get());
  other->SetDataControl(data);
  other->SetDataFieldName("ArtistId");
  // For the second box the data link is set first, and the refusal comes when setting the key
  // field brings the list up; the error text is kCircularDataLink.
  other->SetListControl(data);
  try {
    other->SetKeyFieldName("ArtistId");
    FAIL() << "no error";
  } catch (const EKorvaneError& e) {
    EXPECT_STREQ(e.what(), kCircularDataLink);
  }
  // The refusal leaves the second box's list inactive.
  EXPECT_FALSE(other->GetListActive());
}

TEST_F(LookupCore, NegativeListBufferSizeIsRefused) {
  box->SetListMaxBufferSize(20);
  // A negative size throws, and the earlier value 20 is kept.
  EXPECT_THROW(box->SetListMaxBufferSize(-1), EKorvaneError);
  EXPECT_EQ(box->GetListMaxBufferSize(), 20);
}

// --- Incremental search -----------------------------------------------------------

class IncrementalSearch : public LookupCore {
 protected:
  void SetUp() override {
    LookupCore::SetUp();
    Bind(*box, "ArtistId", "ArtistId", "Name");
    Activate();
    // The box needs focus for typed characters to reach its incremental search.
    box->SetFocus();
    ui::ProcessPendingMessages();
    ui::AdvanceTime(5000);  // apart from any other test's typing
  }
  // Reads the key as an integer, so it is used only where the key is not Null.
  int Sel() { return box->GetKeyValue().AsInteger(); }
};

// Each character extends the search text and selects the first name with that prefix. Selecting
// puts the data record in edit mode, and Update writes the chosen ArtistId 171 into album 1.
TEST_F(IncrementalSearch, TypedTextSelectsTheFirstMatchAndPutsTheRecordInEdit) {
  Type("b");
  EXPECT_EQ(Sel(), 9);  // BackBeat
  Type("e");
  EXPECT_EQ(box->GetSearchText(), "be");
  EXPECT_EQ(Sel(), 29);  // Bebel Gilberto
  Type("n");
  EXPECT_EQ(Sel(), 171);  // Ben Harper
  EXPECT_EQ(EditModeOf(*data), 1);
  data->BtnClick(btUpdate);
  EXPECT_EQ(QueryRows(db, "SELECT ArtistId FROM Album WHERE AlbumId = 1"), std::vector<std::string>{"171"});
}

TEST_F(IncrementalSearch, UnmatchedCharacterIsDroppedAndTheTextKept) {
  // 'z' matches nothing after 'be' and is dropped: the text stays 'be' and the selection stays at
  // 29, and a later 'r' extends it to 'ber'.
  Type("bez");
  EXPECT_EQ(box->GetSearchText(), "be");
  EXPECT_EQ(Sel(), 29);
  Type("r");
  EXPECT_EQ(box->GetSearchText(), "ber");
  EXPECT_EQ(Sel(), 216);
}

// The pause check is strictly greater than 2000 ms: exactly 2000 ms continues the text, and 2001
// ms starts a new one.
TEST_F(IncrementalSearch, PauseOfMoreThanTwoSecondsStartsANewText) {
  Type("b");
  ui::AdvanceTime(2000);
  Type("e");  // 2000 ms later: still one text
  EXPECT_EQ(box->GetSearchText(), "be");
  ui::AdvanceTime(2001);
  Type("a");
  EXPECT_EQ(box->GetSearchText(), "a");
  EXPECT_EQ(Sel(), 1);  // AC/DC
}

// The last-keystroke tick is shared by all controls. The box's typing 1500 ms after 'a' refreshes
// it, so the other control's 'c' comes 1500 ms after the last tick rather than 3000 and extends
// 'a' to 'ac'.
TEST_F(IncrementalSearch, OneTickCountForEveryControl) {
  auto* other = new TDAOLookupListBox(form.get());
  other->SetParent(form.get());
  other->SetListControl(list);
  other->SetKeyFieldName("ArtistId");
  other->SetListFieldName("Name");
  other->ProcessSearchKey(U'a');
  EXPECT_EQ(GetLastSearchTick(), ui::GetTickCount());
  ui::AdvanceTime(1500);
  Type("b");
  ui::AdvanceTime(1500);
  other->ProcessSearchKey(U'c');
  // The box's typing kept the other control's text alive.
  EXPECT_EQ(other->GetSearchText(), "ac");
}

TEST_F(IncrementalSearch, BackspaceAndEscapeClearTheText) {
  for (int key : {ui::VK_BACK, ui::VK_ESCAPE}) {
    Type("be");
    ASSERT_EQ(box->GetSearchText(), "be");
    Key(key);
    EXPECT_EQ(box->GetSearchText(), "") << key;
    // Three seconds pass before the next round so its typing starts a fresh text.
    ui::AdvanceTime(3000);
  }
}

TEST_F(IncrementalSearch, ThirtyTwoCharactersAtMost) {
  // A 40-character name for ArtistId 9 gives a match for a long prefix; reopening the list makes
  // the new name visible.
  ExecSql(db, "UPDATE Artist SET Name = '" + std::string(40, 'q') + "' WHERE ArtistId = 9;");
  list->SetActive(false);
  list->SetActive(true);
  Type(std::string(31, 'q'));
  ASSERT_EQ(box->GetSearchText().size(), 31u);
  const uint32_t before = GetLastSearchTick();
  ui::AdvanceTime(100);
  // The 32nd 'q' is kept and the 33rd ignored, yet the ignored one still stamps the tick 100 ms
  // later.
  Type("qq");
  EXPECT_EQ(box->GetSearchText(), std::string(32, 'q'));
  EXPECT_EQ(Sel(), 9);
  EXPECT_EQ(GetLastSearchTick(), before + 100);  // the ignored character still counts
}

TEST_F(IncrementalSearch, NonTextListFieldIgnoresCharacters) {
  // With a numeric list field the typed digit is ignored: no text, no change of key, and no edit
  // mode.
  box->SetListFieldName("ArtistId");
  Type("1");
  EXPECT_EQ(box->GetSearchText(), "");
  EXPECT_EQ(Sel(), 1);
  EXPECT_EQ(EditModeOf(*data), 0);
}

TEST_F(IncrementalSearch, ReadOnlyIgnoresCharacters) {
  // A read-only box ignores typed characters entirely, so the key stays on ArtistId 1.
  box->SetReadOnly(true);
  Type("ben");
  EXPECT_EQ(box->GetSearchText(), "");
  EXPECT_EQ(Sel(), 1);
}

}  // namespace
}  // namespace korvane::test

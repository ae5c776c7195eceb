// The constant editors of the data control: what the inspector shows, lists and
// accepts for BOFAction, EOFAction and RecordsetType, and the integer editor's
// behaviour while no list is loaded.
#include <gtest/gtest.h>

#include "DesignTestSupport.h"
#include "data/DAOData.h"
#include "design/CnstProp.h"
#include "design/DAODataEditors.h"

namespace korvane::test {
namespace {

using designer::paMultiSelect;
using designer::paRevertable;
using designer::paValueList;
using designer::TPropertyAttributes;

// Each case starts from the other constant, so an entry that did not change the value fails.
// Entries are matched as the bare number, the constant's name or the shown "number - name" text,
// in any case and with spaces at either end.
TEST(ConstProperty, RecordsetTypeAcceptsItsNumbersNamesAndShownTexts) {
  struct Case {
    const char* entry;
    int from;
    int stored;
  };
  const Case cases[] = {
      {"4", 2, 4},
      {"2", 4, 2},
      {"dbopensnapshot", 2, 4},
      {"DBOPENSNAPSHOT", 2, 4},
      {"  dbOpenDynaset  ", 4, 2},
      {" 4 - dbOpenSnapshot ", 2, 4},
      {"4 - DBOPENSNAPSHOT", 2, 4},
      {"2 - dbopendynaset", 4, 2},
  };
  for (const Case& c : cases) {
    // A fresh control and designer for each case, so modified counts the writes of this one entry
    // alone.
    TDAOData control(nullptr);
    control.SetRecordsetType(c.from);
    CountingDesigner designer;
    auto editor = MakeEditor<TRecordsetTypeProperty>({&control}, "RecordsetType", &designer);
    editor->SetValue(c.entry);
    EXPECT_EQ(control.GetRecordsetType(), c.stored) << '"' << c.entry << '"';
    // Exactly one Modified for each accepted entry.
    EXPECT_EQ(designer.modified, 1) << '"' << c.entry << '"';
  }
}

TEST(ConstProperty, RefusedEntriesNameTheEntryAndKeepTheValue) {
  // Numbers that are no constant, nothing, blanks, names of other constants, texts
  // that only differ by characters other than the space at their ends.
  const char* entries[] = {"1", "3", "0", "", "   ", "dbOpenTable", "\tdbOpenSnapshot", "4 -dbOpenSnapshot",
                           "dbOpenSnapshot4", "99999999999"};
  // 99999999999 lies past the range of a 32-bit int and must be refused like the other entries.
  for (const char* entry : entries) {
    TDAOData control(nullptr);
    control.SetRecordsetType(4);
    CountingDesigner designer;
    auto editor = MakeEditor<TRecordsetTypeProperty>({&control}, "RecordsetType", &designer);
    try {
      editor->SetValue(entry);
      ADD_FAILURE() << '"' << entry << "\" was accepted";
    } catch (const designer::EPropertyError& e) {
      // The message carries the entry exactly as typed, blanks included.
      EXPECT_EQ(e.Message(), std::string("Invalid value: ") + entry);
    }
    EXPECT_EQ(control.GetRecordsetType(), 4) << '"' << entry << '"';
    // After a refusal the editor still shows the stored 4 in its constant form.
    EXPECT_EQ(editor->GetValue(), "4 - dbOpenSnapshot");
    EXPECT_EQ(designer.modified, 0) << '"' << entry << '"';
  }
}

TEST(ConstProperty, ShowsTheConstantOrTheBareNumber) {
  TDAOData control(nullptr);
  auto bof = MakeEditor<TBOFActionProperty>({&control}, "BOFAction");
  auto eof = MakeEditor<TEOFActionProperty>({&control}, "EOFAction");
  auto type = MakeEditor<TRecordsetTypeProperty>({&control}, "RecordsetType");
  EXPECT_EQ(bof->GetValue(), "0 - dbBOFActionMoveFirst");
  EXPECT_EQ(eof->GetValue(), "0 - dbEOFActionMoveLast");
  EXPECT_EQ(type->GetValue(), "2 - dbOpenDynaset");
  // Values stored outside the tables (a form written elsewhere) show as numbers.
  control.SetBOFAction(1);
  control.SetEOFAction(-3);
  control.SetRecordsetType(1);
  // A value that is not in the table shows as the bare number, a negative one with its sign.
  EXPECT_EQ(bof->GetValue(), "1");
  EXPECT_EQ(eof->GetValue(), "-3");
  EXPECT_EQ(type->GetValue(), "1");
}

// The BOF and EOF tables each hold only 0, so "1" is refused even though it is the value already
// stored, and the name from the other table is refused too. " 0 - dbeofactionmovelast" is accepted
// despite its case and its leading blank.
TEST(ConstProperty, BOFAndEOFActionTakeOnlyZero) {
  TDAOData control(nullptr);
  control.SetBOFAction(1);
  auto bof = MakeEditor<TBOFActionProperty>({&control}, "BOFAction");
  EXPECT_THROW(bof->SetValue("1"), designer::EPropertyError);
  EXPECT_EQ(control.GetBOFAction(), 1);
  bof->SetValue("dbBOFActionMoveFirst");
  EXPECT_EQ(control.GetBOFAction(), 0);
  auto eof = MakeEditor<TEOFActionProperty>({&control}, "EOFAction");
  EXPECT_THROW(eof->SetValue("dbBOFActionMoveFirst"), designer::EPropertyError);
  eof->SetValue(" 0 - dbeofactionmovelast");
  EXPECT_EQ(control.GetEOFAction(), 0);
}

TEST(ConstProperty, ListsTheShownTextsInTableOrder) {
  TDAOData control(nullptr);
  auto type = MakeEditor<TRecordsetTypeProperty>({&control}, "RecordsetType");
  // The offered texts keep the table's order, 2 before 4.
  EXPECT_EQ(ValuesOf(*type), (std::vector<std::string>{"2 - dbOpenDynaset", "4 - dbOpenSnapshot"}));
  EXPECT_EQ(type->GetCount(), 2);
  EXPECT_EQ(type->GetAttributes(), (TPropertyAttributes{paValueList, paMultiSelect, paRevertable}));
  auto bof = MakeEditor<TBOFActionProperty>({&control}, "BOFAction");
  EXPECT_EQ(ValuesOf(*bof), (std::vector<std::string>{"0 - dbBOFActionMoveFirst"}));
}

// TConstProperty with no list loaded: no count, no paValueList and nothing offered. It takes any
// integer text, such as "7", and refuses names because there is no table to match them against.
TEST(ConstProperty, WithoutAListItIsThePlainIntegerEditor) {
  TDAOData control(nullptr);
  auto editor = MakeEditor<TConstProperty>({&control}, "BOFAction");
  EXPECT_EQ(editor->GetCount(), 0);
  EXPECT_EQ(editor->GetAttributes(), (TPropertyAttributes{paMultiSelect, paRevertable}));
  EXPECT_TRUE(ValuesOf(*editor).empty());
  editor->SetValue("7");
  EXPECT_EQ(control.GetBOFAction(), 7);
  EXPECT_EQ(editor->GetValue(), "7");
  EXPECT_THROW(editor->SetValue("dbBOFActionMoveFirst"), designer::EPropertyError);
  EXPECT_EQ(control.GetBOFAction(), 7);
}

// A descendant's number format reaches the shown texts and the matching of entries.
class PaddedRecordsetTypeProperty : public TRecordsetTypeProperty {
 public:
  using TRecordsetTypeProperty::TRecordsetTypeProperty;
  // The format for the number part of every shown text.
  std::string GetFormatStr() const override { return "%03d"; }
};

// With "%03d", table index 1 (the value 4) shows as "004 - dbOpenSnapshot", and entries are
// matched against the padded text. A value outside the table shows as the padded number alone: 7
// becomes "007".
TEST(ConstProperty, TheFormatOfTheNumberIsADescendantsChoice) {
  TDAOData control(nullptr);
  auto editor = MakeEditor<PaddedRecordsetTypeProperty>({&control}, "RecordsetType");
  EXPECT_EQ(editor->MakeConstStr(1), "004 - dbOpenSnapshot");
  EXPECT_EQ(editor->GetValue(), "002 - dbOpenDynaset");
  editor->SetValue("004 - dbopensnapshot");
  EXPECT_EQ(control.GetRecordsetType(), 4);
  control.SetRecordsetType(7);
  EXPECT_EQ(editor->GetValue(), "007");
}

TEST(ConstProperty, ASelectionOfSeveralControlsChangesEach) {
  TDAOData first(nullptr);
  TDAOData second(nullptr);
  auto editor = MakeEditor<TRecordsetTypeProperty>({&first, &second}, "RecordsetType");
  // One write reaches every object of the selection.
  editor->SetValue("dbOpenSnapshot");
  EXPECT_EQ(first.GetRecordsetType(), 4);
  EXPECT_EQ(second.GetRecordsetType(), 4);
}

TEST(ConstProperty, ListsOfDifferentLengthsAreRefused) {
  TDAOData control(nullptr);
  auto editor = MakeEditor<TConstProperty>({&control}, "RecordsetType");
  // LoadConstList needs as many names as numbers: two numbers with one name throw EListError, and
  // the count staying 0 shows that nothing was loaded.
  EXPECT_THROW(editor->LoadConstList({2, 4}, {"dbOpenDynaset"}), rtl::EListError);
  EXPECT_EQ(editor->GetCount(), 0);
}

}  // namespace
}  // namespace korvane::test

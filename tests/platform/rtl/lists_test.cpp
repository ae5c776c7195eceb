// TList and TStringList behaviour that callers rely on.
#include <gtest/gtest.h>

#include "rtl/classes.h"

using namespace rtl;

TEST(TList, IndexErrorsNameTheIndex) {
  TList l;
  int a = 1, b = 2;
  l.Add(&a);
  l.Add(&b);
  // The list a, b becomes b, a.
  l.Move(1, 0);
  EXPECT_EQ(l[0], &b);
  // Remove returns the index where the pointer was found before removing it.
  EXPECT_EQ(l.Remove(&a), 1);
  EXPECT_EQ(l.IndexOf(&a), -1);
  try {
    l.Get(5);
    FAIL();
  } catch (const EListError& e) {
    // The message includes the offending index.
    EXPECT_EQ(e.Message(), "List index out of bounds (5)");
  }
  EXPECT_THROW(l.Delete(-1), EListError);
}

TEST(TStringList, IndexOfIgnoresCaseAndKeepsObjects) {
  TStringList s;
  TObject o1, o2;
  s.AddObject("First", &o1);
  s.AddObject("Prior", &o2);
  // The lookup ignores case.
  EXPECT_EQ(s.IndexOf("prior"), 1);
  EXPECT_EQ(s.IndexOf("Next"), -1);
  EXPECT_EQ(s.GetObject(1), &o2);
  // Exchange moves each object together with its string.
  s.Exchange(0, 1);
  EXPECT_EQ(s[0], "Prior");
  EXPECT_EQ(s.GetObject(0), &o2);
  TStringList copy;
  // The object pointers are copied as pointers: the copy refers to the same o1 and o2.
  copy.Assign(s);
  EXPECT_TRUE(copy.Equals(s));
  EXPECT_EQ(copy.GetObject(1), &o1);
}

TEST(TStringList, TextSplitsOnEveryLineBreakKind) {
  TStringList s;
  // CRLF, LF and CR each end a line. GetText ends every line with "\n", including the last.
  s.SetText("a\r\nb\nc\rd");
  EXPECT_EQ(s.Count(), 4);
  EXPECT_EQ(s.GetText(), "a\nb\nc\nd\n");
  // An empty middle line is kept, and a missing final break adds no extra line.
  s.SetText("line\n\nend");
  EXPECT_EQ(s.Count(), 3);
  EXPECT_EQ(s[1], "");
  s.SetText("");
  EXPECT_EQ(s.Count(), 0);
}

TEST(TStringList, CommaTextQuotesWhereNeeded) {
  TStringList s;
  s.Add("plain");
  s.Add("with space");
  s.Add("say \"hi\"");
  s.Add("");
  // A space or a quote triggers quoting, inner quotes are doubled, and an empty string becomes "".
  EXPECT_EQ(s.GetCommaText(), "plain,\"with space\",\"say \"\"hi\"\"\",\"\"");
  TStringList t;
  t.SetCommaText(s.GetCommaText());
  EXPECT_TRUE(t.Equals(s));
}

TEST(TStringList, SortedListsFindAndRefuseDuplicatesOnRequest) {
  TStringList s;
  s.SetSorted(true);
  s.Add("pear");
  s.Add("Apple");
  s.Add("fig");
  // Sorting ignores case: Apple, fig, pear.
  EXPECT_EQ(s[0], "Apple");
  // With the default duplicate rule, Add returns the index of the existing case-insensitive match
  // and adds nothing.
  EXPECT_EQ(s.Add("apple"), 0);  // ignored duplicate
  EXPECT_EQ(s.Count(), 3);
  s.SetDuplicates(dupError);
  EXPECT_THROW(s.Add("FIG"), EStringListError);
  // Insert at a chosen position is refused on a sorted list.
  EXPECT_THROW(s.Insert(0, "x"), EStringListError);
  EXPECT_EQ(s.IndexOf("PEAR"), 2);
}

TEST(TStringList, ChangeEventsRespectUpdates) {
  TStringList s;
  int changes = 0;
  s.OnChange = [&](TObject*) { ++changes; };
  s.Add("a");
  // Outside an update, each Add fires OnChange once.
  EXPECT_EQ(changes, 1);
  s.BeginUpdate();
  s.Add("b");
  s.Add("c");
  EXPECT_EQ(changes, 1);
  s.EndUpdate();
  // Changes made between BeginUpdate and EndUpdate collapse into one event at EndUpdate.
  EXPECT_EQ(changes, 2);
  s.SetValue("key", "v");
  // The value lookup matches the name regardless of case.
  EXPECT_EQ(s.Values("KEY"), "v");
}

// Late-bound calls through VarDispProc on a small table-driven automation object.
#include <gtest/gtest.h>

#include <functional>

#include "rtl/automation.h"

using namespace rtl;

namespace {

class Account : public DispatchObject<Account> {
 public:
  static const MemberTable<Account>& Members() {
    static const auto t =
        MemberTable<Account>()
            .Property("Balance", 10, [](Account& a, Args&) { return Variant(a.balance); },
                      [](Account& a, Args&, const Variant& v) { a.balance = v.AsInteger(); })
            .Method("Deposit", 11,
                    [](Account& a, Args& args) {
                      args.Require(1);
                      a.balance += args[0].AsInteger();
                      a.lastMemo = args[1].IsEmpty() ? "(none)" : args[1].AsString();
                      return Variant(a.balance);
                    },
                    {"Amount", "Memo"})
            .Property("Entry", 12,
                      [](Account& a, Args& args) { return Variant("entry " + args[0].AsString()); })
            .Method("Fail", 13,
                    [](Account&, Args&) -> Variant { RaiseAutomationError(3021, "No current record.", "DAO.Recordset"); })
            .Property("Self", 14, [](Account& a, Args&) { return Variant(static_cast<IDispatch*>(&a)); });
    return t;
  }
  int balance = 0;
  std::string lastMemo;
};

Variant NewAccount(Account** out = nullptr) {
  auto* a = new Account;
  if (out) *out = a;
  return Variant(static_cast<IDispatch*>(a));
}

TEST(LateBound, ResolvesMembersByNameIgnoringCase) {
  Account* a;
  Variant v = NewAccount(&a);
  v.Put("balance", 10);
  EXPECT_EQ(v.Get("BALANCE").AsInteger(), 10);
  EXPECT_EQ(v.Call("Deposit", 5).AsInteger(), 15);
  EXPECT_EQ(a->lastMemo, "(none)");
  EXPECT_EQ(v.Get("Entry", 3).AsString(), "entry 3");
  // Only letters fold, and only ASCII ones; a name of the same length that differs
  // elsewhere is another name.
  for (const char* same : {"bAlAnCe", "BALANCE", "balance"}) EXPECT_EQ(v.Get(same).AsInteger(), 15) << same;
  for (const char* other : {"Balancf", "Balanc", "Balance_", "B@lance", "Balanc\xc3\x89", "self ", ""})
    EXPECT_THROW(v.Get(other), EOleError) << other;
}

TEST(LateBound, NamedArgumentsReachTheirParameters) {
  Account* a;
  Variant v = NewAccount(&a);
  v.Call("Deposit", Named("Memo", "rent"), Named("Amount", 7));
  EXPECT_EQ(a->balance, 7);
  EXPECT_EQ(a->lastMemo, "rent");
  v.Call("Deposit", 1, Named("Memo", "tip"));
  EXPECT_EQ(a->balance, 8);
  EXPECT_EQ(a->lastMemo, "tip");
  EXPECT_THROW(v.Call("Deposit", Named("Bogus", 1)), EOleError);
}

TEST(LateBound, UnknownMemberRaisesMethodNotSupported) {
  Variant v = NewAccount();
  try {
    v.Call("Withdraw", 5);
    FAIL();
  } catch (const EOleError& e) {
    EXPECT_EQ(e.Message(), "Method 'Withdraw' not supported by automation object");
  }
}

TEST(LateBound, ObjectErrorsCarryTheirNumber) {
  Variant v = NewAccount();
  try {
    v.Call("Fail");
    FAIL();
  } catch (const EOleException& e) {
    EXPECT_EQ(e.Message(), "No current record.");
    EXPECT_EQ(e.ErrorCode(), 3021);
    EXPECT_EQ(e.Source(), "DAO.Recordset");
  }
  // A missing required argument is a status error, not a crash.
  EXPECT_THROW(v.Call("Deposit"), EOleSysError);
}

TEST(LateBound, CallOnEmptyOrNullRaisesThePlatformError) {
  for (const Variant& v : {Variant(), Variant::Null(), Variant(3)}) {
    try {
      v.Call("MoveNext");
      FAIL();
    } catch (const EVariantError& e) {
      EXPECT_EQ(e.Message(), "Variant does not reference an automation object");
    }
  }
}

TEST(LateBound, LastReleaseDestroysTheObject) {
  long before = LiveAutomationObjects();
  {
    Variant v = NewAccount();
    Variant copy = v;
    Variant self = v.Get("Self");
    EXPECT_EQ(LiveAutomationObjects(), before + 1);
    v.Clear();
    copy = Variant(1);
    EXPECT_EQ(LiveAutomationObjects(), before + 1);
  }
  EXPECT_EQ(LiveAutomationObjects(), before);
}

// An object whose call drops the caller's only reference to it (as a Close clears the
// variant that held a recordset), and one whose call hands itself to a new holder.
class Closer : public DispatchObject<Closer> {
 public:
  static const MemberTable<Closer>& Members() {
    static const auto t =
        MemberTable<Closer>()
            .Method("Close",
                    1,
                    [](Closer& c, Args&) {
                      c.holder->Clear();
                      // Still alive after its last reference went: the call reads its own state.
                      *c.liveInCall = LiveAutomationObjects();
                      return Variant(c.name);
                    })
            .Method("Adopt", 2, [](Closer& c, Args&) {
              c.holder->Clear();
              *c.adopter = Variant(static_cast<IDispatch*>(&c));
              return Variant(c.name);
            });
    return t;
  }
  Variant* holder = nullptr;
  Variant* adopter = nullptr;
  std::string name = "closer with a name longer than any short string";
  long* liveInCall = nullptr;  // the test's own: the object is gone when it is read
};

TEST(LateBound, CallThatDropsTheLastReferenceFinishesOnALiveObject) {
  const long before = LiveAutomationObjects();
  for (const std::string member : {"Close", "Adopt"}) {
    SCOPED_TRACE(member);
    auto* c = new Closer;
    Variant held(static_cast<IDispatch*>(c));
    Variant adopted;
    c->holder = &held;
    c->adopter = &adopted;
    long liveInCall = 0;
    c->liveInCall = &liveInCall;
    // The call goes through the variant it empties: nothing but the call keeps it.
    Variant result = held.Call(member);
    EXPECT_EQ(result.AsString(), "closer with a name longer than any short string");
    EXPECT_TRUE(held.IsEmpty());
    if (member == "Close") {
      EXPECT_EQ(liveInCall, before + 1);        // it lived through the call
      EXPECT_EQ(LiveAutomationObjects(), before);  // and went when the call returned
    } else {
      EXPECT_EQ(LiveAutomationObjects(), before + 1);  // its new holder keeps it
      adopted.Clear();
      EXPECT_EQ(LiveAutomationObjects(), before);
    }
  }
}

// A replacement routine sees every late-bound call and can reuse the default pieces.
struct Seen {
  std::vector<std::string> names;
  std::vector<DispId> ids;
};
Seen* g_seen = nullptr;
TVarDispProc g_saved = nullptr;

void Recording(Variant* result, const Variant& instance, const CallDesc& desc, std::vector<Variant>& params) {
  IDispatch* target = DispatchOf(instance);
  auto ids = ResolveDispIds(target, desc);
  g_seen->names.emplace_back(desc.name);
  g_seen->ids.push_back(ids[0]);
  if (desc.name == "Deposit") return;  // replaced: the call is not made, the result untouched
  DispatchInvoke(target, desc, ids, params, result);
}

TEST(LateBound, ReplacingVarDispProcSeesEveryCall) {
  Account* a;
  Variant v = NewAccount(&a);
  Seen seen;
  g_seen = &seen;
  g_saved = VarDispProc;
  VarDispProc = &Recording;
  v.Put("Balance", 3);
  Variant r = v.Call("Deposit", 100);
  EXPECT_EQ(v.Get("Balance").AsInteger(), 3);
  EXPECT_TRUE(r.IsEmpty());
  EXPECT_THROW(v.Call("Nope"), EOleError);  // resolution still fails as without the routine
  VarDispProc = g_saved;
  EXPECT_EQ(seen.names, (std::vector<std::string>{"Balance", "Deposit", "Balance"}));
  EXPECT_EQ(seen.ids, (std::vector<DispId>{10, 11, 10}));
  // Restored: the call is made again.
  EXPECT_EQ(v.Call("Deposit", 100).AsInteger(), 103);
  g_seen = nullptr;
}

// An object type that counts how often callers ask it for identifiers; with the
// identity switched off it stands for an object whose members are not fixed per type.
class Asked : public DispatchObject<Asked> {
 public:
  static const MemberTable<Asked>& Members() {
    static const auto t =
        MemberTable<Asked>()
            .Property("Value", 1, [](Asked& a, Args&) { return Variant(a.value); })
            .Property("Name", 2, [](Asked&, Args&) { return Variant("asked"); })
            // Six parameters: more than a call keeps without allocating.
            .Method("Join", 3,
                    [](Asked&, Args& args) {
                      std::string out;
                      for (size_t i = 0; i < 6; ++i) out += args.Has(i) ? args[i].AsString() : std::string("-");
                      return Variant(out);
                    },
                    {"A", "B", "C", "D", "E", "F"});
    return t;
  }
  HResult GetIDsOfNames(const GUID& iid, const std::vector<std::string>& names, uint32_t lcid,
                        std::vector<DispId>& ids) override {
    ++asked;
    return DispatchObject<Asked>::GetIDsOfNames(iid, names, lcid, ids);
  }
  const void* TypeIdentity() const override { return withIdentity ? DispatchObject<Asked>::TypeIdentity() : nullptr; }
  static inline int asked = 0;
  bool withIdentity = true;
  int value = 0;
};

TEST(LateBound, IdentifiersAreAskedOncePerTypeAndName) {
  ForgetRememberedDispIds();
  auto* first = new Asked;
  auto* second = new Asked;
  first->value = 1;
  second->value = 2;
  Variant a(static_cast<IDispatch*>(first)), b(static_cast<IDispatch*>(second));
  Asked::asked = 0;
  int64_t sum = 0;
  for (int i = 0; i < 50; ++i) sum += a.Get("Value").AsInteger() + b.Get("Value").AsInteger();
  EXPECT_EQ(sum, 150);
  EXPECT_EQ(Asked::asked, 1);
  EXPECT_EQ(a.Get("Name").AsString(), "asked");  // another name is asked for once more
  EXPECT_EQ(a.Get("value").AsInteger(), 1);      // and so is another spelling
  EXPECT_EQ(Asked::asked, 3);
  EXPECT_EQ(a.Get("Value").AsInteger(), 1);
  EXPECT_EQ(Asked::asked, 3);
  // Named arguments are always resolved afresh, as are names after a library unloads.
  a.Call("Join", Named("B", "b"));
  a.Call("Join", Named("B", "b"));
  EXPECT_EQ(Asked::asked, 5);
  ForgetRememberedDispIds();
  a.Get("Value");
  EXPECT_EQ(Asked::asked, 6);
  // Without a type identity every call asks.
  second->withIdentity = false;
  b.Get("Value");
  b.Get("Value");
  EXPECT_EQ(Asked::asked, 8);
}

// Another type with a member of the same name under another identifier, and a name
// longer than a remembered slot holds.
class Ledger : public DispatchObject<Ledger> {
 public:
  static const MemberTable<Ledger>& Members() {
    static const auto t =
        MemberTable<Ledger>()
            .Property("Name", 40, [](Ledger&, Args&) { return Variant("ledger"); })
            .Property("Value", 41, [](Ledger&, Args&) { return Variant("ledger value"); })
            .Property(kLongName, 42, [](Ledger&, Args&) { return Variant("long"); });
    return t;
  }
  static constexpr const char* kLongName = "TheTotalOfEveryEntryPostedSinceTheLedgerWasOpened";
  HResult GetIDsOfNames(const GUID& iid, const std::vector<std::string>& names, uint32_t lcid,
                        std::vector<DispId>& ids) override {
    ++asked;
    return DispatchObject<Ledger>::GetIDsOfNames(iid, names, lcid, ids);
  }
  static inline int asked = 0;
};

TEST(LateBound, RememberedIdentifiersStayWithTheirType) {
  ForgetRememberedDispIds();
  auto* asked = new Asked;
  asked->value = 5;
  Variant a(static_cast<IDispatch*>(asked));
  Variant l(static_cast<IDispatch*>(new Ledger));
  Ledger::asked = 0;
  // The same names on two types, in turn: each call reaches its own type's member.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(a.Get("Value").AsInteger(), 5);
    EXPECT_EQ(l.Get("Value").AsString(), "ledger value");
    EXPECT_EQ(a.Get("Name").AsString(), "asked");
    EXPECT_EQ(l.Get("Name").AsString(), "ledger");
  }
  EXPECT_EQ(Ledger::asked, 2);
  // A name too long to remember is still found, asked for each time.
  std::string longName = Ledger::kLongName;
  EXPECT_EQ(l.Get(longName).AsString(), "long");
  EXPECT_EQ(l.Get(longName).AsString(), "long");
  EXPECT_EQ(Ledger::asked, 4);
  // A name given from a buffer that then holds another name is not mistaken for it.
  std::string buffer = "Value";
  EXPECT_EQ(l.Get(buffer).AsString(), "ledger value");
  buffer = "Name!";
  EXPECT_THROW(l.Get(buffer), EOleError);
  buffer = "Name";
  EXPECT_EQ(l.Get(buffer).AsString(), "ledger");
}

// A type answering any name "M<n>" with identifier n, and that number as its value.
class Numbered : public DispatchObject<Numbered> {
 public:
  static const MemberTable<Numbered>& Members() {
    static const MemberTable<Numbered> t;
    return t;
  }
  HResult GetIDsOfNames(const GUID&, const std::vector<std::string>& names, uint32_t,
                        std::vector<DispId>& ids) override {
    ++asked;
    ids.assign(names.size(), DISPID_UNKNOWN);
    if (names.size() != 1 || names[0].size() < 2 || names[0][0] != 'M') return DISP_E_UNKNOWNNAME;
    ids[0] = std::stoi(names[0].substr(1));
    return S_OK;
  }
  HResult Invoke(DispId member, const GUID&, uint32_t, DispatchKind, DispParams&, Variant* result,
                 ExcepInfo*, uint32_t*) override {
    if (result) *result = Variant(static_cast<int>(member));
    return S_OK;
  }
  static inline int asked = 0;
};

TEST(LateBound, AnyTwoMembersReadInTurnAreAskedForOnceEach) {
  // Sixty names make 1770 pairs: among them, pairs that share a place in the
  // remembered table. Reading such a pair in turn must not ask again and again.
  Variant v(static_cast<IDispatch*>(new Numbered));
  int pairsAskedAgain = 0;
  for (int i = 0; i < 60; ++i)
    for (int j = i + 1; j < 60; ++j) {
      ForgetRememberedDispIds();
      const std::string a = "M" + std::to_string(i), b = "M" + std::to_string(j);
      Numbered::asked = 0;
      for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(v.Get(a).AsInteger(), i);
        ASSERT_EQ(v.Get(b).AsInteger(), j);
      }
      if (Numbered::asked != 2) ++pairsAskedAgain;
    }
  EXPECT_EQ(pairsAskedAgain, 0);
}

// Calls itself late-bound, depth levels deep, with two arguments each time; every level
// reads its own arguments again after the deeper calls have returned.
class Nesting : public DispatchObject<Nesting> {
 public:
  static const MemberTable<Nesting>& Members() {
    static const auto t =
        MemberTable<Nesting>()
            .Method("Nest", 1,
                    [](Nesting& n, Args& args) {
                      const int depth = args[0].AsInteger();
                      std::string deeper;
                      if (depth > 0) {
                        Variant self(static_cast<IDispatch*>(&n));
                        deeper = self.Call("Nest", depth - 1, args[1].AsString() + "x").AsString();
                      }
                      return Variant(deeper + "(" + std::to_string(args[0].AsInteger()) + args[1].AsString() + ")");
                    },
                    {"Depth", "Tag"})
            .Method("Count", 2, [](Nesting&, Args& args) { return Variant(static_cast<int32_t>(args.size())); })
            .Method("Fail", 3, [](Nesting&, Args&) -> Variant { RaiseAutomationError(3021, "No current record."); });
    return t;
  }
};

TEST(LateBound, NestedCallsKeepEachLevelsArgumentsAtAnyDepth) {
  Variant v(static_cast<IDispatch*>(new Nesting));
  for (int depth : {0, 3, 20}) {
    std::string expected;
    for (int level = 0; level <= depth; ++level)
      expected += "(" + std::to_string(level) + "t" + std::string(static_cast<size_t>(depth - level), 'x') + ")";
    EXPECT_EQ(v.Call("Nest", depth, "t").AsString(), expected) << depth;
  }
}

TEST(LateBound, AFailedCallLeavesNoArgumentsForTheNext) {
  Variant v(static_cast<IDispatch*>(new Nesting));
  for (int i = 0; i < 20; ++i) EXPECT_THROW(v.Call("Fail", 1, "two", 3.0), EOleException);
  EXPECT_EQ(v.Call("Count", 7).AsInteger(), 1);
  EXPECT_EQ(v.Call("Count").AsInteger(), 0);
  EXPECT_EQ(v.Call("Nest", 2, "a").AsString(), "(0axx)(1ax)(2a)");
}

// The target writes the caller's result slot itself: a value on success, Empty (nothing
// of what the slot held before) when the member fails.
TEST(LateBound, ResultSlotHoldsTheValueOrEmptyAfterAFailure) {
  Account* a;
  Variant v = NewAccount(&a);
  a->balance = 12;
  DispParams none;
  ExcepInfo ei;
  Variant slot("left over from before");
  ASSERT_EQ(a->Invoke(10, IID_NULL, 0, DISPATCH_PROPERTYGET, none, &slot, &ei, nullptr), S_OK);
  EXPECT_EQ(slot.Type(), varInteger);
  EXPECT_EQ(slot.AsInteger(), 12);
  slot = Variant("left over from before");
  EXPECT_EQ(a->Invoke(13, IID_NULL, 0, DISPATCH_METHOD, none, &slot, &ei, nullptr), DISP_E_EXCEPTION);
  EXPECT_EQ(ei.code, 3021);
  EXPECT_TRUE(slot.IsEmpty());
}

struct ArgCase {
  const char* name;
  std::function<Variant(const Variant&)> call;
  const char* expected;
};

class LateBoundArgs : public ::testing::TestWithParam<ArgCase> {};

TEST_P(LateBoundArgs, LandInTheirParameters) {
  Variant v(static_cast<IDispatch*>(new Asked));
  EXPECT_EQ(GetParam().call(v).AsString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, LateBoundArgs,
    ::testing::Values(
        ArgCase{"None", [](const Variant& v) { return v.Call("Join"); }, "------"},
        ArgCase{"Two", [](const Variant& v) { return v.Call("Join", "a", "b"); }, "ab----"},
        ArgCase{"Four", [](const Variant& v) { return v.Call("Join", "a", "b", "c", "d"); }, "abcd--"},
        ArgCase{"Omitted",
                [](const Variant& v) { return v.Call("Join", "a", Variant::Error(DISP_E_PARAMNOTFOUND), "c"); },
                "a-c---"},
        ArgCase{"OmittedThenNamed",
                [](const Variant& v) {
                  return v.Call("Join", Variant::Error(DISP_E_PARAMNOTFOUND), "b", Named("D", "d"));
                },
                "-b-d--"},
        ArgCase{"Six", [](const Variant& v) { return v.Call("Join", "a", "b", "c", "d", "e", "f"); }, "abcdef"},
        ArgCase{"NamedBeyondTheFew", [](const Variant& v) { return v.Call("Join", "a", Named("F", "f")); }, "a----f"},
        ArgCase{"NamedOutOfOrder",
                [](const Variant& v) { return v.Call("Join", Named("E", "e"), Named("A", "a"), Named("C", "c")); },
                "a-c-e-"},
        ArgCase{"FourThenNamed", [](const Variant& v) { return v.Call("Join", "a", "b", "c", "d", Named("E", "e")); },
                "abcde-"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

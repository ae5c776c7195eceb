// Parser of DAO criteria text and its compiler into a parameterised SQL condition.
#include "daoengine/criteria.h"

#include <cctype>
#include <algorithm>
#include <charconv>
#include <unordered_map>
#include <unordered_set>

#include "daoengine/dao_errors.h"
#include "daoengine/field_types.h"

namespace daoengine {

namespace {

// One lexical token. Names, words and operators carry text; strings, dates and numbers carry
// value.
struct Tok {
  enum Kind { kEnd, kName, kWord, kString, kDate, kNumber, kOp } kind = kEnd;
  std::string text;  // words upper-cased
  rtl::Variant value;
};

// Recursive descent over a string_view it does not own, so the text must outlive the parser. The
// constructor reads the first token, and tok_ always holds the next unconsumed one. Binding goes
// from loosest to tightest: OR, AND, NOT, predicate, operand.
class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) { Next(); }

  std::unique_ptr<CriteriaNode> ParseAll() {
    auto n = ParseOr();
    // A token left after a whole expression, as in "a = 1 b", is a syntax error.
    if (tok_.kind != Tok::kEnd) Fail();
    return n;
  }

 private:
  [[noreturn]] void Fail() const { RaiseDaoError(kCriteriaSyntax, s_); }

  // Bytes from 0x80 up count as name characters, so multi-byte UTF-8 letters stay inside one name.
  static bool NameStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
  static bool NameChar(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

  void Next() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    tok_ = Tok{};
    if (i_ >= s_.size()) return;
    unsigned char c = static_cast<unsigned char>(s_[i_]);
    if (c == '[') {
      size_t e = s_.find(']', i_ + 1);
      // A bracketed name is taken verbatim up to the first ']', so it may hold spaces or keywords.
      // An empty "[]" fails.
      if (e == std::string_view::npos || e == i_ + 1) Fail();
      tok_.kind = Tok::kName;
      tok_.text = std::string(s_.substr(i_ + 1, e - i_ - 1));
      i_ = e + 1;
    } else if (c == '"' || c == '\'') {
      std::string v;
      size_t k = i_ + 1;
      for (;;) {
        if (k >= s_.size()) Fail();  // unterminated text
        if (s_[k] == static_cast<char>(c)) {
          // A doubled quote stands for one: 'O''Brien' gives O'Brien. The other quote character is
          // ordinary inside.
          if (k + 1 < s_.size() && s_[k + 1] == static_cast<char>(c)) {
            v += static_cast<char>(c);
            k += 2;
            continue;
          }
          ++k;
          break;
        }
        v += s_[k++];
      }
      tok_.kind = Tok::kString;
      tok_.value = rtl::Variant::OleStr(std::move(v));
      i_ = k;
    } else if (c == '#') {
      size_t e = s_.find('#', i_ + 1);
      if (e == std::string_view::npos) Fail();
      tok_.kind = Tok::kDate;
      tok_.value = rtl::Variant(ParseDateLiteral(s_.substr(i_ + 1, e - i_ - 1)));
      i_ = e + 1;
    } else if (std::isdigit(c) || (c == '.' && i_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_ + 1])))) {
      size_t b = i_;
      bool real = false;
      while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
      if (i_ < s_.size() && s_[i_] == '.') {
        real = true;
        ++i_;
        while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
      }
      if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
        real = true;
        ++i_;
        if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
        if (i_ >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[i_]))) Fail();
        while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
      }
      // A number running straight into a name character, such as "12abc", fails instead of
      // splitting into two tokens.
      if (i_ < s_.size() && NameChar(static_cast<unsigned char>(s_[i_]))) Fail();
      std::string_view num = s_.substr(b, i_ - b);
      tok_.kind = Tok::kNumber;
      int64_t iv = 0;
      auto r = std::from_chars(num.data(), num.data() + num.size(), iv);
      // Integer text becomes int32 when it fits, otherwise int64: "3000000000" is int64. Text too
      // large for int64 fails from_chars and is read as a double instead.
      if (!real && r.ec == std::errc() && r.ptr == num.data() + num.size()) {
        tok_.value = iv >= INT32_MIN && iv <= INT32_MAX ? rtl::Variant(static_cast<int32_t>(iv)) : rtl::Variant(iv);
      } else {
        double dv = 0;
        auto rd = std::from_chars(num.data(), num.data() + num.size(), dv);
        if (rd.ec != std::errc()) Fail();
        tok_.value = rtl::Variant(dv);
      }
    } else if (NameStart(c)) {
      size_t b = i_;
      while (i_ < s_.size() && NameChar(static_cast<unsigned char>(s_[i_]))) ++i_;
      std::string w(s_.substr(b, i_ - b));
      std::string up = w;
      for (auto& ch : up) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      // Keywords match in any case and are stored upper-cased; any other name keeps its own case.
      static const char* kWords[] = {"AND", "OR", "NOT", "LIKE", "BETWEEN", "IN", "IS", "NULL", "TRUE", "FALSE", "YES", "NO"};
      for (const char* kw : kWords) {
        if (up == kw) {
          tok_.kind = Tok::kWord;
          tok_.text = up;
          return;
        }
      }
      tok_.kind = Tok::kName;
      tok_.text = w;
    } else {
      // Two-character operators come before their one-character prefixes, so "<=" is not read as
      // "<" then "=".
      static const char* kOps[] = {"<>", "<=", ">=", "=", "<", ">", "(", ")", ",", "-", "."};
      for (const char* op : kOps) {
        size_t n = std::char_traits<char>::length(op);
        if (s_.substr(i_, n) == op) {
          tok_.kind = Tok::kOp;
          tok_.text = op;
          i_ += n;
          return;
        }
      }
      Fail();
    }
  }

  // #2020-01-31#, #2020-01-31 10:30:00#, or the US form #1/31/2020 10:30 PM#.
  rtl::DateTime ParseDateLiteral(std::string_view t) const {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    rtl::DateTime d;
    if (ParseIsoDate(t, d)) return d;
    // Anything that is not ISO is read as month, day, year: one to four digits each, separated by
    // '/' or '-'.
    int parts[3] = {0, 0, 0};
    size_t k = 0;
    for (int p = 0; p < 3; ++p) {
      size_t b = k;
      while (k < t.size() && std::isdigit(static_cast<unsigned char>(t[k]))) ++k;
      if (k == b || k - b > 4) Fail();
      std::from_chars(t.data() + b, t.data() + k, parts[p]);
      if (p < 2) {
        if (k >= t.size() || (t[k] != '/' && t[k] != '-')) Fail();
        ++k;
      }
    }
    int month = parts[0], day = parts[1], year = parts[2];
    // A two-digit year below 30 lands in the 2000s, otherwise in the 1900s: #1/31/29# is 2029 and
    // #1/31/30# is 1930.
    if (year < 100) year += year < 30 ? 2000 : 1900;
    if (!rtl::IsValidDate(year, month, day)) Fail();
    int h = 0, mi = 0, sec = 0;
    if (k < t.size()) {
      if (t[k] != ' ') Fail();
      while (k < t.size() && t[k] == ' ') ++k;
      auto num = [&](int& out) {
        size_t b = k;
        while (k < t.size() && std::isdigit(static_cast<unsigned char>(t[k]))) ++k;
        if (k == b || k - b > 2) Fail();
        std::from_chars(t.data() + b, t.data() + k, out);
      };
      num(h);
      if (k < t.size() && t[k] == ':') {
        ++k;
        num(mi);
        if (k < t.size() && t[k] == ':') {
          ++k;
          num(sec);
        }
      }
      while (k < t.size() && t[k] == ' ') ++k;
      std::string ampm(t.substr(k));
      for (auto& ch : ampm) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      // Converts 12-hour time: "10:30 PM" gives 22:30, "12:05 AM" gives 00:05, and "12 PM" stays
      // 12. The range check that follows runs on the converted hour.
      if (ampm == "PM" && h < 12) h += 12;
      else if (ampm == "AM" && h == 12) h = 0;
      else if (!ampm.empty() && ampm != "AM" && ampm != "PM") Fail();
      if (h > 23 || mi > 59 || sec > 59) Fail();
    }
    return rtl::EncodeDateTime(year, month, day, h, mi, sec);
  }

  bool IsWord(const char* w) const { return tok_.kind == Tok::kWord && tok_.text == w; }
  bool IsOp(const char* o) const { return tok_.kind == Tok::kOp && tok_.text == o; }
  void Expect(const char* o) {
    if (!IsOp(o)) Fail();
    Next();
  }

  static std::unique_ptr<CriteriaNode> Node(CriteriaNode::Kind k) {
    auto n = std::make_unique<CriteriaNode>();
    n->kind = k;
    return n;
  }

  // A chain of OR (or AND) terms is one node with a child per term, read in a loop:
  // a search box may send thousands of terms, and the tree stays as shallow as the text.
  std::unique_ptr<CriteriaNode> ParseOr() {
    auto first = ParseAnd();
    // A single term comes back as it is, so "a = 1" yields a bare comparison node with no chain
    // around it.
    if (!IsWord("OR")) return first;
    auto n = Node(CriteriaNode::kOr);
    n->children.push_back(std::move(first));
    while (IsWord("OR")) {
      Next();
      n->children.push_back(ParseAnd());
    }
    return n;
  }

  std::unique_ptr<CriteriaNode> ParseAnd() {
    auto first = ParseNot();
    if (!IsWord("AND")) return first;
    auto n = Node(CriteriaNode::kAnd);
    n->children.push_back(std::move(first));
    while (IsWord("AND")) {
      Next();
      n->children.push_back(ParseNot());
    }
    return n;
  }

  std::unique_ptr<CriteriaNode> ParseNot() {
    if (IsWord("NOT")) {
      // Each NOT prefix recurses, so "NOT NOT a" counts two levels toward the nesting limit.
      Enter();
      Next();
      auto n = Node(CriteriaNode::kNot);
      n->children.push_back(ParseNot());
      Leave();
      return n;
    }
    return ParsePredicate();
  }

  // Nesting (parentheses and NOT prefixes) is bounded: the parser recurses once per
  // level, and the SQL built from the tree nests as deeply.
  void Enter() {
    if (++depth_ > kMaxCriteriaNesting) Fail();
  }
  void Leave() { --depth_; }

  std::unique_ptr<CriteriaNode> ParsePredicate() {
    auto left = ParseOperand();
    // Only one comparison operator is taken. In "a = b = c", the "= c" is left over and ParseAll
    // fails.
    if (tok_.kind == Tok::kOp && (tok_.text == "=" || tok_.text == "<>" || tok_.text == "<" ||
                                  tok_.text == ">" || tok_.text == "<=" || tok_.text == ">=")) {
      auto n = Node(CriteriaNode::kCompare);
      n->op = tok_.text;
      Next();
      n->children.push_back(std::move(left));
      n->children.push_back(ParseOperand());
      return n;
    }
    bool negated = false;
    if (IsWord("NOT")) {
      negated = true;
      Next();
      // A NOT after an operand must introduce LIKE, BETWEEN or IN; "a NOT NULL" fails.
      if (!IsWord("LIKE") && !IsWord("BETWEEN") && !IsWord("IN")) Fail();
    }
    if (IsWord("LIKE")) {
      Next();
      auto n = Node(CriteriaNode::kLike);
      n->negated = negated;
      n->children.push_back(std::move(left));
      n->children.push_back(ParseOperand());
      return n;
    }
    if (IsWord("BETWEEN")) {
      Next();
      auto n = Node(CriteriaNode::kBetween);
      n->negated = negated;
      n->children.push_back(std::move(left));
      n->children.push_back(ParseOperand());
      // The bounds are plain operands, so this AND belongs to BETWEEN before ParseAnd can see it.
      // "x BETWEEN 1 AND 5 AND y = 2" reads as (x BETWEEN 1 AND 5) AND (y = 2).
      if (!IsWord("AND")) Fail();
      Next();
      n->children.push_back(ParseOperand());
      return n;
    }
    if (IsWord("IN")) {
      Next();
      auto n = Node(CriteriaNode::kIn);
      n->negated = negated;
      n->children.push_back(std::move(left));
      Expect("(");
      n->children.push_back(ParseOperand());
      while (IsOp(",")) {
        Next();
        n->children.push_back(ParseOperand());
      }
      Expect(")");
      return n;
    }
    if (IsWord("IS")) {
      Next();
      auto n = Node(CriteriaNode::kIsNull);
      if (IsWord("NOT")) {
        n->negated = true;
        Next();
      }
      if (!IsWord("NULL")) Fail();
      Next();
      n->children.push_back(std::move(left));
      return n;
    }
    return left;  // a field or value standing alone is tested for truth
  }

  std::unique_ptr<CriteriaNode> ParseOperand() {
    if (IsOp("(")) {
      Enter();
      Next();
      // A parenthesised group holds a whole OR expression. The compiler later refuses such a group
      // wherever it needs a field or literal.
      auto n = ParseOr();
      Expect(")");
      Leave();
      return n;
    }
    if (IsOp("-")) {
      Next();
      if (tok_.kind != Tok::kNumber) Fail();
      auto n = Node(CriteriaNode::kLiteral);
      // Minus applies only to a number literal. An int32 is negated through AsInt64, so the result
      // is an int64 value.
      n->value = tok_.value.Type() == rtl::varDouble ? rtl::Variant(-tok_.value.AsDouble())
                                                     : rtl::Variant(-tok_.value.AsInt64());
      Next();
      return n;
    }
    if (tok_.kind == Tok::kName) {
      auto n = Node(CriteriaNode::kField);
      n->name = tok_.text;
      Next();
      // [Table].[Field]: the field's own name decides.
      while (IsOp(".")) {
        Next();
        if (tok_.kind != Tok::kName) Fail();
        n->name = tok_.text;
        Next();
      }
      return n;
    }
    auto n = Node(CriteriaNode::kLiteral);
    switch (tok_.kind) {
      case Tok::kString: case Tok::kDate: case Tok::kNumber: n->value = tok_.value; break;
      case Tok::kWord:
        if (tok_.text == "NULL") n->value = rtl::Variant::Null();
        else if (tok_.text == "TRUE" || tok_.text == "YES") n->value = rtl::Variant(true);
        else if (tok_.text == "FALSE" || tok_.text == "NO") n->value = rtl::Variant(false);
        else Fail();
        break;
      default: Fail();
    }
    Next();
    return n;
  }

  std::string_view s_;
  size_t i_ = 0;
  Tok tok_;
  int depth_ = 0;  // parentheses and NOT prefixes open at the current token
};

// The comparison context of an operand: how its SQL reads and how literals convert.
enum class Context { kNone, kText, kNumber, kDate, kBoolean, kBinary };

// Every type not listed here, the numeric ones included, compares as a number.
Context ContextOf(int daoType) {
  switch (daoType) {
    case dbText: case dbMemo: case dbGUID: return Context::kText;
    case dbDate: return Context::kDate;
    case dbBoolean: return Context::kBoolean;
    case dbLongBinary: return Context::kBinary;
    default: return Context::kNumber;
  }
}

// Walks the tree once, writing SQL with ?N markers and collecting their values in params. resolve_
// is held by reference, so the function passed in must outlive the compiler.
class Compiler {
 public:
  Compiler(const std::function<bool(const std::string&, CriteriaField&)>& resolve) : resolve_(resolve) {}

  // Where a condition stands decides whether it needs parentheses: SQL reads OR below
  // AND below NOT, as criteria do, so only an OR under AND, and a chain under NOT, are
  // wrapped. Parentheses cost storage's parser a level each, and nesting is bounded.
  enum class Place { kTop, kInOr, kInAnd, kInNot };

  std::string Condition(const CriteriaNode& n, Place place = Place::kTop) {
    switch (n.kind) {
      case CriteriaNode::kAnd: case CriteriaNode::kOr: {
        const bool isAnd = n.kind == CriteriaNode::kAnd;
        // Only OR chains count toward kMaxCriteriaOrChains; one too many raises kQueryTooComplex.
        if (!isAnd && ++orChains_ > kMaxCriteriaOrChains) RaiseDaoError(kQueryTooComplex);
        std::vector<std::string> terms;
        terms.reserve(n.children.size());
        // In an OR chain, comparisons of one field with values become one IN list:
        // storage plans an OR term by term, but tests an IN list against a sorted set.
        struct InList {
          size_t term;                             // where the list stands among the terms
          std::vector<std::string> items;          // parameters, in order of appearance
          std::unordered_set<std::string> listed;  // the same parameter once
        };
        std::unordered_map<std::string, InList> inLists;  // by the field's SQL
        std::vector<std::string> inOrder;
        for (const auto& c : n.children) {
          const CriteriaNode* field = nullptr;
          const CriteriaNode* value = nullptr;
          // The IN list's slot is reserved when its field is first met, so the list keeps that
          // place among the terms. With number fields a and b, "a = 1 OR b = 2 OR a = 3" gives "(a
          // IN (?1, ?3)) OR (b = ?2)".
          if (!isAnd && EqualityWithValue(*c, field, value)) {
            Context ctx = Common(*field, *value);
            std::string head = Operand(*field, ctx) + Collate(ctx);
            std::string item = Operand(*value, ctx);
            auto [it, added] = inLists.try_emplace(head);
            if (added) {
              it->second.term = terms.size();
              terms.emplace_back();
              inOrder.push_back(head);
            }
            // Param gives equal values one number, so a repeated value has the same item text and
            // is listed once. "a = 1 OR a = 1" collapses to "(a = ?1)".
            if (it->second.listed.insert(item).second) it->second.items.push_back(std::move(item));
            continue;
          }
          terms.push_back(Condition(*c, isAnd ? Place::kInAnd : Place::kInOr));
        }
        for (const auto& head : inOrder) {
          InList& list = inLists[head];
          std::string& t = terms[list.term];
          if (list.items.size() == 1) {
            t = "(" + head + " = " + list.items[0] + ")";
          } else {
            t = "(" + head + " IN (" + list.items[0];
            for (size_t k = 1; k < list.items.size(); ++k) t += ", " + list.items[k];
            t += "))";
          }
        }
        std::string chain = Chain(std::move(terms), isAnd ? " AND " : " OR ");
        bool wrap = place == Place::kInNot || (!isAnd && place == Place::kInAnd);
        return wrap ? "(" + chain + ")" : chain;
      }
      case CriteriaNode::kNot: return "NOT " + Condition(*n.children[0], Place::kInNot);
      case CriteriaNode::kIsNull: {
        // IS NULL and LIKE use the operand as stored, with no conversion by context.
        std::string e = Raw(*n.children[0]);
        return "(" + e + (n.negated ? " IS NOT NULL)" : " IS NULL)");
      }
      case CriteriaNode::kLike: {
        std::string e = Raw(*n.children[0]);
        std::string p = Raw(*n.children[1]);
        // LIKE becomes a call of the SQL function dao_like on the raw field and pattern.
        std::string m = "dao_like(" + e + ", " + p + ")";
        return n.negated ? "(NOT " + m + ")" : m;
      }
      case CriteriaNode::kCompare: {
        Context c = Common(*n.children[0], *n.children[1]);
        std::string left = Operand(*n.children[0], c);
        std::string right = Operand(*n.children[1], c);
        return "(" + left + " " + n.op + " " + right + Collate(c) + ")";
      }
      case CriteriaNode::kBetween: {
        Context c = Common(*n.children[0], *n.children[1]);
        if (c == Context::kNone) c = Common(*n.children[0], *n.children[2]);
        std::string v1 = Operand(*n.children[0], c);
        std::string low = Operand(*n.children[1], c);
        // The left operand is compiled twice, once for each bound. A literal there becomes one
        // parameter, since equal values share a number.
        std::string v2 = Operand(*n.children[0], c);
        std::string high = Operand(*n.children[2], c);
        std::string r = "(" + v1 + " >= " + low + Collate(c) + " AND " + v2 + " <= " + high + Collate(c) + ")";
        return n.negated ? "(NOT " + r + ")" : r;
      }
      case CriteriaNode::kIn: {
        Context c = Context::kNone;
        for (size_t k = 1; k < n.children.size() && c == Context::kNone; ++k) c = Common(*n.children[0], *n.children[k]);
        std::string r = "(" + Operand(*n.children[0], c) + Collate(c) + " IN (";
        for (size_t k = 1; k < n.children.size(); ++k) {
          std::string item = Operand(*n.children[k], c);
          r += (k > 1 ? ", " : "") + item;
        }
        r += "))";
        return n.negated ? "(NOT " + r + ")" : r;
      }
      case CriteriaNode::kField: {
        CriteriaField f = Resolve(n.name);
        // A bare field is true when its value is nonzero. A NULL column makes the test NULL.
        return "(" + f.sqlColumn + " <> 0)";
      }
      case CriteriaNode::kLiteral: {
        if (n.value.IsNull()) return "(NULL)";
        bool truth = false;
        try {
          // A literal that cannot be read as a Boolean, such as a non-numeric string, is a type
          // mismatch instead of false.
          truth = n.value.AsBoolean();
        } catch (const rtl::Exception&) {
          RaiseDaoError(kCriteriaTypeMismatch);
        }
        // A comparison, not a bare number: a server wants a Boolean where a condition stands.
        return truth ? "(1 = 1)" : "(1 = 0)";
      }
    }
    return "(1 = 0)";
  }

  std::vector<rtl::Variant> params;

 private:
  // Storage reads a chain of n terms as a tree n deep and limits that depth, so a long
  // chain is cut into parenthesised runs, and those runs into runs, until one run is left.
  static constexpr size_t kChainRun = 64;
  // Example: 200 terms become runs of 64, 64, 64 and 8, that is four parenthesised terms, which
  // are then joined at top level. 5000 terms take two rounds: 79 runs, then 2.
  static std::string Chain(std::vector<std::string> terms, const char* op) {
    auto join = [op](std::vector<std::string>::iterator b, std::vector<std::string>::iterator e) {
      std::string out = std::move(*b);
      for (auto it = b + 1; it != e; ++it) out += op + *it;
      return out;
    };
    while (terms.size() > kChainRun) {
      std::vector<std::string> runs;
      for (size_t i = 0; i < terms.size(); i += kChainRun) {
        auto e = terms.begin() + static_cast<std::ptrdiff_t>(std::min(terms.size(), i + kChainRun));
        runs.push_back("(" + join(terms.begin() + static_cast<std::ptrdiff_t>(i), e) + ")");
      }
      terms = std::move(runs);
    }
    return join(terms.begin(), terms.end());
  }

  // The parameter holding a value: equal values share one number, so a long chain of
  // the same comparison stays within storage's parameter limit.
  std::string Param(rtl::Variant v) {
    std::string key;
    // The type letter keeps values of different types apart: integer 5 keys as "i5" and text "5"
    // as "s5". A double keys by its raw bytes. Any other type gets an empty key and a new
    // parameter every time.
    switch (v.Type()) {
      case rtl::varNull: key = "n"; break;
      case rtl::varInt64: key = "i" + std::to_string(v.AsInt64()); break;
      case rtl::varDouble: {
        double d = v.AsDouble();
        key.assign("d");
        key.append(reinterpret_cast<const char*>(&d), sizeof d);
        break;
      }
      case rtl::varString: case rtl::varOleStr: key = "s" + v.StringRef(); break;
      default: break;
    }
    if (!key.empty()) {
      // The number recorded is params.size() + 1, which is exactly what the push below assigns.
      auto [it, added] = paramOf_.emplace(std::move(key), params.size() + 1);
      if (!added) return "?" + std::to_string(it->second);
    }
    params.push_back(std::move(v));
    return "?" + std::to_string(params.size());
  }

  // field = value (or value = field), where value is a literal.
  static bool EqualityWithValue(const CriteriaNode& n, const CriteriaNode*& field, const CriteriaNode*& value) {
    // Only '=' qualifies; "<>" and other operators never join an IN list.
    if (n.kind != CriteriaNode::kCompare || n.op != "=") return false;
    const CriteriaNode& a = *n.children[0];
    const CriteriaNode& b = *n.children[1];
    if (a.kind == CriteriaNode::kField && b.kind == CriteriaNode::kLiteral) {
      field = &a;
      value = &b;
      return true;
    }
    if (b.kind == CriteriaNode::kField && a.kind == CriteriaNode::kLiteral) {
      field = &b;
      value = &a;
      return true;
    }
    return false;
  }

  CriteriaField Resolve(const std::string& name) {
    CriteriaField f;
    if (!resolve_(name, f)) RaiseDaoError(kUnknownFieldInExpression, name);
    return f;
  }

  // The value as stored, for IS NULL and LIKE.
  std::string Raw(const CriteriaNode& n) {
    // A date literal becomes ISO text and a Boolean becomes -1 or 0. A nested condition here is a
    // type mismatch.
    if (n.kind == CriteriaNode::kField) return Resolve(n.name).sqlColumn;
    if (n.kind == CriteriaNode::kLiteral) {
      rtl::Variant v = n.value;
      if (v.Type() == rtl::varDate) v = rtl::Variant(DateToIsoText(v.AsDate()));
      else if (v.Type() == rtl::varBoolean) v = rtl::Variant(int64_t{v.AsBoolean() ? -1 : 0});
      return Param(std::move(v));
    }
    RaiseDaoError(kCriteriaTypeMismatch);
  }

  Context Common(const CriteriaNode& a, const CriteriaNode& b) {
    // A text field on either side makes the comparison text; otherwise the first field's own
    // context wins. For DateField = "2020-01-31" the context is date, and the string is converted
    // to a Julian day.
    Context ca = a.kind == CriteriaNode::kField ? ContextOf(Resolve(a.name).daoType) : Context::kNone;
    Context cb = b.kind == CriteriaNode::kField ? ContextOf(Resolve(b.name).daoType) : Context::kNone;
    if (ca == Context::kText || cb == Context::kText) return Context::kText;
    if (ca != Context::kNone) return ca;
    if (cb != Context::kNone) return cb;
    // Two values: text only when both are text.
    if (a.kind == CriteriaNode::kLiteral && b.kind == CriteriaNode::kLiteral && a.value.IsString() && b.value.IsString())
      return Context::kText;
    return Context::kNumber;
  }

  static std::string Collate(Context c) { return c == Context::kText ? " COLLATE DAOTEXT" : ""; }

  std::string Operand(const CriteriaNode& n, Context c) {
    if (n.kind == CriteriaNode::kField) {
      CriteriaField f = Resolve(n.name);
      switch (ContextOf(f.daoType)) {
        // Date columns compare as Julian days, matching what Convert makes of date literals.
        // Boolean columns compare as 1 or 0, matching Convert's Boolean context.
        case Context::kDate: return "julianday(" + f.sqlColumn + ")";
        case Context::kBoolean: return "(" + f.sqlColumn + " <> 0)";
        default: return f.sqlColumn;
      }
    }
    if (n.kind != CriteriaNode::kLiteral) RaiseDaoError(kCriteriaTypeMismatch);
    return Param(Convert(n.value, c));
  }

  static rtl::Variant Convert(const rtl::Variant& v, Context c) {
    if (v.IsNull()) return v;
    try {
      switch (c) {
        case Context::kText:
          if (v.Type() == rtl::varDate) return rtl::Variant(DateToIsoText(v.AsDate()));
          return rtl::Variant(v.AsString());
        case Context::kDate: {
          if (v.IsString()) {
            rtl::DateTime d;
            // A string is first tried as an ISO date and otherwise converted by AsDate. A Boolean
            // is refused outright, not read as a date.
            if (ParseIsoDate(v.StringRef(), d)) return rtl::Variant(JulianDayOf(d));
          }
          if (v.Type() == rtl::varBoolean) RaiseDaoError(kCriteriaTypeMismatch);
          return rtl::Variant(JulianDayOf(v.AsDate()));
        }
        case Context::kBoolean:
          return rtl::Variant(int64_t{v.AsBoolean() ? 1 : 0});
        case Context::kBinary:
          RaiseDaoError(kCriteriaTypeMismatch);
        case Context::kNumber: case Context::kNone:
          // In number context, True gives -1, "42" gives the integer 42, "4.5" the double 4.5, and
          // a date its double value.
          if (v.Type() == rtl::varBoolean) return rtl::Variant(int64_t{v.AsBoolean() ? -1 : 0});
          if (v.IsOrdinal()) return rtl::Variant(v.AsInt64());
          if (v.Type() == rtl::varDate) return rtl::Variant(v.AsDouble());
          {
            int64_t i = 0;
            if (v.IsString() && rtl::TryStrToInt64(v.StringRef(), i)) return rtl::Variant(i);
          }
          return rtl::Variant(v.AsDouble());
      }
    } catch (const rtl::EVariantError&) {
    } catch (const rtl::EConvertError&) {
    }
    // Variant and conversion errors, and every binary comparison, end here as
    // kCriteriaTypeMismatch.
    RaiseDaoError(kCriteriaTypeMismatch);
  }

  const std::function<bool(const std::string&, CriteriaField&)>& resolve_;
  // Holds the first parameter number given to each keyed value.
  std::unordered_map<std::string, size_t> paramOf_;  // value key -> its parameter number
  int orChains_ = 0;                                  // OR chains compiled so far
};

}  // namespace

std::unique_ptr<CriteriaNode> ParseCriteria(std::string_view text) {
  Parser p(text);
  return p.ParseAll();
}

CompiledCriteria CompileCriteria(const CriteriaNode& root,
                                 const std::function<bool(const std::string&, CriteriaField&)>& resolve) {
  Compiler c(resolve);
  // The outer parentheses keep the condition whole when it is joined to other SQL.
  std::string sql = "(" + c.Condition(root) + ")";
  // Parameters were numbered as they were made; storage reads a plain ? far faster than
  // ?N (it looks each number up in a list), so the first appearance of each parameter in
  // the text becomes ? and only a value met again keeps its number. Identifiers are the
  // only quoted text in the condition, and are skipped.
  CompiledCriteria out;
  out.sql.reserve(sql.size());
  // renumbered[k] holds the new number of old parameter k+1, or 0 until it is first met. For "?2 …
  // ?1 … ?2" the text becomes "? … ? … ?1", and params are reordered to their first appearance.
  std::vector<size_t> renumbered(c.params.size(), 0);
  bool quoted = false;
  for (size_t i = 0; i < sql.size(); ++i) {
    char ch = sql[i];
    // Any '?' inside a quoted identifier is copied as it is.
    if (ch == '"') quoted = !quoted;
    if (quoted || ch != '?') {
      out.sql += ch;
      continue;
    }
    size_t number = 0, end = i + 1;
    while (end < sql.size() && std::isdigit(static_cast<unsigned char>(sql[end])))
      number = number * 10 + static_cast<size_t>(sql[end++] - '0');
    size_t& now = renumbered[number - 1];
    if (now == 0) {
      out.params.push_back(std::move(c.params[number - 1]));
      now = out.params.size();
      out.sql += '?';
    } else {
      out.sql += "?" + std::to_string(now);
    }
    // Steps past the digits just read; the loop's ++i then lands on the next character.
    i = end - 1;
  }
  return out;
}

}  // namespace daoengine

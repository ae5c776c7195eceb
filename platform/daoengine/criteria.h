// DAO criteria text (the argument of FindFirst and its kin) parsed into an
// expression tree, and the tree compiled into a parameterised SQL condition. The
// criteria text itself never becomes SQL text: field names are resolved against
// the recordset's fields and quoted by the engine, and every literal is a parameter.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/variant.h"

namespace daoengine {

struct CriteriaNode {
  enum Kind {
    kField,    // name
    kLiteral,  // value (Null, Boolean, number, text, date)
    kCompare,  // op: = <> < > <= >=; children: left, right
    kLike,     // children: value, pattern; negated for NOT LIKE
    kBetween,  // children: value, low, high; negated for NOT BETWEEN
    kIn,       // children: value, items...; negated for NOT IN
    kIsNull,   // children: value; negated for IS NOT NULL
    kAnd,      // children: two or more terms
    kOr,       // children: two or more terms
    kNot,      // children: one
  };
  Kind kind = kLiteral;
  std::string op;
  std::string name;
  rtl::Variant value;
  bool negated = false;
  std::vector<std::unique_ptr<CriteriaNode>> children;
};

// How deeply parentheses and NOT prefixes may nest in criteria text.
inline constexpr int kMaxCriteriaNesting = 16;

// How many OR chains one criteria text may hold: storage plans each chain against every
// other, so the time to prepare grows with the square of their number.
inline constexpr int kMaxCriteriaOrChains = 1000;

// Parses criteria; raises DAO 3077 naming the text for anything that is not a criterion,
// nesting deeper than kMaxCriteriaNesting included.
std::unique_ptr<CriteriaNode> ParseCriteria(std::string_view text);

// How a field of the recordset appears in SQL: its quoted column and its DAO type.
struct CriteriaField {
  std::string sqlColumn;
  int daoType = 0;
};

struct CompiledCriteria {
  std::string sql;                   // a parenthesised condition over the fields' columns; each
                                     // parameter is ? where it first appears, ?N where a value
                                     // appears again
  std::vector<rtl::Variant> params;  // the value of each parameter, in order
};

// Compiles a tree; resolve returns false for a name that is no field (DAO 3070).
// A literal that cannot be compared with its field's type raises DAO 3464; more than
// kMaxCriteriaOrChains OR chains raise DAO 3360.
CompiledCriteria CompileCriteria(const CriteriaNode& root,
                                 const std::function<bool(const std::string&, CriteriaField&)>& resolve);

}  // namespace daoengine

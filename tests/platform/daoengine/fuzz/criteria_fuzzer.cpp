// libFuzzer target for the criteria parser and compiler. Any text either parses or
// raises DAO's syntax error; a parsed tree compiles against fields of every kind or
// raises DAO's errors for an unknown field or a literal of the wrong type; the
// compiled condition holds exactly one ? per parameter, so no literal reached the SQL.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "daoengine/criteria.h"
#include "daoengine/dao_errors.h"
#include "daoengine/field_types.h"
#include "rtl/exceptions.h"

namespace {

void AbortUnlessOneOf(const rtl::EOleException& e, std::initializer_list<int> codes) {
  for (int c : codes)
    if (e.ErrorCode() == c) return;
  std::abort();
}

// Fields named after their type, as a recordset would resolve them.
bool Resolve(const std::string& name, daoengine::CriteriaField& f) {
  static const struct {
    const char* name;
    int type;
  } kFields[] = {{"Flag", daoengine::dbBoolean}, {"Small", daoengine::dbByte},    {"Num", daoengine::dbLong},
                 {"Price", daoengine::dbCurrency}, {"Ratio", daoengine::dbDouble}, {"Born", daoengine::dbDate},
                 {"Name", daoengine::dbText},     {"Notes", daoengine::dbMemo},   {"Company Name", daoengine::dbText}};
  for (const auto& k : kFields) {
    if (name == k.name) {
      f.sqlColumn = "\"" + name + "\"";
      f.daoType = k.type;
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<daoengine::CriteriaNode> tree;
  try {
    tree = daoengine::ParseCriteria(text);
  } catch (const rtl::EOleException& e) {
    AbortUnlessOneOf(e, {daoengine::kCriteriaSyntax, daoengine::kQuerySyntax});
    return 0;
  }
  if (!tree) std::abort();
  try {
    daoengine::CompiledCriteria compiled = daoengine::CompileCriteria(*tree, Resolve);
    size_t marks = 0;
    for (char c : compiled.sql) marks += c == '?';
    if (marks != compiled.params.size()) std::abort();
  } catch (const rtl::EOleException& e) {
    AbortUnlessOneOf(e, {daoengine::kUnknownFieldInExpression, daoengine::kCriteriaTypeMismatch,
                         daoengine::kCriteriaSyntax});
  }
  return 0;
}

// Shared machinery of table-driven automation objects: name folding, argument
// arrangement by parameter position, and turning C++ exceptions into error information.
#include "rtl/automation.h"

#include <cctype>

namespace rtl {

std::string FoldName(std::string_view s) {
  std::string r(s);
  for (auto& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::atomic<long>& LiveAutomationObjects() {
  static std::atomic<long> count{0};
  return count;
}

const Variant& Args::operator[](size_t i) const {
  static const Variant empty;
  return i < values_.size() && present_[i] ? values_[i] : empty;
}

void Args::Require(size_t n) const {
  for (size_t i = 0; i < n; ++i)
    if (!Has(i)) throw EOleSysError(SysErrorMessage(DISP_E_BADPARAMCOUNT), DISP_E_BADPARAMCOUNT);
}

namespace detail {

Args ArrangeArgs(const std::vector<std::string>& params, DispParams& dp, bool isPut) {
  size_t total = dp.args.size() - (isPut ? 1 : 0);
  size_t named = dp.namedIds.size() - (isPut && !dp.namedIds.empty() && dp.namedIds.back() == DISPID_PROPERTYPUT ? 1 : 0);
  size_t positional = total >= named ? total - named : 0;
  size_t slots = std::max(params.size(), positional);
  std::vector<Variant> values(slots);
  std::vector<bool> present(slots, false);
  for (size_t i = 0; i < positional; ++i) {
    // An error value of "parameter not found" marks an omitted optional argument.
    if (dp.args[i].Type() == varError) continue;
    values[i] = dp.args[i];
    present[i] = true;
  }
  for (size_t k = 0; k < named; ++k) {
    DispId pid = dp.namedIds[k];
    if (pid < 0) throw EOleSysError(SysErrorMessage(DISP_E_PARAMNOTFOUND), DISP_E_PARAMNOTFOUND);
    size_t slot = static_cast<size_t>(pid);
    if (slot >= values.size()) {
      values.resize(slot + 1);
      present.resize(slot + 1, false);
    }
    values[slot] = dp.args[positional + k];
    present[slot] = true;
  }
  return Args(std::move(values), std::move(present));
}

HResult Fail(ExcepInfo* excep, const std::exception& e) {
  if (!excep) return E_FAIL;
  excep->code = 0;
  excep->scode = E_FAIL;
  if (auto* oe = dynamic_cast<const EOleException*>(&e)) {
    excep->code = oe->ErrorCode();
    excep->source = oe->Source();
    excep->description = oe->Message();
    excep->helpFile = oe->HelpFile();
    excep->helpContext = oe->HelpContext();
    excep->scode = 0;
  } else if (auto* se = dynamic_cast<const EOleSysError*>(&e)) {
    excep->scode = se->ErrorCode();
    excep->description = se->Message();
  } else {
    excep->description = e.what();
  }
  return DISP_E_EXCEPTION;
}

}  // namespace detail

void RaiseAutomationError(int32_t code, std::string description, std::string source) {
  throw EOleException(std::move(description), code, std::move(source));
}

}  // namespace rtl

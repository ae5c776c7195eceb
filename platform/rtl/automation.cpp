// Shared machinery of table-driven automation objects: name folding, argument
// arrangement by parameter position, and turning C++ exceptions into error information.
#include "rtl/automation.h"

#include <cctype>

namespace rtl {

// ASCII-style lowercasing one byte at a time; the cast to unsigned char keeps bytes above 0x7F
// from reaching tolower as negative values.
std::string FoldName(std::string_view s) {
  std::string r(s);
  for (auto& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// Folds like FoldName without allocating, so it agrees with comparing FoldName(a) and FoldName(b);
// a length mismatch fails at once.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// A single process-wide counter created on first call; being atomic, any thread may change it.
std::atomic<long>& LiveAutomationObjects() {
  static std::atomic<long> count{0};
  return count;
}

// Values beyond present's length count as absent: values of 3 and present {true, false} set only
// slot 0.
Args::Args(std::vector<Variant> values, std::vector<bool> present) {
  Resize(values.size());
  for (size_t i = 0; i < values.size(); ++i)
    if (i < present.size() && present[i]) Set(i, values[i]);
}

const Variant& Args::Absent() {
  static const Variant empty;
  return empty;
}

// On the first change, lent values are copied and a lent varError value counts as omitted. The
// list never shrinks, and items_ is re-pointed because the vector may have moved.
void Args::Resize(size_t n) {
  if (!owned_) {
    // Lent values become copies before the list changes.
    owned_ = std::make_unique<Owned>();
    owned_->values.assign(items_, items_ + lent_);
    owned_->values.resize(size_);
    owned_->present.resize(size_);
    for (size_t i = 0; i < lent_; ++i) owned_->present[i] = owned_->values[i].Type() != varError;
  }
  if (n > size_) {
    owned_->values.resize(n);
    owned_->present.resize(n, false);
    size_ = n;
  }
  items_ = owned_->values.data();
}

void Args::Set(size_t i, const Variant& v) {
  Resize(std::max(size_, i + 1));
  owned_->values[i] = v;
  owned_->present[i] = true;
}

// Throws DISP_E_BADPARAMCOUNT when any of the first n slots is empty.
void Args::Require(size_t n) const {
  for (size_t i = 0; i < n; ++i)
    if (!Has(i)) throw EOleSysError(SysErrorMessage(DISP_E_BADPARAMCOUNT), DISP_E_BADPARAMCOUNT);
}

namespace detail {

// For a put, the last argument is the assigned value and DISPID_PROPERTYPUT is not a real name.
// Named values follow the positional ones: with 4 arguments and 1 name, slots 0 to 2 are filled in
// order and dp.args[3] goes to slot namedIds[0]. Without names the arguments are lent uncopied.
void ArrangeArgs(const std::vector<std::string>& params, DispParams& dp, bool isPut, Args& out) {
  size_t total = dp.args.size() - (isPut ? 1 : 0);
  size_t named = dp.namedIds.size() - (isPut && !dp.namedIds.empty() && dp.namedIds.back() == DISPID_PROPERTYPUT ? 1 : 0);
  size_t positional = total >= named ? total - named : 0;
  if (named == 0) {
    out.Lend(dp.args.data(), positional, params.size());
    return;
  }
  out.Resize(std::max(params.size(), positional));
  for (size_t i = 0; i < positional; ++i) {
    // An error value of "parameter not found" marks an omitted optional argument.
    if (dp.args[i].Type() == varError) continue;
    out.Set(i, dp.args[i]);
  }
  for (size_t k = 0; k < named; ++k) {
    DispId pid = dp.namedIds[k];
    // A negative id cannot index a slot.
    if (pid < 0) throw EOleSysError(SysErrorMessage(DISP_E_PARAMNOTFOUND), DISP_E_PARAMNOTFOUND);
    out.Set(static_cast<size_t>(pid), dp.args[positional + k]);
  }
}

// Without excep the caller gets only E_FAIL; otherwise it gets DISP_E_EXCEPTION. EOleException
// clears scode, EOleSysError supplies it, and any other exception leaves E_FAIL.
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

// TFieldBinding: the shared binding of the field-bound controls (link ownership, event
// wiring, the ReadOnly rule, value texts, guarded edit start) and their key filter.
#include "controls/FieldBinding.h"

#include <algorithm>

#include "engine/Dao.h"
#include "engine/DaoConst.h"

namespace korvane {

namespace {

bool Listed(std::initializer_list<int> types, int type) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

}  // namespace

TFieldBinding::TFieldBinding(ui::TComponent& owner)
    : owner_(owner), link_(std::make_unique<TDAOFieldDataLink>()) {}

TFieldBinding::~TFieldBinding() {
  // The handlers reach into the control, which is going: detach without them.
  link_->OnActiveChanged = nullptr;
  link_->OnRecordPositionChanged = nullptr;
  link_->OnRecordValuesChanged = nullptr;
  link_->OnCancelUpdate = nullptr;
  link_->OnUpdateData = nullptr;
  link_.reset();
}

void TFieldBinding::Wire(TFieldBindingHandlers handlers) {
  auto display = std::move(handlers.Display);
  auto activated = handlers.Activated ? std::move(handlers.Activated) : display;
  auto asEvent = [](std::function<void()> fn) -> ui::TNotifyEvent {
    if (!fn) return nullptr;
    return [fn = std::move(fn)](rtl::TObject*) { fn(); };
  };
  link_->OnActiveChanged = asEvent(activated);
  link_->OnRecordPositionChanged = asEvent(display);
  link_->OnRecordValuesChanged = asEvent(display);
  link_->OnCancelUpdate = asEvent(display);
  link_->OnUpdateData = asEvent(std::move(handlers.WriteBack));
}

void TFieldBinding::SetDataControl(TDAOData* Value) {
  if (Value != link_->GetDAOData()) link_->SetDAOData(Value);
}

void TFieldBinding::SetDataFieldName(const std::string& Value) {
  if (Value != link_->GetFieldName()) link_->SetFieldName(Value);
}

int TFieldBinding::ReadFieldType() {
  fieldType_ = CurrentFieldType();
  return fieldType_;
}

int TFieldBinding::CurrentFieldType() const {
  if (!Active()) return 0;
  try {
    return link_->GetField().Get("Type").AsInteger();
  } catch (...) {
    return 0;
  }
}

void TFieldBinding::SetReadOnly(bool V, const std::function<void(bool)>& setWindow) {
  if (V == readOnly_) return;
  if (!Active()) {
    readOnly_ = V;
    if (setWindow) setWindow(true);
    return;
  }
  if (!V && link_->GetReadOnly()) throw EKorvaneError(kCannotSetReadOnlyFalse);
  readOnly_ = V;
  if (setWindow) setWindow(V);
}

void TFieldBinding::ApplyActivationReadOnly(std::initializer_list<int> forcedTypes,
                                            const std::function<void(bool)>& setWindow, bool keepType) {
  if (!Active()) return;
  int type = keepType ? ReadFieldType() : 0;
  if (link_->GetReadOnly() || (keepType && Listed(forcedTypes, type))) {
    readOnly_ = true;
    if (setWindow) setWindow(true);
  } else if (setWindow) {
    setWindow(readOnly_);
  }
}

std::string TFieldBinding::ValueText() const {
  if (!Active()) return std::string();
  try {
    return rtl::VarToStr(link_->GetFieldValue());
  } catch (...) {
    return std::string();
  }
}

std::string TFieldBinding::InactiveText() const { return Designing() ? owner_.Name() : std::string(); }

std::string TFieldBinding::DisplayText(std::initializer_list<int> placeholderTypes) const {
  if (!Active()) return InactiveText();
  if (Listed(placeholderTypes, fieldType_)) {
    switch (fieldType_) {
      case dbLongBinary:
        return kLongBinaryPlaceholder;
      case dbMemo:
        return kMemoPlaceholder;
      case dbGUID:
        return kGUIDPlaceholder;
      default:
        break;
    }
  }
  return ValueText();
}

void TFieldBinding::StartEdit() {
  try {
    link_->Edit();
  } catch (...) {
    // Showing the stored value again undoes the user's change.
    try {
      link_->Reset();
    } catch (...) {
    }
  }
}

void TFieldBinding::WriteValue(const rtl::Variant& Value) { link_->GetField().Put("Value", Value); }

bool FieldAcceptsChar(bool active, int fieldType, char32_t ch, std::initializer_list<int> blockedTypes) {
  if (!active) return false;
  if (Listed(blockedTypes, fieldType)) return false;
  bool digitOrBack = (ch >= U'0' && ch <= U'9') || ch == 8;
  switch (fieldType) {
    case dbByte:
    case dbInteger:
    case dbLong:
      return digitOrBack;
    case dbCurrency:
      return digitOrBack || ch == U'$' || ch == U',' || ch == U'.';
    case dbSingle:
    case dbDouble:
      return digitOrBack || ch == U'.';
    default:
      return true;
  }
}

}  // namespace korvane

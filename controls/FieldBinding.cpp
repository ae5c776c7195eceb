// TFieldBinding: the shared binding of the field-bound controls (link ownership, event
// wiring, the ReadOnly rule, value texts, guarded edit start); TTextFieldBinding: the
// activation, display, write-back and key filter of the members that show text.
#include "controls/FieldBinding.h"

#include "data/FieldText.h"
#include "engine/Dao.h"
#include "engine/DaoConst.h"
#include "ui/controls/messages.h"

namespace korvane {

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

void TFieldBinding::ApplyActivationReadOnly(TFieldTypeSet forcedTypes,
                                            const std::function<void(bool)>& setWindow, bool keepType) {
  if (!Active()) return;
  int type = keepType ? ReadFieldType() : 0;
  if (link_->GetReadOnly() || (keepType && forcedTypes.Contains(type))) {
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

std::string TFieldBinding::DisplayText(TFieldTypeSet placeholderTypes) const {
  if (!Active()) return InactiveText();
  if (placeholderTypes.Contains(fieldType_)) {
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

bool TFieldBinding::StartEdit() {
  try {
    if (link_->Edit()) return true;
    // Refused without an error (an empty recordset has no record to edit): the text
    // the user typed could never be saved, so the stored value is shown again.
    link_->Reset();
    return false;
  } catch (...) {
    // Showing the stored value again undoes the user's change.
    try {
      link_->Reset();
    } catch (...) {
      // The stored value could not be shown again either; the control keeps its text.
    }
    return false;
  }
}

void TFieldBinding::WriteValue(const rtl::Variant& Value) { link_->GetField().Put("Value", Value); }

TTextFieldBinding::TTextFieldBinding(ui::TControl& control, TFieldTypeSet noTextTypes, bool windowReadOnly)
    : TFieldBinding(control), control_(control), noTextTypes_(noTextTypes), windowReadOnly_(windowReadOnly) {
  Wire({.Activated = [this] { ActiveChanged(); },
        .Display = [this] { DataChanged(); },
        .WriteBack = [this] { UpdateData(); }});
}

void TTextFieldBinding::SetWindowReadOnly(bool V) {
  if (windowReadOnly_) control_.Perform(ui::EM_SETREADONLY, V ? 1 : 0, 0);
}

void TTextFieldBinding::ActiveChanged() {
  if (Active()) {
    // The value follows with the position notification.
    ApplyActivationReadOnly(noTextTypes_, [this](bool window) { SetWindowReadOnly(window); });
    return;
  }
  {
    UpdatingDisplay updating(*this);
    SetWindowReadOnly(false);
    control_.SetText(TextString());
  }
  control_.Invalidate();
}

void TTextFieldBinding::DataChanged() {
  {
    UpdatingDisplay updating(*this);
    control_.SetText(TextString());
  }
  control_.Invalidate();
}

void TTextFieldBinding::UpdateData() {
  // The type is asked now: the one kept at activation is 0 for members that keep none.
  int type = FieldType();
  if (type == 0) type = CurrentFieldType();
  WriteValue(FieldValueOfText(control_.GetText(), type));
}

void TTextFieldBinding::SetReadOnly(bool V) {
  TFieldBinding::SetReadOnly(V, [this](bool window) { SetWindowReadOnly(window); });
}

bool TTextFieldBinding::AcceptsChar(char32_t ch) const {
  if (!Active() || noTextTypes_.Contains(FieldType())) return false;
  bool digitOrBack = (ch >= U'0' && ch <= U'9') || ch == 8;
  switch (FieldType()) {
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

bool TTextFieldBinding::AcceptUserChange() {
  if (UpdatingDisplayNow()) return true;
  if (ReadOnly()) {
    Link().Reset();
    return false;
  }
  return StartEdit();
}

std::string TTextFieldBinding::ReadText(const std::function<std::string()>& read) const {
  if (Destroying()) return std::string();
  try {
    return read();
  } catch (...) {
    return std::string();
  }
}

void TTextFieldBinding::ShowText(const std::string& Value, const std::function<void(const std::string&)>& show) {
  UpdatingDisplay updating(*this);
  try {
    if (Value == control_.GetText()) return;
    show(Value);
  } catch (...) {
    // The control keeps what it showed.
  }
}

std::string EntryAt(const rtl::TStrings& items, int index) {
  return index >= 0 && index < items.Count() ? items.Get(index) : std::string();
}

int EntryIndexOf(const rtl::TStrings& items, const std::string& text) {
  return text.empty() ? -1 : items.IndexOf(text);
}

}  // namespace korvane

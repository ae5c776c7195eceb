// TFieldBinding: the binding every field-bound control is built on, written once.
//
// A field-bound control owns one TFieldBinding as a member (its class keeps the
// platform base it publishes, so the binding is composed, not inherited). The binding
//   - owns the control's TDAOFieldDataLink: created with the control, destroyed with
//     it (which detaches the link from its data control);
//   - backs the published DataControl and DataFieldName properties;
//   - hangs the control's handlers on the link's events (Wire): OnActiveChanged to the
//     activation handler (or, for display-only members, to the display handler);
//     OnRecordPositionChanged, OnRecordValuesChanged and OnCancelUpdate to the display
//     handler; OnUpdateData to the write-back handler when the control writes back.
//     The other three events stay unassigned;
//   - keeps the updating-display flag (set while the control shows the field itself, so
//     that the change it makes does not start an edit) and the control's own ReadOnly
//     flag with its rule and message;
//   - keeps the field's DAO type code, read once per activation;
//   - gives the text of the field's value (Null and any failure give an empty text),
//     the placeholders of the non-text types and the design-time name display;
//   - starts an edit the guarded way: the link's Edit, and when it fails or is refused
//     the link's Reset (the stored value is shown again) with the error swallowed.
//
// The members that show the field as text through their own GetText and SetText (edit,
// memo, list box, combo box) use TTextFieldBinding, which adds their whole activation,
// display and write-back, the window's read-only state and the key filter:
//
//   TDAOEdit::TDAOEdit(TComponent* AOwner)
//       : TCustomEdit(AOwner), binding_(*this, {dbLongBinary, dbMemo, dbGUID}, true) {}
//   void TDAOEdit::Change() { binding_.UserChanged(); TCustomEdit::Change(); }
//   void TDAOEdit::SetReadOnly(bool V) { binding_.SetReadOnly(V); }
//
// The others wire their own handlers (DAOCheck.cpp is a short example):
//
//   binding_.Wire({.Activated = [this] { ActiveChanged(nullptr); },
//                  .Display = [this] { DataChanged(nullptr); },
//                  .WriteBack = [this] { UpdateData(nullptr); }});
//   // ActiveChanged: binding_.ApplyActivationReadOnly(...) applies the forced rule.
//   // DataChanged:   { TFieldBinding::UpdatingDisplay u(binding_); show the value; }
//   // a user change: binding_.UserChanged();
//   // SetReadOnly:   binding_.SetReadOnly(V, window-state setter or nullptr);
//
// Field type codes are the DAO codes of engine/DaoConst.h.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "data/DAOData.h"
#include "data/DAODataLink.h"
#include "rtl/classes.h"
#include "rtl/flag_scope.h"
#include "rtl/variant.h"
#include "ui/controls/control.h"
#include "ui/core/component.h"

namespace korvane {

// Raised by every control's ReadOnly rule.
inline constexpr const char* kCannotSetReadOnlyFalse =
    "Cannot set ReadOnly to False when underlying Recordset is read only";

// Placeholders shown instead of the value of fields that have no text form.
inline constexpr const char* kLongBinaryPlaceholder = "<Long Binary>";
inline constexpr const char* kMemoPlaceholder = "<Memo>";
inline constexpr const char* kGUIDPlaceholder = "<GUID>";

// A set of DAO field type codes (0 to 31), kept by value.
class TFieldTypeSet {
 public:
  constexpr TFieldTypeSet() = default;
  constexpr TFieldTypeSet(std::initializer_list<int> types) {
    for (int t : types) bits_ |= Bit(t);
  }
  constexpr bool Contains(int type) const { return (bits_ & Bit(type)) != 0; }

 private:
  static constexpr uint32_t Bit(int type) { return type >= 0 && type < 32 ? uint32_t{1} << type : 0; }
  uint32_t bits_ = 0;
};

// The control's handlers for the link's events. A null Activated sends
// OnActiveChanged to Display (display-only members and the check box); a null
// WriteBack leaves OnUpdateData unassigned (nothing is written back).
struct TFieldBindingHandlers {
  std::function<void()> Activated;
  std::function<void()> Display;
  std::function<void()> WriteBack;
};

class TFieldBinding {
 public:
  // owner: the control; its Name is the design-time text, its component state tells
  // design time and destruction.
  explicit TFieldBinding(ui::TComponent& owner);
  // Destroys the link, detaching it from its data control.
  ~TFieldBinding();
  TFieldBinding(const TFieldBinding&) = delete;
  TFieldBinding& operator=(const TFieldBinding&) = delete;

  // Hangs the control's handlers on the link's events. Each handler passes the link
  // as the sender to nobody: the controls' handlers ignore their sender.
  void Wire(TFieldBindingHandlers handlers);

  TDAOFieldDataLink& Link() { return *link_; }
  const TDAOFieldDataLink& Link() const { return *link_; }

  // --- DataControl and DataFieldName ---
  TDAOData* GetDataControl() const { return link_->GetDAOData(); }
  // Sets the link's data control unless it is the same one (then nothing happens).
  void SetDataControl(TDAOData* Value);
  // Sets the link's data control even when it is the same one: the link detaches and
  // re-attaches, which sends the activation and position notifications again.
  void ResetDataControl(TDAOData* Value) { link_->SetDAOData(Value); }
  const std::string& GetDataFieldName() const { return link_->GetFieldName(); }
  // Sets the link's field name unless it is the same text (exact comparison).
  void SetDataFieldName(const std::string& Value);

  // --- State ---
  // The link holds its field (the data control is open and the field was found).
  bool Active() const { return link_->GetActive(); }
  // A copy of the link's Field: the DAO Field object, or Null while not active.
  rtl::Variant GetField() const { return link_->GetField(); }
  // The data control cannot write its recordset (false while not active).
  bool RecordsetReadOnly() const { return link_->GetReadOnly(); }

  // --- Updating-display flag ---
  bool UpdatingDisplayNow() const { return updatingDisplay_; }
  void SetUpdatingDisplay(bool Value) { updatingDisplay_ = Value; }
  // Sets the flag for a scope and puts the previous value back at its end, also when
  // the scope raises (so nested scopes keep the outer one's flag).
  class UpdatingDisplay : rtl::FlagScope {
   public:
    explicit UpdatingDisplay(TFieldBinding& b) : rtl::FlagScope(b.updatingDisplay_) {}
  };

  // --- Field type ---
  // The DAO type code kept from the last activation (0 before the first).
  int FieldType() const { return fieldType_; }
  // Reads the bound field's Type from DAO and keeps it; 0 when it cannot be read.
  int ReadFieldType();
  // Asks DAO for the bound field's Type now, without keeping it; 0 on failure or
  // while not active (for members that keep no type).
  int CurrentFieldType() const;

  // --- ReadOnly ---
  // The control's own flag, the value of its published ReadOnly.
  bool ReadOnly() const { return readOnly_; }
  // Stores the flag without any rule (forced read-only at activation).
  void ForceReadOnly() { readOnly_ = true; }
  // The ReadOnly rule. setWindow, when given, receives the control's window read-only
  // state the rule calls for:
  //   same value: nothing;
  //   link not active: the flag takes V and the window becomes read-only;
  //   active, V true: flag and window true;
  //   active, V false: EKorvaneError kCannotSetReadOnlyFalse when the recordset is
  //   read-only (nothing changes), else flag and window false.
  void SetReadOnly(bool V, const std::function<void(bool)>& setWindow = nullptr);
  // The activation rule of the text members, when the link is active: keeps the field
  // type (unless keepType is false), then, when the recordset is read-only or the
  // field's type is among forcedTypes, forces the own flag true and gives the window
  // true; otherwise the window gets the own flag. The forced flag stays after a later
  // rebinding until ReadOnly is set to false.
  void ApplyActivationReadOnly(TFieldTypeSet forcedTypes, const std::function<void(bool)>& setWindow,
                               bool keepType = true);

  // --- Display texts ---
  // The field's value as text: Null and any failure while reading or converting give
  // an empty text; otherwise the platform's standard variant-to-text conversion.
  // An empty text while the link is not active.
  std::string ValueText() const;
  // What an inactive control shows: the component's Name at design time, else empty.
  std::string InactiveText() const;
  // ValueText with placeholders: while active, the kept field type picks
  // kLongBinaryPlaceholder (11), kMemoPlaceholder (12) or kGUIDPlaceholder (15) when
  // listed in placeholderTypes, without reading the value; InactiveText while inactive.
  std::string DisplayText(TFieldTypeSet placeholderTypes) const;

  // --- Editing ---
  // Asks the link to start an edit; when that raises or is refused (an empty
  // recordset), the link's Reset shows the stored value again, an error is swallowed
  // and the result is false.
  bool StartEdit();
  // A change reached the control: unless the control is showing the field itself,
  // starts the record's edit the guarded way.
  void UserChanged() {
    if (!updatingDisplay_) StartEdit();
  }
  // Writes a value into the bound field's Value (errors propagate to the save).
  void WriteValue(const rtl::Variant& Value);

  bool Designing() const { return owner_.IsDesigning(); }
  bool Destroying() const { return owner_.IsDestroying(); }

 private:
  ui::TComponent& owner_;
  std::unique_ptr<TDAOFieldDataLink> link_;
  bool updatingDisplay_ = false;  // the control is showing the field itself
  bool readOnly_ = false;         // the published ReadOnly
  int fieldType_ = 0;             // DAO Type code kept from the last activation
};

// The binding of the members that show the field as text through their own GetText
// and SetText: the edit, the memo, the list box and the combo box. It wires the link's
// events to its own handlers:
//   activation, link active: keeps the field type; a read-only recordset or a type of
//     noTextTypes forces ReadOnly on (kept after rebinding) and the window read-only;
//     otherwise the window follows ReadOnly. The value follows with the position
//     notification;
//   activation, link inactive: the window becomes writable and the inactive text (the
//     design-time name, else empty) is shown;
//   display: the value's text, or the placeholder of a type of noTextTypes, is shown;
//   write-back: the control's whole text goes into the field as FieldValueOfText
//     makes it (an empty text is Null for a field that is not text; currency text may
//     carry its sign and thousands separators).
// Showing a text sets the updating-display flag and repaints the control.
class TTextFieldBinding : public TFieldBinding {
 public:
  // control: the bound control, which owns this binding. noTextTypes: the field types
  // that have no text form in it. windowReadOnly: the control has a window read-only
  // state (the edit window's or the combo's edit part, set with EM_SETREADONLY) that
  // follows the ReadOnly rule; the list box has none.
  TTextFieldBinding(ui::TControl& control, TFieldTypeSet noTextTypes, bool windowReadOnly);

  // The text the current state calls for: the value, a placeholder, or (inactive) the
  // design-time name.
  std::string TextString() const { return DisplayText(noTextTypes_); }

  void ActiveChanged();
  void DataChanged();
  void UpdateData();

  // The ReadOnly rule, with the window's state where the control has one.
  void SetReadOnly(bool V);

  // The key filter of the edit boxes: whether a typed character may reach the control.
  // Inactive: nothing. Byte, integer, long: digits and backspace. Currency: also "$",
  // "," and ".". Single, double: also ".". The no-text types: nothing. Others: all.
  bool AcceptsChar(char32_t ch) const;

  // A selection or text change of a list control: whether its own click or change
  // event may fire. The control showing the field itself: yes. ReadOnly: the stored
  // value is shown again, no. Otherwise the record's edit is started the guarded way:
  // yes when it started, no (stored value shown again) when it raised.
  bool AcceptUserChange();

  // The control's text as read reads it: an empty text while the control is being
  // destroyed (the list is not read) and for any error.
  std::string ReadText(const std::function<std::string()>& read) const;
  // Shows Value through show, with the updating-display flag set: nothing when the
  // control's text already equals Value exactly; any error is swallowed (the control
  // keeps what it showed).
  void ShowText(const std::string& Value, const std::function<void(const std::string&)>& show);

 private:
  void SetWindowReadOnly(bool V);

  ui::TControl& control_;
  TFieldTypeSet noTextTypes_;  // placeholder, forced ReadOnly, every key discarded
  bool windowReadOnly_;        // the control has a window read-only state
};

// The entry at index in items, or an empty text when index is outside the list.
std::string EntryAt(const rtl::TStrings& items, int index);
// The entry a shown text selects: -1 for an empty text, else the first entry equal to
// it without regard to letter case, or -1 when there is none.
int EntryIndexOf(const rtl::TStrings& items, const std::string& text);

}  // namespace korvane

// TDAOLookupControl: the two links and their handlers, the shown-field lists, key
// selection, the incremental search and the focus messages.
#include "lookup/DAOLookupControl.h"

#include <exception>

#include "engine/Dao.h"
#include "engine/DaoConst.h"
#include "ui/controls/window.h"
#include "ui/graphics/text_metrics.h"

namespace korvane {

namespace {

// Implements the lookup base shared by the list box and the combo box. One link is bound to the
// data control whose field holds the selected key, the other to the list data control, and each
// forwards its events to handlers here or to virtual ones of the derived control.
// ListLinkActiveChanged rebuilds the key field, shown fields and text field from the list
// recordset. Data-record changes reach SetKeyValue through TakeDataKey, and a changed key runs
// KeyValueChanged. SelectKeyValue first puts the data record into editing, and DataLinkUpdateData
// writes keyValue_ back when it saves. One time stamp is shared by the incremental search of all
// lookup controls.
uint32_t LastSearchTick = 0;

// UTF-8 of one code point.
std::string Utf8Of(char32_t c) {
  // For example, U+00E9 gives the two bytes 0xC3 0xA9.
  std::string out;
  const auto cp = static_cast<uint32_t>(c);
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

int Utf8Length(const std::string& s) {
  int n = 0;
  // Counts every byte that is not a continuation byte, that is, code points: "é" is 2 bytes but
  // counts 1.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

uint32_t GetLastSearchTick() { return LastSearchTick; }
void SetLastSearchTick(uint32_t Value) { LastSearchTick = Value; }

TDAOLookupControl::TDAOLookupControl(ui::TComponent* AOwner)
    : ui::TCustomControl(AOwner),
      dataLink_(std::make_unique<TDAOFieldDataLink>()),
      listLink_(std::make_unique<TDAOListDataLink>()) {
  // Opaque, and no automatic capture, click or double-click events: the controls
  // capture, select and fire OnClick and OnDblClick themselves. Double-click presses
  // still arrive, marked, for the list box's double click.
  ui::TControlStyle style{ui::csOpaque, ui::csDoubleClicks};
  if (!ui::NewStyleControls) style.Include(ui::csFramed);
  SetControlStyle(style);
  SetParentColor(false);
  SetTabStop(true);
  dataLink_->OnActiveChanged = [this](rtl::TObject*) { DataLinkActiveChanged(); };
  dataLink_->OnRecordPositionChanged = [this](rtl::TObject*) { DataLinkRecordChanged(); };
  dataLink_->OnRecordValuesChanged = [this](rtl::TObject*) { DataLinkRecordChanged(); };
  dataLink_->OnCancelUpdate = [this](rtl::TObject*) { DataLinkRecordChanged(); };
  dataLink_->OnUpdateData = [this](rtl::TObject*) { DataLinkUpdateData(); };
  // Virtual calls: the derived control's handlers receive the list's events.
  listLink_->OnActiveChanged = [this](rtl::TObject*) { ListLinkActiveChanged(); };
  listLink_->OnRecordPositionChanged = [this](rtl::TObject*) { ListLinkRecordPositionChanged(); };
  listLink_->OnRecordValuesChanged = [this](rtl::TObject*) { ListLinkRecordPositionChanged(); };
}

TDAOLookupControl::~TDAOLookupControl() {
  // The links detach as they go; the control, half destroyed, hears nothing more.
  for (TDAODataLink* link : {static_cast<TDAODataLink*>(listLink_.get()), static_cast<TDAODataLink*>(dataLink_.get())}) {
    link->OnActiveChanged = nullptr;
    link->OnRecordPositionChanged = nullptr;
    link->OnRecordValuesChanged = nullptr;
    link->OnCancelUpdate = nullptr;
    link->OnUpdateData = nullptr;
  }
  listLink_.reset();
  dataLink_.reset();
  listFields_.Clear();
  listColumns_.Clear();
}

// ------------------------------------------------------------- properties

namespace {

// Attaches link to Value; when the owner refuses it (its activation raises), the link
// goes back to the data control it had and the refusal propagates.
void AttachOrRestore(TDAODataLink& link, TDAOData* Value) {
  TDAOData* previous = link.GetDAOData();
  try {
    link.SetDAOData(Value);
  } catch (...) {
    // The switch may have happened before the raise; only then is a restore needed.
    if (link.GetDAOData() != previous) {
      try {
        link.SetDAOData(previous);
      } catch (const std::exception&) {
        // The old binding no longer activates either: the link stays detached.
        link.SetDAOData(nullptr);
      }
    }
    throw;
  }
}

}  // namespace

void TDAOLookupControl::SetDataControl(TDAOData* Value) {
  if (Value == dataLink_->GetDAOData()) return;
  AttachOrRestore(*dataLink_, Value);
}

void TDAOLookupControl::SetListControl(TDAOData* Value) { AttachOrRestore(*listLink_, Value); }

void TDAOLookupControl::SetKeyFieldName(const std::string& Value) {
  if (Value == keyFieldName_) return;
  keyFieldName_ = Value;
  // The rebuild is followed by the record handler, so a derived control refreshes against the new
  // lists.
  ListLinkActiveChanged();
  ListLinkRecordPositionChanged();
}

void TDAOLookupControl::SetListFieldName(const std::string& Value) {
  if (Value == listFieldName_) return;
  listFieldName_ = Value;
  ListLinkActiveChanged();
  ListLinkRecordPositionChanged();
}

// ------------------------------------------------------------- operations

void TDAOLookupControl::CheckNotCircular() const {
  // An inactive data link or an unbound data control is never circular.
  if (dataLink_->GetActive() && dataLink_->GetDAOData() != nullptr &&
      dataLink_->GetDAOData() == listLink_->GetDAOData())
    throw EKorvaneError(kCircularDataLink);
}

int TDAOLookupControl::GetBorderSize() {
  ui::TCreateParams params;
  CreateParamsForMetrics(params);
  ui::TRect r{0, 0, 0, 0};
  // Grown by the borders, an empty rect's height is the top and bottom border together: -2 to 2
  // gives 4.
  ui::AdjustWindowRectEx(r, params.Style, false, params.ExStyle);
  return r.Height();
}

int TDAOLookupControl::GetTextHeight() const { return ui::GetFontMetrics(*Font()).tmHeight; }

void TDAOLookupControl::SetKeyValue(const rtl::Variant& Value) {
  bool equal = false;
  try {
    // Comparing variants of incompatible types may throw; that counts as different, so the new
    // value is stored.
    equal = Value == keyValue_;
  } catch (const std::exception&) {
    equal = false;
  }
  if (equal) return;
  keyValue_ = Value;
  KeyValueChanged();
}

void TDAOLookupControl::SelectKeyValue(const rtl::Variant& Value) {
  // When the link is inactive or Edit fails, the key stays, but the repaint and OnClick still
  // happen.
  if (dataLink_->GetActive() && dataLink_->Edit()) SetKeyValue(Value);
  Repaint();
  Click();
}

bool TDAOLookupControl::CanModify() const { return listActive_ && !readOnly_ && !dataLink_->GetReadOnly(); }

bool TDAOLookupControl::ListIsEmpty() const {
  // An inactive list, or a failure asking it, counts as empty.
  if (!listActive_ || !listLink_->GetActive()) return true;
  try {
    return listLink_->GetIsEmpty();
  } catch (const std::exception&) {
    return true;
  }
}

bool TDAOLookupControl::LocateKey() {
  if (!HasKey()) return false;
  try {
    // An exact match, with no locate options.
    return listLink_->Locate(keyFieldName_, keyValue_, {});
  } catch (const std::exception&) {
    return false;
  }
}

void TDAOLookupControl::ProcessSearchKey(char32_t Key) {
  if (!listField_.IsDispatch()) return;
  int type = 0;
  try {
    type = listField_.Get("Type").AsInteger();
  } catch (const std::exception&) {
    return;
  }
  // Only a text-type list field is searched; an unreadable type also stops the search.
  if (type != dbText) return;
  if (Key == 8 || Key == 27) {
    searchText_.clear();
    return;
  }
  // Other control characters are ignored, and a control that cannot modify also leaves the shared
  // time stamp untouched.
  if (Key < 32 || !CanModify()) return;
  const uint32_t now = ui::GetTickCount();
  // Unsigned difference: right across the tick count's wrap too.
  if (now - LastSearchTick > kSearchTimeout) searchText_.clear();
  LastSearchTick = now;
  // At 32 characters, more characters are ignored, though the time stamp was still renewed.
  if (Utf8Length(searchText_) >= kMaxSearchLength) return;
  const std::string text = searchText_ + Utf8Of(Key);
  // A case-insensitive prefix match; on success the list sits on the match, so the key field holds
  // its key. The search text grows only then.
  if (listLink_->Locate(listField_.Get("Name").AsString(), rtl::Variant(text), {loCaseInsensitive, loPartialKey})) {
    SelectKeyValue(keyField_.Get("Value"));
    searchText_ = text;
  }
}

// ------------------------------------------------------------- link handlers

void TDAOLookupControl::ListLinkActiveChanged() {
  // Reset first, so an inactive link or an empty key name leaves the control with no usable list.
  listActive_ = false;
  keyField_ = rtl::Variant::Null();
  listField_ = rtl::Variant::Null();
  listFields_.Clear();
  listColumns_.Clear();
  if (!listLink_->GetActive() || keyFieldName_.empty()) return;
  // Checked after the reset: a throw leaves the list unusable.
  CheckNotCircular();
  const rtl::Variant rs = listLink_->GetRecordset();
  keyField_ = rs.Get("Fields", keyFieldName_);
  listFields_.AddFields(rs, listFieldName_);
  listColumns_.AddFieldColumns(*listLink_, listFieldName_);
  if (listFields_.GetCount() == 0) {
    // Nothing to show: the key field itself is shown.
    listFields_.Add(keyField_);
    listColumns_.AddFieldColumns(*listLink_, keyFieldName_);
  }
  // An index out of range is reset to 0 and stored: index 3 with 2 fields becomes 0.
  if (listFieldIndex_ < 0 || listFieldIndex_ >= listFields_.GetCount()) listFieldIndex_ = 0;
  listField_ = listFields_.GetField(listFieldIndex_);
  listActive_ = true;
  // Without a chosen key there is no text to refresh.
  if (HasKey()) KeyValueChanged();
}

void TDAOLookupControl::DataLinkActiveChanged() {
  // Activation checks for a circular binding; deactivation leaves no key chosen.
  if (dataLink_->GetActive())
    CheckNotCircular();
  else
    TakeDataKey(rtl::Variant::Null(), false);
}

void TDAOLookupControl::DataLinkRecordChanged() {
  // An empty data set means no key; otherwise the field's value is taken, and a Null value counts
  // as a chosen Null key.
  if (dataLink_->GetIsEmpty())
    TakeDataKey(rtl::Variant::Null(), false);
  else
    TakeDataKey(dataLink_->GetField().Get("Value"), true);
}

void TDAOLookupControl::TakeDataKey(const rtl::Variant& Value, bool IsKey) {
  const bool wasChosen = HasKey();
  nullKeyChosen_ = IsKey && Value.IsNull();
  // With a Null key and a data record whose field is Null, SetKeyValue would see Null == Null and
  // do nothing. Here HasKey changes from false to true, so KeyValueChanged still runs.
  if (Value.IsNull() && keyValue_.IsNull()) {
    if (wasChosen != HasKey()) KeyValueChanged();
    return;
  }
  SetKeyValue(Value);
}

// Runs when the data control saves: the selected key goes into the data field.
void TDAOLookupControl::DataLinkUpdateData() { dataLink_->GetField().Put("Value", keyValue_); }

// ------------------------------------------------------------- messages

void TDAOLookupControl::WMGetDlgCode(ui::TMessage& Message) {
  Message.Result = ui::DLGC_WANTARROWS | ui::DLGC_WANTCHARS;
}

void TDAOLookupControl::WMSetFocus(ui::TMessage& Message) {
  ui::TCustomControl::WMSetFocus(Message);
  // Paint reads hasFocus_ to draw the highlight, so the control is invalidated.
  hasFocus_ = true;
  Invalidate();
}

void TDAOLookupControl::WMKillFocus(ui::TMessage& Message) {
  ui::TCustomControl::WMKillFocus(Message);
  hasFocus_ = false;
  Invalidate();
}

}  // namespace korvane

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

uint32_t LastSearchTick = 0;

// UTF-8 of one code point.
std::string Utf8Of(char32_t c) {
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
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

uint32_t GetLastSearchTick() { return LastSearchTick; }
void SetLastSearchTick(uint32_t Value) { LastSearchTick = Value; }

TDAOLookupControl::TDAOLookupControl(ui::TComponent* AOwner)
    : ui::TCustomControl(AOwner),
      DataLink_(std::make_unique<TDAOFieldDataLink>()),
      ListLink_(std::make_unique<TDAOListDataLink>()) {
  // Opaque, and no automatic capture, click or double-click events: the controls
  // capture, select and fire OnClick and OnDblClick themselves. Double-click presses
  // still arrive, marked, for the list box's double click.
  ui::TControlStyle style{ui::csOpaque, ui::csDoubleClicks};
  if (!ui::NewStyleControls) style.Include(ui::csFramed);
  SetControlStyle(style);
  SetParentColor(false);
  SetTabStop(true);
  DataLink_->OnActiveChanged = [this](rtl::TObject*) { DataLinkActiveChanged(); };
  DataLink_->OnRecordPositionChanged = [this](rtl::TObject*) { DataLinkRecordChanged(); };
  DataLink_->OnRecordValuesChanged = [this](rtl::TObject*) { DataLinkRecordChanged(); };
  DataLink_->OnCancelUpdate = [this](rtl::TObject*) { DataLinkRecordChanged(); };
  DataLink_->OnUpdateData = [this](rtl::TObject*) { DataLinkUpdateData(); };
  // Virtual calls: the derived control's handlers receive the list's events.
  ListLink_->OnActiveChanged = [this](rtl::TObject*) { ListLinkActiveChanged(); };
  ListLink_->OnRecordPositionChanged = [this](rtl::TObject*) { ListLinkRecordPositionChanged(); };
  ListLink_->OnRecordValuesChanged = [this](rtl::TObject*) { ListLinkRecordPositionChanged(); };
}

TDAOLookupControl::~TDAOLookupControl() {
  // The links detach as they go; the control, half destroyed, hears nothing more.
  for (TDAODataLink* link : {static_cast<TDAODataLink*>(ListLink_.get()), static_cast<TDAODataLink*>(DataLink_.get())}) {
    link->OnActiveChanged = nullptr;
    link->OnRecordPositionChanged = nullptr;
    link->OnRecordValuesChanged = nullptr;
    link->OnCancelUpdate = nullptr;
    link->OnUpdateData = nullptr;
  }
  ListLink_.reset();
  DataLink_.reset();
  ListFields_.Clear();
  ListColumns_.Clear();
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
  if (Value == DataLink_->GetDAOData()) return;
  AttachOrRestore(*DataLink_, Value);
}

void TDAOLookupControl::SetListControl(TDAOData* Value) { AttachOrRestore(*ListLink_, Value); }

void TDAOLookupControl::SetKeyFieldName(const std::string& Value) {
  if (Value == KeyFieldName_) return;
  KeyFieldName_ = Value;
  ListLinkActiveChanged();
  ListLinkRecordPositionChanged();
}

void TDAOLookupControl::SetListFieldName(const std::string& Value) {
  if (Value == ListFieldName_) return;
  ListFieldName_ = Value;
  ListLinkActiveChanged();
  ListLinkRecordPositionChanged();
}

// ------------------------------------------------------------- operations

void TDAOLookupControl::CheckNotCircular() const {
  if (DataLink_->GetActive() && DataLink_->GetDAOData() != nullptr &&
      DataLink_->GetDAOData() == ListLink_->GetDAOData())
    throw EKorvaneError(kCircularDataLink);
}

int TDAOLookupControl::GetBorderSize() {
  ui::TCreateParams params;
  CreateParamsForMetrics(params);
  ui::TRect r{0, 0, 0, 0};
  ui::AdjustWindowRectEx(r, params.Style, false, params.ExStyle);
  return r.Height();
}

int TDAOLookupControl::GetTextHeight() const { return ui::GetFontMetrics(*Font()).tmHeight; }

void TDAOLookupControl::SetKeyValue(const rtl::Variant& Value) {
  bool equal = false;
  try {
    equal = Value == KeyValue_;
  } catch (const std::exception&) {
    equal = false;
  }
  if (equal) return;
  KeyValue_ = Value;
  KeyValueChanged();
}

void TDAOLookupControl::SelectKeyValue(const rtl::Variant& Value) {
  if (DataLink_->GetActive() && DataLink_->Edit()) SetKeyValue(Value);
  Repaint();
  Click();
}

bool TDAOLookupControl::CanModify() const { return ListActive_ && !ReadOnly_ && !DataLink_->GetReadOnly(); }

bool TDAOLookupControl::ListIsEmpty() const {
  if (!ListActive_ || !ListLink_->GetActive()) return true;
  try {
    return ListLink_->GetIsEmpty();
  } catch (const std::exception&) {
    return true;
  }
}

bool TDAOLookupControl::LocateKey() {
  if (!HasKey()) return false;
  try {
    return ListLink_->Locate(KeyFieldName_, KeyValue_, {});
  } catch (const std::exception&) {
    return false;
  }
}

void TDAOLookupControl::ProcessSearchKey(char32_t Key) {
  if (!ListField_.IsDispatch()) return;
  int type = 0;
  try {
    type = ListField_.Get("Type").AsInteger();
  } catch (const std::exception&) {
    return;
  }
  if (type != dbText) return;
  if (Key == 8 || Key == 27) {
    SearchText_.clear();
    return;
  }
  if (Key < 32 || !CanModify()) return;
  const uint32_t now = ui::GetTickCount();
  // Unsigned difference: right across the tick count's wrap too.
  if (now - LastSearchTick > kSearchTimeout) SearchText_.clear();
  LastSearchTick = now;
  if (Utf8Length(SearchText_) >= kMaxSearchLength) return;
  const std::string text = SearchText_ + Utf8Of(Key);
  if (ListLink_->Locate(ListField_.Get("Name").AsString(), rtl::Variant(text), {loCaseInsensitive, loPartialKey})) {
    SelectKeyValue(KeyField_.Get("Value"));
    SearchText_ = text;
  }
}

// ------------------------------------------------------------- link handlers

void TDAOLookupControl::ListLinkActiveChanged() {
  ListActive_ = false;
  KeyField_ = rtl::Variant::Null();
  ListField_ = rtl::Variant::Null();
  ListFields_.Clear();
  ListColumns_.Clear();
  if (!ListLink_->GetActive() || KeyFieldName_.empty()) return;
  CheckNotCircular();
  const rtl::Variant rs = ListLink_->GetRecordset();
  KeyField_ = rs.Get("Fields", KeyFieldName_);
  ListFields_.AddFields(rs, ListFieldName_);
  ListColumns_.AddFieldColumns(*ListLink_, ListFieldName_);
  if (ListFields_.GetCount() == 0) {
    // Nothing to show: the key field itself is shown.
    ListFields_.Add(KeyField_);
    ListColumns_.AddFieldColumns(*ListLink_, KeyFieldName_);
  }
  if (ListFieldIndex_ < 0 || ListFieldIndex_ >= ListFields_.GetCount()) ListFieldIndex_ = 0;
  ListField_ = ListFields_.GetField(ListFieldIndex_);
  ListActive_ = true;
  if (HasKey()) KeyValueChanged();
}

void TDAOLookupControl::DataLinkActiveChanged() {
  if (DataLink_->GetActive())
    CheckNotCircular();
  else
    TakeDataKey(rtl::Variant::Null(), false);
}

void TDAOLookupControl::DataLinkRecordChanged() {
  if (DataLink_->GetIsEmpty())
    TakeDataKey(rtl::Variant::Null(), false);
  else
    TakeDataKey(DataLink_->GetField().Get("Value"), true);
}

void TDAOLookupControl::TakeDataKey(const rtl::Variant& Value, bool IsKey) {
  const bool wasChosen = HasKey();
  NullKeyChosen_ = IsKey && Value.IsNull();
  if (Value.IsNull() && KeyValue_.IsNull()) {
    if (wasChosen != HasKey()) KeyValueChanged();
    return;
  }
  SetKeyValue(Value);
}

void TDAOLookupControl::DataLinkUpdateData() { DataLink_->GetField().Put("Value", KeyValue_); }

// ------------------------------------------------------------- messages

void TDAOLookupControl::WMGetDlgCode(ui::TMessage& Message) {
  Message.Result = ui::DLGC_WANTARROWS | ui::DLGC_WANTCHARS;
}

void TDAOLookupControl::WMSetFocus(ui::TMessage& Message) {
  ui::TCustomControl::WMSetFocus(Message);
  HasFocus_ = true;
  Invalidate();
}

void TDAOLookupControl::WMKillFocus(ui::TMessage& Message) {
  ui::TCustomControl::WMKillFocus(Message);
  HasFocus_ = false;
  Invalidate();
}

}  // namespace korvane

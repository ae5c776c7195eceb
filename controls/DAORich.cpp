// TDAORichEdit: construction, the property table, loading the field's bytes into the
// rich edit, edit start and write-back of its stream form.
#include "controls/DAORich.h"

#include "controls/DAOUtil.h"
#include "controls/StandardProperties.h"
#include "rtl/classes.h"
#include "ui/core/class_builder.h"

namespace korvane {

const ui::TClassInfo& TDAORichEdit::ClassInfo() {
  // The rich edit publishes the standard set already.
  static const ui::TClassInfo info =
      ui::TClassBuilder<TDAORichEdit>("TDAORichEdit", &ui::TRichEdit::ClassInfo())
          // The text always comes from the field; the base's other extras are not offered.
          .Republish("Lines")
          .Unpublished()
          .Republish("DragCursor")
          .Unpublished()
          .Republish("WantReturns")
          .Unpublished()
          .With(FieldBindingProperties)
          .With(DragmodeProperty)
          .Republish("Color")
          .Default(ui::clWindow)
          .Republish("ParentColor")
          .Default(false)
          .Property("ReadOnly", &TDAORichEdit::GetReadOnly, &TDAORichEdit::SetReadOnly)
          .NoDefault()
          .Build();
  return info;
}

TDAORichEdit::TDAORichEdit(ui::TComponent* AOwner)
    : ui::TRichEdit(AOwner), binding_(*this), savedDefAttributes_(std::make_unique<ui::TTextAttributes>()) {
  ui::TCustomEdit::SetReadOnly(true);
  SetAutoSize(false);
  binding_.Wire({.Activated = [this] { ActiveChanged(nullptr); },
                 .Display = [this] { DataChanged(nullptr); },
                 .WriteBack = [this] { UpdateData(nullptr); }});
  savedDefAttributes_->Assign(*DefAttributes());
}

TDAORichEdit::~TDAORichEdit() = default;

void TDAORichEdit::SetReadOnly(bool Value) {
  binding_.SetReadOnly(Value, [this](bool window) { ui::TCustomEdit::SetReadOnly(window); });
}

void TDAORichEdit::Loaded() {
  ui::TRichEdit::Loaded();
  savedDefAttributes_->Assign(*DefAttributes());
}

void TDAORichEdit::ClearToDefaults() {
  Clear();
  DefAttributes()->Assign(*savedDefAttributes_);
}

void TDAORichEdit::GetStoredData() {
  if (!Parent()) return;
  if (binding_.Active()) {
    rtl::Variant field = binding_.GetField();
    if (!field.IsNull() && !binding_.Link().GetFieldValue().IsNull()) {
      rtl::TMemoryStream stream;
      SaveBinaryFieldToStream(field, stream);
      // Bytes the stream loading cannot read raise from here to the notification.
      LoadFromStream(stream);
    } else {
      ClearToDefaults();
    }
    return;
  }
  if (binding_.Destroying()) return;
  ClearToDefaults();
  if (binding_.Designing()) SetText(Name());
}

void TDAORichEdit::ActiveChanged(rtl::TObject*) {
  if (binding_.Active()) {
    // No field-type rule here: only a read-only recordset forces ReadOnly.
    binding_.ApplyActivationReadOnly({}, [this](bool window) { ui::TCustomEdit::SetReadOnly(window); }, false);
    return;
  }
  {
    TFieldBinding::UpdatingDisplay updating(binding_);
    ui::TCustomEdit::SetReadOnly(false);
    GetStoredData();
  }
  Invalidate();
}

void TDAORichEdit::DataChanged(rtl::TObject*) {
  {
    TFieldBinding::UpdatingDisplay updating(binding_);
    GetStoredData();
  }
  Invalidate();
}

void TDAORichEdit::Change() {
  if (binding_.Active()) binding_.UserChanged();
  ui::TRichEdit::Change();
}

void TDAORichEdit::UpdateData(rtl::TObject*) {
  rtl::TMemoryStream stream;
  SaveToStream(stream);
  if (stream.Size() == 0) {
    // An empty stream would leave the old content in place (plain text cleared to
    // nothing): the field is emptied instead.
    binding_.WriteValue(rtl::Variant(std::string()));
    return;
  }
  SaveStreamToBinaryField(stream, binding_.GetField());
}

}  // namespace korvane

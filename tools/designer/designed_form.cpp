// The designed form: its stored Visible and ActiveControl, and the report of its
// bounds changing.
#include "tools/designer/designed_form.h"

#include "ui/core/class_builder.h"

namespace formdesigner {

// Stored under the name TForm: the file holds a plain form, and reads back as one.
const ui::TClassInfo& TDesignedForm::ClassInfo() {
  static const ui::TClassInfo info =
      ui::TClassBuilder<TDesignedForm>("TForm", &ui::TForm::ClassInfo())
          .Property("Visible", &TDesignedForm::StoredVisible, &TDesignedForm::SetStoredVisible)
          .Default(false)
          .Property("ActiveControl", &TDesignedForm::StoredActiveControl, &TDesignedForm::SetStoredActiveControl)
          .Build();
  return info;
}

TDesignedForm::TDesignedForm(ui::TComponent* owner) : TForm(owner) {}

void TDesignedForm::SetStoredActiveControl(ui::TWinControl* value) {
  if (value == storedActiveControl_) return;
  // A form file with another form's control, or the form itself, would not run.
  if (value && (value == this || value->GetParentForm() != this))
    throw ui::EPropertyError(value->Name() + " is not a control of " + Name());
  if (storedActiveControl_) storedActiveControl_->RemoveFreeNotification(this);
  storedActiveControl_ = value;
  if (value) value->FreeNotification(this);
}

void TDesignedForm::Notification(ui::TComponent* component, ui::TOperation operation) {
  TForm::Notification(component, operation);
  if (operation == ui::opRemove && component == storedActiveControl_) storedActiveControl_ = nullptr;
}

void TDesignedForm::SetBounds(int left, int top, int width, int height) {
  ui::TRect before = BoundsRect();
  TForm::SetBounds(left, top, width, height);
  if (BoundsRect() != before && OnBoundsChanged) OnBoundsChanged();
}

}  // namespace formdesigner

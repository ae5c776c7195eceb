// The designed form: its stored Visible and the report of its bounds changing.
#include "tools/designer/designed_form.h"

#include "ui/core/class_builder.h"

namespace formdesigner {

// Stored under the name TForm: the file holds a plain form, and reads back as one.
const ui::TClassInfo& TDesignedForm::ClassInfo() {
  static const ui::TClassInfo info =
      ui::TClassBuilder<TDesignedForm>("TForm", &ui::TForm::ClassInfo())
          .Property("Visible", &TDesignedForm::StoredVisible, &TDesignedForm::SetStoredVisible)
          .Default(false)
          .Build();
  return info;
}

TDesignedForm::TDesignedForm(ui::TComponent* owner) : TForm(owner) {}

void TDesignedForm::SetBounds(int left, int top, int width, int height) {
  ui::TRect before = BoundsRect();
  TForm::SetBounds(left, top, width, height);
  if (BoundsRect() != before && OnBoundsChanged) OnBoundsChanged();
}

}  // namespace formdesigner

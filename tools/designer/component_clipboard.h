// Components as clipboard text: the form-file text of one component of the designed
// form (with the components inside it), and new components read from such text.
// The text is what a form file holds for the component, so it can go to another form,
// or be edited by hand on the way.
#pragma once

#include <string>
#include <vector>

#include "tools/designer/designed_form.h"
#include "ui/core/component.h"

namespace formdesigner {

// The form-file text of component, a component of root: its properties, the controls
// inside it that root owns, references by name.
std::string ComponentText(ui::TComponent& root, ui::TComponent& component);

// Reads the component that text describes onto form: a control as a child of parent
// (the form when null), placed below and right of any control of parent that stands
// where it would, so that it covers none. A name the form already uses is replaced by
// a fresh one (references inside the text follow). Returns the components made, the
// one the text describes first. Text that is not one component's form text, or that
// cannot be read, raises rtl::Exception with a message for the user; the form is then
// as it was.
std::vector<ui::TComponent*> ReadComponentText(TDesignedForm& form, const std::string& text,
                                                 ui::TWinControl* parent);

}  // namespace formdesigner

// Registration of the standard controls' classes with the class registry, so that
// form files can name them.
#pragma once

namespace ui {

void RegisterStandardControls();

}  // namespace ui

#pragma once
// Design-time properties of Form1's own controls, as the form stores them for its controls to load.
#include "host/PropertyBag.h"

namespace tarvo::app {

// XP_ProgressBar1: Max 2100, green, glossy style 9, Value 1, BrushStyle 0, Arial 8.25.
host::PropertyBag XP_ProgressBar1DesignBag();

}  // namespace tarvo::app

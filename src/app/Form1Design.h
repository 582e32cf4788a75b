#pragma once
// Design-time properties of Form1's own controls, as the form stores them for its controls to load.
#include "host/PropertyBag.h"

namespace tarvo::app {

// XP_ProgressBar1: Max 2100, green, glossy style 9, Value 1, BrushStyle 0, Arial 8.25.
host::PropertyBag XP_ProgressBar1DesignBag();

// Command1, the FIX button: Glass style 3 in scheme 2 on &H00E3E3E3, the hand pointer, no picture or
// caption effects, the balloon tooltip "Fast Fix Registry & USB" titled "Tarvo USB Fix" with the
// information icon, Tahoma 8.25 with character set 0.
host::PropertyBag Command1DesignBag();

}  // namespace tarvo::app

#pragma once
// Start-up module: registers the common-control classes and shows the main window.
#include <windows.h>

#include <memory>

#include "app/Form1.h"

namespace tarvo::app {

// Registers the extended common-control classes (ICC_USEREX_CLASSES). True when nothing failed.
bool InitCommonControlClasses();

// Start-up: InitCommonControlClasses (result ignored), then Form1 created and shown modeless. Returns
// at once with the window, which lives in the message loop; null when it could not be created.
std::unique_ptr<Form1> Main(HINSTANCE instance, int showCommand);

// Main, then the message loop until the main window is gone. Returns the process exit code.
int RunProgram(HINSTANCE instance, int showCommand);

}  // namespace tarvo::app

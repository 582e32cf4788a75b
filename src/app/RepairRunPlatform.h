#pragma once
// The platform seams the repair run needs besides the window and the registry: where the Windows
// folder is, and how a command line is started. The program passes the real ones; tests pass a
// temporary folder and a recording launcher.
#include <functional>
#include <string>

#include "system/CommandLauncher.h"

namespace tarvo::app {

struct RepairRunPlatform {
    std::function<std::wstring()> windowsFolder;  // without a trailing backslash
    system::CommandLauncher* launcher = nullptr;   // never null in a run
};

// The real Windows folder and the real process launcher.
const RepairRunPlatform& SystemRunPlatform();

}  // namespace tarvo::app

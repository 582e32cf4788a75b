#pragma once
// The platform seams the repair run needs besides the window and the registry: where the Windows
// folder is, how a command line is started, whether the process is elevated. The program passes the
// real ones; tests pass a temporary folder and a recording launcher.
#include <functional>
#include <string>

#include "system/CommandLauncher.h"

namespace tarvo::app {

struct RepairRunPlatform {
    std::function<std::wstring()> windowsFolder{};  // without a trailing backslash
    system::CommandLauncher* launcher = nullptr;   // never null in a run
    std::function<bool()> isElevated{};             // none: taken as elevated
    std::wstring journalFolder{};                   // the journal root; "" keeps no journal
};

// The real Windows folder, process launcher, elevation and journal root.
const RepairRunPlatform& SystemRunPlatform();

}  // namespace tarvo::app

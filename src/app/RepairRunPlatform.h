#pragma once
// The platform seams the repair run needs besides the window and the registry: where the Windows
// folder is, how a command line is started, whether the process is elevated. The program passes the
// real ones; tests pass a temporary folder and a recording launcher.
#include <functional>
#include <string>

#include "system/CommandLauncher.h"

namespace tarvo::app {

// The journal root: a folder given outright (tests), or a function that finds it when a run or the
// undo item first needs it (the program's: looking up the known folder loads the shell and COM, which
// start-up does without). "" keeps no journal.
class JournalRoot {
public:
    JournalRoot() = default;
    JournalRoot(std::wstring folder) : find_([folder = std::move(folder)] { return folder; }) {}
    JournalRoot(std::wstring (*find)()) : find_(find) {}

    std::wstring Folder() const { return find_ ? find_() : std::wstring(); }

private:
    std::function<std::wstring()> find_;
};

struct RepairRunPlatform {
    std::function<std::wstring()> windowsFolder{};  // without a trailing backslash
    system::CommandLauncher* launcher = nullptr;   // never null in a run
    std::function<bool()> isElevated{};             // none: taken as elevated
    JournalRoot journalFolder{};                    // none keeps no journal
};

// The real Windows folder, process launcher, elevation and journal root.
const RepairRunPlatform& SystemRunPlatform();

}  // namespace tarvo::app

#pragma once
// tarvo-repair.exe from its arguments to its exit code: check every argument and the log file, check
// rights before any change, run the scan, a fix, an undo or the journal listing, print text or one
// JSON document, write the log. Exit codes: ExitCode.h.
#include <functional>
#include <span>
#include <string>

#include "cli/Console.h"
#include "system/PathRules.h"
#include "system/CommandLauncher.h"

namespace tarvo::cli {

// What the program reaches outside its arguments; the real one is built in TarvoRepairMain.cpp, tests
// give their own console and answers.
struct ProgramEnvironment {
    Console& console;
    std::function<bool()> isElevated;
    std::function<std::wstring()> windowsFolder;  // without a trailing backslash
    system::DriveTypeQuery driveType;             // of the program-files folder's drive
    system::CommandLauncher* launcher = nullptr;  // starts the reset commands
    std::wstring journalRoot;                     // "" keeps no journal
    std::function<bool()> cancelRequested;        // Ctrl+C and the like; asked before every step of a fix
};

// The exit code (ExitCode.h). `arguments` excludes the program's own name. No exception leaves it: one
// that reaches it ends the program with 1603.
int RunRepairProgram(std::span<const std::wstring> arguments, const ProgramEnvironment& environment) noexcept;

}  // namespace tarvo::cli

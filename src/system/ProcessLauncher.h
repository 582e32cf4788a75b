#pragma once
// The program's command launcher, in one of two ways:
// - the window's: CreateProcess in a normal window that gets the focus, not waited for. Several starts
//   can be under way at once, each on a thread of its own: creating a process with its console is the
//   slow part of the commands, and none waits for another.
// - the console program's: no window at all, inheriting no handle, waited for up to a time limit, one
//   after another, so each command's exit code decides its outcome and a stop request is seen
//   between two commands.
#include "system/CommandLauncher.h"

namespace tarvo::system {

class ProcessLauncher final : public CommandLauncher {
public:
    // The window's way.
    ProcessLauncher() = default;
    // The console program's way: each command waited for at most `limitMs`; one still running then
    // is left to run and reported as such.
    static ProcessLauncher HiddenAndWaited(DWORD limitMs);

    bool Start(const std::wstring& commandLine) override;
    std::future<StartOutcome> BeginStart(const std::wstring& commandLine) override;

private:
    StartOutcome Launch(const std::wstring& commandLine) const;

    bool waited_ = false;
    DWORD limitMs_ = 0;
};

}  // namespace tarvo::system

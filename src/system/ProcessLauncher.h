#pragma once
// The program's command launcher: CreateProcess in a normal window that gets the focus, not waited for.
// Several starts can be under way at once, each on a thread of its own: creating a process with its
// console is the slow part of the commands, and none waits for another.
#include "system/CommandLauncher.h"

namespace tarvo::system {

class ProcessLauncher final : public CommandLauncher {
public:
    bool Start(const std::wstring& commandLine) override;
    std::future<StartOutcome> BeginStart(const std::wstring& commandLine) override;
};

}  // namespace tarvo::system

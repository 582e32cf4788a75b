#pragma once
// The program's command launcher: CreateProcess in a normal window that gets the focus, not waited for.
#include "system/CommandLauncher.h"

namespace tarvo::system {

class ProcessLauncher final : public CommandLauncher {
public:
    bool Start(const std::wstring& commandLine) override;
};

}  // namespace tarvo::system

#pragma once
// Starting a command line without waiting for it goes through this seam: the program starts real
// processes, tests record the lines.
#include <string>

namespace tarvo::system {

class CommandLauncher {
public:
    virtual ~CommandLauncher() = default;
    // Starts `commandLine` in a normal window that gets the focus and returns at once. False when the
    // command could not be started.
    virtual bool Start(const std::wstring& commandLine) = 0;
};

}  // namespace tarvo::system

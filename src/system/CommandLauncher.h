#pragma once
// Starting a command line goes through this seam: the program starts real processes, tests record the
// lines.
#include <windows.h>

#include <future>
#include <string>

namespace tarvo::system {

// Whether a command started (when it did not, the platform's error, 0 when there was none) and, for
// a launcher that waits, how it ended (an exit code that could not be read leaves its error here).
struct StartOutcome {
    enum class Ended {
        NotWaited,     // started and left to run
        Exited,        // ran to its end with `exitCode`
        StillRunning,  // still running when the launcher's time limit was reached
    };
    bool started = false;
    DWORD error = ERROR_SUCCESS;
    Ended ended = Ended::NotWaited;
    DWORD exitCode = 0;
};

class CommandLauncher {
public:
    virtual ~CommandLauncher() = default;
    // Starts `commandLine` in a normal window that gets the focus and returns at once. False when the
    // command could not be started, with the platform's error set.
    virtual bool Start(const std::wstring& commandLine) = 0;
    // Sets the start going and returns without waiting for it where the launcher can start commands
    // side by side; get() on the result waits for the start and rethrows what Start threw. This one
    // starts the command before it returns.
    virtual std::future<StartOutcome> BeginStart(const std::wstring& commandLine);

protected:
    // Start, with its outcome and error taken on the calling thread.
    StartOutcome StartNow(const std::wstring& commandLine);
};

}  // namespace tarvo::system

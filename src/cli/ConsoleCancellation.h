#pragma once
// Ctrl+C, Ctrl+Break, a closed console window, logoff and shutdown ask tarvo-repair to stop: the run
// ends at its next step, after the outcomes of the changes made so far are journaled, then the program
// prints its result, writes its log and exits with 1602.
//
// A console program that loads user32 (this one does) gets no console event for logoff or shutdown;
// it gets WM_QUERYENDSESSION and WM_ENDSESSION on a top-level window instead, so a hidden window on a
// thread of its own listens for them. For a closed console, logoff and shutdown the system ends the
// process once the event has been answered, so the answer waits: the process ends when the program
// returns from wmain, or when the system's own time limit runs out.
#include <windows.h>

#include <thread>

namespace tarvo::cli {

class ConsoleCancellation {
public:
    // One at a time; a new one starts unrequested.
    ConsoleCancellation();
    ~ConsoleCancellation();
    ConsoleCancellation(const ConsoleCancellation&) = delete;
    ConsoleCancellation& operator=(const ConsoleCancellation&) = delete;

    bool Requested() const;

    // The console control handler (public so a test can hand it an event).
    static BOOL WINAPI OnConsoleEvent(DWORD event);
    // The hidden window's class name, for a test to find it.
    static constexpr const wchar_t* kWindowClass = L"TarvoRepairSessionEnd";

private:
    std::thread watcher_;
    DWORD watcherThreadId_ = 0;
};

}  // namespace tarvo::cli

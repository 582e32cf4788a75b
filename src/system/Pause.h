#pragma once
// Waiting without freezing the window: the repair run pauses between its steps while the message
// loop keeps running, so the progress bar, the log and device-change lines appear during the run.
#include <windows.h>

#include <cstdint>
#include <functional>

namespace tarvo::system {

// Waits in 5 ms slices, processing pending window messages after every slice. The count is
// nominal: each slice adds 5 ms, so PauseFor(7) makes two slices and PauseFor(50) ten; zero or a
// negative number neither waits nor processes anything. Slice n ends n x 5 ms after the pause began
// (on stock Windows too: a high-resolution timer, or a 1 ms timer period held for the pause), so the
// processing is part of the slices and the whole pause lasts its nominal length. Never throws.
void PauseFor(std::int32_t milliseconds);

// The same with the message processing supplied by the caller (called once after each slice).
void PauseFor(std::int32_t milliseconds, const std::function<void()>& processPendingEvents);

// What a pause asks of the platform. A slice waits on a private waitable timer, a high-resolution
// one where the platform has them; elsewhere the system timer runs at 1 ms for the length of the
// pause, as a 5 ms wait would otherwise last a whole default tick (15.6 ms). Without any timer the
// slices end at once. Tests pass their own calls: Wine has high-resolution timers and shows no
// timer period.
struct PauseTimerCalls {
    std::function<HANDLE(DWORD flags)> createTimer;  // CreateWaitableTimerExW with these flags
    std::function<UINT(UINT periodMs)> beginPeriod;  // timeBeginPeriod; empty where it is missing
    std::function<UINT(UINT periodMs)> endPeriod;    // timeEndPeriod; empty where it is missing
};
const PauseTimerCalls& SystemPauseTimerCalls();
void PauseFor(std::int32_t milliseconds, const std::function<void()>& processPendingEvents, const PauseTimerCalls& calls);

// Dispatches every message waiting in the calling thread's queue, then returns. A WM_QUIT is put
// back and ends the processing, so the message loop that owns the thread still sees it.
void ProcessPendingEvents();

// The same for a thread whose main window moves the focus with Tab and the arrow keys: messages for
// `dialogWindow` and its controls go through its keyboard navigation first, as in the message loop.
void ProcessPendingEvents(HWND dialogWindow);

}  // namespace tarvo::system

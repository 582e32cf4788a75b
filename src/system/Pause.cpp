#include "system/Pause.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <chrono>
#include <ratio>

#include "host/SystemFunction.h"
#include "host/UniqueHandle.h"

namespace tarvo::system {

namespace {

using Clock = std::chrono::steady_clock;
// The unit of a waitable timer's due time.
using FileTimeTicks = std::chrono::duration<LONGLONG, std::ratio_multiply<std::hecto, std::nano>>;

constexpr std::int32_t kSliceMs = 5;
// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION (Windows 10 1803 and later); older SDK headers lack the name.
constexpr DWORD kHighResolutionTimer = 0x00000002;

// What a slice waits on: a private waitable timer, so no other process can end a wait early.
class SliceTimer {
public:
    explicit SliceTimer(const PauseTimerCalls& calls) : calls_(calls), timer_(calls.createTimer(kHighResolutionTimer)) {
        if (timer_) return;
        timer_.Reset(calls.createTimer(0));
        finerPeriod_ = timer_ && calls.beginPeriod && calls.endPeriod && calls.beginPeriod(1) == 0;  // TIMERR_NOERROR
    }
    SliceTimer(const SliceTimer&) = delete;
    SliceTimer& operator=(const SliceTimer&) = delete;
    ~SliceTimer() {
        if (finerPeriod_) calls_.endPeriod(1);
    }

    // Returns when `deadline` has passed (at once when it already has, or without a timer).
    void WaitUntil(Clock::time_point deadline) const {
        if (!timer_) return;
        LARGE_INTEGER due{};
        // Relative, so negative; a deadline already passed is due at once.
        due.QuadPart = -std::chrono::ceil<FileTimeTicks>(std::max(deadline - Clock::now(), Clock::duration::zero())).count();
        if (SetWaitableTimer(timer_.Get(), &due, 0, nullptr, nullptr, FALSE)) WaitForSingleObject(timer_.Get(), INFINITE);
    }

private:
    const PauseTimerCalls& calls_;
    host::UniqueKernelHandle timer_;
    bool finerPeriod_ = false;
};

}  // namespace

const PauseTimerCalls& SystemPauseTimerCalls() {
    // timeBeginPeriod and timeEndPeriod, from the multimedia library, loaded only where a pause needs
    // them (a system without high-resolution timers).
    using Period = host::SystemFunction<decltype(&timeBeginPeriod)>;
    static const PauseTimerCalls calls{
        [](DWORD flags) { return CreateWaitableTimerExW(nullptr, nullptr, flags, TIMER_MODIFY_STATE | SYNCHRONIZE); },
        [](UINT periodMs) -> UINT {
            static const Period begin(L"winmm.dll", "timeBeginPeriod");
            return begin ? begin(periodMs) : TIMERR_NOCANDO;
        },
        [](UINT periodMs) -> UINT {
            static const Period end(L"winmm.dll", "timeEndPeriod");
            return end ? end(periodMs) : TIMERR_NOCANDO;
        }};
    return calls;
}

void PauseFor(std::int32_t milliseconds) {
    PauseFor(milliseconds, [] { ProcessPendingEvents(); });
}

void PauseFor(std::int32_t milliseconds, const std::function<void()>& processPendingEvents) {
    PauseFor(milliseconds, processPendingEvents, SystemPauseTimerCalls());
}

void PauseFor(std::int32_t milliseconds, const std::function<void()>& processPendingEvents, const PauseTimerCalls& calls) {
    if (milliseconds <= 0) return;
    const SliceTimer timer(calls);
    // Slice n ends n x 5 ms after the pause began: the message processing after a slice is part of
    // the next one, and a late wake-up is not carried into the next, so the pause lasts its nominal
    // length rather than that plus every slice's processing and timer lateness.
    const Clock::time_point start = Clock::now();
    try {
        for (std::int64_t elapsed = 0; elapsed < milliseconds;) {
            elapsed += kSliceMs;
            timer.WaitUntil(start + std::chrono::milliseconds(elapsed));
            processPendingEvents();
        }
    } catch (...) {
        // A failure while processing ends the pause early; the caller goes on as after a full pause.
    }
}

void ProcessPendingEvents() { ProcessPendingEvents(nullptr); }

void ProcessPendingEvents(HWND dialogWindow) {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (dialogWindow && IsDialogMessageW(dialogWindow, &message)) continue;  // FALSE for a window that is gone
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace tarvo::system

#include "system/Pause.h"

#include <windows.h>
#include <mmsystem.h>

#include <chrono>

#include "host/SystemFunction.h"
#include "host/UniqueHandle.h"

namespace tarvo::system {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int32_t kSliceMs = 5;
// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION (Windows 10 1803 and later); older SDK headers lack the name.
constexpr DWORD kHighResolutionTimer = 0x00000002;

// timeBeginPeriod and timeEndPeriod, from the multimedia library, loaded only where a pause needs
// them (a system without high-resolution timers).
struct TimerPeriod {
    host::SystemFunction<decltype(&timeBeginPeriod)> begin{L"winmm.dll", "timeBeginPeriod"};
    host::SystemFunction<decltype(&timeEndPeriod)> end{L"winmm.dll", "timeEndPeriod"};
};

const TimerPeriod& TimerPeriodEntries() noexcept {
    static const TimerPeriod entries;
    return entries;
}

// What a slice waits on: a private waitable timer, so no other process can end a wait early. Where
// the platform has high-resolution timers it is one; elsewhere the system timer runs at 1 ms for
// the length of the pause, as a 5 ms wait would otherwise last a whole default tick (15.6 ms).
class SliceTimer {
public:
    SliceTimer()
        : timer_(CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer,
                                        TIMER_MODIFY_STATE | SYNCHRONIZE)) {
        if (timer_) return;
        timer_.Reset(CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_MODIFY_STATE | SYNCHRONIZE));
        const TimerPeriod& period = TimerPeriodEntries();
        finerPeriod_ = period.begin && period.end && period.begin(1) == 0;  // TIMERR_NOERROR
    }
    SliceTimer(const SliceTimer&) = delete;
    SliceTimer& operator=(const SliceTimer&) = delete;
    ~SliceTimer() {
        if (finerPeriod_) TimerPeriodEntries().end(1);
    }

    // Returns when `deadline` has passed (at once when it already has).
    void WaitUntil(Clock::time_point deadline) const {
        const auto remaining = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
        if (remaining.count() <= 0) return;
        LARGE_INTEGER due{};
        due.QuadPart = -remaining.count() * 10;  // relative, in 100 ns units
        const auto boundMs = static_cast<DWORD>(remaining.count() / 1000 + kSliceMs);
        if (timer_ && SetWaitableTimer(timer_.Get(), &due, 0, nullptr, nullptr, FALSE)) {
            WaitForSingleObject(timer_.Get(), boundMs);
        } else {
            Sleep(static_cast<DWORD>((remaining.count() + 999) / 1000));
        }
    }

private:
    host::UniqueKernelHandle timer_;
    bool finerPeriod_ = false;
};

}  // namespace

void PauseFor(std::int32_t milliseconds) {
    PauseFor(milliseconds, [] { ProcessPendingEvents(); });
}

void PauseFor(std::int32_t milliseconds, const std::function<void()>& processPendingEvents) {
    if (milliseconds <= 0) return;
    const SliceTimer timer;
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
        if (dialogWindow && IsWindow(dialogWindow) && IsDialogMessageW(dialogWindow, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace tarvo::system

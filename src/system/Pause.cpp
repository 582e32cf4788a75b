#include "system/Pause.h"

#include <windows.h>

#include "host/UniqueHandle.h"

namespace tarvo::system {

namespace {

constexpr std::int32_t kSliceMs = 5;

}  // namespace

void PauseFor(std::int32_t milliseconds) {
    PauseFor(milliseconds, [] { ProcessPendingEvents(); });
}

void PauseFor(std::int32_t milliseconds, const std::function<void()>& processPendingEvents) {
    // An unnamed auto-reset event that nothing signals: each wait lasts its full slice, and no other
    // process can shorten it. If it cannot be made, each wait fails at once and only the processing
    // remains. The handle closes on every path.
    const host::UniqueKernelHandle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    try {
        for (std::int64_t elapsed = 0; elapsed < milliseconds; elapsed += kSliceMs) {
            WaitForSingleObject(event.Get(), kSliceMs);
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

#include "cli/ConsoleCancellation.h"

#include <atomic>
#include <future>
#include <system_error>

#include "host/UniqueHandle.h"

namespace tarvo::cli {

namespace {

// The console handler is a plain function, so what it sets is the process's own.
std::atomic<bool> requested{false};
// Set when the program has finished: an end-of-session answer that waits for it may return.
host::UniqueKernelHandle finished;

LRESULT CALLBACK SessionEndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_QUERYENDSESSION:
        requested = true;
        return TRUE;
    case WM_ENDSESSION:
        if (wParam) {
            requested = true;
            WaitForSingleObject(finished.Get(), INFINITE);  // the session ends when this returns
        }
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

void WatchSessionEnd(std::promise<DWORD> threadId) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &SessionEndProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = ConsoleCancellation::kWindowClass;
    RegisterClassExW(&windowClass);
    // Top-level (a message-only window gets no session messages) and never shown.
    const host::UniqueWindow window(CreateWindowExW(0, ConsoleCancellation::kWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                                    nullptr, windowClass.hInstance, nullptr));
    MSG message{};
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // the thread's queue exists before anyone posts
    threadId.set_value(window ? GetCurrentThreadId() : 0);
    if (!window) return;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
}

}  // namespace

ConsoleCancellation::ConsoleCancellation() {
    requested = false;
    finished.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    SetConsoleCtrlHandler(&OnConsoleEvent, TRUE);
    std::promise<DWORD> threadId;
    std::future<DWORD> started = threadId.get_future();
    try {
        watcher_ = std::thread(&WatchSessionEnd, std::move(threadId));
        watcherThreadId_ = started.get();
    } catch (const std::system_error&) {
        // Without the thread, Ctrl+C and a closed console still stop the run.
    }
}

ConsoleCancellation::~ConsoleCancellation() {
    SetConsoleCtrlHandler(&OnConsoleEvent, FALSE);
    SetEvent(finished.Get());
    if (watcherThreadId_) PostThreadMessageW(watcherThreadId_, WM_QUIT, 0, 0);
    if (watcher_.joinable()) watcher_.join();
}

bool ConsoleCancellation::Requested() const { return requested; }

BOOL WINAPI ConsoleCancellation::OnConsoleEvent(DWORD event) {
    requested = true;
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;  // the run stops at its next step
    // Closed console, logoff, shutdown: the process ends when this returns, so it returns only when
    // the program is done (or never: the program's exit ends this thread).
    WaitForSingleObject(finished.Get(), INFINITE);
    return TRUE;
}

}  // namespace tarvo::cli

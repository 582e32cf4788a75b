#include "cli/ConsoleCancellation.h"

#include <gtest/gtest.h>
#include <windows.h>

using tarvo::cli::ConsoleCancellation;

namespace {

// The hidden window of this thread's process that listens for the end of the session.
HWND SessionEndWindow() {
    struct Search {
        HWND found = nullptr;
    } search;
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            wchar_t name[64] = {};
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process != GetCurrentProcessId() || !GetClassNameW(window, name, 64) ||
                std::wstring(name) != ConsoleCancellation::kWindowClass) {
                return TRUE;
            }
            reinterpret_cast<Search*>(context)->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

TEST(ConsoleCancellation, CtrlCAndTheEndOfTheSessionAskTheRunToStop) {
    {
        ConsoleCancellation cancellation;
        EXPECT_FALSE(cancellation.Requested());
        EXPECT_TRUE(ConsoleCancellation::OnConsoleEvent(CTRL_C_EVENT));  // handled: the process goes on
        EXPECT_TRUE(cancellation.Requested());
    }
    ConsoleCancellation cancellation;
    EXPECT_FALSE(cancellation.Requested());
    const HWND window = SessionEndWindow();
    ASSERT_TRUE(window);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_TRUE(SendMessageW(window, WM_QUERYENDSESSION, 0, 0));  // the session may end; the run stops first
    EXPECT_TRUE(cancellation.Requested());
}

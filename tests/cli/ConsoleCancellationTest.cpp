#include "cli/ConsoleCancellation.h"

#include <gtest/gtest.h>
#include <windows.h>

using tarvo::cli::ConsoleCancellation;

TEST(ConsoleCancellation, CtrlCAndTheEndOfTheSessionAskTheRunToStop) {
    {
        ConsoleCancellation cancellation;
        EXPECT_FALSE(cancellation.Requested());
        EXPECT_TRUE(ConsoleCancellation::OnConsoleEvent(CTRL_C_EVENT));  // handled: the process goes on
        EXPECT_TRUE(cancellation.Requested());
    }
    ConsoleCancellation cancellation;
    EXPECT_FALSE(cancellation.Requested());
    // The hidden window of this process that listens for the end of the session.
    const HWND window = FindWindowW(ConsoleCancellation::kWindowClass, nullptr);
    DWORD process = 0;
    ASSERT_TRUE(window && GetWindowThreadProcessId(window, &process) && process == GetCurrentProcessId());
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_TRUE(SendMessageW(window, WM_QUERYENDSESSION, 0, 0));  // the session may end; the run stops first
    EXPECT_TRUE(cancellation.Requested());
}

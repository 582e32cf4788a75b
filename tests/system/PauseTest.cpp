#include "system/Pause.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/UniqueHandle.h"
#include "host/WindowSubclass.h"

namespace tarvo::system {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

TEST(PauseForTest, CountsNominalFiveMillisecondSlicesAndNoneForZeroOrLess) {
    const std::pair<std::int32_t, int> cases[] = {{1, 1}, {5, 1}, {6, 2}, {7, 2}, {10, 2}, {50, 10}, {0, 0}, {-1, 0}, {INT32_MIN, 0}};
    for (const auto& [milliseconds, expected] : cases) {
        int slices = 0;
        PauseFor(milliseconds, [&] { ++slices; });
        EXPECT_EQ(slices, expected) << milliseconds;
    }
}

TEST(PauseForTest, WithoutAHighResolutionTimerTheSystemTimerRunsAt1MsForThePause) {
    // The timers the platform makes or refuses, and what the pause asks of it, in order.
    const struct {
        bool highResolution;
        bool plain;
        std::vector<std::string> calls;
    } cases[] = {{true, true, {"timer 2", "slice", "slice"}},
                 {false, true, {"timer 2", "timer 0", "begin 1", "slice", "slice", "end 1"}},
                 {false, false, {"timer 2", "timer 0", "slice", "slice"}}};  // no timer: the slices end at once
    for (const auto& c : cases) {
        std::vector<std::string> calls;
        const auto record = [&calls](const char* what, unsigned number) { calls.push_back(what + std::to_string(number)); };
        const PauseTimerCalls platform{[&](DWORD flags) -> HANDLE {
                                           record("timer ", flags);
                                           const bool made = flags ? c.highResolution : c.plain;
                                           return made ? CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS) : nullptr;
                                       },
                                       [&](UINT ms) { return record("begin ", ms), UINT{0}; },
                                       [&](UINT ms) { return record("end ", ms), UINT{0}; }};
        PauseFor(10, [&] { calls.push_back("slice"); }, platform);
        EXPECT_EQ(calls, c.calls) << c.highResolution << c.plain;
    }
}

TEST(PauseForTest, EachSliceReallyWaitsUntilItsEnd) {
    // Only lower bounds: a loaded machine may make any wait longer.
    auto start = Clock::now();
    std::vector<double> processedAtMs;
    PauseFor(30, [&] { processedAtMs.push_back(MsSince(start)); });
    ASSERT_EQ(processedAtMs.size(), 6u);
    for (std::size_t slice = 0; slice < processedAtMs.size(); ++slice) {
        EXPECT_GE(processedAtMs[slice], 5.0 * static_cast<double>(slice + 1) - 0.5) << "slice " << slice;
    }
    start = Clock::now();
    PauseFor(50);  // the window's own processing
    EXPECT_GE(MsSince(start), 45.0);
}

TEST(PauseForTest, AFailureWhileProcessingEndsThePauseQuietly) {
    int slices = 0;
    EXPECT_NO_THROW(PauseFor(50, [&] {
        ++slices;
        throw std::runtime_error("handler failed");
    }));
    EXPECT_EQ(slices, 1);
}

TEST(PauseForTest, ProcessesPostedMessagesOnlyWhenItWaits) {
    const host::UniqueWindow window(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
    std::vector<UINT> handled;
    host::WindowSubclass counter;
    ASSERT_TRUE(counter.Install(window.Get(), [&](HWND w, UINT m, WPARAM wp, LPARAM lp) {
        if (m == WM_NULL || m == WM_APP) handled.push_back(m);
        return host::WindowSubclass::CallPrevious(w, m, wp, lp);
    }));
    ASSERT_TRUE(PostMessageW(window.Get(), WM_NULL, 0, 0) && PostMessageW(window.Get(), WM_APP, 0, 0));
    PauseFor(0), PauseFor(-50);
    EXPECT_TRUE(handled.empty());
    PauseFor(5);
    EXPECT_EQ(handled, (std::vector<UINT>{WM_NULL, WM_APP}));
}

TEST(ProcessPendingEventsTest, KeysOfTheDialogGoToItsNavigationAndOtherMessagesToTheirWindows) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const host::UniqueWindow dialog(CreateWindowExW(WS_EX_CONTROLPARENT, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                                    nullptr, nullptr, instance, nullptr));
    const auto button = [&](HWND parent, DWORD style) {
        return CreateWindowExW(0, L"BUTTON", L"", WS_VISIBLE | WS_TABSTOP | style, 0, 0, 20, 20, parent, nullptr, instance, nullptr);
    };
    const HWND first = button(dialog.Get(), WS_CHILD), second = button(dialog.Get(), WS_CHILD);
    const host::UniqueWindow elsewhere(button(nullptr, WS_POPUP | BS_AUTOCHECKBOX));  // another top-level window
    SetFocus(first);
    PostMessageW(first, WM_KEYDOWN, VK_TAB, 1);
    PostMessageW(elsewhere.Get(), BM_SETCHECK, BST_CHECKED, 0);
    ProcessPendingEvents(dialog.Get());
    EXPECT_TRUE(GetFocus() == second && SendMessageW(elsewhere.Get(), BM_GETCHECK, 0, 0) == BST_CHECKED);
}

TEST(ProcessPendingEventsTest, LeavesAQuitRequestForTheMessageLoop) {
    PostQuitMessage(3);
    ProcessPendingEvents();
    MSG message{};
    EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) && message.wParam == 3u);
}

}  // namespace
}  // namespace tarvo::system

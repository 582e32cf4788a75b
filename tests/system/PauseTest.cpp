#include "system/Pause.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <stdexcept>
#include <vector>

#include "host/UniqueHandle.h"
#include "host/WindowSubclass.h"

namespace tarvo::system {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

TEST(PauseForTest, CountsNominalFiveMillisecondSlicesAndNoneForZeroOrLess) {
    const struct {
        std::int32_t milliseconds;
        int slices;
    } cases[] = {{1, 1}, {5, 1}, {6, 2}, {7, 2}, {10, 2}, {50, 10}, {0, 0}, {-1, 0}, {INT32_MIN, 0}};
    for (const auto& c : cases) {
        int slices = 0;
        PauseFor(c.milliseconds, [&] { ++slices; });
        EXPECT_EQ(slices, c.slices) << c.milliseconds;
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

TEST(PauseForTest, ClosesItsTimer) {
    DWORD before = 0, after = 0;
    ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &before));
    PauseFor(10, [] {});
    ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &after));
    EXPECT_EQ(after, before);
}

TEST(PauseForTest, ProcessesPostedMessagesOnlyWhenItWaits) {
    const host::UniqueWindow window(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
    int handled = 0;
    host::WindowSubclass counter;
    ASSERT_TRUE(counter.Install(window.Get(), [&](HWND w, UINT m, WPARAM wp, LPARAM lp) {
        if (m == WM_APP) ++handled;
        return host::WindowSubclass::CallPrevious(w, m, wp, lp);
    }));
    ASSERT_TRUE(PostMessageW(window.Get(), WM_APP, 0, 0) && PostMessageW(window.Get(), WM_APP, 0, 0));
    PauseFor(0);
    PauseFor(-50);
    EXPECT_EQ(handled, 0);
    PauseFor(5);
    EXPECT_EQ(handled, 2);
}

TEST(ProcessPendingEventsTest, LeavesAQuitRequestForTheMessageLoop) {
    PostQuitMessage(3);
    ProcessPendingEvents();
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 3u);
}

}  // namespace
}  // namespace tarvo::system

#include "system/Pause.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <stdexcept>
#include <vector>

#include "host/UniqueHandle.h"

namespace tarvo::system {
namespace {

int SlicesOf(std::int32_t milliseconds) {
    int slices = 0;
    PauseFor(milliseconds, [&] { ++slices; });
    return slices;
}

TEST(PauseForTest, CountsNominalFiveMillisecondSlices) {
    EXPECT_EQ(SlicesOf(1), 1);
    EXPECT_EQ(SlicesOf(5), 1);
    EXPECT_EQ(SlicesOf(6), 2);
    EXPECT_EQ(SlicesOf(7), 2);   // elapsed 5, then 10
    EXPECT_EQ(SlicesOf(10), 2);
    EXPECT_EQ(SlicesOf(50), 10);
}

TEST(PauseForTest, ReallyWaitsItsTime) {
    // Only a lower bound: a loaded machine may make any wait longer.
    const auto elapsedMs = [](auto pause) {
        const auto start = std::chrono::steady_clock::now();
        pause();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    EXPECT_GE(elapsedMs([] { PauseFor(50); }), 45.0);
    EXPECT_GE(elapsedMs([] { PauseFor(50, [] {}); }), 45.0);
}

TEST(PauseForTest, ZeroOrNegativeNeitherWaitsNorProcesses) {
    EXPECT_EQ(SlicesOf(0), 0);
    EXPECT_EQ(SlicesOf(-1), 0);
    EXPECT_EQ(SlicesOf(INT32_MIN), 0);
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
    PauseFor(0, [] {});
    ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &after));
    EXPECT_EQ(after, before);
}

TEST(PauseForTest, EachSliceReallyWaitsUntilItsEnd) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::vector<double> processedAtMs;
    PauseFor(30, [&] { processedAtMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count()); });
    ASSERT_EQ(processedAtMs.size(), 6u);
    for (std::size_t slice = 0; slice < processedAtMs.size(); ++slice) {
        EXPECT_GE(processedAtMs[slice], 5.0 * static_cast<double>(slice + 1) - 0.5) << "slice " << slice;
    }
}

// A message-only window that counts the WM_APP messages it is sent.
class CountingWindow {
public:
    CountingWindow() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = Proc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kClassName;
        RegisterClassW(&windowClass);
        window_.Reset(CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      GetModuleHandleW(nullptr), this));
    }
    ~CountingWindow() {
        window_.Reset();
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {}
        UnregisterClassW(kClassName, GetModuleHandleW(nullptr));
    }
    HWND Get() const { return window_.Get(); }
    int Handled() const { return handled_; }

private:
    static constexpr const wchar_t* kClassName = L"TarvoPauseTestWindow";
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        if (message == WM_APP) {
            ++reinterpret_cast<CountingWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA))->handled_;
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    host::UniqueWindow window_;
    int handled_ = 0;
};

TEST(PauseForTest, ProcessesPostedMessagesDuringThePause) {
    CountingWindow window;
    ASSERT_NE(window.Get(), nullptr);
    ASSERT_TRUE(PostMessageW(window.Get(), WM_APP, 0, 0));
    ASSERT_TRUE(PostMessageW(window.Get(), WM_APP, 0, 0));
    PauseFor(5);
    EXPECT_EQ(window.Handled(), 2);
}

TEST(PauseForTest, ZeroPauseLeavesPostedMessagesQueued) {
    CountingWindow window;
    ASSERT_TRUE(PostMessageW(window.Get(), WM_APP, 0, 0));
    PauseFor(0);
    PauseFor(-50);
    EXPECT_EQ(window.Handled(), 0);
    ProcessPendingEvents();
    EXPECT_EQ(window.Handled(), 1);
}

TEST(ProcessPendingEventsTest, TabMovesTheFocusBetweenTheControlsOfTheGivenWindow) {
    const host::UniqueWindow parent(CreateWindowExW(WS_EX_CONTROLPARENT, L"Static", L"", WS_OVERLAPPED | WS_VISIBLE, 0, 0,
                                                    200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
    ASSERT_TRUE(parent);
    const HWND first = CreateWindowExW(0, L"Button", L"1", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX, 0, 0, 50, 20,
                                       parent.Get(), reinterpret_cast<HMENU>(1), GetModuleHandleW(nullptr), nullptr);
    const HWND second = CreateWindowExW(0, L"Button", L"2", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX, 0, 30, 50, 20,
                                        parent.Get(), reinterpret_cast<HMENU>(2), GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(first && second);
    SetFocus(first);
    ASSERT_EQ(GetFocus(), first);
    PostMessageW(first, WM_KEYDOWN, VK_TAB, 0);
    ProcessPendingEvents(parent.Get());
    EXPECT_EQ(GetFocus(), second);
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

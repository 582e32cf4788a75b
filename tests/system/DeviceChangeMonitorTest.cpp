// The monitor on a plain window whose own procedure gives a recognisable answer to WM_DEVICECHANGE.
#include <gtest/gtest.h>
#include <windows.h>
#include <dbt.h>

#include "host/WindowSubclass.h"
#include "support/RecordingMessageBoxes.h"
#include "system/DeviceChangeMonitor.h"

using tarvo::host::WindowSubclass;

TEST(DeviceChangeMonitor, LogsThenLeavesTheAnswerToTheWindow) {
    const HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    constexpr LRESULT kWindowsAnswer = BROADCAST_QUERY_DENY;
    WindowSubclass own;  // stands for the window's own procedure, beneath the monitor
    ASSERT_TRUE(own.Install(window, [](HWND w, UINT m, WPARAM wp, LPARAM lp) {
        return m == WM_DEVICECHANGE ? kWindowsAnswer : WindowSubclass::CallPrevious(w, m, wp, lp);
    }));
    tarvo::testing::RecordingMessageBoxes boxes;
    std::vector<std::wstring> lines;
    tarvo::system::DeviceChangeMonitor monitor;
    monitor.Start(window, boxes, [&](const std::wstring& line) { lines.push_back(line); });
    EXPECT_TRUE(monitor.Registered());
    EXPECT_TRUE(boxes.Boxes().empty());

    EXPECT_EQ(SendMessageW(window, WM_DEVICECHANGE, DBT_DEVICEQUERYREMOVE, 0), kWindowsAnswer);
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"WM_DEVICECHANGE 537", L"wParam = DBT_DEVICEQUERYREMOVE"}));
    monitor.Stop();
    EXPECT_FALSE(monitor.Registered());
    EXPECT_EQ(SendMessageW(window, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0), kWindowsAnswer);
    EXPECT_EQ(lines.size(), 2u) << "nothing is logged once stopped";
    DestroyWindow(window);
}

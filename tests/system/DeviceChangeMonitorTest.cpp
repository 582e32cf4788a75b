// The monitor on a window of its own: lines for each device change until it stops, every message passed on,
// and a registration the platform refuses reported once.
#include <gtest/gtest.h>
#include <windows.h>
#include <dbt.h>

#include "host/AppIdentity.h"
#include "support/RecordingMessageBoxes.h"
#include "support/WindowTexts.h"
#include "system/DeviceChangeMonitor.h"

using namespace tarvo;
using namespace tarvo::system;

TEST(DeviceChangeMonitor, LogsEachDeviceChangeUntilItStopsAndPassesEveryMessageOn) {
    tarvo::testing::RecordingMessageBoxes boxes;
    const host::UniqueWindow window(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
    std::vector<std::wstring> lines;
    DeviceChangeMonitor monitor;
    monitor.Start(window.Get(), boxes, [&](const std::wstring& line) { lines.push_back(line); });
    EXPECT_TRUE(monitor.Registered() && boxes.Boxes().empty());
    host::UniqueDeviceNotify second;
    EXPECT_TRUE(RegisterForDeviceChanges(window.Get(), second, boxes) && second);
    SendMessageW(window.Get(), WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    SetWindowTextW(window.Get(), L"passed on");
    monitor.Stop();
    EXPECT_FALSE(monitor.Registered());
    SendMessageW(window.Get(), WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"WM_DEVICECHANGE 537", L"wParam = DBT_DEVNODES_CHANGED"}));
    EXPECT_EQ(tarvo::testing::WindowText(window.Get()), L"passed on");
}

TEST(DeviceChangeMonitor, AFailedRegistrationShowsItsError) {
    tarvo::testing::RecordingMessageBoxes boxes;
    host::UniqueDeviceNotify notification;
    const HWND gone = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    EXPECT_FALSE(RegisterForDeviceChanges(gone, notification, boxes) || notification);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const std::wstring prefix = L"RegisterDeviceNotification failed: ";  // then the platform's error number
    EXPECT_TRUE(boxes.Boxes()[0].text.starts_with(prefix) && std::stoul(boxes.Boxes()[0].text.substr(prefix.size())) != 0);
    EXPECT_TRUE(boxes.Boxes()[0].title == host::ApplicationTitle() && boxes.Boxes()[0].style == MB_OK);
}

// A registration the platform refuses is reported once, and the monitor holds nothing to unregister.
#include <gtest/gtest.h>
#include <windows.h>

#include "host/AppIdentity.h"
#include "support/RecordingMessageBoxes.h"
#include "system/DeviceChangeMonitor.h"

TEST(DeviceChangeMonitor, AFailedRegistrationShowsItsError) {
    tarvo::testing::RecordingMessageBoxes boxes;
    tarvo::host::UniqueDeviceNotify notification;
    const HWND gone = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    EXPECT_FALSE(tarvo::system::RegisterForDeviceChanges(gone, notification, boxes));
    EXPECT_FALSE(notification);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const std::wstring prefix = L"RegisterDeviceNotification failed: ";  // then the platform's error number
    EXPECT_TRUE(boxes.Boxes()[0].text.starts_with(prefix) && std::stoul(boxes.Boxes()[0].text.substr(prefix.size())) != 0);
    EXPECT_EQ(boxes.Boxes()[0].title, tarvo::host::ApplicationTitle());
    EXPECT_EQ(boxes.Boxes()[0].style, static_cast<UINT>(MB_OK));
}

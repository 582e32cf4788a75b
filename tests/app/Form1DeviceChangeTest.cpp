// The device-change monitor on the real main window.
#include <gtest/gtest.h>
#include <windows.h>
#include <dbt.h>

#include "app/Form1.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RegistrySandbox.h"

using namespace tarvo::app;
using Form1DeviceChange = tarvo::testing::RegistrySandboxTest;

TEST_F(Form1DeviceChange, LogsEachNotificationAndPassesEveryMessageOn) {
    tarvo::testing::RecordingMessageBoxes boxes;
    const std::unique_ptr<Form1> form = Form1::Create(GetModuleHandleW(nullptr), boxes);
    ASSERT_TRUE(form);
    EXPECT_TRUE(boxes.Boxes().empty()) << "the registration succeeds";
    DEV_BROADCAST_VOLUME volume{sizeof(DEV_BROADCAST_VOLUME), DBT_DEVTYP_VOLUME, 0, 0, 0};
    const auto record = reinterpret_cast<LPARAM>(&volume);
    EXPECT_EQ(SendMessageW(form->hwnd(), WM_DEVICECHANGE, DBT_DEVICEARRIVAL, record),
              DefWindowProcW(form->hwnd(), WM_DEVICECHANGE, DBT_DEVICEARRIVAL, record));
    SendMessageW(form->hwnd(), WM_COMMAND, MAKEWPARAM(CheckDesign(1).id, BN_CLICKED), 0);
    EXPECT_EQ(form->CheckValue(1), 1) << "other messages reach the window";
    const HWND list = form->Control(kList1Id);
    ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 3);
    wchar_t line[64] = {};
    SendMessageW(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(line));
    EXPECT_STREQ(line, L"Device Type: DBT_DEVTYP_VOLUME");
}

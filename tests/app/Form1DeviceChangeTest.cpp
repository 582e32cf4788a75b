// The device-change monitor on the real main window: WM_DEVICECHANGE adds lines to List1 and every
// message still reaches the window, which gives its own answers.
#include <gtest/gtest.h>
#include <windows.h>
#include <dbt.h>

#include "app/Form1.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RegistrySandbox.h"

using namespace tarvo::app;

namespace {

std::vector<std::wstring> ListLines(HWND list) {
    std::vector<std::wstring> lines;
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::wstring line(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
        line.resize(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()))));
        lines.push_back(line);
    }
    return lines;
}

class Form1DeviceChange : public tarvo::testing::RegistrySandboxTest {
protected:
    tarvo::testing::RecordingMessageBoxes boxes_;
    std::unique_ptr<Form1> form_ = Form1::Create(GetModuleHandleW(nullptr), boxes_);
};

}  // namespace

TEST_F(Form1DeviceChange, LogsEachNotificationAndPassesEveryMessageOn) {
    ASSERT_TRUE(form_);
    EXPECT_TRUE(boxes_.Boxes().empty()) << "the registration succeeds here";
    const HWND window = form_->hwnd();
    DEV_BROADCAST_VOLUME volume{};
    volume.dbcv_size = sizeof volume;
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    const auto record = reinterpret_cast<LPARAM>(&volume);

    EXPECT_EQ(SendMessageW(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, record),
              DefWindowProcW(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, record));
    EXPECT_EQ(SendMessageW(window, WM_DEVICECHANGE, DBT_DEVICEQUERYREMOVE, record),
              DefWindowProcW(window, WM_DEVICECHANGE, DBT_DEVICEQUERYREMOVE, record))
        << "a query to remove a device gets the window's own answer";
    EXPECT_EQ(ListLines(form_->Control(kList1Id)),
              (std::vector<std::wstring>{L"WM_DEVICECHANGE 537", L"wParam = DBT_DEVICEARRIVAL",
                                         L"Device Type: DBT_DEVTYP_VOLUME", L"WM_DEVICECHANGE 537",
                                         L"wParam = DBT_DEVICEQUERYREMOVE"}));

    // The window's own handlers still run: a click on Check1 reaches Form1 and ticks it.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(CheckDesign(1).id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(form_->Control(CheckDesign(1).id)));
    EXPECT_EQ(form_->CheckValue(1), 1);
    EXPECT_EQ(ListLines(form_->Control(kList1Id)).size(), 5u);
}

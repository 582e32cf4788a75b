// Form1 driving a real repair run: the FIX button, the progress bar, the log list, and a close request
// that arrives while the run pauses.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "RepairRunRecorder.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RegistrySandbox.h"

using namespace tarvo::app;

namespace {

std::vector<std::wstring> LogLines(HWND list) {
    std::vector<std::wstring> lines;
    const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::wstring line(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
        line.resize(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()))));
        lines.push_back(line);
    }
    return lines;
}

void PumpMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

class Form1RunTest : public tarvo::testing::RegistrySandboxTest {
protected:
    Form1RunTest() {
        form_->Show(SW_SHOW);
        PumpMessages();
        form_->CheckValue(2, 0);  // keep this run to the unconditional groups
    }
    tarvo::testing::RecordingMessageBoxes boxes_;
    TestRunPlatform platform_;
    std::unique_ptr<Form1> form_ = Form1::Create(GetModuleHandleW(nullptr), boxes_, platform_.platform);
};

}  // namespace

TEST_F(Form1RunTest, TheProgressBarOpensWithItsDesignTimeValues) {
    auto& bar = form_->ProgressBar();
    EXPECT_EQ(bar.Max(), 2100);
    EXPECT_EQ(bar.Value(), 1);
    EXPECT_EQ(bar.Scrolling(), 9);
    EXPECT_EQ(bar.Color(), 0x0000FF00u);
    ASSERT_TRUE(bar.Font());
    EXPECT_EQ(bar.Font()->Description().name, L"Arial");
    EXPECT_EQ(bar.Font()->Description().charset, 178);
    EXPECT_EQ(GetDlgItem(form_->hwnd(), kProgressBar1Id), bar.Window());
}

TEST_F(Form1RunTest, ClickingFixRunsTheRepairRunAndRestoresTheWindow) {
    SendMessageW(form_->Control(kCommand1Id), BM_CLICK, 0, 0);
    const std::vector<std::wstring> lines = LogLines(form_->Control(kList1Id));
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines.front(), L"");  // "Please wait..." blanked at the end
    EXPECT_EQ(lines[lines.size() - 4], L"{");
    EXPECT_EQ(lines[lines.size() - 2], L"Send me your Comments");
    EXPECT_EQ(lines.back(), L"}");
    EXPECT_EQ(form_->ProgressBar().Value(), 2100);
    EXPECT_EQ(form_->ProgressBar().ShowText(), L"100 %");
    EXPECT_TRUE(IsWindowEnabled(form_->Control(kCommand1Id)));
    EXPECT_FALSE(IsWindowVisible(form_->Control(kLabel4Id)));
    EXPECT_FALSE(form_->RunInProgress());
}

TEST_F(Form1RunTest, ACloseRequestDuringARunIsCarriedOutWhenTheRunHasEnded) {
    const HWND window = form_->hwnd();
    PostMessageW(window, WM_CLOSE, 0, 0);  // handled by the run's first pause
    form_->Command1_Click();
    ASSERT_TRUE(IsWindow(window)) << "the window was torn down under the run";
    EXPECT_EQ(LogLines(form_->Control(kList1Id)).back(), L"}");  // the run went to its end
    PumpMessages();
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(Form1RunTest, ASecondRunAppendsAfterTheFirst) {
    form_->Command1_Click();
    const std::size_t first = LogLines(form_->Control(kList1Id)).size();
    form_->Command1_Click();
    const std::vector<std::wstring> lines = LogLines(form_->Control(kList1Id));
    ASSERT_GT(lines.size(), first);
    EXPECT_EQ(lines[first], L"Please wait this might take a several minutes...");
    EXPECT_EQ(lines.front(), L"");
}

// Form1 driving a real repair run: the FIX button, the progress bar, the log list, and a close request
// that arrives while the run pauses.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "app/Form1RunWindow.h"
#include "RepairRunRecorder.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RegistryProbe.h"
#include "support/RegistrySandbox.h"
#include "support/ShellPolicyChecks.h"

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

bool LastLineInView(HWND list) {
    const LRESULT last = SendMessageW(list, LB_GETCOUNT, 0, 0) - 1;
    const LRESULT top = SendMessageW(list, LB_GETTOPINDEX, 0, 0);
    RECT client{};
    GetClientRect(list, &client);
    const LRESULT visible = client.bottom / std::max<LRESULT>(1, SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    return top <= last && last < top + visible;
}

void PumpMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// Answers the USB device question with No and notes what it was asked and how the window looked then.
class QuestionProbe final : public tarvo::host::MessageBoxes {
public:
    int Show(HWND owner, const std::wstring& text, const std::wstring& title, UINT style) override {
        ++asked;
        this->owner = owner;
        this->text = text;
        this->title = title;
        this->style = style;
        labelVisible = IsWindowVisible(GetDlgItem(owner, kLabel4Id)) != FALSE;
        const UINT undo = GetMenuState(GetSystemMenu(owner, FALSE), kUndoLastRunCommand, MF_BYCOMMAND);
        undoEnabled = undo != static_cast<UINT>(-1) && !(undo & (MF_DISABLED | MF_GRAYED));
        endSessionAllowed = SendMessageW(owner, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF) != FALSE;
        fixEnabled = IsWindowEnabled(GetDlgItem(owner, kCommand1Id)) != FALSE;
        return IDNO;
    }
    int asked = 0;
    HWND owner = nullptr;
    std::wstring text, title;
    UINT style = 0;
    bool labelVisible = false;
    bool fixEnabled = true;
    bool undoEnabled = true;
    bool endSessionAllowed = true;
};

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

TEST_F(Form1RunTest, TheLogShowsItsLastLineWhenTheRunPausesAndWhenItEnds) {
    const HWND list = form_->Control(kList1Id);
    {
        Form1RunWindow window(*form_);
        for (int line = 0; line < 40; ++line) window.AddLogLine(L"line " + std::to_wstring(line));
        window.Pause(5);
        EXPECT_TRUE(LastLineInView(list));
    }
    form_->Command1_Click();  // its last four lines come after its last pause
    EXPECT_EQ(LogLines(list).back(), L"}");
    EXPECT_TRUE(LastLineInView(list));
}

TEST_F(Form1RunTest, AFreshWindowsFirstRunDisablesAutorunAndRunsTheUnconditionalGroups) {
    using namespace tarvo::testing;
    const std::unique_ptr<Form1> fresh = Form1::Create(GetModuleHandleW(nullptr), boxes_, platform_.platform);
    ASSERT_TRUE(fresh);
    fresh->Show(SW_SHOW);
    PumpMessages();
    SendMessageW(fresh->Control(kCommand1Id), BM_CLICK, 0, 0);

    const std::vector<std::wstring> lines = LogLines(fresh->Control(kList1Id));
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"", L"Autorun Completly Disabled", L"{", lines.at(3),
                                                L"Send me your Comments", L"}"}));
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, LR"(SOFTWARE\Microsoft\Windows NT\CurrentVersion\IniFileMapping\Autorun.inf)", L""),
              L"@SYS:DoesNotExist");
    EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, kPoliciesExplorer, L"NoDriveTypeAutoRun"), 255u);
    // The four unconditional groups.
    EXPECT_TRUE(RawKeyExists(HKEY_LOCAL_MACHINE, kPoliciesExplorer));
    EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, std::wstring(kDesktopIcons) + L"NewStartPanel", kRecycleBinClsid), 0u);
    EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kUserExplorerAdvanced, L"Hidden"), 1u);
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kRecycleBinNameKey, L""), L"Recycle Bin");
    // Nothing else.
    EXPECT_FALSE(ReadRawValue(HKEY_LOCAL_MACHINE, kPoliciesSystem, L"DisableTaskMgr"));
    EXPECT_FALSE(RawKeyExists(HKEY_LOCAL_MACHINE, kExplorerFolder));
    EXPECT_TRUE(platform_.launcher.Lines().empty());
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST(Form1Question, TheUsbDeviceQuestionIsACriticalYesNoBoxOwnedByTheWindowDuringTheRun) {
    tarvo::testing::RegistrySandbox sandbox;
    QuestionProbe probe;
    TestRunPlatform platform;
    const std::unique_ptr<Form1> form = Form1::Create(GetModuleHandleW(nullptr), probe, platform.platform);
    ASSERT_TRUE(form);
    form->Show(SW_SHOW);
    PumpMessages();
    form->CheckValue(2, 0);
    form->Command1_Click();  // a run to undo
    EXPECT_TRUE(form->UndoMenuItemEnabled());
    form->CheckValue(1, 1);
    form->Command1_Click();

    ASSERT_EQ(probe.asked, 1);
    EXPECT_EQ(probe.owner, form->hwnd());
    EXPECT_EQ(probe.title, L"Tarvo USB Fixer");
    EXPECT_EQ(probe.text, L"Are You Sure About Clear All Of Your USB Device Driver's Information \r\n"
                          L"Include USB Keyboard , USB Modems or Printers ?");
    EXPECT_EQ(probe.style & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(probe.style & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
    EXPECT_EQ(probe.style & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON1));
    EXPECT_EQ(probe.style & MB_MODEMASK, static_cast<UINT>(MB_APPLMODAL));
    // Asked mid-run: the status label shows and FIX is disabled; both are restored at the end.
    EXPECT_TRUE(probe.labelVisible);
    EXPECT_FALSE(probe.fixEnabled);
    EXPECT_FALSE(probe.undoEnabled);
    EXPECT_TRUE(form->UndoMenuItemEnabled());
    // Logoff and shutdown wait for the run, and only for it.
    EXPECT_FALSE(probe.endSessionAllowed);
    EXPECT_NE(SendMessageW(form->hwnd(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), FALSE);
    EXPECT_FALSE(IsWindowVisible(form->Control(kLabel4Id)));
    EXPECT_TRUE(IsWindowEnabled(form->Control(kCommand1Id)));
    // No: nothing logged for this group.
    const std::vector<std::wstring> lines = LogLines(form->Control(kList1Id));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), L"Clearing USB Device Driver's Information .."), 0);
}

TEST_F(Form1RunTest, TabMovesBetweenTheOptionsWhileTheRunPauses) {
    const HWND check6 = form_->Control(CheckDesign(6).id);
    SetFocus(check6);
    ASSERT_EQ(GetFocus(), check6);
    PostMessageW(check6, WM_KEYDOWN, VK_TAB, 0);  // handled by the run's first pause
    form_->Command1_Click();
    EXPECT_EQ(GetFocus(), form_->Control(CheckDesign(7).id));
}

TEST_F(Form1RunTest, TheSystemMenuUndoesTheLastRunAfterAConfirmationThenHasNothingToUndo) {
    using namespace tarvo::testing;
    EXPECT_FALSE(form_->UndoMenuItemEnabled());  // nothing journaled yet
    WriteDword(HKEY_CURRENT_USER, kUserExplorerAdvanced, L"Hidden", 2);
    form_->Command1_Click();
    ASSERT_EQ(ReadDword(HKEY_CURRENT_USER, kUserExplorerAdvanced, L"Hidden"), 1u);
    ASSERT_TRUE(form_->UndoMenuItemEnabled());

    boxes_.Answer(IDNO);
    SendMessageW(form_->hwnd(), WM_SYSCOMMAND, kUndoLastRunCommand, 0);
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    const std::wstring question = boxes_.Boxes()[0].text;
    EXPECT_TRUE(question.starts_with(L"Put back the ")) << question.c_str();
    EXPECT_TRUE(question.ends_with(L" UTC?")) << question.c_str();
    EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kUserExplorerAdvanced, L"Hidden"), 1u);  // No changes nothing

    boxes_.Answer(IDYES);
    SendMessageW(form_->hwnd(), WM_SYSCOMMAND, kUndoLastRunCommand, 0);
    EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kUserExplorerAdvanced, L"Hidden"), 2u);
    EXPECT_TRUE(LogLines(form_->Control(kList1Id)).back().starts_with(L"Undo finished: "));
    EXPECT_FALSE(form_->UndoMenuItemEnabled());
}

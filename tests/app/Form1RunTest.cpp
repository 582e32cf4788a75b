// Form1 driving a real repair run: the FIX button, the progress bar, the log list, the USB device
// question, a close request that arrives while the run pauses, the system menu's scan and undo.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Form1TestSupport.h"
#include "app/Form1RunWindow.h"
#include "app/LogListMenu.h"
#include "journal/JournalFolder.h"
#include "journal/RunJournal.h"
#include "support/RegistryProbe.h"
#include "support/ShellPolicyChecks.h"
#include "support/TempFolder.h"
#include "support/WindowTexts.h"

using namespace tarvo::app;

namespace {

bool LastLineInView(HWND list) {
    const LRESULT last = SendMessageW(list, LB_GETCOUNT, 0, 0) - 1;
    const LRESULT top = SendMessageW(list, LB_GETTOPINDEX, 0, 0);
    RECT client{};
    GetClientRect(list, &client);
    const LRESULT visible = client.bottom / std::max<LRESULT>(1, SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    return top <= last && last < top + visible;
}

// Answers the USB device question with No and notes what it was asked, how the window looked then,
// and what the system menu's scan item did.
class QuestionProbe final : public tarvo::host::MessageBoxes {
public:
    int Show(HWND owner, const std::wstring&, const std::wstring& title, UINT style) override {
        ++asked;
        this->owner = owner;
        this->title = title;
        this->style = style;
        labelVisible = IsWindowVisible(GetDlgItem(owner, kLabel4Id)) != FALSE;
        const UINT undo = GetMenuState(GetSystemMenu(owner, FALSE), kUndoLastRunCommand, MF_BYCOMMAND);
        undoEnabled = undo != static_cast<UINT>(-1) && !(undo & (MF_DISABLED | MF_GRAYED));
        endSessionAllowed = SendMessageW(owner, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF) != FALSE;
        scanEnabled = ScanItemEnabled(owner);  // after the undo item: opening the menu works that out again
        linesBeforeScan = SendMessageW(GetDlgItem(owner, kList1Id), LB_GETCOUNT, 0, 0);
        SendMessageW(owner, WM_SYSCOMMAND, kScanSystemCommand, 0);
        linesAfterScan = SendMessageW(GetDlgItem(owner, kList1Id), LB_GETCOUNT, 0, 0);
        return IDNO;
    }
    int asked = 0;
    HWND owner = nullptr;
    std::wstring title;
    UINT style = 0;
    bool labelVisible = false;
    bool undoEnabled = true;
    bool endSessionAllowed = true;
    bool scanEnabled = true;
    LRESULT linesBeforeScan = 0, linesAfterScan = -1;
};

using Form1RunTest = ShownForm1Test;

}  // namespace

// FIX is disabled for the run, the window is restored at its end, and the keyboard focus is on FIX again.
TEST_F(Form1RunTest, TheSpaceBarOnFixRunsTheRepairsAndTheFocusComesBackToFix) {
    const HWND fix = form_->Control(kCommand1Id);
    EXPECT_EQ(tarvo::testing::ClassName(fix), L"Command");
    EXPECT_EQ(form_->ProgressBar().Max(), 2100);
    // Twice: the second time a window of the program takes the activation during the run and gives
    // it back, as a message box or a command's window does, while FIX is disabled.
    for (const bool activationTaken : {false, true}) {
        bool disabledDuringRun = false;
        SetFocus(fix);
        ASSERT_EQ(GetFocus(), fix);
        // The run's first pause sees FIX disabled, as the property and as the window.
        SetTimer(form_->hwnd(), 1, 1, nullptr);
        tarvo::host::WindowSubclass watch;
        watch.Install(form_->hwnd(), [&](HWND w, UINT m, WPARAM wp, LPARAM lp) {
            if (m == WM_TIMER && form_->RunInProgress()) {
                disabledDuringRun = !IsWindowEnabled(fix) && !form_->Command1().Model().Enabled();
                KillTimer(w, 1);
                if (activationTaken) {
                    const tarvo::host::UniqueWindow box(CreateWindowExW(0, L"STATIC", L"box", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, w,
                                                                          nullptr, nullptr, nullptr));
                    SetActiveWindow(box.Get());
                    EXPECT_NE(GetActiveWindow(), w);
                }  // destroyed: the window is activated again
            }
            return tarvo::host::WindowSubclass::CallPrevious(w, m, wp, lp);
        });
        SendMessageW(fix, WM_KEYDOWN, VK_SPACE, 1);
        SendMessageW(fix, WM_KEYUP, VK_SPACE, 0xC0000001);
        watch.Remove();

        EXPECT_TRUE(disabledDuringRun);
        const std::vector<std::wstring> lines = ListLines(form_->Control(kList1Id));
        ASSERT_EQ(lines.size(), activationTaken ? 12u : 6u);
        // Check2 is the one option ticked when the window opens; "Please wait..." is blanked at the end.
        EXPECT_EQ(lines[0], L"");
        EXPECT_EQ(std::vector<std::wstring>(lines.end() - 5, lines.end()),
                  (std::vector<std::wstring>{L"Autorun Completly Disabled", L"{", lines[3], L"Send me your Comments",
                                             L"}"}));
        EXPECT_EQ(form_->ProgressBar().Value(), 2100);
        EXPECT_EQ(form_->ProgressBar().ShowText(), L"100 %");
        EXPECT_FALSE(IsWindowVisible(form_->Control(kLabel4Id)));
        EXPECT_TRUE(IsWindowEnabled(fix) && form_->Command1().Model().Enabled());
        EXPECT_EQ(GetActiveWindow(), form_->hwnd());
        EXPECT_EQ(GetFocus(), fix) << (activationTaken ? "after another window took the activation" : "");
    }
    EXPECT_TRUE(boxes_.Boxes().empty());
}

// The run's pauses handle what was posted before them (Tab moves between the options; a close request is
// carried out only when the run has ended) and keep the log's last line in view, as does the run's end.
TEST_F(Form1RunTest, TheRunsPausesAnswerTabAndShowTheLastLogLineAndACloseRequestWaitsForTheEnd) {
    const HWND window = form_->hwnd();
    const HWND list = form_->Control(kList1Id);
    {
        Form1RunWindow runWindow(*form_);
        for (int line = 0; line < 40; ++line) runWindow.AddLogLine(L"line " + std::to_wstring(line));
        runWindow.Pause(5);
        EXPECT_TRUE(LastLineInView(list));
    }
    const HWND check6 = form_->Control(CheckDesign(6).id);
    SetFocus(check6);
    ASSERT_EQ(GetFocus(), check6);
    PostMessageW(check6, WM_KEYDOWN, VK_TAB, 0);
    PostMessageW(window, WM_CLOSE, 0, 0);
    form_->Command1_Click();  // its last four lines come after its last pause
    ASSERT_TRUE(IsWindow(window)) << "the window was torn down under the run";
    EXPECT_EQ(GetFocus(), form_->Control(CheckDesign(7).id));
    EXPECT_EQ(ListLines(list).back(), L"}");  // the run went to its end
    EXPECT_TRUE(LastLineInView(list));
    PumpMessages();
    EXPECT_FALSE(IsWindow(window) || form_->hwnd());
}

TEST(Form1Question, TheUsbDeviceQuestionIsACriticalYesNoBoxOwnedByTheWindowDuringTheRun) {
    tarvo::testing::RegistrySandbox sandbox;
    QuestionProbe probe;
    TestRunPlatform platform;
    const std::unique_ptr<Form1> form = ShowForm1(probe, platform.platform);
    ASSERT_TRUE(form);
    form->Command1_Click();  // a run to undo
    // Damage for the second run's autorun group to repair, so that run has changes to undo too.
    tarvo::testing::WriteDword(HKEY_LOCAL_MACHINE, tarvo::testing::kPoliciesExplorer, L"NoDriveTypeAutoRun", 0);
    form->CheckValue(1, 1);
    form->Command1_Click();

    ASSERT_EQ(probe.asked, 1);
    EXPECT_EQ(probe.owner, form->hwnd());
    EXPECT_EQ(probe.title, L"Tarvo USB Fixer");
    EXPECT_EQ(probe.style & (MB_TYPEMASK | MB_ICONMASK | MB_DEFMASK | MB_MODEMASK),
              static_cast<UINT>(MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON1 | MB_APPLMODAL));
    // Asked mid-run: the status label shows and the undo item is disabled.
    EXPECT_TRUE(probe.labelVisible);
    EXPECT_FALSE(probe.undoEnabled);
    EXPECT_TRUE(form->UndoMenuItemEnabled());
    // The scan is disabled and does nothing while the run waits, and is back once it has ended.
    EXPECT_FALSE(probe.scanEnabled);
    EXPECT_EQ(probe.linesAfterScan, probe.linesBeforeScan);
    EXPECT_TRUE(ScanItemEnabled(form->hwnd()));
    // Logoff and shutdown wait for the run, and only for it.
    EXPECT_FALSE(probe.endSessionAllowed);
    EXPECT_NE(SendMessageW(form->hwnd(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), FALSE);
}

TEST_F(Form1RunTest, TheSystemMenuUndoesTheLastRunAfterAConfirmationWhileTheWindowAnswersThenHasNothingToUndo) {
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

    // A newer run the journal refuses is passed over, and the log says so.
    const std::string planted = "{\"journal\":2,\"run\":\"20990101T000000Z\",\"started\":\"2099-01-01 00:00:00 UTC\"}\r\n"
        R"({"change":1,"kind":"value","root":"HKLM","key":"Software\\Elsewhere","name":"x","before":"present","type":1,"data":"6100"})" "\r\n";
    ASSERT_TRUE(tarvo::journal::WriteWholeFile(platform_.journal.MakeFolder(L"20990101T000000Z") + L"\\manifest.jsonl",
                                               tarvo::host::ByteArray(planted.begin(), planted.end())));
    // Undo keeps the window answering, and like a run it carries out a close request only at its end.
    boxes_.Answer(IDYES);
    const HWND window = form_->hwnd();
    const HWND check6 = form_->Control(CheckDesign(6).id);
    SetFocus(check6);
    PostMessageW(check6, WM_KEYDOWN, VK_TAB, 0);  // both handled while the undo goes on
    PostMessageW(window, WM_CLOSE, 0, 0);
    SendMessageW(window, WM_SYSCOMMAND, kUndoLastRunCommand, 0);
    ASSERT_TRUE(IsWindow(window)) << "the window was torn down under the undo";
    EXPECT_EQ(GetFocus(), form_->Control(CheckDesign(7).id));
    EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kUserExplorerAdvanced, L"Hidden"), 2u);
    const std::vector<std::wstring> lines = ListLines(form_->Control(kList1Id));
    EXPECT_TRUE(lines.back().starts_with(L"Undo finished: "));
    const auto starting = [&](const wchar_t* start) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::wstring& line) { return line.starts_with(start); });
    };
    EXPECT_EQ(starting(L"Not offered for undo: "), 1);
    EXPECT_EQ(starting(L"Not offered for undo: 20990101T000000Z ("), 1);
    EXPECT_TRUE(IsWindowEnabled(form_->Control(kCommand1Id)));
    EXPECT_FALSE(form_->UndoMenuItemEnabled());
    PumpMessages();
    EXPECT_FALSE(IsWindow(window));
}

// A saved tree spoilt after the run: undo says which line failed, in the log and in one box (that it then
// puts nothing back is the journal's own test).
TEST_F(Form1RunTest, AnUndoWhoseSavedTreeFailsItsCheckSaysWhy) {
    using namespace tarvo::testing;
    WriteDword(HKEY_LOCAL_MACHINE, LR"(SYSTEM\CurrentControlSet\Enum\USBSTOR\Disk)", L"Capabilities", 16);
    SendMessageW(form_->Control(CheckDesign(4).id), BM_SETCHECK, BST_CHECKED, 0);
    form_->Command1_Click();
    const std::optional<tarvo::journal::JournaledRun> last = tarvo::journal::LastRun(platform_.journal.Path());
    ASSERT_TRUE(last);
    WIN32_FIND_DATAW tree{};
    const tarvo::host::UniqueFindHandle found(FindFirstFileW((last->folder + L"\\*.tree").c_str(), &tree));
    ASSERT_TRUE(found);
    ASSERT_TRUE(tarvo::journal::WriteWholeFile(last->folder + L"\\" + tree.cFileName, {1, 2, 3}));

    int settingsChanges = 0;  // the shell refresh's broadcast reaches this window too
    tarvo::host::WindowSubclass watch;
    watch.Install(form_->hwnd(), [&](HWND w, UINT m, WPARAM wp, LPARAM lp) {
        settingsChanges += m == WM_WININICHANGE;
        return tarvo::host::WindowSubclass::CallPrevious(w, m, wp, lp);
    });
    boxes_.Answer(IDYES);
    SendMessageW(form_->hwnd(), WM_SYSCOMMAND, kUndoLastRunCommand, 0);
    EXPECT_EQ(settingsChanges, 1);
    ASSERT_EQ(boxes_.Boxes().size(), 2u);  // the question, then the refusal
    const std::wstring refusal = boxes_.Boxes()[1].text;
    EXPECT_TRUE(refusal.starts_with(L"The journal of this run was refused (line ")) << refusal.c_str();
    EXPECT_EQ(ListLines(form_->Control(kList1Id)).back(), refusal);
}

// The scan: findings into List1, exactly the options that need repair ticked. That no scan runs during
// a run is checked above, while the run asks its question.
TEST_F(Form1RunTest, TheScanTicksExactlyWhatNeedsRepairAndWritesTheFindings) {
    using namespace tarvo::testing;
    TempFolder windows;
    windows.MakeFolder(L"system32\\drivers");
    windows.MakeFile(L"system32\\drivers\\null.sys", 0);
    platform_.windowsFolder = windows.Path();
    WriteDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableTaskMgr", 1);
    form_->CheckValue(10, 1);  // the Registry Editor is fine: its tick goes
    SendMessageW(form_->hwnd(), WM_SYSCOMMAND, kScanSystemCommand, 0);

    EXPECT_TRUE(boxes_.Boxes().empty());
    // An empty sandbox also lacks the autorun, file-type, USB storage, hidden-file, Folder Options and shell settings.
    std::vector<int> ticked;
    for (int option = 1; option <= tarvo::repairs::kOptionCount; ++option) {
        if (form_->IsTicked(option)) ticked.push_back(option);
    }
    EXPECT_EQ(ticked, (std::vector<int>{2, 3, 5, 6, 8, 12, 13, 17}));
    const std::vector<std::wstring> lines = ListLines(form_->Control(kList1Id));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), L"Scan without changing anything:");
    EXPECT_NE(std::find(lines.begin(), lines.end(), L"6 Enable Task Manager: needs repair"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), L"10 Enable Registry Editor: fine"), lines.end());
    EXPECT_EQ(lines.back(), L"Scan finished: 8 options need repair and are ticked; press FIX to repair them.");
}

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "app/Form1.h"
#include "host/VbMath.h"
#include "host/UniqueHandle.h"
#include "support/RegistrySandbox.h"

using namespace tarvo::app;
using tarvo::host::TwipsToPixels;

namespace {

std::wstring WindowText(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

void SetProgramFilesDir(const wchar_t* folder) {
    RegSetKeyValueW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion", L"ProgramFilesDir", REG_SZ,
                    folder, static_cast<DWORD>((wcslen(folder) + 1) * sizeof(wchar_t)));
}

void PumpMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

class Form1Test : public tarvo::testing::RegistrySandboxTest {
protected:
    std::unique_ptr<Form1> form_ = Form1::Create(GetModuleHandleW(nullptr));
};

}  // namespace

TEST_F(Form1Test, OpensWithItsDesignTimeValues) {
    ASSERT_TRUE(form_);
    EXPECT_EQ(WindowText(form_->hwnd()), L"Tarvo Registry & USB Fixer 2.0.1");
    for (int number = 1; number <= kOptionCount; ++number) {
        const HWND check = form_->Control(CheckDesign(number).id);
        ASSERT_TRUE(check) << number;
        EXPECT_EQ(WindowText(check), CheckDesign(number).caption) << number;
        EXPECT_EQ(form_->CheckValue(number), number == 2 ? 1 : 0) << number;
    }
    EXPECT_EQ(WindowText(form_->Control(CheckDesign(9).id)), L"Reset and Reinstall TCP/IP ");  // trailing blank
    EXPECT_FALSE(IsWindowVisible(form_->Control(kLabel4Id)));
    EXPECT_EQ(WindowText(form_->Control(kLabel4Id)), L"Working...");
    EXPECT_EQ(SendMessageW(form_->Control(kList1Id), LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(form_->Text1(), L"");
    EXPECT_FALSE(IsWindowEnabled(form_->Control(kText1Id)));
    EXPECT_EQ(WindowText(form_->Control(kCommand1Id)), L"FIX");
    EXPECT_FALSE(WindowText(form_->Control(kText2Id)).empty());
}

// The window's design written out once more, apart from the table the window is built from, so that a
// slip in that table shows up here.
TEST(Form1Design, EveryControlHasItsDesignedCaptionPlaceAndTabIndex) {
    struct Expected {
        const wchar_t* name;
        int left, top, width, height, tabIndex;
        const wchar_t* caption;
    };
    const Expected expected[] = {
        {L"Command1", 3555, 870, 2445, 585, 0, L"FIX"},
        {L"XP_ProgressBar1", 165, 330, 9150, 375, 1, L""},
        {L"List1", 120, 4770, 9255, 3150, 2, L""},
        {L"Label4", 7200, 780, 2070, 270, 3, L"Working..."},
        {L"Check6", 3645, 1680, 2355, 345, 4, L"Enable Task Manager"},
        {L"Check7", 6840, 1680, 2355, 345, 5, L"Enable Command Prompt"},
        {L"Check8", 3645, 2064, 2835, 345, 6, L"Fix Show Hidden Files and Folders"},
        {L"Check9", 3645, 2448, 2865, 345, 7, L"Reset and Reinstall TCP/IP "},
        {L"Check10", 6840, 2160, 2355, 345, 8, L"Enable Registry Editor"},
        {L"Check11", 3645, 2832, 2355, 345, 9, L"Reset Winsock"},
        {L"Check12", 6840, 2565, 2055, 345, 10, L"Enable Folder Options"},
        {L"Check13", 6840, 3360, 2355, 345, 11, L"Fix Safe Mod"},
        {L"Check14", 3645, 3216, 2055, 345, 12, L"Fix Check Disk Problem"},
        {L"Text1", 210, 4200, 3825, 345, 13, L""},
        {L"Check15", 240, 3240, 3165, 345, 14, L"Change default Programes installation Folder"},
        {L"Check2", 240, 2850, 2355, 345, 15, L"Perfectly Disable Autorun"},
        {L"Check4", 240, 2070, 3075, 345, 16, L"Reset All ( USB Drive ) Drivers"},
        {L"Check3", 6840, 2955, 2400, 345, 17, L"Fix ( .EXE  .reg  .txt )  Files Association"},
        {L"Check5", 240, 2460, 2355, 345, 18, L"Enable USB Drives"},
        {L"Check1", 240, 1680, 2625, 345, 19, L"Reset All ( USB Device ) Drivers"},
        {L"Check16", 3645, 3600, 2385, 405, 20, L"Enable ChangePassword and LockWorkStation"},
        {L"Check17", 6840, 3585, 2535, 855, 21,
         L"Enable Display properties, CPL, Background properties, Screen saver and setting page"},
        {L"Check18", 240, 3630, 3165, 345, 22, L"Enable And set Visible all Drives"},
        {L"Text2", 180, 8040, 3375, 390, 23, nullptr},  // the contact line's wording is free
    };
    const auto controls = Form1Controls();
    ASSERT_EQ(controls.size(), std::size(expected));
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlDesign& actual = controls[i];
        const Expected& want = expected[i];
        SCOPED_TRACE(want.name);
        EXPECT_STREQ(actual.name, want.name);
        EXPECT_EQ(actual.left, want.left);
        EXPECT_EQ(actual.top, want.top);
        EXPECT_EQ(actual.width, want.width);
        EXPECT_EQ(actual.height, want.height);
        EXPECT_EQ(actual.tabIndex, want.tabIndex);
        if (want.caption) {
            EXPECT_STREQ(actual.caption, want.caption);
        }
    }
    for (int number = 1; number <= kOptionCount; ++number) {
        EXPECT_EQ(CheckDesign(number).name, L"Check" + std::to_wstring(number));
    }
    EXPECT_STREQ(kFormCaption, L"Tarvo Registry & USB Fixer 2.0.1");
    EXPECT_EQ(kClientWidthTwips, 9555);
    EXPECT_EQ(kClientHeightTwips, 8625);
}

TEST_F(Form1Test, ClientAreaAndControlsArePlacedInTwipsAtTheWindowsDpi) {
    ASSERT_TRUE(form_);
    const int dpi = form_->Dpi();
    RECT client{};
    GetClientRect(form_->hwnd(), &client);
    EXPECT_EQ(client.right, TwipsToPixels(kClientWidthTwips, dpi));
    EXPECT_EQ(client.bottom, TwipsToPixels(kClientHeightTwips, dpi));
    for (const ControlDesign& design : Form1Controls()) {
        const HWND control = form_->Control(design.id);
        if (design.kind == ControlKind::ProgressBar && !control) continue;
        ASSERT_TRUE(control) << design.name;
        RECT box{};
        GetWindowRect(control, &box);
        MapWindowPoints(nullptr, form_->hwnd(), reinterpret_cast<POINT*>(&box), 2);
        EXPECT_EQ(box.left, TwipsToPixels(design.left, dpi)) << design.name;
        EXPECT_EQ(box.top, TwipsToPixels(design.top, dpi)) << design.name;
        EXPECT_EQ(box.right - box.left, TwipsToPixels(design.width, dpi)) << design.name;
        EXPECT_EQ(box.bottom - box.top, TwipsToPixels(design.height, dpi)) << design.name;
    }
}

TEST_F(Form1Test, FontsUseTheArabicCharacterSetExceptTheFixButtons) {
    ASSERT_TRUE(form_);
    for (const ControlDesign& design : Form1Controls()) {
        const HWND control = form_->Control(design.id);
        if (!control) continue;
        LOGFONTW font{};
        ASSERT_TRUE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font)) << design.name;
        EXPECT_EQ(font.lfCharSet, design.id == kCommand1Id ? 0 : 178) << design.name;
        EXPECT_STREQ(font.lfFaceName, design.font->face) << design.name;
        EXPECT_EQ(font.lfHeight, -tarvo::host::VbRound(design.font->points * form_->Dpi() / 72.0)) << design.name;
        EXPECT_EQ(font.lfWeight, design.font->bold ? FW_BOLD : FW_NORMAL) << design.name;
    }
}

TEST_F(Form1Test, TabOrderFollowsTheTabIndexes) {
    ASSERT_TRUE(form_);
    // Walk the tab stops from the FIX button (tab index 0) and compare with the design order.
    std::vector<int> expected;
    for (const ControlDesign& design : Form1Controls()) {
        const HWND control = form_->Control(design.id);
        if (control && (GetWindowLongW(control, GWL_STYLE) & WS_TABSTOP) && IsWindowEnabled(control)) expected.push_back(design.id);
    }
    ShowWindow(form_->hwnd(), SW_SHOWNOACTIVATE);
    std::vector<int> walked;
    HWND control = form_->Control(kCommand1Id);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        walked.push_back(GetDlgCtrlID(control));
        control = GetNextDlgTabItem(form_->hwnd(), control, FALSE);
    }
    EXPECT_EQ(walked, expected);
}

TEST_F(Form1Test, Check15TogglesText1WithoutChangingItsText) {
    ASSERT_TRUE(form_);
    form_->Show(SW_SHOW);
    PumpMessages();
    form_->Text1(L"D:\\Apps");
    SendMessageW(form_->Control(CheckDesign(15).id), BM_CLICK, 0, 0);
    EXPECT_EQ(form_->CheckValue(15), 1);
    EXPECT_TRUE(IsWindowEnabled(form_->Control(kText1Id)));
    SendMessageW(form_->Control(CheckDesign(15).id), BM_CLICK, 0, 0);
    EXPECT_EQ(form_->CheckValue(15), 0);
    EXPECT_FALSE(IsWindowEnabled(form_->Control(kText1Id)));
    EXPECT_EQ(form_->Text1(), L"D:\\Apps");
}

TEST_F(Form1Test, AGrayedCheckBoxCountsAsUnticked) {
    ASSERT_TRUE(form_);
    form_->CheckValue(4, 2);
    EXPECT_EQ(form_->CheckValue(4), 2);
    EXPECT_FALSE(form_->IsTicked(4));
    form_->CheckValue(4, 1);
    EXPECT_TRUE(form_->IsTicked(4));
    form_->CheckValue(15, 2);
    EXPECT_FALSE(IsWindowEnabled(form_->Control(kText1Id)));
}

TEST_F(Form1Test, FirstActivationShowsTheProgramFilesFolderInText1) {
    SetProgramFilesDir(L"E:\\Programs");
    ASSERT_TRUE(form_);
    EXPECT_EQ(form_->Text1(), L"");  // nothing is read before the window is shown
    form_->Show(SW_SHOW);
    SetForegroundWindow(form_->hwnd());
    PumpMessages();
    EXPECT_EQ(form_->Text1(), L"E:\\Programs");
    EXPECT_FALSE(IsWindowEnabled(form_->Control(kText1Id)));
    EXPECT_EQ(form_->Registry().ClassKey(), tarvo::registry::RegistryRoot::LocalMachine);
    EXPECT_EQ(form_->Registry().ValueKey(), L"ProgramFilesDir");
}

TEST_F(Form1Test, AMissingProgramFilesFolderLeavesText1Empty) {
    ASSERT_TRUE(form_);
    form_->Show(SW_SHOW);
    PumpMessages();
    EXPECT_EQ(form_->Text1(), L"");
}

TEST_F(Form1Test, ReactivationFromOutsideTheProgramKeepsWhatTheUserTyped) {
    SetProgramFilesDir(L"E:\\Programs");
    ASSERT_TRUE(form_);
    form_->Show(SW_SHOW);
    PumpMessages();
    form_->Text1(L"F:\\Typed");
    // Activation from another application (no window of this program) is not a new activation.
    SendMessageW(form_->hwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(form_->Text1(), L"F:\\Typed");
}

// A top-level window of this program that is not Form1, optionally of the dialog class or owned by Form1.
tarvo::host::UniqueWindow OtherWindow(const wchar_t* className, HWND owner = nullptr) {
    return tarvo::host::UniqueWindow(CreateWindowExW(0, className, L"", WS_POPUP, 0, 0, 10, 10, owner, nullptr,
                                                     GetModuleHandleW(nullptr), nullptr));
}

TEST_F(Form1Test, ActivationFromAnotherWindowOfTheProgramReadsTheFolderAgain) {
    SetProgramFilesDir(L"E:\\Programs");
    ASSERT_TRUE(form_);
    form_->Show(SW_SHOW);
    PumpMessages();
    const tarvo::host::UniqueWindow other = OtherWindow(L"Static");
    const tarvo::host::UniqueWindow owned = OtherWindow(L"Static", form_->hwnd());  // a form the window owns
    ASSERT_TRUE(other);
    ASSERT_TRUE(owned);
    for (const HWND previous : {other.Get(), owned.Get()}) {
        for (const WPARAM how : {WPARAM{WA_ACTIVE}, WPARAM{WA_CLICKACTIVE}}) {
            form_->Text1(L"F:\\Typed");
            SendMessageW(form_->hwnd(), WM_ACTIVATE, how, reinterpret_cast<LPARAM>(previous));
            EXPECT_EQ(form_->Text1(), L"E:\\Programs");
        }
    }
}

TEST_F(Form1Test, ActivationFromADialogOrADeactivationKeepsWhatTheUserTyped) {
    SetProgramFilesDir(L"E:\\Programs");
    ASSERT_TRUE(form_);
    form_->Show(SW_SHOW);
    PumpMessages();
    form_->Text1(L"F:\\Typed");
    const tarvo::host::UniqueWindow dialog = OtherWindow(L"#32770", form_->hwnd());  // a message box is one
    ASSERT_TRUE(dialog);
    SendMessageW(form_->hwnd(), WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(dialog.Get()));
    SendMessageW(form_->hwnd(), WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(dialog.Get()));
    SendMessageW(form_->hwnd(), WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(form_->hwnd()));
    EXPECT_EQ(form_->Text1(), L"F:\\Typed");
}

TEST_F(Form1Test, ClosingTheWindowDestroysIt) {
    ASSERT_TRUE(form_);
    const HWND hwnd = form_->hwnd();
    SendMessageW(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(form_->hwnd(), nullptr);
}

TEST_F(Form1Test, TheKeyboardFocusStartsOnFixAndComesBackToTheControlThatHadIt) {
    ASSERT_TRUE(form_);
    form_->Show(SW_SHOW);
    SetForegroundWindow(form_->hwnd());
    PumpMessages();
    EXPECT_EQ(GetFocus(), form_->Control(kCommand1Id)) << "the first control in tab order";

    const HWND check3 = form_->Control(CheckDesign(3).id);
    SetFocus(check3);
    const tarvo::host::UniqueWindow other(CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                                                          nullptr, GetModuleHandleW(nullptr), nullptr));
    ASSERT_TRUE(other);
    SetActiveWindow(other.Get());
    PumpMessages();
    ASSERT_NE(GetFocus(), check3);
    SetActiveWindow(form_->hwnd());
    PumpMessages();
    EXPECT_EQ(GetFocus(), check3);
}

/*
 * Tests LogListMenu installed on a list box. It covers copying selected or all lines through menu
 * commands and Ctrl shortcuts, and saving the log to a path from a scripted chooser. It also
 * covers the context menu's items and grey states, and Ctrl+A on Form1's own List1. Before each
 * test a fixture builds an extended-selection list of four lines under a hidden popup and installs
 * the menu. ControlKeyHeld fakes Ctrl in the thread's key state, so WM_KEYDOWN messages sent
 * straight to the list read as Ctrl shortcuts.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "app/LogListMenu.h"
#include "host/UniqueHandle.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RegistrySandbox.h"
#include "support/TempFolder.h"
#include "system/Clipboard.h"
#include "system/LogFile.h"

using namespace tarvo::app;

namespace {

// Stands in for the save dialog. An empty answer acts as Cancel, and the suggested name is kept
// for the test to check.
class ScriptedChooser final : public SaveFileChooser {
public:
    std::optional<std::wstring> answer;
    std::wstring suggested;
    std::optional<std::wstring> ChooseSavePath(HWND, const std::wstring& suggestedName) override {
        suggested = suggestedName;
        return answer;
    }
};

// Holds Ctrl down for this thread's key state, as a user's key press would.
class ControlKeyHeld {
public:
    // Sets the high bit (0x80) of VK_CONTROL in a copy of the key state. GetKeyState then reports
    // Ctrl as down for this thread.
    ControlKeyHeld() {
        GetKeyboardState(saved_);
        BYTE held[256];
        GetKeyboardState(held);
        held[VK_CONTROL] = 0x80;
        SetKeyboardState(held);
    }
    // Puts the saved state back, so later messages and tests do not see Ctrl held.
    ~ControlKeyHeld() { SetKeyboardState(saved_); }

private:
    BYTE saved_[256] = {};
};

class LogListMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent_.Reset(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr));
        // LBS_EXTENDEDSEL makes the list multi-select, which LB_SETSEL and LB_GETSELCOUNT need.
        list_ = CreateWindowExW(0, L"LISTBOX", L"", WS_CHILD | LBS_NOTIFY | LBS_EXTENDEDSEL, 0, 0, 400, 300,
                                parent_.Get(), nullptr, nullptr, nullptr);
        ASSERT_TRUE(list_);
        // The list has no LBS_SORT, so the lines keep this order, which the clipboard expectations
        // rely on.
        for (const wchar_t* line : {L"Please wait", L"Autorun Completly Disabled", L"{", L"}"}) {
            SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
        }
        ASSERT_TRUE(menu_.Install(list_));
    }

    tarvo::host::UniqueWindow parent_;
    HWND list_ = nullptr;
    tarvo::testing::RecordingMessageBoxes boxes_;
    ScriptedChooser chooser_;
    // Members are built in declaration order, so boxes_ and chooser_ exist before menu_ is
    // constructed from them.
    LogListMenu menu_{boxes_, chooser_};
};

}  // namespace

TEST_F(LogListMenuTest, CopiesTheSelectedLinesInOrderNothingWhenNoneIsAndCtrlASelectsEveryLine) {
    // A known clipboard text shows afterwards whether anything was copied.
    ASSERT_TRUE(tarvo::system::CopyTextToClipboard(list_, L"kept"));
    // With no line selected, CopySelected reports false and leaves the clipboard alone.
    EXPECT_FALSE(menu_.Run(LogMenuCommand::CopySelected));
    EXPECT_EQ(tarvo::system::ClipboardText(list_), L"kept");

    SendMessageW(list_, LB_SETSEL, TRUE, 3);
    SendMessageW(list_, LB_SETSEL, TRUE, 1);
    // Without Ctrl held, 'C' is no shortcut and copies nothing.
    SendMessageW(list_, WM_KEYDOWN, 'C', 0);  // without Ctrl
    EXPECT_EQ(tarvo::system::ClipboardText(list_), L"kept");
    ASSERT_TRUE(menu_.Run(LogMenuCommand::CopySelected));
    EXPECT_EQ(tarvo::system::ClipboardText(list_), L"Autorun Completly Disabled\r\n}");
    {
        ControlKeyHeld control;
        SendMessageW(list_, WM_KEYDOWN, 'A', 0);
        SendMessageW(list_, WM_KEYDOWN, 'C', 0);
    }
    EXPECT_EQ(SendMessageW(list_, LB_GETSELCOUNT, 0, 0), 4);
    EXPECT_EQ(tarvo::system::ClipboardText(list_), L"Please wait\r\nAutorun Completly Disabled\r\n{\r\n}");
    SendMessageW(list_, LB_SETCARETINDEX, 0, FALSE);
    SendMessageW(list_, WM_CHAR, 'A', 0);  // not a control character: the list's own type-ahead
    EXPECT_EQ(SendMessageW(list_, LB_GETCARETINDEX, 0, 0), 1);
}

TEST_F(LogListMenuTest, SaveAsWritesTheLogFormatToTheChosenFileAndSaysWhereItFailedButNothingOnCancel) {
    tarvo::testing::TempFolder folder;
    // No answer is set yet, so the chooser cancels: Run returns false and shows no box.
    EXPECT_FALSE(menu_.Run(LogMenuCommand::SaveAs));  // cancelled
    EXPECT_EQ(chooser_.suggested.rfind(L"Tarvo USB Repair log ", 0), 0u);
    chooser_.answer = folder.Path() + L"\\ticket.txt";
    ASSERT_TRUE(menu_.Run(LogMenuCommand::SaveAs));
    std::ifstream saved(chooser_.answer->c_str(), std::ios::binary);
    // The saved file must hold exactly the bytes LogFileBytes gives for the list's lines.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), tarvo::system::LogFileBytes(ListLines(list_)));

    // A folder that does not exist makes the write fail. One exclamation box then names the chosen
    // path.
    chooser_.answer = folder.Path() + L"\\gone\\ticket.txt";
    EXPECT_FALSE(menu_.Run(LogMenuCommand::SaveAs));
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_NE(boxes_.Boxes()[0].text.find(*chooser_.answer), std::wstring::npos);
    EXPECT_EQ(boxes_.Boxes()[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    // The name suggested carries the local date and time.
    SYSTEMTIME time{};
    // Month, day, hour and minute are padded to two digits, and hour and minute are written
    // together with no separator.
    time.wYear = 2026, time.wMonth = 12, time.wDay = 7, time.wHour = 9, time.wMinute = 5;
    EXPECT_EQ(SuggestedLogFileName(time), L"Tarvo USB Repair log 2026-12-07 0905.txt");
}

namespace {

// Kept at namespace scope because the timer callback is a plain function with nowhere else to put
// what it saw.
std::vector<std::wstring> shownItems;  // "text", "text (grey)" or "-", as the open menu showed them
void CALLBACK ChooseSecondItem(HWND, UINT, UINT_PTR timer, DWORD) {
    // Killed first, so the callback runs once even though the menu's loop keeps dispatching
    // timers.
    KillTimer(nullptr, timer);
    // "#32768" is the class of the open popup menu window, and MN_GETHMENU returns the menu it
    // shows.
    const auto menu = reinterpret_cast<HMENU>(SendMessageW(FindWindowW(L"#32768", nullptr), MN_GETHMENU, 0, 0));
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(menu, i, text, 64, MF_BYPOSITION);
        const UINT state = GetMenuState(menu, i, MF_BYPOSITION);
        shownItems.push_back(state & MF_SEPARATOR ? L"-" : std::wstring(text) + (state & MF_GRAYED ? L" (grey)" : L""));
    }
    // Posted rather than sent, so the menu's own loop handles the keys after this callback
    // returns. The test expects them to land on "Copy all".
    for (const UINT key : {VK_DOWN, VK_DOWN, VK_RETURN}) PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
}

}  // namespace

TEST_F(LogListMenuTest, TheContextMenuOffersWhatTheListAllowsAndRunsTheChosenCommand) {
    ASSERT_TRUE(tarvo::system::CopyTextToClipboard(list_, L"kept"));
    shownItems.clear();
    SetTimer(nullptr, 0, 50, &ChooseSecondItem);
    // The lParam of -1 marks a context menu asked for from the keyboard. SendMessageW returns only
    // once the menu has closed.
    SendMessageW(list_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list_), -1);  // from the keyboard
    // "Copy selected lines" is grey because no line is selected in this test.
    EXPECT_EQ(shownItems, (std::vector<std::wstring>{L"Copy selected lines\tCtrl+C (grey)", L"Copy all", L"-",
                                                     L"Save log as..."}));
    EXPECT_EQ(tarvo::system::ClipboardText(list_), L"Please wait\r\nAutorun Completly Disabled\r\n{\r\n}");
}

// Runs against the sandboxed registry, so creating Form1 reads no real settings.
TEST(Form1LogMenu, List1SelectsEveryLineOnCtrlA) {
    tarvo::testing::RegistrySandbox sandbox;
    const std::unique_ptr<Form1> form = Form1::Create(GetModuleHandleW(nullptr));
    ASSERT_TRUE(form);
    form->AddLogLine(L"one");
    form->AddLogLine(L"two");
    ControlKeyHeld control;
    SendMessageW(form->Control(kList1Id), WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(SendMessageW(form->Control(kList1Id), LB_GETSELCOUNT, 0, 0), 2);
}

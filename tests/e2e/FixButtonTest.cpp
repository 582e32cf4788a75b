// The real program's FIX button: a Command window that shows its balloon tooltip when hovered and
// starts the repair run from the space bar. The run changes the machine's registry, so that part
// runs only inside Wine's throwaway test prefix, never on a real Windows machine.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <string>

#include "RunningProgram.h"
#include "app/Form1Layout.h"

using namespace tarvo::app;
using namespace std::chrono_literals;
using tarvo::testing::RunningProgram;
using tarvo::testing::UnderWine;
using tarvo::testing::WaitFor;

namespace {

// The balloon tooltip of the program's process, if one exists.
HWND FindBalloon(DWORD processId) {
    struct Search {
        DWORD processId;
        HWND found = nullptr;
    } search{processId};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner != s.processId || tarvo::testing::ClassName(window) != TOOLTIPS_CLASSW) return TRUE;
            if (!(GetWindowLongW(window, GWL_STYLE) & TTS_BALLOON)) return TRUE;
            s.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring FirstLogLine(HWND list) {
    DWORD_PTR count = 0;
    if (!SendMessageTimeoutW(list, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 2000, &count) || count == 0) return L"";
    DWORD_PTR length = 0;
    SendMessageTimeoutW(list, LB_GETTEXTLEN, 0, 0, SMTO_ABORTIFHUNG, 2000, &length);
    if (length >= 512) return L"";
    wchar_t text[512] = {};
    SendMessageTimeoutW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, nullptr);
    return text;
}

}  // namespace

TEST(Program, FixIsACommandButtonWithABalloonTooltipAndTheSpaceBarStartsTheRun) {
    SetCursorPos(0, 0);
    RunningProgram program;
    ASSERT_TRUE(program.Process()) << "cannot start the program";
    HWND window = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (window = FindWindowW(nullptr, kFormCaption)) != nullptr && IsWindowVisible(window); }, 30s));
    const HWND fix = GetDlgItem(window, kCommand1Id);
    ASSERT_TRUE(fix);
    EXPECT_EQ(tarvo::testing::ClassName(fix), L"Command");
    EXPECT_EQ(tarvo::testing::WindowText(fix), L"FIX");

    // Hovering makes the button hot, which makes its tooltip.
    RECT box{};
    GetWindowRect(fix, &box);
    SetCursorPos((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    PostMessageW(fix, WM_MOUSEMOVE, 0, MAKELPARAM((box.right - box.left) / 2, (box.bottom - box.top) / 2));
    HWND balloon = nullptr;
    EXPECT_TRUE(WaitFor([&] { return (balloon = FindBalloon(program.ProcessId())) != nullptr; }, 10s));
    if (balloon) {
        EXPECT_EQ(GetWindow(balloon, GW_OWNER), window);
    }

    if (UnderWine()) {
        PostMessageW(fix, WM_KEYDOWN, VK_SPACE, 1);
        PostMessageW(fix, WM_KEYUP, VK_SPACE, 0xC0000001);
        const HWND list = GetDlgItem(window, kList1Id);
        EXPECT_TRUE(WaitFor([&] { return FirstLogLine(list) == L"Please wait this might take a several minutes..."; }, 30s));
    }

    PostMessageW(window, WM_CLOSE, 0, 0);  // carried out once the run has ended
    EXPECT_EQ(WaitForSingleObject(program.Process(), 60000), WAIT_OBJECT_0);
}

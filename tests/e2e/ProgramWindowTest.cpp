// Starts the real Tarvo USB Repair.exe, finds its window by title, reads its options and the folder box,
// and closes it again.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>

#include "RunningProgram.h"
#include "app/Form1Layout.h"

using namespace tarvo::app;
using namespace std::chrono_literals;
using tarvo::testing::RunningProgram;
using tarvo::testing::WaitFor;
using tarvo::testing::WindowText;

namespace {

std::wstring ProgramFilesDir() {
    wchar_t folder[MAX_PATH] = {};
    DWORD size = sizeof folder;
    RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion", L"ProgramFilesDir", RRF_RT_REG_SZ,
                 nullptr, folder, &size);
    return folder;
}

}  // namespace

TEST(Program, ShowsItsOptionsAndTheProgramFilesFolderThenCloses) {
    RunningProgram program;
    ASSERT_TRUE(program.Process()) << "cannot start the program";

    HWND window = nullptr;
    // Visible means created, loaded and shown: the controls exist by then.
    ASSERT_TRUE(WaitFor([&] { return (window = FindWindowW(nullptr, kFormCaption)) != nullptr && IsWindowVisible(window); }, 30s));

    for (int number = 1; number <= kOptionCount; ++number) {
        const HWND check = GetDlgItem(window, CheckDesign(number).id);
        ASSERT_TRUE(check) << "Check" << number;
        EXPECT_EQ(WindowText(check), CheckDesign(number).caption) << "Check" << number;
        EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), number == 2 ? BST_CHECKED : BST_UNCHECKED) << "Check" << number;
    }
    const HWND text1 = GetDlgItem(window, kText1Id);
    ASSERT_TRUE(text1);
    const std::wstring expected = ProgramFilesDir();
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(WaitFor([&] { return WindowText(text1) == expected; }, 10s)) << "Text1 holds " << WindowText(text1).size() << " characters";
    EXPECT_FALSE(IsWindowEnabled(text1));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, kLabel4Id)));

    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(program.Process(), 15000), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    GetExitCodeProcess(program.Process(), &exitCode);
    EXPECT_EQ(exitCode, 0u);
}

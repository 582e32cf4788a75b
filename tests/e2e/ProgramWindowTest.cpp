// Starts the real Tarvo USB Repair.exe, finds its window by title, reads the folder box, and closes it
// again (the options themselves are checked in the window's own tests).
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

TEST(Program, ShowsTheProgramFilesFolderThenCloses) {
    RunningProgram program;
    ASSERT_TRUE(program.Process()) << "cannot start the program";

    HWND window = nullptr;
    // Visible means created, loaded and shown: the controls exist by then.
    ASSERT_TRUE(WaitFor([&] { return (window = FindWindowW(nullptr, kFormCaption)) != nullptr && IsWindowVisible(window); }, 30s));

    EXPECT_EQ(SendMessageW(GetDlgItem(window, CheckDesign(2).id), BM_GETCHECK, 0, 0), BST_CHECKED);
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

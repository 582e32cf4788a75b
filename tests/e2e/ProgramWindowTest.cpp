// Starts the real Tarvo USB Repair.exe, finds its window by title, reads the folder box, and closes it
// again (the window itself is checked in-process by the app tests).
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <optional>
#include <string>

#include "RunningProgram.h"
#include "app/Form1Layout.h"
#include "support/RegistryProbe.h"

using namespace tarvo::app;
using namespace std::chrono_literals;
using tarvo::testing::RunningProgram;
using tarvo::testing::WaitFor;
using tarvo::testing::WindowText;

TEST(Program, ShowsTheProgramFilesFolderThenCloses) {
    RunningProgram program;
    ASSERT_TRUE(program.Process()) << "cannot start the program";

    HWND window = nullptr;
    // Visible means created, loaded and shown: the controls exist by then.
    ASSERT_TRUE(WaitFor([&] { return (window = FindWindowW(nullptr, kFormCaption)) != nullptr && IsWindowVisible(window); }, 30s));

    const HWND text1 = GetDlgItem(window, kText1Id);
    const std::optional<std::wstring> expected = tarvo::testing::ReadString(
        HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion", L"ProgramFilesDir");
    ASSERT_TRUE(expected && !expected->empty());
    EXPECT_TRUE(WaitFor([&] { return WindowText(text1) == *expected; }, 10s))
        << "Text1 holds " << WindowText(text1).size() << " characters";

    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(program.Process(), 15000), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    GetExitCodeProcess(program.Process(), &exitCode);
    EXPECT_EQ(exitCode, 0u);
}

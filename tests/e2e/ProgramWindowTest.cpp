// Starts the real Tarvo USB Repair.exe, finds its window by title, reads its options and the folder box,
// and closes it again.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/Form1Layout.h"
#include "host/AppIdentity.h"
#include "host/UniqueHandle.h"

using namespace tarvo::app;
using namespace std::chrono_literals;

namespace {

std::wstring WindowText(HWND window) {
    wchar_t text[512] = {};
    SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, nullptr);
    return text;
}

template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

std::wstring ProgramFilesDir() {
    wchar_t folder[MAX_PATH] = {};
    DWORD size = sizeof folder;
    RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion", L"ProgramFilesDir", RRF_RT_REG_SZ,
                 nullptr, folder, &size);
    return folder;
}

class RunningProgram {
public:
    RunningProgram() {
        std::wstring commandLine = L"\"" + tarvo::host::ExecutableFolder() + L"\\Tarvo USB Repair.exe\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
            process_.Reset(info.hProcess);
            tarvo::host::UniqueKernelHandle thread(info.hThread);
        }
    }
    ~RunningProgram() {
        if (process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT) TerminateProcess(process_.Get(), 1);
    }
    HANDLE Process() const { return process_.Get(); }

private:
    tarvo::host::UniqueKernelHandle process_;
};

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

// The real launcher against real programs: a harmless command runs by itself, a child starts in a
// normal window and is not waited for, a missing program is reported as not started.
#include "system/ProcessLauncher.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>

#include "host/UniqueHandle.h"
#include "support/TempFolder.h"

namespace tarvo::system {
namespace {

std::wstring SystemFolder() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder, length);
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

TEST(ProcessLauncher, StartsACommandThatRunsOnByItself) {
    const testing::TempFolder temp;
    const std::wstring marker = temp.Path() + L"\\ran.txt";
    ProcessLauncher launcher;
    ASSERT_TRUE(launcher.Start(L"\"" + SystemFolder() + L"\\cmd.exe\" /c echo ran> \"" + marker + L"\""));
    // The launcher does not wait; the test does, within a bound, for the command's file to appear.
    for (int attempt = 0; attempt < 600 && !Exists(marker); ++attempt) Sleep(50);
    EXPECT_TRUE(Exists(marker));
    // Let cmd close the file before the folder is removed.
    for (int attempt = 0; attempt < 100 && !DeleteFileW(marker.c_str()); ++attempt) Sleep(50);
}

// This test program started again as the launcher's child: the variable names its events.
constexpr wchar_t kChildVariable[] = L"TARVO_LAUNCHER_CHILD";
constexpr DWORD kChildPatienceMs = 20000;

host::UniqueKernelHandle ChildEvent(const std::wstring& base, const wchar_t* name) {
    return host::UniqueKernelHandle(CreateEventW(nullptr, TRUE, FALSE, (base + name).c_str()));
}

// Runs only in the child: says how it was asked to show its window, then waits for the test to say
// that the launcher has returned.
TEST(LauncherChild, ReportsHowItWasShownAndWaitsForTheTest) {
    wchar_t base[128] = {};
    if (!GetEnvironmentVariableW(kChildVariable, base, 128)) GTEST_SKIP() << "runs only as the launcher test's child";
    STARTUPINFOW startup{};
    GetStartupInfoW(&startup);
    const auto started = ChildEvent(base, L"Started");
    const auto normal = ChildEvent(base, L"Normal");
    const auto go = ChildEvent(base, L"Go");
    const auto done = ChildEvent(base, L"Done");
    if ((startup.dwFlags & STARTF_USESHOWWINDOW) && startup.wShowWindow == SW_SHOWNORMAL) SetEvent(normal.Get());
    SetEvent(started.Get());
    if (WaitForSingleObject(go.Get(), kChildPatienceMs) == WAIT_OBJECT_0) SetEvent(done.Get());
}

TEST(ProcessLauncher, StartsInANormalWindowAndNeverWaits) {
    const std::wstring base = L"TarvoLauncherTest" + std::to_wstring(GetCurrentProcessId());
    const auto started = ChildEvent(base, L"Started");
    const auto normal = ChildEvent(base, L"Normal");
    const auto go = ChildEvent(base, L"Go");
    const auto done = ChildEvent(base, L"Done");
    ASSERT_TRUE(started && normal && go && done);
    wchar_t self[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);

    ProcessLauncher launcher;
    ASSERT_TRUE(SetEnvironmentVariableW(kChildVariable, base.c_str()));
    const auto before = std::chrono::steady_clock::now();
    const bool launched = launcher.BeginStart(L"\"" + std::wstring(self) + L"\" --gtest_filter=LauncherChild.*").get().started;
    const auto took = std::chrono::steady_clock::now() - before;
    SetEnvironmentVariableW(kChildVariable, nullptr);
    ASSERT_TRUE(launched);
    // The child waits for "go", which comes only now: a launcher that waited for it would have
    // returned only when the child gave up.
    EXPECT_LT(took, std::chrono::milliseconds(kChildPatienceMs / 2));
    ASSERT_EQ(WaitForSingleObject(started.Get(), kChildPatienceMs), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(normal.Get(), 0), WAIT_OBJECT_0) << "not asked for a normal window";
    SetEvent(go.Get());
    EXPECT_EQ(WaitForSingleObject(done.Get(), kChildPatienceMs), WAIT_OBJECT_0);
}

TEST(ProcessLauncher, AMissingProgramIsNotStartedAndDoesNotThrow) {
    const testing::TempFolder temp;
    ProcessLauncher launcher;
    bool started = true;
    EXPECT_NO_THROW(started = launcher.Start(L"\"" + temp.Path() + L"\\missing.exe\" /d"));
    EXPECT_FALSE(started);
    // Started on a thread of its own, the error still comes back with the outcome.
    const StartOutcome outcome = launcher.BeginStart(L"\"" + temp.Path() + L"\\missing.exe\" /d").get();
    EXPECT_FALSE(outcome.started);
    EXPECT_EQ(outcome.error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    const std::wstring chkntfs = SystemFolder() + L"\\chkntfs.exe";
    if (Exists(chkntfs)) GTEST_SKIP() << "this system has chkntfs";
    EXPECT_NO_THROW(started = launcher.Start(L"\"" + chkntfs + L"\" /d"));
    EXPECT_FALSE(started);
}

}  // namespace
}  // namespace tarvo::system

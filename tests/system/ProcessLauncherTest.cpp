// The real launcher against real programs: in the window's way a child starts in a normal window and
// is not waited for; in the console program's way it starts hidden and its exit code is read; a
// missing program is reported as not started.
#include "system/ProcessLauncher.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>

#include "host/UniqueHandle.h"
#include "support/TempFolder.h"

namespace tarvo::system {
namespace {

// This test program started again as the launcher's child: the variable names its events.
constexpr wchar_t kChildVariable[] = L"TARVO_LAUNCHER_CHILD";
constexpr wchar_t kHiddenChildVariable[] = L"TARVO_LAUNCHER_HIDDEN_CHILD";
constexpr DWORD kChildPatienceMs = 20000;

struct ChildEvents {
    explicit ChildEvents(const std::wstring& base)
        : started(Make(base, L"Started")), normal(Make(base, L"Normal")), go(Make(base, L"Go")), done(Make(base, L"Done")) {}
    static host::UniqueKernelHandle Make(const std::wstring& base, const wchar_t* name) {
        return host::UniqueKernelHandle(CreateEventW(nullptr, TRUE, FALSE, (base + name).c_str()));
    }
    host::UniqueKernelHandle started, normal, go, done;
};

// Runs only in the child: says how it was asked to show its window, then waits for the test to say
// that the launcher has returned.
TEST(LauncherChild, ReportsHowItWasShownAndWaitsForTheTest) {
    wchar_t base[128] = {};
    if (!GetEnvironmentVariableW(kChildVariable, base, 128)) GTEST_SKIP() << "runs only as the launcher test's child";
    STARTUPINFOW startup{};
    GetStartupInfoW(&startup);
    const ChildEvents events(base);
    if ((startup.dwFlags & STARTF_USESHOWWINDOW) && startup.wShowWindow == SW_SHOWNORMAL) SetEvent(events.normal.Get());
    SetEvent(events.started.Get());
    if (WaitForSingleObject(events.go.Get(), kChildPatienceMs) == WAIT_OBJECT_0) SetEvent(events.done.Get());
}

TEST(ProcessLauncher, StartsInANormalWindowAndNeverWaits) {
    const std::wstring base = L"TarvoLauncherTest" + std::to_wstring(GetCurrentProcessId());
    const ChildEvents events(base);
    ASSERT_TRUE(events.started && events.normal && events.go && events.done);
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
    ASSERT_EQ(WaitForSingleObject(events.started.Get(), kChildPatienceMs), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(events.normal.Get(), 0), WAIT_OBJECT_0) << "not asked for a normal window";
    SetEvent(events.go.Get());
    EXPECT_EQ(WaitForSingleObject(events.done.Get(), kChildPatienceMs), WAIT_OBJECT_0);
}

// Runs only in the child of the hidden launcher: ends with 7 when asked to hide its window, 8 otherwise.
TEST(LauncherHiddenChild, ExitsWithACodeThatSaysHowItWasShown) {
    if (!GetEnvironmentVariableW(kHiddenChildVariable, nullptr, 0)) GTEST_SKIP() << "runs only as the hidden launcher test's child";
    STARTUPINFOW startup{};
    GetStartupInfoW(&startup);
    ExitProcess((startup.dwFlags & STARTF_USESHOWWINDOW) && startup.wShowWindow == SW_HIDE ? 7 : 8);
}

TEST(ProcessLauncher, HiddenAndWaitedReadsTheExitCodeOfAHiddenChild) {
    wchar_t self[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    ProcessLauncher launcher = ProcessLauncher::HiddenAndWaited(kChildPatienceMs);
    ASSERT_TRUE(SetEnvironmentVariableW(kHiddenChildVariable, L"1"));
    const StartOutcome outcome = launcher.BeginStart(L"\"" + std::wstring(self) + L"\" --gtest_filter=LauncherHiddenChild.*").get();
    SetEnvironmentVariableW(kHiddenChildVariable, nullptr);
    EXPECT_TRUE(outcome.started);
    EXPECT_EQ(outcome.ended, StartOutcome::Ended::Exited);
    EXPECT_EQ(outcome.exitCode, 7u);
}

TEST(ProcessLauncher, AMissingProgramIsNotStartedAndDoesNotThrow) {
    const testing::TempFolder temp;
    const std::wstring missing = L"\"" + temp.Path() + L"\\missing.exe\" /d";
    ProcessLauncher launcher;
    EXPECT_FALSE(launcher.Start(missing));
    // Started on a thread of its own, the error still comes back with the outcome.
    const StartOutcome outcome = launcher.BeginStart(missing).get();
    EXPECT_TRUE(!outcome.started && outcome.error == ERROR_FILE_NOT_FOUND);
}

TEST(CommandLauncher, BeginStartGivesWhatStartGaveOrThrew) {
    struct Scripted final : CommandLauncher {
        std::function<bool()> start;
        bool Start(const std::wstring&) override { return start(); }
    } launcher;
    launcher.start = [] { return true; };
    EXPECT_TRUE(launcher.BeginStart(L"x").get().started);
    launcher.start = [] { return SetLastError(ERROR_ACCESS_DENIED), false; };
    const StartOutcome refused = launcher.BeginStart(L"x").get();
    EXPECT_TRUE(!refused.started && refused.error == ERROR_ACCESS_DENIED);
    launcher.start = []() -> bool { throw std::runtime_error("no"); };
    EXPECT_THROW(launcher.BeginStart(L"x").get(), std::runtime_error);
}

}  // namespace
}  // namespace tarvo::system

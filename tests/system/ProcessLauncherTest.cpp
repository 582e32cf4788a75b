// The real launcher against real programs: a harmless command runs by itself, a missing program
// is reported as not started.
#include "system/ProcessLauncher.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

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

TEST(ProcessLauncher, AMissingProgramIsNotStartedAndDoesNotThrow) {
    const testing::TempFolder temp;
    ProcessLauncher launcher;
    bool started = true;
    EXPECT_NO_THROW(started = launcher.Start(L"\"" + temp.Path() + L"\\missing.exe\" /d"));
    EXPECT_FALSE(started);

    const std::wstring chkntfs = SystemFolder() + L"\\chkntfs.exe";
    if (Exists(chkntfs)) GTEST_SKIP() << "this system has chkntfs";
    EXPECT_NO_THROW(started = launcher.Start(L"\"" + chkntfs + L"\" /d"));
    EXPECT_FALSE(started);
}

}  // namespace
}  // namespace tarvo::system

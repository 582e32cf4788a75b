// The system and network groups inside a whole run: a temporary Windows folder, the sandboxed
// registry and a recording command launcher.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "RepairRunRecorder.h"
#include "support/RegistryProbe.h"
#include "support/ShellPolicyChecks.h"
#include "support/TempFolder.h"
#include "system/WindowsFiles.h"

namespace tarvo::app {
namespace {

using testing::ReadDword;
using testing::ReadRawValue;
using testing::ReadString;

constexpr wchar_t kCurrentVersion[] = LR"(Software\Microsoft\Windows\CurrentVersion)";
constexpr wchar_t kAutorunMapping[] = LR"(SOFTWARE\Microsoft\Windows NT\CurrentVersion\IniFileMapping\Autorun.inf)";

class RepairRunSystemTest : public RepairRunTestBase {
protected:
    RepairRunSystemTest() {
        platform_.windowsFolder = windows_.Path();
        drivers_ = windows_.MakeFolder(L"system32\\drivers") + L"\\";
    }

    std::wstring MakeDriver(const std::wstring& name, std::size_t size, unsigned long attributes = FILE_ATTRIBUTE_NORMAL) {
        return windows_.MakeFile(L"system32\\drivers\\" + name, size, attributes);
    }
    bool DriverExists(const std::wstring& name) const { return windows_.Exists(L"system32\\drivers\\" + name); }
    std::wstring Program(const std::wstring& name) const { return L"\"" + windows_.Path() + L"\\system32\\" + name + L"\" "; }

    testing::TempFolder windows_;
    std::wstring drivers_;
};

// The empty-driver sweep (Check13): every empty .sys file the folder lists goes, each logged by its full
// path (one that cannot be deleted says so), all before FIX is disabled; files with bytes and other files
// stay.
TEST_F(RepairRunSystemTest, TheSweepDeletesEveryListedEmptyDriverAndLogsItBeforeFixIsDisabled) {
    for (const wchar_t* name : {L"a.sys", L"c.sys", L"E.SYS"}) MakeDriver(name, 0);
    MakeDriver(L"locked.sys", 0, FILE_ATTRIBUTE_READONLY);
    MakeDriver(L"one.sys", 1);
    MakeDriver(L"empty.txt", 0);  // not a .sys file
    std::vector<std::wstring> expected = {L"label shown", std::wstring(L"log ") + kPleaseWait};
    for (const std::wstring& name : system::ListFiles(drivers_ + L"*.sys")) {
        if (name != L"one.sys") expected.push_back(L"log " + drivers_ + name + (name == L"locked.sys" ? L" could not be deleted" : L" Deleted"));
    }
    ASSERT_EQ(expected.size(), 2u + 4u);
    expected.push_back(L"log Fixing Safe Mode... failed: 1 of 4 changes (access denied: " + drivers_ + L"locked.sys)");
    expected.push_back(L"fix disabled");  // before the button is disabled and the bar reset
    window_.Tick({13});
    Run();
    window_.trace.resize(std::min(window_.trace.size(), expected.size()));
    EXPECT_EQ(window_.trace, expected);
    for (const wchar_t* gone : {L"a.sys", L"c.sys", L"E.SYS"}) EXPECT_FALSE(DriverExists(gone)) << gone;
    for (const wchar_t* kept : {L"locked.sys", L"one.sys", L"empty.txt"}) EXPECT_TRUE(DriverExists(kept)) << kept;
}

// The program-files folder (Check15). Which texts count as a folder is tested with the repairs; here:
// what a whole run writes, with no progress step of its own.
TEST_F(RepairRunSystemTest, ADrivePathIsWrittenAsTypedAndAnythingElseNotAtAll) {
    struct Case {
        const wchar_t* text;
        const wchar_t* written;  // nullptr: the value stays as it was
        DWORD type;
    };
    const Case cases[] = {
        {L"D:/Apps", nullptr, REG_SZ},
        {L" D:\\My Apps ", L" D:\\My Apps ", REG_SZ},  // blanks included
        {L"D:\\%USERNAME%\\Apps", L"D:\\%USERNAME%\\Apps", REG_EXPAND_SZ},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        testing::WriteString(HKEY_LOCAL_MACHINE, kCurrentVersion, L"ProgramFilesDir", L"C:\\Program Files");
        RepairRunRecorder window;
        window.Tick({15});
        window.folderText = test.text;
        RepairRun(window, registry_, platform_.platform).Run();
        const auto raw = ReadRawValue(HKEY_LOCAL_MACHINE, kCurrentVersion, L"ProgramFilesDir");
        ASSERT_TRUE(raw);
        EXPECT_EQ(raw->text, test.written ? test.written : L"C:\\Program Files");
        EXPECT_EQ(raw->type, test.type);
        EXPECT_EQ(window.progressTexts.size(), 4u);  // no progress step of its own
    }
}

TEST_F(RepairRunSystemTest, AFirstRunAsTheWindowOpensDisablesAutorun) {
    testing::WriteDword(HKEY_LOCAL_MACHINE, testing::kPoliciesExplorer, L"NoDriveTypeAutoRun", 0x91);
    window_.Tick({2});  // the only option ticked when the window opens
    Run();
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kAutorunMapping, L""), L"@SYS:DoesNotExist");
    EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, testing::kPoliciesExplorer, L"NoDriveTypeAutoRun"), 255u);
    EXPECT_EQ(window_.progressTexts.size(), 4u);  // no progress step of its own
}

TEST_F(RepairRunSystemTest, CommandsStartInOrderByFullPathWithTheirLinesAsWritten) {
    window_.Tick({9, 14, 11, 3});
    Run();
    EXPECT_EQ(platform_.launcher.Lines(),
              (std::vector<std::wstring>{
                  Program(L"netsh.exe") + L"int ip reset",
                  Program(L"chkntfs.exe") + L"/d",
                  Program(L"netsh.exe") + L"winsock reset",
                  Program(L"cmd.exe") + L"/c assoc .exe = exeFile",
                  Program(L"cmd.exe") + L"/c assoc .reg = regFile",
                  Program(L"cmd.exe") + L"/c assoc .txt = txtFile",
              }));
    ASSERT_EQ(window_.lines.size(), 7u);
    EXPECT_EQ(window_.lines[1], L"File's Association Fixed.");
    // The commands are only recorded: the file types stay broken, and the run says so just before its
    // closing lines; the options whose checks pass get no line.
    EXPECT_EQ(window_.lines[2], L"Fix ( .EXE  .reg  .txt )  Files Association: still needs repair");
    EXPECT_EQ(window_.lines[3], L"{");
}

// A launcher that fails loudly for every line.
class ThrowingLauncher final : public system::CommandLauncher {
public:
    bool Start(const std::wstring&) override {
        ++calls;
        throw std::runtime_error("cannot start");
    }
    int calls = 0;
};

TEST_F(RepairRunSystemTest, ALauncherThatThrowsOrAnUnknownWindowsFolderFailsEveryCommandAndSaysSo) {
    ThrowingLauncher throwing;
    const RepairRunPlatform platform{[this] { return windows_.Path(); }, &throwing};
    window_.Tick({9, 14, 11, 3});
    EXPECT_NO_THROW(RepairRun(window_, registry_, platform).Run());
    EXPECT_EQ(throwing.calls, 6);
    EXPECT_EQ(window_.lines[1], L"Reset TCP/IP failed: 1 of 1 changes (cannot start: netsh.exe int ip reset)");
    EXPECT_EQ(window_.lines[4], L"File's Association Fixed. failed: 3 of 3 changes (cannot start: cmd.exe /c assoc .exe = exeFile)");

    RepairRunRecorder window;
    window.Tick({3});
    platform_.windowsFolder.clear();
    RepairRun(window, registry_, platform_.platform).Run();
    EXPECT_TRUE(platform_.launcher.Lines().empty());  // no program is looked for on the search path
    EXPECT_EQ(window.lines[1], L"File's Association Fixed. failed: 3 of 3 changes (the Windows folder is not a full "
                               L"path: cmd.exe /c assoc .exe = exeFile)");
}

}  // namespace
}  // namespace tarvo::app

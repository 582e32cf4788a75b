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

constexpr wchar_t kFixingSafeMode[] = L"Fixing Safe Mode...";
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
    // The run's own lines between the first line and "Fixing Safe Mode...".
    std::vector<std::wstring> SweepLines() const {
        const auto end = std::find_if(window_.lines.begin(), window_.lines.end(),
                                      [](const std::wstring& line) { return line.starts_with(kFixingSafeMode); });
        EXPECT_NE(end, window_.lines.end());
        return {window_.lines.begin() + 1, end};
    }
    std::wstring Program(const std::wstring& name) const { return L"\"" + windows_.Path() + L"\\system32\\" + name + L"\" "; }

    testing::TempFolder windows_;
    std::wstring drivers_;
};

// --- Zero-length driver sweep (Check13) ---

TEST_F(RepairRunSystemTest, NoEmptyDriverGivesOnlyFixingSafeModeRightAfterTheFirstLine) {
    MakeDriver(L"disk.sys", 4096);
    MakeDriver(L"one.sys", 1);
    MakeDriver(L"empty.txt", 0);  // not a .sys file
    window_.Tick({13});
    Run();
    ASSERT_GE(window_.trace.size(), 4u);
    EXPECT_EQ(window_.trace[1], std::wstring(L"log ") + kPleaseWait);
    EXPECT_EQ(window_.trace[2], std::wstring(L"log ") + kFixingSafeMode);
    EXPECT_EQ(window_.trace[3], L"fix disabled");  // before the button is disabled and the bar reset
    EXPECT_TRUE(DriverExists(L"disk.sys"));
    EXPECT_TRUE(DriverExists(L"one.sys"));
    EXPECT_TRUE(DriverExists(L"empty.txt"));
}

// A missing, unknown ("") or relative Windows folder: the group still logs, and no driver of the
// current folder or drive goes.
TEST_F(RepairRunSystemTest, AMissingUnknownOrRelativeWindowsFolderDeletesNoDriverAndStillLogsFixingSafeMode) {
    MakeDriver(L"a.sys", 0);
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(windows_.Path().c_str()));
    std::vector<std::wstring> secondLines;
    for (const std::wstring& folder : {windows_.Path() + L"\\missing", std::wstring(), std::wstring(L".")}) {
        RepairRunRecorder window;
        window.Tick({13, 9});
        platform_.windowsFolder = folder;
        RepairRun(window, registry_, platform_.platform).Run();
        secondLines.push_back(window.lines.size() > 1 ? window.lines[1] : L"");
    }
    SetCurrentDirectoryW(previous);
    EXPECT_EQ(secondLines, std::vector<std::wstring>(3, kFixingSafeMode));
    EXPECT_TRUE(DriverExists(L"a.sys"));
    EXPECT_EQ(platform_.launcher.Lines().size(), 1u);  // netsh started for the full path only
}

TEST_F(RepairRunSystemTest, EveryEmptyDriverIsDeletedInListedOrderAndLoggedWithItsFullPathHiddenAndSystemOnesKept) {
    MakeDriver(L"a.sys", 0);
    MakeDriver(L"hidden.sys", 0, FILE_ATTRIBUTE_HIDDEN);
    MakeDriver(L"system.sys", 0, FILE_ATTRIBUTE_SYSTEM);
    MakeDriver(L"b.sys", 1);
    MakeDriver(L"c.sys", 0);
    MakeDriver(L"d.sys", 5000);
    MakeDriver(L"E.SYS", 0);
    std::vector<std::wstring> expected;
    for (const std::wstring& name : system::ListFiles(drivers_ + L"*.sys")) {
        if (name != L"b.sys" && name != L"d.sys") expected.push_back(drivers_ + name + L" Deleted");
    }
    ASSERT_EQ(expected.size(), 3u);
    window_.Tick({13});
    Run();
    EXPECT_EQ(SweepLines(), expected);
    EXPECT_FALSE(DriverExists(L"a.sys"));
    EXPECT_FALSE(DriverExists(L"c.sys"));
    EXPECT_FALSE(DriverExists(L"E.SYS"));
    EXPECT_TRUE(DriverExists(L"b.sys"));
    EXPECT_TRUE(DriverExists(L"d.sys"));
    EXPECT_TRUE(DriverExists(L"hidden.sys"));
    EXPECT_TRUE(DriverExists(L"system.sys"));
}

TEST_F(RepairRunSystemTest, AnEmptyDriverThatCannotBeDeletedIsLoggedTruthfullyAndTheSweepGoesOn) {
    MakeDriver(L"locked.sys", 0, FILE_ATTRIBUTE_READONLY);
    MakeDriver(L"other.sys", 0);
    window_.Tick({13});
    Run();
    std::vector<std::wstring> lines = SweepLines();
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::wstring>{drivers_ + L"locked.sys could not be deleted", drivers_ + L"other.sys Deleted"}));
    EXPECT_EQ(window_.lines[3], L"Fixing Safe Mode... failed: 1 of 2 changes (access denied: " + drivers_ + L"locked.sys)");
    EXPECT_TRUE(DriverExists(L"locked.sys"));
    EXPECT_FALSE(DriverExists(L"other.sys"));
}

TEST_F(RepairRunSystemTest, UntickedCheck13AndCheck15TouchNoDriverAndWriteNoFolder) {
    MakeDriver(L"a.sys", 0);
    window_.folderText = L"D:\\Apps";
    Run();
    EXPECT_TRUE(DriverExists(L"a.sys"));
    EXPECT_EQ(std::count(window_.lines.begin(), window_.lines.end(), kFixingSafeMode), 0);
    EXPECT_FALSE(ReadRawValue(HKEY_LOCAL_MACHINE, kCurrentVersion, L"ProgramFilesDir"));
}

// --- Program-files folder (Check15) ---

// Which texts count as a folder is tested with the repairs; here: what a whole run writes, with no
// progress step of its own.
TEST_F(RepairRunSystemTest, ADrivePathIsWrittenAsTypedAndAnythingElseNotAtAll) {
    struct Case {
        const wchar_t* text;
        const wchar_t* written;  // nullptr: the value stays as it was
        DWORD type;
    };
    const Case cases[] = {
        {L"", nullptr, REG_SZ},
        {L"D:/Apps", nullptr, REG_SZ},
        {L"D:\\Apps", L"D:\\Apps", REG_SZ},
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

// --- Autorun (Check2) ---

TEST_F(RepairRunSystemTest, AFirstRunAsTheWindowOpensDisablesAutorun) {
    testing::WriteDword(HKEY_LOCAL_MACHINE, testing::kPoliciesExplorer, L"NoDriveTypeAutoRun", 0x91);
    window_.Tick({2});  // the only option ticked when the window opens
    Run();
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kAutorunMapping, L""), L"@SYS:DoesNotExist");
    EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, testing::kPoliciesExplorer, L"NoDriveTypeAutoRun"), 255u);
    ASSERT_EQ(window_.lines.size(), 6u);
    EXPECT_EQ(window_.lines[1], L"Autorun Completly Disabled");
    EXPECT_EQ(window_.progressTexts.size(), 4u);  // no progress step of its own
    EXPECT_FALSE(testing::RawKeyExists(HKEY_CURRENT_USER, kAutorunMapping));
}

// --- Commands (Check9, Check14, Check11, Check3) ---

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
    // The commands are only recorded: the file types stay broken, and the run says so.
    EXPECT_EQ(window_.lines[2], L"Fix ( .EXE  .reg  .txt )  Files Association: still needs repair");
}

TEST_F(RepairRunSystemTest, EachOptionStartsOnlyItsOwnCommand) {
    window_.Tick({11});
    Run();
    EXPECT_EQ(platform_.launcher.Lines(), std::vector<std::wstring>{Program(L"netsh.exe") + L"winsock reset"});
    EXPECT_EQ(std::count(window_.lines.begin(), window_.lines.end(), L"File's Association Fixed."), 0);
}

TEST_F(RepairRunSystemTest, ACommandThatCannotStartIsReportedAndTheRestFollow) {
    platform_.launcher.Refuse(L"chkntfs");
    window_.Tick({9, 14, 11, 3});
    Run();
    EXPECT_EQ(platform_.launcher.Lines().size(), 6u);
    EXPECT_EQ(window_.lines[1], L"Reset the check-disk schedule failed: 1 of 1 changes (could not be started: chkntfs.exe /d)");
    EXPECT_EQ(window_.lines[2], L"File's Association Fixed.");

    platform_.launcher.Refuse(L"assoc .exe");
    RepairRunRecorder window;
    window.Tick({3});
    RepairRun(window, registry_, platform_.platform).Run();
    EXPECT_EQ(platform_.launcher.Lines().size(), 9u);
    EXPECT_EQ(platform_.launcher.Lines().back(), Program(L"cmd.exe") + L"/c assoc .txt = txtFile");
    EXPECT_EQ(window.lines[1],
              L"File's Association Fixed. failed: 1 of 3 changes (could not be started: cmd.exe /c assoc .exe = exeFile)");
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

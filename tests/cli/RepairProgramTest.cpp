#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/ExitCode.h"
#include "cli/RepairProgram.h"
#include "host/TextCodec.h"
#include "support/KeyLock.h"
#include "support/RecordingCommandLauncher.h"
#include "support/RegistryExport.h"
#include "support/RegistryProbe.h"
#include "support/RegistrySandbox.h"
#include "support/ShellPolicyChecks.h"
#include "support/TempFolder.h"
#include "system/LogFile.h"

using namespace tarvo::cli;
using namespace tarvo::testing;

namespace {

class RecordingConsole final : public Console {
public:
    std::vector<std::wstring> out, error;
    std::string json;
    void Out(std::wstring_view line) override { out.emplace_back(line); }
    void Error(std::wstring_view line) override { error.emplace_back(line); }
    void OutUtf8(const std::string& bytes) override { json += bytes; }
};

bool Contains(const std::vector<std::wstring>& lines, const std::wstring& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class RepairProgramTest : public RegistrySandboxTest {
protected:
    RepairProgramTest() { windows_.MakeFolder(L"system32\\drivers"); }

    int Run(std::vector<std::wstring> arguments) {
        const ProgramEnvironment environment{console_, [this] { return elevated_; }, [this] { return windows_.Path(); },
                                             &tarvo::system::FolderOfPathExists, &launcher_, journalRoot_};
        return RunRepairProgram(arguments, environment);
    }

    TempFolder windows_;
    TempFolder journal_;
    std::wstring journalRoot_ = journal_.Path();
    RecordingConsole console_;
    RecordingCommandLauncher launcher_;
    bool elevated_ = true;
};

}  // namespace

TEST_F(RepairProgramTest, FixRunsTheOptionAndTheGroupsOfEveryRun) {
    WriteDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableTaskMgr", 1);
    EXPECT_EQ(Run({L"fix", L"task-manager"}), kExitSuccess);
    EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableTaskMgr"), 0u);
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kRecycleBinNameKey, L""), L"Recycle Bin");  // every run
    EXPECT_TRUE(Contains(console_.out, L"6 task-manager: done (2 changes)"));
    EXPECT_TRUE(launcher_.Lines().empty());
}

TEST_F(RepairProgramTest, NetworkResetsAskForARestart) {
    EXPECT_EQ(Run({L"fix", L"tcpip", L"11"}), kExitRestartNeeded);
    EXPECT_EQ(launcher_.Lines().size(), 2u);
}

TEST_F(RepairProgramTest, AFailedChangeOutweighsARestartAndIsNamed) {
    WriteDword(HKEY_CURRENT_USER, kPoliciesExplorer, L"NoDrives", 4);
    {
        KeyLock lock(HKEY_CURRENT_USER, kPoliciesExplorer);
        EXPECT_EQ(Run({L"fix", L"drives", L"winsock", L"--json"}), kExitFailed);
    }
    EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kPoliciesExplorer, L"NoDrives"), 4u);
    EXPECT_NE(console_.json.find(R"j({"number":18,"name":"drives","status":"failed","note":"All Drives Enabled and Visible... failed: 2 of 4 changes (access denied: HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer)","changes":4})j"),
              std::string::npos)
        << console_.json;
    EXPECT_NE(console_.json.find(R"("exitCode":1,)"), std::string::npos);
    EXPECT_TRUE(console_.out.empty());  // --json: the document alone on standard output
}

TEST_F(RepairProgramTest, WithoutAdministratorRightsNothingIsChanged) {
    elevated_ = false;
    WriteDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableTaskMgr", 1);
    const std::wstring before = ExportSandbox();
    EXPECT_EQ(Run({L"fix", L"all", L"--usb-devices-yes", L"--json"}), kExitNotElevated);
    EXPECT_EQ(ExportSandbox(), before);
    EXPECT_TRUE(launcher_.Lines().empty());
    ASSERT_EQ(console_.error.size(), 1u);
    EXPECT_NE(console_.error[0].find(L"administrator"), std::wstring::npos);
    EXPECT_NE(console_.json.find(R"("exitCode":740)"), std::string::npos);
}

TEST_F(RepairProgramTest, BadArgumentsChangeNothingAndPrintTheUsageOnStandardError) {
    const std::wstring before = ExportSandbox();
    EXPECT_EQ(Run({L"fix", L"6", L"--log", windows_.Path() + L"\\missing\\run.txt"}), kExitBadArguments);
    EXPECT_EQ(ExportSandbox(), before);
    EXPECT_TRUE(console_.out.empty());
    ASSERT_GT(console_.error.size(), 2u);
    EXPECT_EQ(console_.error[1], L"Usage:");
}

TEST_F(RepairProgramTest, TheUsbDeviceResetNeedsItsFlag) {
    WriteKey(HKEY_LOCAL_MACHINE, LR"(SYSTEM\CurrentControlSet\Enum\USB\VID_1\1)");
    EXPECT_EQ(Run({L"fix", L"1"}), kExitSuccess);
    EXPECT_TRUE(RawKeyExists(HKEY_LOCAL_MACHINE, LR"(SYSTEM\CurrentControlSet\Enum\USB)"));
    EXPECT_TRUE(Contains(console_.out, L"1 usb-devices: skipped: --usb-devices-yes was not given"));
    EXPECT_EQ(Run({L"fix", L"1", L"--usb-devices-yes"}), kExitSuccess);
    EXPECT_FALSE(RawKeyExists(HKEY_LOCAL_MACHINE, LR"(SYSTEM\CurrentControlSet\Enum\USB)"));
}

TEST_F(RepairProgramTest, TheLogFileHoldsTheRunsLinesAndItsSummary) {
    const std::wstring log = windows_.Path() + L"\\run.txt";
    EXPECT_EQ(Run({L"fix", L"autorun", L"--log", log}), kExitSuccess);
    std::ifstream in(log.c_str(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("Autorun Completly Disabled\r\n"), std::string::npos);
    EXPECT_NE(text.find("2 autorun: done (3 changes)\r\n"), std::string::npos);
}

TEST_F(RepairProgramTest, ScanExitsOneWhenSomethingNeedsRepairAndChangesNothing) {
    WriteDword(HKEY_LOCAL_MACHINE, kPoliciesSystem, L"DisableRegistryTools", 1);
    const std::wstring before = ExportSandbox();
    elevated_ = false;  // a scan needs no rights
    EXPECT_EQ(Run({L"scan", L"--json"}), kExitFailed);
    EXPECT_EQ(ExportSandbox(), before);
    EXPECT_EQ(console_.json.rfind(R"({"program":"tarvo-repair")", 0), 0u);
    EXPECT_NE(console_.json.find(R"({"number":10,"name":"registry-editor","verdict":"needs repair")"), std::string::npos);
}

TEST_F(RepairProgramTest, AScanOfNamedOptionsJudgesOnlyThose) {
    WriteDword(HKEY_LOCAL_MACHINE, kPoliciesSystem, L"DisableRegistryTools", 1);
    EXPECT_EQ(Run({L"scan", L"task-manager", L"7"}), kExitSuccess);  // the damage lies elsewhere
    ASSERT_EQ(console_.out.size(), 3u);
    EXPECT_EQ(console_.out[0], L"6 task-manager: fine");
    EXPECT_EQ(console_.out[2], L"Nothing needs repair.");
    EXPECT_EQ(Run({L"scan", L"10"}), kExitFailed);
}

TEST_F(RepairProgramTest, JournalListsTheRunAndUndoPutsItBackOnce) {
    WriteDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableTaskMgr", 1);
    WriteDword(HKEY_LOCAL_MACHINE, kPoliciesExplorer, L"NoDrives", 4);
    const std::wstring before = ExportSandbox();
    ASSERT_EQ(Run({L"fix", L"task-manager", L"drives", L"--json"}), kExitSuccess);
    EXPECT_NE(console_.json.find(R"("kind":"value","target":"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System\\DisableTaskMgr","outcome":"done")"),
              std::string::npos) << console_.json;

    console_.out.clear();
    EXPECT_EQ(Run({L"journal"}), kExitSuccess);
    ASSERT_EQ(console_.out.size(), 1u);
    EXPECT_NE(console_.out[0].find(L"options: task-manager drives  changes: "), std::wstring::npos) << console_.out[0];

    EXPECT_EQ(Run({L"undo"}), kExitSuccess);
    EXPECT_EQ(ExportSandbox(), before);
    console_.out.clear();
    EXPECT_EQ(Run({L"undo"}), kExitSuccess);
    EXPECT_TRUE(Contains(console_.out, L"This repair run was already undone: nothing was changed."));
}

TEST_F(RepairProgramTest, JournalNamesTheOptionsARunNotedAndSaysWhenAnOlderManifestHasNone) {
    const struct {
        const char* manifest;
        const wchar_t* listed;
    } cases[] = {
        {"{\"journal\":2,\"run\":\"20260101T000000Z\",\"started\":\"2026-01-01 00:00:00 UTC\"}\n{\"option\":6}\n"
         "{\"option\":2}\n{\"option\":6}\n",
         L"options: autorun task-manager  changes: 0 "},
        {"{\"journal\":1,\"run\":\"20260101T000000Z\",\"started\":\"2026-01-01 00:00:00 UTC\"}\n"
         "{\"change\":1,\"kind\":\"command\",\"line\":\"x\",\"reversible\":false}\n",
         L"options: (not recorded)  changes: 1 (0 failed, 1 not reversible)"},
    };
    for (const auto& c : cases) {
        TempFolder root;
        root.MakeFolder(L"20260101T000000Z");
        std::ofstream(std::filesystem::path(root.Path() + L"\\20260101T000000Z\\manifest.jsonl"), std::ios::binary) << c.manifest;
        journalRoot_ = root.Path();
        console_.out.clear();
        EXPECT_EQ(Run({L"journal"}), kExitSuccess);
        ASSERT_EQ(console_.out.size(), 1u);
        EXPECT_NE(console_.out[0].find(c.listed), std::wstring::npos) << console_.out[0];
    }
}

TEST_F(RepairProgramTest, UndoOfAnUnknownRunOrWithoutRightsChangesNothing) {
    EXPECT_EQ(Run({L"undo"}), kExitBadArguments);  // nothing journaled yet
    WriteDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableTaskMgr", 1);
    ASSERT_EQ(Run({L"fix", L"6"}), kExitSuccess);
    const std::wstring fixed = ExportSandbox();
    EXPECT_EQ(Run({L"undo", L"20000101T000000Z"}), kExitBadArguments);
    elevated_ = false;
    EXPECT_EQ(Run({L"undo"}), kExitNotElevated);
    EXPECT_EQ(ExportSandbox(), fixed);
}

// A journal that cannot be written stops a fix before its first change; --no-journal runs without one.
TEST_F(RepairProgramTest, AFixWhoseJournalCannotBeWrittenChangesNothingUnlessNoJournalIsGiven) {
    WriteDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableTaskMgr", 1);
    journalRoot_ = journal_.MakeFile(L"not-a-folder", 1) + L"\\Journal";
    const std::wstring before = ExportSandbox();
    EXPECT_EQ(Run({L"fix", L"task-manager"}), kExitJournalFailed);
    EXPECT_EQ(ExportSandbox(), before);
    EXPECT_EQ(Run({L"fix", L"task-manager", L"--no-journal"}), kExitSuccess);
    EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableTaskMgr"), 0u);
}

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "TarvoVersion.h"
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

bool StartsWithAny(const std::vector<std::wstring>& lines, const std::wstring& start) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::wstring& line) { return line.starts_with(start); });
}

std::string ReadFile(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RepairProgramTest : public RegistrySandboxTest {
protected:
    RepairProgramTest() { windows_.MakeFolder(L"system32\\drivers"); }

    int Run(std::vector<std::wstring> arguments) {
        console_ = {};
        const ProgramEnvironment environment{
            console_,
            [this] { return elevated_; },
            [this] { return windowsFolder_(); },
            [](const std::wstring& root) { return UINT(root[0] == L'C' || root[0] == L'D' ? DRIVE_FIXED : DRIVE_NO_ROOT_DIR); },
            &launcher_,
            journalRoot_,
            [this] { return cancel_; },
        };
        return RunRepairProgram(arguments, environment);
    }

    // Whether the document on standard output holds `text`; it is shown when not.
    ::testing::AssertionResult JsonHas(const std::string& text) const {
        if (console_.json.find(text) != std::string::npos) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no " << text << " in " << console_.json;
    }

    std::size_t JournaledRuns() const {
        std::size_t runs = 0;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(journalRoot_))) runs += entry.is_directory();
        return runs;
    }

    TempFolder windows_;
    TempFolder journal_;
    std::wstring journalRoot_ = journal_.Path();
    std::function<std::wstring()> windowsFolder_ = [this] { return windows_.Path(); };
    RecordingConsole console_;
    RecordingCommandLauncher launcher_;
    bool elevated_ = true;
    bool cancel_ = false;
};

}  // namespace

TEST_F(RepairProgramTest, FixRunsTheOptionVerifiesItAndASecondFixHasNothingToChange) {
    WriteDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableTaskMgr", 1);
    EXPECT_EQ(Run({L"fix", L"task-manager"}), kExitSuccess);
    EXPECT_TRUE(Contains(console_.out, L"6 task-manager: done (2 changes), verified"));
    EXPECT_TRUE(StartsWithAny(console_.out, L"Journal: "));
    const std::wstring after = ExportSandbox();

    EXPECT_EQ(Run({L"fix", L"task-manager"}), kExitSuccess);
    EXPECT_EQ(ExportSandbox(), after);
    EXPECT_TRUE(Contains(console_.out, L"6 task-manager: already as wanted, verified"));
    EXPECT_TRUE(Contains(console_.out, L"every run: already as wanted"));
    EXPECT_TRUE(Contains(console_.out, L"Nothing to change: everything was already as wanted."));
    EXPECT_FALSE(StartsWithAny(console_.out, L"Journal: "));
    EXPECT_EQ(Run({L"fix", L"task-manager", L"--json"}), kExitSuccess);
    EXPECT_TRUE(JsonHas(R"("exitCode":0,"outcome":"nothing-to-change","error":null,"logError":null,"journal":null,)"));
    EXPECT_TRUE(JsonHas(R"({"number":6,"name":"task-manager","status":"already-as-wanted","verification":"verified","changes":0,)"));
    // A run of one change is journaled too.
    WriteDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableTaskMgr", 1);
    EXPECT_EQ(Run({L"fix", L"task-manager"}), kExitSuccess);
    EXPECT_TRUE(Contains(console_.out, L"6 task-manager: done (1 change), verified"));
    EXPECT_TRUE(StartsWithAny(console_.out, L"Journal: "));
}

TEST_F(RepairProgramTest, ARestartIsAskedForOnlyWhenTheResetCommandSucceeded) {
    EXPECT_EQ(Run({L"fix", L"tcpip", L"11", L"--json"}), kExitRestartNeeded);
    EXPECT_EQ(launcher_.Lines().size(), 2u);
    EXPECT_TRUE(JsonHas(R"("exitCode":3010,"outcome":"restart-needed",)"));
    launcher_.ExitWith(L"winsock", 1);
    EXPECT_EQ(Run({L"fix", L"tcpip", L"11"}), kExitFailed);
    EXPECT_TRUE(Contains(console_.out, L"11 winsock: failed: Reset Winsock failed: 1 of 1 changes (exit code 1: netsh.exe winsock reset)"));
    EXPECT_TRUE(Contains(console_.out, L"Restart the computer to finish the network reset."));  // the TCP/IP reset ran
}

TEST_F(RepairProgramTest, AFailedChangeIsNamedAndItsOptionStillNeedsRepair) {
    WriteDword(HKEY_CURRENT_USER, kPoliciesExplorer, L"NoDrives", 4);
    {
        KeyLock lock(HKEY_CURRENT_USER, kPoliciesExplorer);
        EXPECT_EQ(Run({L"fix", L"drives", L"--json"}), kExitFailed);
    }
    EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kPoliciesExplorer, L"NoDrives"), 4u);
    EXPECT_TRUE(JsonHas(R"j({"number":18,"name":"drives","status":"failed","verification":"needs-repair","changes":4,"note":"All Drives Enabled and Visible... failed: 2 of 4 changes (access denied: HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer)","stillNeedsRepair":["HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\NoDrives is )j"));
    EXPECT_TRUE(JsonHas(R"("exitCode":1,"outcome":"failed",)"));
    EXPECT_TRUE(console_.out.empty());  // --json: the document alone on standard output
}

TEST_F(RepairProgramTest, AFixThatDidNotTakeIsReportedAsNotVerified) {
    // The association commands "succeed" without touching the registry, as a broken assoc would.
    EXPECT_EQ(Run({L"fix", L"file-types"}), kExitFailed);
    EXPECT_EQ(launcher_.Lines().size(), 3u);
    EXPECT_TRUE(StartsWithAny(console_.out, L"3 file-types: done (3 changes), still needs repair: HKCR\\.exe\\(default) is absent, should be \"exeFile\"; "))
        << console_.out.front();
}

TEST_F(RepairProgramTest, WithoutAdministratorRightsNothingIsChangedAndTheLogSaysWhy) {
    elevated_ = false;
    WriteDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableTaskMgr", 1);
    const std::wstring before = ExportSandbox();
    const std::wstring log = windows_.Path() + L"\\run.log";
    EXPECT_EQ(Run({L"fix", L"all", L"--usb-devices-yes", L"--json", L"--log", log}), kExitNotElevated);
    EXPECT_EQ(ExportSandbox(), before);
    EXPECT_TRUE(launcher_.Lines().empty());
    EXPECT_TRUE(console_.error.empty());  // --json: nothing on standard error
    EXPECT_TRUE(JsonHas(R"("exitCode":740,"outcome":"not-elevated","error":"fix changes HKEY_LOCAL_MACHINE and needs administrator rights)"));
    EXPECT_NE(ReadFile(log).find("needs administrator rights"), std::string::npos);
}

TEST_F(RepairProgramTest, BadArgumentsChangeNothingAndGetTheirDocument) {
    WriteDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableTaskMgr", 1);
    const std::wstring before = ExportSandbox();
    const std::wstring missing = windows_.Path() + L"\\missing\\run.log";
    const struct {
        std::vector<std::wstring> arguments;
        std::string error;
    } cases[] = {
        {{L"fix", L"6", L"--log", windows_.Path()}, "is a folder"},
        {{L"fix", L"6", L"--log", missing}, "its folder does not exist"},
        {{L"fix", L"usb-devices"}, "runs only with --usb-devices-yes"},
        {{L"undo", L"20000101T000000Z"}, "unknown run 20000101T000000Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        std::vector<std::wstring> arguments = c.arguments;
        arguments.push_back(L"--json");
        EXPECT_EQ(Run(arguments), kExitBadArguments);
        EXPECT_TRUE(JsonHas(R"("exitCode":87,"outcome":"bad-arguments","error":")"));
        EXPECT_TRUE(JsonHas(c.error));
        EXPECT_TRUE(console_.error.empty());
    }
    EXPECT_EQ(ExportSandbox(), before);
    EXPECT_TRUE(launcher_.Lines().empty());
    EXPECT_EQ(JournaledRuns(), 0u);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(missing)));
    // Without --json: the message and the usage on standard error, nothing on standard output.
    EXPECT_EQ(Run({L"fix", L"6", L"--log", L"NUL"}), kExitBadArguments);
    EXPECT_TRUE(console_.out.empty());
    ASSERT_GT(console_.error.size(), 2u);
    EXPECT_EQ(console_.error[0], L"tarvo-repair: --log NUL holds a device name (NUL)");
    EXPECT_EQ(console_.error[1], L"Usage:");
    EXPECT_EQ(Run({L"/?"}), kExitSuccess);  // asked for: on standard output
    EXPECT_EQ(console_.out.at(0), L"Usage:");
    // The options in three columns of six, 20 characters apart: the first row and the last.
    EXPECT_TRUE(Contains(console_.out, L"   1 usb-devices       7 command-prompt   13 safe-mode"));
    EXPECT_TRUE(Contains(console_.out, L"   6 task-manager     12 folder-options   18 drives"));
}

TEST_F(RepairProgramTest, TheUsbDeviceResetRunsOnlyWithItsFlagAndIsSkippedWithinAll) {
    WriteKey(HKEY_LOCAL_MACHINE, LR"(SYSTEM\CurrentControlSet\Enum\USB\VID_1\1)");
    EXPECT_EQ(Run({L"fix", L"all"}), kExitFailed);  // the sandbox has no file types for the assoc lines to fix
    EXPECT_TRUE(RawKeyExists(HKEY_LOCAL_MACHINE, LR"(SYSTEM\CurrentControlSet\Enum\USB)"));
    EXPECT_TRUE(Contains(console_.out, L"1 usb-devices: skipped: --usb-devices-yes was not given"));
    EXPECT_TRUE(Contains(console_.out, L"15 program-files: skipped: --program-files was not given"));
}

TEST_F(RepairProgramTest, TheProgramFilesFolderIsWrittenAsCheckedAndTheLogFileHoldsTheRunsLinesAndItsSummary) {
    const std::wstring log = windows_.Path() + L"\\run.txt";
    EXPECT_EQ(Run({L"fix", L"autorun", L"program-files", L"--program-files", L"D:\\Programs\\", L"--log", log}), kExitSuccess);
    EXPECT_TRUE(Contains(console_.out, L"15 program-files: done (1 change), verified"));
    const std::string text = ReadFile(log);
    EXPECT_NE(text.find("Autorun Completly Disabled\r\n"), std::string::npos);
    EXPECT_NE(text.find("2 autorun: done (3 changes), verified\r\n"), std::string::npos);
}

TEST_F(RepairProgramTest, CancellingStopsAtTheNextStepAndStillWritesTheJournalTheLogAndTheDocument) {
    const std::wstring log = windows_.Path() + L"\\run.txt";
    launcher_.OnStart([this](const std::wstring&) { cancel_ = true; });  // Ctrl+C while the first command runs
    EXPECT_EQ(Run({L"fix", L"tcpip", L"check-disk", L"winsock", L"file-types", L"--log", log, L"--json"}), kExitCancelled);
    ASSERT_EQ(launcher_.Lines().size(), 1u);
    EXPECT_NE(launcher_.Lines()[0].find(L"int ip reset"), std::wstring::npos);
    EXPECT_TRUE(JsonHas(R"("exitCode":1602,"outcome":"cancelled",)"));
    EXPECT_TRUE(JsonHas(R"({"number":9,"name":"tcpip","status":"done",)"));
    EXPECT_TRUE(JsonHas(R"({"number":14,"name":"check-disk","status":"cancelled",)"));
    // A cancelled option was never reached: it is not judged against the machine (the sandbox has no .exe class).
    EXPECT_TRUE(JsonHas(R"({"number":3,"name":"file-types","status":"cancelled","verification":"not-checked",)"));
    EXPECT_NE(ReadFile(log).find("Cancelled after "), std::string::npos);
    EXPECT_EQ(JournaledRuns(), 1u);
}

TEST_F(RepairProgramTest, AnExceptionEndsTheProgramWithItsOwnCodeAndDocument) {
    windowsFolder_ = []() -> std::wstring { throw std::runtime_error("no Windows folder"); };
    EXPECT_EQ(Run({L"fix", L"6", L"--json-compact"}), kExitInternalError);
    EXPECT_TRUE(JsonHas(R"("exitCode":1603,"outcome":"internal-error","error":"internal error: no Windows folder")"));
    EXPECT_EQ(Run({L"fix", L"6"}), kExitInternalError);
    EXPECT_TRUE(StartsWithAny(console_.error, L"tarvo-repair: internal error: no Windows folder"));
}

TEST_F(RepairProgramTest, TheVersionDocumentCarriesTheSchemaTheVersionTheComputerAndTheTime) {
    EXPECT_EQ(Run({L"--version", L"--json"}), kExitSuccess);
    wchar_t computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(computer, &size)) computer[0] = L'\0';  // the registry sandbox hides the name
    const std::string prefix = R"({"schemaVersion":1,"program":"tarvo-repair","version":")" TARVO_VERSION_STRING
                               R"(","command":"version","computer":")" + tarvo::host::ToUtf8(computer) + R"(","time":")";
    ASSERT_EQ(console_.json.rfind(prefix, 0), 0u) << console_.json;
    const std::string time = console_.json.substr(prefix.size(), 21);  // 2026-12-07T13:26:17Z"
    EXPECT_EQ(time.size(), 21u);
    EXPECT_TRUE(time[4] == '-' && time[10] == 'T' && time[13] == ':' && time.substr(19) == "Z\"") << time;
}

TEST_F(RepairProgramTest, AScanNeedsNoRightsAndJudgesOnlyTheNamedOptions) {
    WriteDword(HKEY_LOCAL_MACHINE, kPoliciesSystem, L"DisableRegistryTools", 1);
    elevated_ = false;
    EXPECT_EQ(Run({L"scan", L"--json"}), kExitFailed);
    EXPECT_TRUE(JsonHas(R"({"number":10,"name":"registry-editor","verdict":"needs-repair","details":[)"));
    EXPECT_TRUE(JsonHas(R"("elevated":false,"exitCode":1,"outcome":"needs-repair",)"));
    EXPECT_EQ(Run({L"scan", L"task-manager", L"7"}), kExitSuccess);  // the damage lies elsewhere
    ASSERT_EQ(console_.out.size(), 3u);
    EXPECT_EQ(console_.out[0], L"6 task-manager: fine");
    EXPECT_EQ(console_.out[2], L"Nothing needs repair.");
    EXPECT_EQ(Run({L"scan", L"10"}), kExitFailed);
    EXPECT_EQ(Run({L"scan", L"6", L"--json"}), kExitSuccess);
    EXPECT_TRUE(JsonHas(R"("exitCode":0,"outcome":"healthy",)"));
}

TEST_F(RepairProgramTest, JournalListsTheRunAndUndoPutsItBackOnceWithAdministratorRightsOnly) {
    EXPECT_EQ(Run({L"undo"}), kExitBadArguments);  // nothing journaled yet
    WriteDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableTaskMgr", 1);
    WriteDword(HKEY_LOCAL_MACHINE, kPoliciesExplorer, L"NoDrives", 4);
    ASSERT_EQ(Run({L"fix", L"task-manager", L"drives", L"--json"}), kExitSuccess);
    EXPECT_TRUE(JsonHas(R"("exitCode":0,"outcome":"done",)"));
    EXPECT_TRUE(JsonHas(R"("kind":"value","target":"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System\\DisableTaskMgr","outcome":"done")"));

    EXPECT_EQ(Run({L"journal"}), kExitSuccess);
    ASSERT_EQ(console_.out.size(), 1u);
    EXPECT_NE(console_.out[0].find(L"options: task-manager drives  changes: "), std::wstring::npos) << console_.out[0];

    const std::wstring fixed = ExportSandbox();
    elevated_ = false;
    EXPECT_EQ(Run({L"undo"}), kExitNotElevated);
    EXPECT_EQ(ExportSandbox(), fixed);
    elevated_ = true;
    EXPECT_EQ(Run({L"undo"}), kExitSuccess);
    EXPECT_EQ(Run({L"undo", L"--json"}), kExitSuccess);
    EXPECT_TRUE(JsonHas(R"("outcome":"nothing-to-change",)"));
    EXPECT_TRUE(JsonHas(R"("neverRecorded":0,"alreadyUndone":true)"));
}

TEST_F(RepairProgramTest, JournalNamesTheOptionsARunNotedAndHowItEnded) {
    const struct {
        const char* manifest;
        const wchar_t* listed;
    } cases[] = {
        {"{\"journal\":2,\"run\":\"20260101T000000Z\",\"started\":\"2026-01-01 00:00:00 UTC\"}\n{\"option\":6}\n"
         "{\"option\":2}\n{\"option\":6}\n",
         L"20260101T000000Z  2026-01-01T00:00:00Z  options: autorun task-manager  changes: 0 (0 failed, 0 not reversible)  not-recorded"},
        {"{\"journal\":1,\"run\":\"20260101T000000Z\",\"started\":\"2026-01-01 00:00:00 UTC\"}\n"
         "{\"change\":1,\"kind\":\"command\",\"line\":\"x\",\"reversible\":false}\n",
         L"options: (not recorded)  changes: 1 (0 failed, 1 not reversible)  did-not-finish"},
        {"{\"journal\":3,\"run\":\"20260101T000000Z\",\"started\":\"2026-01-01 00:00:00 UTC\"}\n",
         L"changes: 0 (0 failed, 0 not reversible)  did-not-finish"},
        {"{\"journal\":3,\"run\":\"20260101T000000Z\",\"started\":\"2026-01-01 00:00:00 UTC\"}\n"
         "{\"ended\":\"2026-01-01 00:00:09 UTC\",\"status\":\"cancelled\"}\n",
         L"changes: 0 (0 failed, 0 not reversible)  cancelled"},
    };
    for (const auto& c : cases) {
        TempFolder root;
        root.MakeFolder(L"20260101T000000Z");
        std::ofstream(std::filesystem::path(root.Path() + L"\\20260101T000000Z\\manifest.jsonl"), std::ios::binary) << c.manifest;
        journalRoot_ = root.Path();
        EXPECT_EQ(Run({L"journal"}), kExitSuccess);
        ASSERT_EQ(console_.out.size(), 1u);
        EXPECT_NE(console_.out[0].find(c.listed), std::wstring::npos) << console_.out[0];
        EXPECT_EQ(Run({L"journal", L"--json"}), kExitSuccess);
        EXPECT_FALSE(JsonHas("untrustedRoot"));
    }
}

// A journal that cannot be written stops a fix before its first change; --no-journal runs without one.
TEST_F(RepairProgramTest, AFixWhoseJournalCannotBeWrittenStopsUnlessNoJournalIsGiven) {
    WriteDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableTaskMgr", 1);
    journalRoot_ = journal_.MakeFile(L"not-a-folder", 1) + L"\\Journal";
    EXPECT_EQ(Run({L"fix", L"task-manager"}), kExitJournalFailed);
    EXPECT_EQ(Run({L"fix", L"task-manager", L"--no-journal"}), kExitSuccess);
    EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableTaskMgr"), 0u);
}

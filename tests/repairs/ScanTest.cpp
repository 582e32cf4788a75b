#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "registry/cRegistry.h"
#include "repairs/RepairSequence.h"
#include "repairs/Scan.h"
#include "support/RecordingCommandLauncher.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RecordingRunHost.h"
#include "support/RegistryExport.h"
#include "support/RegistryProbe.h"
#include "support/RegistrySandbox.h"
#include "support/ShellPolicyChecks.h"
#include "support/TempFolder.h"

using namespace tarvo::repairs;
using namespace tarvo::testing;

namespace {

constexpr wchar_t kUsbStor[] = LR"(SYSTEM\CurrentControlSet\Services\USBSTOR)";

// The state every repair leaves behind: the whole run with every option ticked (its commands recorded,
// not run), then what the file-type commands write, in their letters; the scan compares without case.
void SeedHealthyMachine(const std::wstring& windowsFolder) {
    RecordingMessageBoxes boxes;
    tarvo::registry::cRegistry registry(boxes);
    RecordingRunHost host;
    host.ticked.fill(true);
    host.folderText = windowsFolder.substr(0, 3) + L"Apps";  // on a fixed drive of this machine
    RecordingCommandLauncher launcher;
    RunContext context{host, registry, windowsFolder, &launcher};
    StepExecutor(context).RunSequence(RepairSequence());
    WriteString(HKEY_CLASSES_ROOT, L".exe", L"", L"exeFile");
    WriteString(HKEY_CLASSES_ROOT, L".reg", L"", L"regFile");
    WriteString(HKEY_CLASSES_ROOT, L".txt", L"", L"txtFile");
    WriteString(HKEY_LOCAL_MACHINE, kWinlogon, L"shell", L"explorer.exe");
}

class ScanTest : public RegistrySandboxTest {
protected:
    void SetUp() override {
        windows_.MakeFolder(L"system32\\drivers");
        windows_.MakeFolder(L"inf");
        windows_.MakeFile(L"system32\\drivers\\disk.sys", 10);
    }
    std::vector<OptionFinding> Scan() { return ScanOptions({windows_.Path(), std::nullopt}); }
    static Verdict VerdictOf(const std::vector<OptionFinding>& findings, int option) {
        return findings.at(static_cast<std::size_t>(option - 1)).verdict;
    }

    TempFolder windows_;
};

}  // namespace

TEST_F(ScanTest, AHealthyMachineNeedsNothing) {
    SeedHealthyMachine(windows_.Path());
    const std::vector<OptionFinding> findings = Scan();
    ASSERT_EQ(findings.size(), 18u);
    for (const OptionFinding& finding : findings) {
        SCOPED_TRACE(finding.option);
        EXPECT_EQ(finding.option, &finding - findings.data() + 1);
        const bool informational = finding.option == 1 || finding.option == 4 || finding.option == 9 ||
                                   finding.option == 11 || finding.option == 14 || finding.option == 15;
        EXPECT_EQ(finding.verdict, informational ? Verdict::Informational : Verdict::Fine);
        if (!informational) {
            EXPECT_TRUE(finding.details.empty());
        }
    }
    EXPECT_FALSE(AnyNeedsRepair(findings));
}

TEST_F(ScanTest, ADamagedMachineNeedsExactlyTheOptionsItsDamageBelongsTo) {
    SeedHealthyMachine(windows_.Path());
    WriteDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableTaskMgr", 1);                    // 6
    WriteString(HKEY_LOCAL_MACHINE, kWinlogon, L"shell", L"explorer.exe, evil.exe");         // 17
    WriteDword(HKEY_LOCAL_MACHINE, kUsbStor, L"Start", 4);                                    // 5
    WriteDword(HKEY_LOCAL_MACHINE, kPoliciesExplorer, L"NoDriveTypeAutoRun", 145);          // 2
    WriteString(HKEY_CLASSES_ROOT, L".exe", L"", L"txtfile");                                // 3
    windows_.MakeFile(L"system32\\drivers\\usbstor.sys", 0);                                  // 13
    WriteDword(HKEY_LOCAL_MACHINE, std::wstring(kExplorerFolder) + LR"(\Hidden\SHOWALL)", L"CheckedValue", 0);  // 12
    WriteDword(HKEY_CURRENT_USER, kUserExplorerAdvanced, L"Hidden", 2);                      // 8
    WriteString(HKEY_CURRENT_USER, kPoliciesExplorer, L"NoDrives", L"67108863");             // 18, a policy as text
    WriteDword(HKEY_LOCAL_MACHINE, LR"(Software\Microsoft\Command Processor)", L"EnableExtensions", 0);  // 7
    WriteString(HKEY_LOCAL_MACHINE, LR"(Software\Microsoft\Windows\CurrentVersion)", L"ProgramFilesDir", L"D:\\Programs\"");  // 15

    const std::vector<OptionFinding> findings = Scan();
    ASSERT_EQ(findings.size(), 18u);
    for (int option : {2, 3, 5, 6, 7, 8, 12, 13, 15, 17, 18}) EXPECT_EQ(VerdictOf(findings, option), Verdict::NeedsRepair) << option;
    for (int option : {10, 16}) EXPECT_EQ(VerdictOf(findings, option), Verdict::Fine) << option;
    ASSERT_EQ(findings[12].details.size(), 1u);
    EXPECT_EQ(findings[12].details[0], L"would delete the empty driver file " + windows_.Path() + L"\\system32\\drivers\\usbstor.sys");
    EXPECT_EQ(findings[14].details.at(0).rfind(LR"(HKLM\Software\Microsoft\Windows\CurrentVersion\ProgramFilesDir is "D:\Programs"", which holds a quote)", 0), 0u);
    ASSERT_EQ(findings[5].details.size(), 1u);
    EXPECT_EQ(findings[5].details[0],
              LR"(HKCU\Software\Microsoft\Windows\CurrentVersion\Policies\System\DisableTaskMgr is 1, should be 0 or absent)");
    EXPECT_TRUE(AnyNeedsRepair(findings));
}

TEST_F(ScanTest, AMissingStateThatTheRepairWouldWriteNeedsRepairButAMissingPolicyIsFine) {
    const std::vector<OptionFinding> findings = Scan();  // an empty machine
    for (int option : {2, 3, 5, 8, 12, 17}) EXPECT_EQ(VerdictOf(findings, option), Verdict::NeedsRepair) << option;
    for (int option : {6, 7, 10, 13, 16, 18}) EXPECT_EQ(VerdictOf(findings, option), Verdict::Fine) << option;
}

TEST_F(ScanTest, InformationalOptionsCountRecordsAndNameCommands) {
    WriteKey(HKEY_LOCAL_MACHINE, LR"(SYSTEM\CurrentControlSet\Enum\USB\VID_1&PID_1\a)");
    WriteKey(HKEY_LOCAL_MACHINE, LR"(SYSTEM\CurrentControlSet\Enum\USB\VID_1&PID_1\b)");
    WriteKey(HKEY_LOCAL_MACHINE, LR"(SYSTEM\CurrentControlSet\Enum\USB\VID_2&PID_2\c)");
    windows_.MakeFile(L"inf\\oem3.inf", 5);
    windows_.MakeFile(L"inf\\OEM4.INF", 5);  // the reset's match is case-sensitive
    const std::vector<OptionFinding> findings = Scan();
    ASSERT_EQ(findings[0].details.size(), 1u);
    EXPECT_EQ(findings[0].details[0], LR"(3 USB device records (HKLM\SYSTEM\CurrentControlSet\Enum\USB))");
    ASSERT_EQ(findings[0].plan.size(), 2u);
    EXPECT_EQ(findings[0].plan[0].rfind(L"asks first: Are You Sure", 0), 0u);
    EXPECT_EQ(findings[0].plan[1], LR"(would delete HKLM\SYSTEM\CurrentControlSet\Enum\USB: 6 keys, 0 values)");
    const std::vector<std::wstring>& drives = findings[3].plan;
    EXPECT_NE(std::find(drives.begin(), drives.end(), L"would delete " + windows_.Path() + L"\\inf\\oem3.inf"), drives.end());
    EXPECT_EQ(std::count_if(drives.begin(), drives.end(), [](const std::wstring& l) { return l.find(L"OEM4") != std::wstring::npos; }), 0);
    ASSERT_EQ(findings[8].plan.size(), 1u);
    EXPECT_EQ(findings[8].plan[0], L"would run \"" + windows_.Path() + L"\\system32\\netsh.exe\" int ip reset");
}

TEST_F(ScanTest, PlanGivesCurrentAgainstTargetAndLeavesOutWhatIsAlreadyRight) {
    WriteDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableTaskMgr", 1);
    WriteDword(HKEY_LOCAL_MACHINE, kPoliciesSystem, L"DisableTaskMgr", 0);
    const std::vector<OptionFinding> findings = Scan();
    ASSERT_EQ(findings[5].plan.size(), 1u);
    EXPECT_EQ(findings[5].plan[0], LR"(would set HKCU\Software\Microsoft\Windows\CurrentVersion\Policies\System\DisableTaskMgr: 1 -> 0)");
}

TEST_F(ScanTest, ScanChangesNothing) {
    SeedHealthyMachine(windows_.Path());
    WriteDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableTaskMgr", 1);
    windows_.MakeFile(L"system32\\drivers\\empty.sys", 0);
    const std::wstring before = ExportSandbox();
    Scan();
    EXPECT_EQ(ExportSandbox(), before);
    EXPECT_TRUE(windows_.Exists(L"system32\\drivers\\empty.sys"));
}

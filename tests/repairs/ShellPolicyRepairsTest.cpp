#include "repairs/ShellPolicyRepairs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "registry/cRegistry.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RecordingRunHost.h"
#include "support/RegistryProbe.h"
#include "support/ShellPolicyChecks.h"
#include "support/RegistrySandbox.h"

namespace tarvo::repairs {
namespace {

using testing::ReadDword;
using testing::ReadString;
using namespace tarvo::testing;  // the key paths


// The executor's host as these groups use it: log lines and progress steps.
class Reporter : public testing::RecordingRunHost {
public:
    int Steps() const { return static_cast<int>(std::count(trace.begin(), trace.end(), L"step")); }
};

class ShellPolicyRepairsTest : public testing::RegistrySandboxTest {
protected:
    void Run(const RepairGroup& group) { testing::RunGroup(group, registry_, reporter_); }

    testing::RecordingMessageBoxes boxes_;
    registry::cRegistry registry_{boxes_};
    Reporter reporter_;
};

TEST_F(ShellPolicyRepairsTest, PolicyCleanupDeletesANumericNoFolderOptions) {
    testing::WriteDword(HKEY_LOCAL_MACHINE, kPoliciesExplorer, L"NoFolderOptions", 1);
    Run(FolderOptionsPolicyCleanup());
    EXPECT_FALSE(testing::ReadRawValue(HKEY_LOCAL_MACHINE, kPoliciesExplorer, L"NoFolderOptions"));
    EXPECT_TRUE(reporter_.trace.empty());
}

TEST_F(ShellPolicyRepairsTest, PolicyCleanupDeletesAZeroToo) {
    testing::WriteDword(HKEY_LOCAL_MACHINE, kPoliciesExplorer, L"NoFolderOptions", 0);
    Run(FolderOptionsPolicyCleanup());
    EXPECT_FALSE(testing::ReadRawValue(HKEY_LOCAL_MACHINE, kPoliciesExplorer, L"NoFolderOptions"));
}

TEST_F(ShellPolicyRepairsTest, PolicyCleanupDeletesANonEmptyStringAndKeepsAnEmptyOne) {
    testing::WriteString(HKEY_LOCAL_MACHINE, kPoliciesExplorer, L"NoFolderOptions", L"1");
    Run(FolderOptionsPolicyCleanup());
    EXPECT_FALSE(testing::ReadRawValue(HKEY_LOCAL_MACHINE, kPoliciesExplorer, L"NoFolderOptions"));

    testing::WriteString(HKEY_LOCAL_MACHINE, kPoliciesExplorer, L"NoFolderOptions", L"");
    Run(FolderOptionsPolicyCleanup());
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kPoliciesExplorer, L"NoFolderOptions"), L"");
}

TEST_F(ShellPolicyRepairsTest, PolicyCleanupCreatesTheKeyAndAddsNoValue) {
    Run(FolderOptionsPolicyCleanup());
    EXPECT_TRUE(testing::RawKeyExists(HKEY_LOCAL_MACHINE, kPoliciesExplorer));
    EXPECT_FALSE(testing::ReadRawValue(HKEY_LOCAL_MACHINE, kPoliciesExplorer, L"NoFolderOptions"));
}

TEST_F(ShellPolicyRepairsTest, FolderOptionsWritesBothTwinsAsNumbersWithTwelveSteps) {
    Run(FolderOptions());
    EXPECT_EQ(reporter_.Steps(), 12);
    EXPECT_EQ(reporter_.trace.size(), 12u);  // no log line
    ExpectFolderOptionsSettings();
    EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, kPoliciesExplorer, L"NoFolderOptions"), 0u);
    EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, kPoliciesExplorer, L"NoDrives"), 0u);
    EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, kPoliciesExplorer, L"NoViewOnDrive"), 0u);
    EXPECT_FALSE(testing::RawKeyExists(HKEY_CURRENT_USER, kPoliciesExplorer));
}

TEST_F(ShellPolicyRepairsTest, RecycleBinIconIsShownForTheMachineNotTheUser) {
    Run(RecycleBinDesktopIcon());
    const std::wstring icons = kDesktopIcons;
    EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, icons + L"ClassicStartMenu", kRecycleBinClsid), 0u);
    EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, icons + L"NewStartPanel", kRecycleBinClsid), 0u);
    EXPECT_FALSE(testing::RawKeyExists(HKEY_CURRENT_USER, icons + L"ClassicStartMenu"));
    EXPECT_EQ(reporter_.Steps(), 2);
}

TEST_F(ShellPolicyRepairsTest, PolicyGroupsClearUserAndMachineAsEachDefines) {
    Run(RegistryEditor());
    Run(TaskManager());
    Run(PasswordAndLock());
    EXPECT_EQ(reporter_.Steps(), 2);
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        for (const wchar_t* name : {L"DisableRegistryTools", L"DisableTaskMgr", L"DisableChangePassword", L"DisableLockWorkStation"}) {
            EXPECT_EQ(ReadDword(root, kPoliciesSystem, name), 0u) << name;
        }
    }
    EXPECT_EQ(registry_.ClassKey(), registry::RegistryRoot::LocalMachine);  // Task Manager hands HKLM back
}

TEST_F(ShellPolicyRepairsTest, DisplayPagesSplitBetweenUserAndMachineAndShellIsAString) {
    Run(DisplayAndLogonShell());
    Run(CommandPrompt());
    EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kPoliciesSystem, L"NoDispAppearancePage"), 0u);
    EXPECT_FALSE(testing::ReadRawValue(HKEY_LOCAL_MACHINE, kPoliciesSystem, L"NoDispAppearancePage"));
    for (const wchar_t* name : {L"NoDispBackgroundPage", L"NoDispCPL", L"NoDispScrSavPage", L"NoDispSettingsPage"}) {
        EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, kPoliciesSystem, name), 0u) << name;
        EXPECT_FALSE(testing::ReadRawValue(HKEY_CURRENT_USER, kPoliciesSystem, name)) << name;
    }
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kWinlogon, L"shell"),
              L"Explorer.exe");
    // The number writes after the string write are numbers again.
    EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableCMD"), 0u);
    EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, kPoliciesSystem, L"DisableCMD"), 0u);
    EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, LR"(Software\Microsoft\Command Processor)", L"EnableExtensions"), 1u);
    EXPECT_EQ(reporter_.Steps(), 1);
}

TEST_F(ShellPolicyRepairsTest, HiddenFilesLeavesTheCdDvdClassKeyValuesAlone) {
    const wchar_t cdClass[] = LR"(SYSTEM\CurrentControlSet\Control\Class\{4D36E965-E325-11CE-BFC1-08002BE10318})";
    testing::WriteString(HKEY_LOCAL_MACHINE, cdClass, L"", L"DVD/CD-ROM drives");
    testing::WriteString(HKEY_LOCAL_MACHINE, cdClass, L"Class", L"CDROM");
    testing::WriteString(HKEY_LOCAL_MACHINE, cdClass, L"UpperFilters", L"GEARAspiWDM");
    Run(HiddenFilesAndFolders());
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, cdClass, L""), L"DVD/CD-ROM drives");
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, cdClass, L"Class"), L"CDROM");
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, cdClass, L"UpperFilters"), L"GEARAspiWDM");

    const wchar_t advanced[] = LR"(Software\Microsoft\Windows\CurrentVersion\Policies\System\Advanced)";
    EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, advanced, L"ShowSuperHidden"), 1u);
    EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, advanced, L"Hidden"), 1u);
    EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, advanced, L"DontPrettyPath"), 0u);
    EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, LR"(SOFTWARE\Microsoft\MSMQ\Parameters)", L"ShowSuperHidden"), 1u);
    EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kUserExplorerAdvanced, L"ShowSuperHidden"), 1u);
    EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kUserExplorerAdvanced, L"Hidden"), 1u);
    EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kUserExplorerAdvanced, L"DontPrettyPath"), 0u);
    EXPECT_EQ(registry_.ClassKey(), registry::RegistryRoot::LocalMachine);
    EXPECT_TRUE(reporter_.trace.empty());
}

TEST_F(ShellPolicyRepairsTest, AllDrivesLogsAfterClearingUserAndMachine) {
    testing::WriteDword(HKEY_CURRENT_USER, kPoliciesExplorer, L"NoDrives", 0x3FFFFFF);
    Run(AllDrives());
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        EXPECT_EQ(ReadDword(root, kPoliciesExplorer, L"NoDrives"), 0u);
        EXPECT_EQ(ReadDword(root, kPoliciesExplorer, L"NoViewOnDrive"), 0u);
    }
    EXPECT_EQ(reporter_.trace, std::vector<std::wstring>{L"log All Drives Enabled and Visible..."});
}

TEST_F(ShellPolicyRepairsTest, RecycleBinNameLeavesMachineRootAndStringType) {
    registry_.ValueType(REG_DWORD);
    Run(RecycleBinName());
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kRecycleBinNameKey, L""), L"Recycle Bin");
    EXPECT_EQ(registry_.ClassKey(), registry::RegistryRoot::LocalMachine);
    EXPECT_EQ(registry_.ValueType(), static_cast<registry::RegistryValueType>(REG_SZ));
}

}  // namespace
}  // namespace tarvo::repairs

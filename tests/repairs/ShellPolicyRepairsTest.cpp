/*
 * Runs single shell-policy repair groups against a sandboxed registry and checks the values each
 * group leaves under the user and machine policy keys, plus what it reports. Run sends a group
 * through testing::RunGroup with the fixture's registry and its recording host. The host's trace
 * collects the group's log output, so a test can check that a group logs nothing or logs exactly
 * one line.
 */
#include "repairs/ShellPolicyRepairs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "registry/cRegistry.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RecordingRunHost.h"
#include "support/RegistryExport.h"
#include "support/RegistryProbe.h"
#include "support/RegistrySandbox.h"
#include "support/ShellPolicyChecks.h"

namespace tarvo::repairs {
namespace {

using testing::ReadDword;
using namespace tarvo::testing;  // the key paths

class ShellPolicyRepairsTest : public testing::RegistrySandboxTest {
protected:
    void Run(const RepairGroup& group) { testing::RunGroup(group, registry_, reporter_); }

    // Declared before registry_ because members are built in declaration order, so boxes_ already
    // exists when registry_ takes it in its constructor.
    testing::RecordingMessageBoxes boxes_;
    registry::cRegistry registry_{boxes_};
    testing::RecordingRunHost reporter_;
};

TEST_F(ShellPolicyRepairsTest, PolicyCleanupMakesTheKeyAndDeletesAnyNoFolderOptionsButAnEmptyString) {
    // On an empty sandbox the cleanup creates the policy key but writes no NoFolderOptions value.
    Run(FolderOptionsPolicyCleanup());
    EXPECT_TRUE(testing::RawKeyExists(HKEY_LOCAL_MACHINE, kPoliciesExplorer));
    EXPECT_FALSE(testing::ReadRawValue(HKEY_LOCAL_MACHINE, kPoliciesExplorer, L"NoFolderOptions"));  // none added
    const std::pair<DWORD, std::wstring> values[] = {{REG_DWORD, L"1"}, {REG_DWORD, L"0"}, {REG_SZ, L"1"}, {REG_SZ, L""}};
    for (const auto& [type, text] : values) {
        // For DWORD rows the text is parsed as the number, so "1" is written as 1.
        if (type == REG_DWORD) testing::WriteDword(HKEY_LOCAL_MACHINE, kPoliciesExplorer, L"NoFolderOptions", std::stoul(text));
        else testing::WriteString(HKEY_LOCAL_MACHINE, kPoliciesExplorer, L"NoFolderOptions", text);
        Run(FolderOptionsPolicyCleanup());
        // Only {REG_SZ, ""} survives the cleanup. For example, {REG_DWORD, "0"} is deleted even
        // though its datum is zero.
        EXPECT_EQ(testing::ReadRawValue(HKEY_LOCAL_MACHINE, kPoliciesExplorer, L"NoFolderOptions").has_value(), type == REG_SZ && text.empty()) << text;
    }
    // None of these cleanup runs logs anything.
    EXPECT_TRUE(reporter_.trace.empty());
}

TEST_F(ShellPolicyRepairsTest, TaskManagerClearsUserAndMachine) {
    Run(TaskManager());
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) EXPECT_EQ(ReadDword(root, kPoliciesSystem, L"DisableTaskMgr"), 0u);
}

TEST_F(ShellPolicyRepairsTest, HiddenFilesLeavesTheCdDvdClassKeyValuesAlone) {
    const wchar_t cdClass[] = LR"(SYSTEM\CurrentControlSet\Control\Class\{4D36E965-E325-11CE-BFC1-08002BE10318})";
    testing::WriteString(HKEY_LOCAL_MACHINE, cdClass, L"", L"DVD/CD-ROM drives");
    testing::WriteString(HKEY_LOCAL_MACHINE, cdClass, L"UpperFilters", L"GEARAspiWDM");
    // The export before the run is compared with the export after it, so any change to a value in
    // the CD/DVD class key fails the test.
    const std::wstring before = testing::ExportTree(HKEY_LOCAL_MACHINE, cdClass);
    Run(HiddenFilesAndFolders());
    EXPECT_EQ(testing::ExportTree(HKEY_LOCAL_MACHINE, cdClass), before);
    EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kUserExplorerAdvanced, L"ShowSuperHidden"), 1u);
    EXPECT_TRUE(reporter_.trace.empty());
}

TEST_F(ShellPolicyRepairsTest, AllDrivesLogsAfterClearingUserAndMachine) {
    // Only the user hive is seeded, yet both hives are expected to end at 0.
    testing::WriteDword(HKEY_CURRENT_USER, kPoliciesExplorer, L"NoDrives", 0x3FFFFFF);
    Run(AllDrives());
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        EXPECT_EQ(ReadDword(root, kPoliciesExplorer, L"NoDrives"), 0u);
        EXPECT_EQ(ReadDword(root, kPoliciesExplorer, L"NoViewOnDrive"), 0u);
    }
    // The trace holds exactly one line, the group's log message.
    EXPECT_EQ(reporter_.trace, std::vector<std::wstring>{L"log All Drives Enabled and Visible..."});
}

}  // namespace
}  // namespace tarvo::repairs

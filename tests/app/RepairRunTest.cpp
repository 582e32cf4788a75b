#include "app/RepairRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "RepairRunRecorder.h"
#include "support/KeyLock.h"
#include "support/RegistryProbe.h"
#include "support/ShellPolicyChecks.h"

namespace tarvo::app {
namespace {

using testing::ReadDword;
using testing::ReadString;
using namespace tarvo::testing;  // the key paths

using RepairRunTest = RepairRunTestBase;

TEST_F(RepairRunTest, NothingTickedRunsTheUnconditionalGroupsWithThreeProgressSteps) {
    Run();
    ASSERT_EQ(window_.lines.size(), 5u);
    const std::wstring credit = window_.lines[2];
    EXPECT_FALSE(credit.empty());
    const std::vector<std::wstring> expected = {
        L"label shown", std::wstring(L"log ") + kPleaseWait, L"fix disabled", L"pause 50", L"value 0",
        L"value 100", L"text 5%", L"pause 50",
        L"value 200", L"text 10%", L"pause 50",
        L"value 300", L"text 14%", L"pause 50",
        L"value 2100", L"text 100 %", L"beep 1000 200", L"label hidden", L"refresh shell",
        L"log {", L"log " + credit, L"log Send me your Comments", L"log }", L"fix enabled", L"line 0 = "};
    EXPECT_EQ(window_.trace, expected);
    EXPECT_EQ(window_.lines, (std::vector<std::wstring>{L"", L"{", credit, L"Send me your Comments", L"}"}));

    // The four unconditional groups, one change of each.
    EXPECT_TRUE(testing::RawKeyExists(HKEY_LOCAL_MACHINE, kPoliciesExplorer));
    EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, std::wstring(kDesktopIcons) + L"NewStartPanel", kRecycleBinClsid), 0u);
    EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kUserExplorerAdvanced, L"Hidden"), 1u);
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kRecycleBinNameKey, L""), L"Recycle Bin");
    // Nothing of the option groups.
    EXPECT_FALSE(testing::ReadRawValue(HKEY_LOCAL_MACHINE, kPoliciesSystem, L"DisableTaskMgr"));
    EXPECT_FALSE(testing::RawKeyExists(HKEY_LOCAL_MACHINE, kExplorerFolder));
}

TEST_F(RepairRunTest, EverythingTickedReadsEachOptionOnceInRunOrderMakesEighteenStepsAndEndsAt100) {
    registry_.ClassKey(registry::RegistryRoot::CurrentUser);
    window_.TickAll();
    Run();
    EXPECT_EQ(window_.optionReads, (std::vector<int>{13, 15, 4, 1, 5, 12, 10, 6, 16, 17, 7, 2, 18, 9, 14, 11, 3}));  // never 8
    EXPECT_EQ(window_.progressTexts,
              (std::vector<std::wstring>{L"5%", L"10%", L"14%", L"19%", L"24%", L"29%", L"33%", L"38%", L"43%", L"48%",
                                         L"52%", L"57%", L"62%", L"67%", L"71%", L"76%", L"81%", L"86%", L"100 %"}));
    EXPECT_EQ(window_.pauses, 19);
    EXPECT_EQ(window_.value, 2100);
    EXPECT_FALSE(window_.labelVisible);
    EXPECT_TRUE(window_.fixEnabled);
    const auto drives = std::find(window_.lines.begin(), window_.lines.end(), L"All Drives Enabled and Visible...");
    const auto open = std::find(window_.lines.begin(), window_.lines.end(), L"{");
    EXPECT_LT(drives, open);
    EXPECT_EQ(window_.lines[1], L"Fixing Safe Mode...");
    const auto autorun = std::find(window_.lines.begin(), window_.lines.end(), L"Autorun Completly Disabled");
    const auto associations = std::find(window_.lines.begin(), window_.lines.end(), L"File's Association Fixed.");
    EXPECT_LT(autorun, drives);
    EXPECT_LT(drives, associations);
    EXPECT_LT(associations, open);
    EXPECT_EQ(platform_.launcher.Lines().size(), 6u);
    // The windows registry object is left on the machine root and the string type.
    EXPECT_EQ(registry_.ClassKey(), registry::RegistryRoot::LocalMachine);
    EXPECT_EQ(registry_.ValueType(), static_cast<registry::RegistryValueType>(REG_SZ));
}

// The clean-up of every run deletes it first; the Folder Options group then writes it.
TEST_F(RepairRunTest, NoFolderOptionsIsRewrittenAsZeroWithCheck12) {
    testing::WriteDword(HKEY_LOCAL_MACHINE, kPoliciesExplorer, L"NoFolderOptions", 1);
    window_.Tick({12});
    Run();
    EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, kPoliciesExplorer, L"NoFolderOptions"), 0u);
}

TEST_F(RepairRunTest, AFailingChangeIsReportedByItsGroupAndTheRunGoesOn) {
    testing::WriteKey(HKEY_LOCAL_MACHINE, kPoliciesSystem);
    const testing::KeyLock locked(HKEY_LOCAL_MACHINE, kPoliciesSystem);
    registry::UniqueRegKey probe;
    ASSERT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPoliciesSystem, 0, KEY_SET_VALUE, probe.Put()), ERROR_SUCCESS);

    window_.Tick({12, 10, 6, 16, 17});
    Run();
    // The machine's policy values and the Policies\System twins could not be written...
    EXPECT_FALSE(testing::ReadRawValue(HKEY_LOCAL_MACHINE, kPoliciesSystem, L"DisableRegistryTools"));
    EXPECT_FALSE(testing::RawKeyExists(HKEY_LOCAL_MACHINE, std::wstring(kPoliciesFolder) + LR"(\SuperHidden)"));
    // ...and everything around them was.
    EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableRegistryTools"), 0u);
    EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableTaskMgr"), 0u);
    EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableLockWorkStation"), 0u);
    EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, std::wstring(kExplorerFolder) + LR"(\SuperHidden)", L"UncheckedValue"), 1u);
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kWinlogon, L"shell"), L"Explorer.exe");
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kRecycleBinNameKey, L""), L"Recycle Bin");
    // Every progress step; each group with a change that failed says so, naming the first key, and
    // the options whose machine policies could not be written still need repair.
    EXPECT_EQ(window_.progressTexts.size(), 1u + 12u + 2u + 1u + 1u + 1u);
    const std::wstring policies = LR"(access denied: HKLM\Software\Microsoft\Windows\CurrentVersion\Policies\System)";
    const auto count = [&](const wchar_t* text) {
        return std::count_if(window_.lines.begin(), window_.lines.end(), [&](const std::wstring& line) { return line.find(text) != std::wstring::npos; });
    };
    ASSERT_EQ(window_.lines.size(), 14u);
    EXPECT_EQ(count(L" failed: "), 5);
    EXPECT_EQ(count(L": still needs repair"), 4);
    EXPECT_EQ(window_.lines[2], L"Enable Registry Editor failed: 1 of 2 changes (" + policies + L")");
    EXPECT_EQ(window_.lines[6], L"Enable Registry Editor: still needs repair");
    EXPECT_EQ(window_.lines.back(), L"}");
    // Wine lets the hidden-files group create Policies\System\Advanced under the locked key: no line.
    EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, std::wstring(kPoliciesSystem) + LR"(\Advanced)", L"Hidden"), 1u);
    EXPECT_TRUE(window_.fixEnabled);
}

TEST_F(RepairRunTest, AnOptionChangedDuringAPauseCountsForLaterGroupsOnly) {
    window_.Tick({12, 6});
    window_.onPause = [&](int pauseNumber) {
        if (pauseNumber == 3) {  // after the first Folder Options row: that group has begun
            window_.ticked[12] = false;
            window_.ticked[6] = false;
            window_.ticked[10] = true;
        }
    };
    Run();
    EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, std::wstring(kExplorerFolder) + LR"(\SuperHidden)", L"UncheckedValue"), 1u);
    EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, kPoliciesSystem, L"DisableRegistryTools"), 0u);
    EXPECT_FALSE(testing::ReadRawValue(HKEY_LOCAL_MACHINE, kPoliciesSystem, L"DisableTaskMgr"));
    EXPECT_EQ(window_.progressTexts.size(), 1u + 12u + 2u + 1u + 1u);
}

TEST_F(RepairRunTest, ASecondRunAppendsAfterTheClosingLinesAndBlanksLineZeroAgain) {
    Run();
    Run();
    ASSERT_EQ(window_.lines.size(), 10u);
    EXPECT_EQ(window_.lines[0], L"");
    EXPECT_EQ(window_.lines[4], L"}");
    EXPECT_EQ(window_.lines[5], kPleaseWait);
    EXPECT_EQ(window_.lines[6], L"{");
    EXPECT_EQ(window_.lines[9], L"}");
    EXPECT_EQ(std::count(window_.trace.begin(), window_.trace.end(), L"line 0 = "), 2);
}

TEST_F(RepairRunTest, WithoutAdministratorRightsTheFirstLineAfterTheBannerSaysSo) {
    platform_.platform.isElevated = [] { return false; };
    Run();
    ASSERT_GE(window_.lines.size(), 2u);
    EXPECT_EQ(window_.lines[1], kNotElevatedLine);
    EXPECT_EQ(window_.lines[0], L"");  // the banner is blanked at the end, the warning stays
}

// A window whose progress text and pauses fail: each failing call is skipped.
class FailingWindow : public RepairRunRecorder {
public:
    void ProgressShowText(const std::wstring&) override { throw std::runtime_error("cannot draw"); }
    void Pause(std::int32_t) override { throw std::runtime_error("cannot pause"); }
};

TEST_F(RepairRunTest, FailingWindowCallsAreSkippedAndTheRunCompletes) {
    FailingWindow window;
    window.Tick({10});
    EXPECT_NO_THROW(RepairRun(window, registry_, platform_.platform).Run());
    EXPECT_EQ(window.value, 2100);
    EXPECT_TRUE(window.fixEnabled);
    EXPECT_FALSE(window.labelVisible);
    EXPECT_EQ(window.lines.back(), L"}");
    EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, kPoliciesSystem, L"DisableRegistryTools"), 0u);
}

TEST_F(RepairRunTest, AZeroMaximumSkipsOnlyThePercentageTexts) {
    window_.max = 0;
    Run();
    EXPECT_EQ(window_.progressTexts, std::vector<std::wstring>{L"100 %"});
    EXPECT_EQ(window_.pauses, 4);
    EXPECT_EQ(window_.value, 2100);
}

TEST_F(RepairRunTest, TheProgressValueMayReachTheLargestNumberButAStepPastItIsSkipped) {
    window_.onPause = [&](int pauseNumber) {
        if (pauseNumber == 2) window_.value = INT32_MAX - 100;  // after the first progress step
    };
    Run();
    EXPECT_EQ(std::count(window_.trace.begin(), window_.trace.end(), L"value 2147483647"), 1);
}

// The first two statements precede the skip-on-error policy: when they fail nothing else happens.
class NoLabelWindow : public RepairRunRecorder {
public:
    void StatusLabelVisible(bool) override { throw std::runtime_error("no label"); }
};

TEST_F(RepairRunTest, AFailureBeforeTheFirstLogLineAbandonsTheRunWithoutEscaping) {
    NoLabelWindow window;
    EXPECT_NO_THROW(RepairRun(window, registry_, platform_.platform).Run());
    EXPECT_TRUE(window.trace.empty());
    EXPECT_TRUE(window.optionReads.empty());
    EXPECT_EQ(registry_.ClassKey(), registry::RegistryRoot::None);
}

}  // namespace
}  // namespace tarvo::app

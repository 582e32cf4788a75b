#include "app/RepairRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "RepairRunRecorder.h"
#include "registry/KeyTreeWalk.h"
#include "support/KeyLock.h"
#include "support/RegistryProbe.h"
#include "support/ShellPolicyChecks.h"

namespace tarvo::app {
namespace {

using testing::ReadDword;
using testing::ReadString;
using namespace tarvo::testing;  // the key paths

using RepairRunTest = RepairRunTestBase;

const std::wstring kUsbStor = L"SYSTEM\\CurrentControlSet\\Enum\\USBSTOR";

TEST_F(RepairRunTest, NothingTickedRunsTheUnconditionalGroupsWithThreeProgressSteps) {
    Run();
    const std::wstring credit = L"Tarvo Registry & USB Fixer 2.0.1 by TARVO TOOLS";
    const std::vector<std::wstring> expected = {
        L"label shown", std::wstring(L"log ") + kPleaseWait, L"fix disabled", L"pause 50", L"value 0",
        L"value 100", L"text 5%", L"pause 50",
        L"value 200", L"text 10%", L"pause 50",
        L"value 300", L"text 14%", L"pause 50",
        L"value 2100", L"text 100 %", L"beep 1000 200", L"label hidden", L"refresh shell",
        L"log {", L"log " + credit, L"log Send me your Comments", L"log }", L"fix enabled", L"line 0 = "};
    EXPECT_EQ(window_.trace, expected);
    EXPECT_EQ(window_.lines, (std::vector<std::wstring>{L"", L"{", credit, L"Send me your Comments", L"}"}));
    // The unconditional groups ran (the three progress steps above are theirs).
    EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, kUserExplorerAdvanced, L"Hidden"), 1u);
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kRecycleBinNameKey, L""), L"Recycle Bin");
}

// The clean-up of every run deletes NoFolderOptions first; the Folder Options group then writes it.
TEST_F(RepairRunTest, EverythingTickedMakesEighteenStepsInLogOrderAndEndsAt100) {
    testing::WriteDword(HKEY_LOCAL_MACHINE, kPoliciesExplorer, L"NoFolderOptions", 1);
    registry_.ClassKey(registry::RegistryRoot::CurrentUser);
    window_.TickAll();
    Run();
    EXPECT_EQ(window_.progressTexts,
              (std::vector<std::wstring>{L"5%", L"10%", L"14%", L"19%", L"24%", L"29%", L"33%", L"38%", L"43%", L"48%",
                                         L"52%", L"57%", L"62%", L"67%", L"71%", L"76%", L"81%", L"86%", L"100 %"}));
    EXPECT_EQ(window_.pauses, 19);
    EXPECT_EQ(window_.lines[1], L"Fixing Safe Mode...");
    const auto at = [&](const wchar_t* line) { return std::find(window_.lines.begin(), window_.lines.end(), line); };
    EXPECT_LT(at(L"Autorun Completly Disabled"), at(L"All Drives Enabled and Visible..."));
    EXPECT_LT(at(L"All Drives Enabled and Visible..."), at(L"File's Association Fixed."));
    EXPECT_LT(at(L"File's Association Fixed."), at(L"{"));
    EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, kPoliciesExplorer, L"NoFolderOptions"), 0u);
    // The registry object is left where the run's last steps select: the machine root and the string type.
    EXPECT_EQ(registry_.ClassKey(), registry::RegistryRoot::LocalMachine);
    EXPECT_EQ(registry_.ValueType(), static_cast<registry::RegistryValueType>(REG_SZ));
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

// Without administrator rights the line after the banner says so; it stays when the banner is blanked.
TEST_F(RepairRunTest, ASecondRunAppendsAfterTheClosingLinesAndBlanksLineZeroAgainAndEachWarnsWithoutRights) {
    platform_.platform.isElevated = [] { return false; };
    Run();
    Run();
    ASSERT_EQ(window_.lines.size(), 12u);
    const std::wstring credit = window_.lines[3];
    EXPECT_EQ(window_.lines, (std::vector<std::wstring>{L"", kNotElevatedLine, L"{", credit, L"Send me your Comments",
                                                        L"}", kPleaseWait, kNotElevatedLine, L"{", credit,
                                                        L"Send me your Comments", L"}"}));
    EXPECT_EQ(std::count(window_.trace.begin(), window_.trace.end(), L"line 0 = "), 2);
}

// The first two statements precede the skip-on-error policy: when one fails nothing else happens.
class NoLabelWindow : public RepairRunRecorder {
public:
    void StatusLabelVisible(bool) override { throw std::runtime_error("no label"); }
};

// A window whose progress text and pauses fail: each failing call is skipped.
class FailingWindow : public RepairRunRecorder {
public:
    void ProgressShowText(const std::wstring&) override { throw std::runtime_error("cannot draw"); }
    void Pause(std::int32_t) override { throw std::runtime_error("cannot pause"); }
};

TEST_F(RepairRunTest, AFailureBeforeTheFirstLogLineAbandonsTheRunAndLaterFailingWindowCallsAreSkipped) {
    NoLabelWindow abandoned;
    EXPECT_NO_THROW(RepairRun(abandoned, registry_, platform_.platform).Run());
    EXPECT_TRUE(abandoned.trace.empty());
    EXPECT_EQ(registry_.ClassKey(), registry::RegistryRoot::None);

    FailingWindow window;
    window.Tick({10});
    EXPECT_NO_THROW(RepairRun(window, registry_, platform_.platform).Run());
    EXPECT_EQ(window.value, 2100);
    EXPECT_TRUE(window.fixEnabled);
    EXPECT_FALSE(window.labelVisible);
    EXPECT_EQ(window.lines.back(), L"}");
    EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, kPoliciesSystem, L"DisableRegistryTools"), 0u);
}

// A zero maximum skips only the percentage texts; the value may reach the largest number, but a step
// past it is skipped.
TEST_F(RepairRunTest, AZeroMaximumSkipsOnlyThePercentagesAndAStepPastTheLargestNumberIsSkipped) {
    window_.max = 0;
    window_.onPause = [&](int pauseNumber) {
        if (pauseNumber == 2) window_.value = INT32_MAX - 100;  // after the first progress step
    };
    Run();
    EXPECT_EQ(window_.progressTexts, std::vector<std::wstring>{L"100 %"});
    EXPECT_EQ(window_.pauses, 4);
    std::vector<std::wstring> values;
    std::copy_if(window_.trace.begin(), window_.trace.end(), std::back_inserter(values),
                 [](const std::wstring& call) { return call.starts_with(L"value "); });
    EXPECT_EQ(values, (std::vector<std::wstring>{L"value 0", L"value 100", L"value 2147483647", L"value 2100"}));
}

// The registry's run hooks reach the window: an unreadable key goes to the log, and a long delete lets
// the window process its messages.
TEST_F(RepairRunTest, AnUnreadableDeviceKeyIsLoggedByPathAndALongDeleteKeepsTheWindowAnswering) {
    for (int i = 0; i < 4 * registry::KeyTreeWalk::kKeysPerKeepAlive; ++i) {
        testing::WriteKey(HKEY_LOCAL_MACHINE, kUsbStor + L"\\D" + std::to_wstring(i));
    }
    const std::wstring device = kUsbStor + L"\\D1";
    testing::WriteKey(HKEY_LOCAL_MACHINE, device + L"\\Instance");
    // Denying the administrators: the Everyone grant cannot lift that.
    const testing::KeyLock lock(HKEY_LOCAL_MACHINE, device, testing::kAdministratorsSid);
    window_.Tick({4});
    Run();
    const std::wstring logged = L"Error opening key: HKEY_LOCAL_MACHINE\\" + device + L" (";
    EXPECT_EQ(std::count_if(window_.lines.begin(), window_.lines.end(),
                            [&](const std::wstring& line) { return line.starts_with(logged); }),
              1);
    EXPECT_GE(window_.eventsProcessed, 4);
    EXPECT_EQ(window_.lines.back(), L"}");  // the run went on to its end
}

}  // namespace
}  // namespace tarvo::app

#include "repairs/StepExecutor.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/KeyLock.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RecordingRunHost.h"
#include "support/RegistryProbe.h"
#include "support/RegistrySandbox.h"

namespace tarvo::repairs {
namespace {

constexpr wchar_t kKey[] = LR"(Software\Tarvo\Executor)";

class FailingStepsHost : public testing::RecordingRunHost {
public:
    void ProgressStep() override {
        RecordingRunHost::ProgressStep();
        throw std::runtime_error("progress failed");
    }
};

class StepExecutorTest : public testing::RegistrySandboxTest {
protected:
    GroupTally Run(std::span<const RepairStep> steps, RunHost& host) {
        return testing::RunGroup(RepairGroup{L"Test group", steps}, registry_, host);
    }
    testing::RecordingMessageBoxes boxes_;
    registry::cRegistry registry_{boxes_};
    testing::RecordingRunHost host_;
};

// The host's progress step throws as well: neither stops the group.
TEST_F(StepExecutorTest, AFailingRowIsSkippedItsProgressStepStillHappensAndTheSuccessLineBecomesAFailureLine) {
    // RegistryRoot::None names no root: the write cannot open a key and raises.
    const RepairStep steps[] = {
        SetNumber(kHklm, kKey, L"Before", 1),
        SetNumber(RegistryRoot::None, kKey, L"Broken", 2, Then::ProgressStep),
        SetNumber(kHkcu, kKey, L"After", 3),
        SuccessLine(L"done"),
    };
    FailingStepsHost host;
    const GroupTally tally = Run(steps, host);
    EXPECT_EQ(testing::ReadDword(HKEY_LOCAL_MACHINE, kKey, L"Before"), 1u);
    EXPECT_FALSE(testing::ReadRawValue(HKEY_LOCAL_MACHINE, kKey, L"Broken"));
    EXPECT_EQ(testing::ReadDword(HKEY_CURRENT_USER, kKey, L"After"), 3u);
    EXPECT_EQ(tally.changes, 3);
    EXPECT_EQ(tally.failed, 1);
    ASSERT_EQ(host.trace.size(), 2u);
    EXPECT_EQ(host.trace[0], L"step");
    EXPECT_TRUE(host.trace[1].starts_with(L"log done failed: 1 of 3 changes (")) << host.trace[1];
}

TEST_F(StepExecutorTest, AGroupWithoutALineNamesItselfInItsFailureLineAndSaysNothingOnSuccess) {
    testing::WriteKey(HKEY_CURRENT_USER, kKey);
    const RepairStep steps[] = {SetNumber(kHklm, kKey, L"A", 1), SetNumber(kHkcu, kKey, L"B", 2)};
    Run(steps, host_);
    EXPECT_TRUE(host_.trace.empty());
    {
        const testing::KeyLock lock(HKEY_CURRENT_USER, kKey);
        Run(steps, host_);
    }
    // The first row already holds what it writes: no change.
    EXPECT_EQ(host_.trace, std::vector<std::wstring>{L"log Test group failed: 1 of 1 changes (access denied: HKCU\\" +
                                                     std::wstring(kKey) + L")"});
}

TEST_F(StepExecutorTest, EachRowChangesUnderItsOwnRoot) {
    for (const HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) testing::WriteDword(root, kKey, L"Gone", 1);
    const RepairStep steps[] = {SetNumber(kHkcu, kKey, L"Set", 1), DeleteValueUnlessEmpty(kHklm, kKey, L"Gone")};
    Run(steps, host_);
    EXPECT_FALSE(testing::ReadRawValue(HKEY_LOCAL_MACHINE, kKey, L"Gone"));
    EXPECT_EQ(testing::ReadDword(HKEY_CURRENT_USER, kKey, L"Gone"), 1u);
}

TEST_F(StepExecutorTest, AKeyTheDeleteCannotRemoveKeepsItsDescriptorAndTheGroupSaysSo) {
    const std::wstring locked = std::wstring(kKey) + L"\\L";
    testing::WriteDword(HKEY_LOCAL_MACHINE, locked + L"\\Inner", L"v", 1);
    // Denies the administrators: the unlock's Everyone entry cannot lift that.
    const testing::KeyLock lock(HKEY_LOCAL_MACHINE, locked, testing::kAdministratorsSid);
    const std::vector<BYTE> lockedDacl = testing::KeyDacl(HKEY_LOCAL_MACHINE, locked);
    const RepairStep steps[] = {DeleteKeyTree(kHklm, kKey), SuccessLine(L"done")};
    Run(steps, host_);
    EXPECT_TRUE(KeyPresent(kHklm, locked));
    EXPECT_EQ(testing::KeyDacl(HKEY_LOCAL_MACHINE, locked), lockedDacl);
    ASSERT_EQ(host_.trace.size(), 1u);
    EXPECT_TRUE(host_.trace[0].starts_with(L"log done failed: 1 of 1 changes (")) << host_.trace[0];
}

// Records each start as it begins and each outcome as the executor takes it (on its own thread, when
// asked); lines holding "refuse" do not start.
class DeferredLauncher final : public system::CommandLauncher {
public:
    explicit DeferredLauncher(std::vector<std::wstring>& trace) : trace_(trace) {}
    bool Start(const std::wstring& line) override { return line.find(L"refuse") == std::wstring::npos; }
    std::future<system::StartOutcome> BeginStart(const std::wstring& line) override {
        const std::wstring name = line.substr(line.rfind(L'\\') + 1);
        trace_.push_back(L"begin " + name);
        return std::async(std::launch::deferred, [this, line, name] {
            trace_.push_back(L"outcome " + name);
            return StartNow(line);
        });
    }

private:
    std::vector<std::wstring>& trace_;
};

constexpr RepairStep kOneCommandSteps[] = {StartCommand(L"refuse-a.exe", L"1")};
constexpr RepairStep kTwoCommandsSteps[] = {StartCommand(L"b.exe", L"2"), StartCommand(L"refuse-c.exe", L"3"),
                                            SuccessLine(L"two done")};
constexpr RepairStep kAChangeSteps[] = {Only(StepKind::Pause), SetNumber(kHklm, kKey, L"After", 1),
                                        SuccessLine(L"change done")};
constexpr RepairGroup kOneCommand{L"One command", kOneCommandSteps};
constexpr RepairGroup kTwoCommands{L"Two commands", kTwoCommandsSteps};
constexpr RepairGroup kAChange{L"A change", kAChangeSteps};

// A run's entry names its group by a function that returns it.
template <const RepairGroup& group>
const RepairGroup& GroupOf() {
    return group;
}

TEST_F(StepExecutorTest, CommandsStartSideBySideAndTheirOutcomesAreTakenInOrderBeforeAnythingElse) {
    DeferredLauncher launcher(host_.trace);
    RunContext context{host_, registry_, L"C:\\Windows", &launcher};
    constexpr RunEntry run[] = {
        {kAlways, &GroupOf<kOneCommand>}, {kAlways, &GroupOf<kTwoCommands>}, {kAlways, &GroupOf<kAChange>}};
    StepExecutor(context).RunSequence(run, [this](const RunEntry& entry, const GroupTally& tally) {
        host_.trace.push_back(L"ran " + std::wstring(entry.group().name) + L" " + std::to_wstring(tally.failed));
    });
    const std::vector<std::wstring> expected = {
        L"begin refuse-a.exe\" 1",
        L"begin b.exe\" 2",
        L"begin refuse-c.exe\" 3",
        L"outcome refuse-a.exe\" 1",
        L"log One command failed: 1 of 1 changes (could not be started: refuse-a.exe 1)",
        L"ran One command 1",
        L"outcome b.exe\" 2",
        L"outcome refuse-c.exe\" 3",
        L"log two done failed: 1 of 2 changes (could not be started: refuse-c.exe 3)",
        L"ran Two commands 1",
        L"pause 50",
        L"log change done",
        L"ran A change 0",
    };
    EXPECT_EQ(host_.trace, expected);
}

// Reports one outcome for every command, as a launcher that waits would.
class FixedOutcomeLauncher final : public system::CommandLauncher {
public:
    explicit FixedOutcomeLauncher(system::StartOutcome outcome) : outcome_(outcome) {}
    bool Start(const std::wstring&) override { return outcome_.started; }
    std::future<system::StartOutcome> BeginStart(const std::wstring&) override {
        std::promise<system::StartOutcome> ready;
        ready.set_value(outcome_);
        return ready.get_future();
    }

private:
    system::StartOutcome outcome_;
};

TEST_F(StepExecutorTest, ACommandSucceedsOnlyWhenItStartedAndEndedWithExitCodeZero) {
    using Ended = system::StartOutcome::Ended;
    const struct {
        system::StartOutcome outcome;
        const wchar_t* reason;  // "" for success
    } cases[] = {
        {{true, ERROR_SUCCESS, Ended::NotWaited, 0}, L""},
        {{true, ERROR_SUCCESS, Ended::Exited, 0}, L""},
        {{true, ERROR_SUCCESS, Ended::Exited, 3010}, L"exit code 3010"},
        {{true, ERROR_SUCCESS, Ended::StillRunning, 0}, L"still running at the time limit"},
        {{true, ERROR_ACCESS_DENIED, Ended::Exited, 0}, L"access denied"},
        {{false, ERROR_FILE_NOT_FOUND, Ended::NotWaited, 0}, L"not found"},
        {{false, ERROR_SUCCESS, Ended::NotWaited, 0}, L"could not be started"},
    };
    for (const auto& c : cases) {
        FixedOutcomeLauncher launcher(c.outcome);
        host_.trace.clear();
        const GroupTally tally = testing::RunGroup(kOneCommand, registry_, host_, L"C:\\Windows", &launcher);
        const std::wstring reason = c.reason;
        EXPECT_EQ(tally.failed, reason.empty() ? 0 : 1) << reason;
        EXPECT_EQ(tally.reason, reason);
    }
}

TEST_F(StepExecutorTest, AStopRequestEndsTheRunBeforeItsNextStepAndOneThatCannotBeReadCountsAsGiven) {
    const RepairStep steps[] = {SetNumber(kHklm, kKey, L"First", 1), SetNumber(kHklm, kKey, L"Second", 2)};
    const std::function<bool()> requests[] = {
        [this] { return testing::ReadRawValue(HKEY_LOCAL_MACHINE, kKey, L"First").has_value(); },  // after one row
        []() -> bool { throw std::runtime_error("unreadable"); },                                   // before any
    };
    for (const std::function<bool()>& request : requests) {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, kKey);
        RunContext context{host_, registry_, {}, nullptr};
        StepExecutor executor(context);
        executor.StopWhen(request);
        const GroupTally tally = executor.RunGroup(RepairGroup{L"Test group", steps});
        EXPECT_TRUE(executor.Cancelled());
        EXPECT_TRUE(tally.cutShort);
        EXPECT_FALSE(testing::ReadRawValue(HKEY_LOCAL_MACHINE, kKey, L"Second"));
    }
}

TEST(ShortErrorText, NamesCommonErrorsInAFewWordsAndOthersWithoutTheFullStop) {
    EXPECT_EQ(ShortErrorText(ERROR_ACCESS_DENIED), L"access denied");
    EXPECT_EQ(ShortErrorText(ERROR_SHARING_VIOLATION), L"in use");
    const std::wstring other = ShortErrorText(ERROR_INVALID_PARAMETER);
    ASSERT_FALSE(other.empty());
    EXPECT_NE(other.back(), L'.');
    EXPECT_NE(other.back(), L'\n');
}

}  // namespace
}  // namespace tarvo::repairs

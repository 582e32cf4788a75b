/*
 * Runs small tables of registry action rows through RunActions against a sandboxed registry and a
 * recording reporter, and checks what the rows leave behind and which reporter calls they make.
 * Each test builds its table, runs it once and then reads the registry directly. The tests cover a
 * row that fails, a reporter that throws, the value type a set row writes, and a delete on a key
 * that is not there.
 */
#include "repairs/RepairExecutor.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/RegistryProbe.h"
#include "support/RegistrySandbox.h"

namespace tarvo::repairs {
namespace {

constexpr wchar_t kKey[] = LR"(Software\Tarvo\Executor)";

// Records each reporter call as text, so a test can compare the whole sequence of calls.
class Reporter : public RunReporter {
public:
    void AddLogLine(const std::wstring& text) override { events.push_back(L"log " + text); }
    void ProgressStep() override {
        events.push_back(L"step");
        // The event is recorded before the throw, so every call still shows in events.
        if (failSteps) throw std::runtime_error("progress failed");
    }
    std::vector<std::wstring> events;
    bool failSteps = false;
};

class RepairExecutorTest : public testing::RegistrySandboxTest {
protected:
    registry::cRegistry registry_;
    Reporter reporter_;
};

TEST_F(RepairExecutorTest, AFailingRowIsSkippedSilentlyAndItsProgressStepStillHappens) {
    // RegistryRoot::None names no root: the write cannot open a key and raises.
    const RegistryAction table[] = {
        SetNumber(kHklm, kKey, L"Before", 1),
        SetNumber(RegistryRoot::None, kKey, L"Broken", 2, Then::ProgressStep),
        SetNumber(kHkcu, kKey, L"After", 3),
        LogLine(L"done"),
    };
    RunActions(table, registry_, reporter_);
    EXPECT_EQ(testing::ReadDword(HKEY_LOCAL_MACHINE, kKey, L"Before"), 1u);
    EXPECT_FALSE(testing::ReadRawValue(HKEY_LOCAL_MACHINE, kKey, L"Broken"));
    EXPECT_EQ(testing::ReadDword(HKEY_CURRENT_USER, kKey, L"After"), 3u);
    // Only the failing row asks for a progress step, so exactly one "step" appears, and the
    // failure itself adds no log line.
    EXPECT_EQ(reporter_.events, (std::vector<std::wstring>{L"step", L"log done"}));
}

TEST_F(RepairExecutorTest, AFailingReporterDoesNotStopTheTable) {
    reporter_.failSteps = true;
    const RegistryAction table[] = {
        SetNumber(kHklm, kKey, L"First", 1, Then::ProgressStep),
        SetNumber(kHklm, kKey, L"Second", 2, Then::ProgressStep),
    };
    EXPECT_NO_THROW(RunActions(table, registry_, reporter_));
    EXPECT_EQ(testing::ReadDword(HKEY_LOCAL_MACHINE, kKey, L"Second"), 2u);
    // Two events mean the second row's step still ran after the first step threw.
    EXPECT_EQ(reporter_.events.size(), 2u);
}

TEST_F(RepairExecutorTest, SetsWriteTheRowsTypeWhateverTheObjectHeld) {
    // Leaves the object holding REG_BINARY before the table runs.
    registry_.ValueType(REG_BINARY);
    const RegistryAction table[] = {
        SetString(kHklm, kKey, L"Text", L"42"),
        SetNumber(kHklm, kKey, L"Number", 42),
    };
    RunActions(table, registry_, reporter_);
    EXPECT_EQ(testing::ReadString(HKEY_LOCAL_MACHINE, kKey, L"Text"), L"42");
    EXPECT_EQ(testing::ReadDword(HKEY_LOCAL_MACHINE, kKey, L"Number"), 42u);
    // The object ends on REG_DWORD, the type of the last row it wrote.
    EXPECT_EQ(registry_.ValueType(), static_cast<registry::RegistryValueType>(REG_DWORD));
}

TEST_F(RepairExecutorTest, DeleteUnlessEmptyOnAMissingKeyChangesNothing) {
    const RegistryAction table[] = {DeleteValueUnlessEmpty(kHklm, kKey, L"Gone")};
    EXPECT_NO_THROW(RunActions(table, registry_, reporter_));
    // The key is still absent, so the delete did not create it.
    EXPECT_FALSE(testing::RawKeyExists(HKEY_LOCAL_MACHINE, kKey));
}

}  // namespace
}  // namespace tarvo::repairs

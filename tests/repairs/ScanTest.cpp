// The scan, the plan and the fix read the same steps: every step of every option is seeded with
// something to change, and the three must agree about it.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "registry/cRegistry.h"
#include "repairs/RepairSequence.h"
#include "repairs/Scan.h"
#include "repairs/ShellPolicyRepairs.h"
#include "repairs/StepExecutor.h"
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

enum class Seed {
    Broken,  // what a repair is for: another datum, a policy in force, keys and files to delete
    Near,    // what the scan accepts, though a fix may still rewrite it: a 64-bit number, other letters
};

// The groups a fix of `option` runs (0: those of every run); Check8 names the hidden-files group.
std::vector<const RepairGroup*> GroupsOf(int option) {
    std::vector<const RepairGroup*> groups;
    for (const RunEntry& entry : RepairSequence()) {
        if (entry.option == option) groups.push_back(&entry.group());
    }
    if (option == 8) groups.push_back(&HiddenFilesAndFolders());
    return groups;
}

std::wstring Upper(std::wstring_view text) {
    std::wstring upper(text);
    for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
    return upper;
}

void SeedStep(const RepairStep& step, const RepairGroup& group, Seed seed, const TempFolder& windows) {
    const HKEY root = tarvo::registry::ToHkey(step.root);
    const std::wstring key(step.key), value(step.value);
    const bool broken = seed == Seed::Broken;
    switch (step.kind) {
    case StepKind::Set: {
        // A broken value in a key its group creates is missing, key and all.
        const bool created = std::any_of(group.steps.begin(), group.steps.end(), [&](const RepairStep& other) {
            return other.kind == StepKind::CreateKey && Upper(other.key) == Upper(step.key);
        });
        if (broken && created) return;
        if (step.type != REG_DWORD) return WriteString(root, key, value, broken ? L"broken" : Upper(step.text));
        if (broken) return WriteDword(root, key, value, static_cast<DWORD>(step.number + 1));
        const ULONGLONG datum = static_cast<ULONGLONG>(step.number);
        if (step.fault != Fault::UnlessDatumOrAbsent) WriteValue(root, key, value, REG_QWORD, &datum, sizeof datum);
        return;
    }
    case StepKind::SetProgramFilesFolder:
        return WriteString(HKEY_LOCAL_MACHINE, LR"(Software\Microsoft\Windows\CurrentVersion)", L"ProgramFilesDir",
                           broken ? L"broken" : Upper(windows.Path().substr(0, 3) + L"Apps"));
    case StepKind::DeleteValueUnlessEmpty:  // no bytes are no datum: kept
        return broken ? WriteDword(root, key, value, 1) : WriteValue(root, key, value, REG_BINARY, nullptr, 0);
    case StepKind::DeleteKeyTree: return broken ? WriteDword(root, key + L"\\Sub", L"v", 1) : WriteKey(root, key);
    case StepKind::DeleteWindowsFile:
        if (broken) windows.MakeFile(key.substr(1), 1);
        return;
    case StepKind::DeleteOemInfFiles: windows.MakeFile(broken ? L"inf\\oem1.inf" : L"inf\\OEM1.INF", 1); return;
    case StepKind::DeleteEmptyDrivers: windows.MakeFile(L"system32\\drivers\\broken.sys", broken ? 0 : 1); return;
    case StepKind::Associate: return WriteString(HKEY_CLASSES_ROOT, key, L"", broken ? L"txtfile" : Upper(step.text));
    default: return;
    }
}

struct Reading {
    Verdict verdict = Verdict::Informational;
    std::vector<std::wstring> plan;
};

Reading Read(int option, const ScanInputs& inputs) {
    if (option == 0) return {Verdict::Informational, PlanOfEveryRun(inputs)};
    const OptionFinding finding = ScanOptions(inputs).at(static_cast<std::size_t>(option - 1));
    return {finding.verdict, finding.plan};
}

int Lines(const std::vector<std::wstring>& plan, std::wstring_view start) {
    return static_cast<int>(std::count_if(plan.begin(), plan.end(), [&](const std::wstring& line) { return line.starts_with(start); }));
}

// The fix of `option` alone, with the question answered Yes and assoc carried out in the sandbox.
GroupTally Fix(int option, const std::wstring& windowsFolder) {
    RecordingMessageBoxes boxes;
    tarvo::registry::cRegistry registry(boxes);
    RecordingRunHost host;
    host.answer = true;
    host.folderText = windowsFolder.substr(0, 3) + L"Apps";  // on a fixed drive of this machine
    RecordingCommandLauncher launcher;
    launcher.OnStart([](const std::wstring& line) {
        const std::size_t assoc = line.find(L"assoc "), equals = line.find(L" = ");
        if (assoc != std::wstring::npos) WriteString(HKEY_CLASSES_ROOT, line.substr(assoc + 6, equals - assoc - 6), L"", line.substr(equals + 3));
    });
    RunContext context{host, registry, windowsFolder, &launcher};
    GroupTally total;
    for (const RepairGroup* group : GroupsOf(option)) {
        const GroupTally tally = StepExecutor(context).RunGroup(*group);
        total.changes += tally.changes;
        total.failed += tally.failed;
    }
    return total;
}

// No broken state to look for (0: the groups of every run, which have no verdict).
bool IsInformational(int option) {
    return option == 0 || option == 1 || option == 4 || option == 9 || option == 11 || option == 14 || option == 15;
}

}  // namespace

// Each option's steps seeded broken, then near what they want: the plan lists exactly the changes the
// fix then makes (its question aside), the scan judges the option before and after, and a second plan
// and a second fix hold nothing but the commands, which run every time.
TEST(PlanScanAndFix, AgreeOnEveryStepOfEveryOption) {
    for (int option = 0; option <= 18; ++option) {
        for (const Seed seed : {Seed::Broken, Seed::Near}) {
            SCOPED_TRACE(::testing::Message() << "option " << option << (seed == Seed::Broken ? ", broken" : ", near"));
            const RegistrySandbox sandbox;
            const TempFolder windows;
            windows.MakeFolder(L"system32\\drivers");
            windows.MakeFolder(L"inf");
            for (const RepairGroup* group : GroupsOf(option)) {
                for (const RepairStep& step : group->steps) SeedStep(step, *group, seed, windows);
            }
            const ScanInputs inputs{windows.Path(), windows.Path().substr(0, 3) + L"Apps"};
            const std::wstring seeded = ExportSandbox();
            const Reading before = Read(option, inputs);
            EXPECT_EQ(ExportSandbox(), seeded);  // the scan only reads

            const GroupTally fix = Fix(option, windows.Path());
            EXPECT_EQ(fix.failed, 0);
            EXPECT_EQ(fix.changes, static_cast<int>(before.plan.size()) - Lines(before.plan, L"asks first: "));
            const Reading after = Read(option, inputs);
            const int commands = Lines(after.plan, L"would run ");
            EXPECT_EQ(static_cast<int>(after.plan.size()) - Lines(after.plan, L"asks first: "), commands)
                << (after.plan.empty() ? L"" : after.plan.front());
            EXPECT_EQ(Fix(option, windows.Path()).changes, commands);

            const Verdict healthy = IsInformational(option) ? Verdict::Informational : Verdict::Fine;
            EXPECT_EQ(after.verdict, healthy);
            const bool findsIt = seed == Seed::Broken && (healthy == Verdict::Fine || option == 15);
            EXPECT_EQ(before.verdict, findsIt ? Verdict::NeedsRepair : healthy);
        }
    }
}

class ScanTest : public RegistrySandboxTest {
protected:
    void SetUp() override {
        windows_.MakeFolder(L"system32\\drivers");
        windows_.MakeFolder(L"inf");
        windows_.MakeFile(L"system32\\drivers\\disk.sys", 10);
    }
    std::vector<OptionFinding> Scan() { return ScanOptions({windows_.Path(), std::nullopt}); }

    TempFolder windows_;
};

TEST_F(ScanTest, ADamagedMachineNeedsExactlyTheOptionsItsDamageBelongsTo) {
    // Beside the texts of two findings, damage PlanScanAndFix does not seed: a policy as text (on or off),
    // a folder that breaks the rule of --program-files.
    for (int option = 0; option <= 18; ++option) Fix(option, windows_.Path());  // every repair made
    WriteDword(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableTaskMgr", 1);                    // 6
    windows_.MakeFile(L"system32\\drivers\\usbstor.sys", 0);                                  // 13
    WriteString(HKEY_CURRENT_USER, kPoliciesExplorer, L"NoDrives", L"67108863");             // 18, a policy as text
    WriteString(HKEY_CURRENT_USER, kPoliciesSystem, L"DisableRegistryTools", L"0");          // 10 stays fine: off as text
    WriteString(HKEY_LOCAL_MACHINE, LR"(Software\Microsoft\Windows\CurrentVersion)", L"ProgramFilesDir", L"D:\\Programs\"");  // 15

    const std::vector<OptionFinding> findings = Scan();
    ASSERT_EQ(findings.size(), 18u);
    const std::vector<int> damaged = {6, 13, 15, 18};
    for (const OptionFinding& finding : findings) {
        const bool needsRepair = std::count(damaged.begin(), damaged.end(), finding.option) == 1;
        EXPECT_EQ(finding.verdict == Verdict::NeedsRepair, needsRepair) << finding.option;
    }
    ASSERT_EQ(findings[12].details.size(), 1u);
    EXPECT_EQ(findings[12].details[0], L"would delete the empty driver file " + windows_.Path() + L"\\system32\\drivers\\usbstor.sys");
    EXPECT_EQ(findings[14].details.at(0).rfind(LR"(HKLM\Software\Microsoft\Windows\CurrentVersion\ProgramFilesDir is "D:\Programs"", which holds a quote)", 0), 0u);
    ASSERT_EQ(findings[5].details.size(), 1u);
    EXPECT_EQ(findings[5].details[0],
              LR"(HKCU\Software\Microsoft\Windows\CurrentVersion\Policies\System\DisableTaskMgr is 1, should be 0 or absent)");
    // What is already right is no line of the plan.
    EXPECT_EQ(findings[5].plan,
              std::vector<std::wstring>{LR"(would set HKCU\Software\Microsoft\Windows\CurrentVersion\Policies\System\DisableTaskMgr: 1 -> 0)"});
}

TEST_F(ScanTest, InformationalOptionsCountRecordsAndTheTreesAResetWouldDelete) {
    WriteKey(HKEY_LOCAL_MACHINE, LR"(SYSTEM\CurrentControlSet\Enum\USB\VID_1&PID_1\a)");
    WriteKey(HKEY_LOCAL_MACHINE, LR"(SYSTEM\CurrentControlSet\Enum\USB\VID_1&PID_1\b)");
    WriteKey(HKEY_LOCAL_MACHINE, LR"(SYSTEM\CurrentControlSet\Enum\USB\VID_2&PID_2\c)");
    const std::vector<OptionFinding> findings = Scan();
    ASSERT_EQ(findings[0].details.size(), 1u);
    EXPECT_EQ(findings[0].details[0], LR"(3 USB device records (HKLM\SYSTEM\CurrentControlSet\Enum\USB))");
    ASSERT_EQ(findings[0].plan.size(), 2u);
    EXPECT_EQ(findings[0].plan[0].rfind(L"asks first: Are You Sure", 0), 0u);
    EXPECT_EQ(findings[0].plan[1], LR"(would delete HKLM\SYSTEM\CurrentControlSet\Enum\USB: 6 keys, 0 values)");
    ASSERT_EQ(findings[8].plan.size(), 1u);
    EXPECT_EQ(findings[8].plan[0], L"would run \"" + windows_.Path() + L"\\system32\\netsh.exe\" int ip reset");
}

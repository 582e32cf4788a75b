#include "repairs/Scan.h"

#include <windows.h>

#include <algorithm>

#include "host/UniqueHandle.h"
#include "registry/RegistryKeyIo.h"
#include "repairs/ObservedValue.h"
#include "repairs/RepairKeys.h"
#include "repairs/RepairSequence.h"
#include "repairs/ScanChecks.h"
#include "repairs/ShellPolicyRepairs.h"
#include "repairs/StepPlanner.h"
#include "system/PathRules.h"

namespace tarvo::repairs {

namespace {

constexpr int kOptions = 18;
constexpr int kHiddenFilesOption = 8;  // names the hidden-files group, which runs in every run

bool SameText(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// A policy counts as off when absent, 0, or an empty text; anything else keeps it in force.
bool PolicyOff(const ObservedValue& seen) {
    using State = ObservedValue::State;
    if (seen.state == State::Missing) return true;
    if (seen.state == State::Number) return seen.number == 0;
    if (seen.state == State::Text) return seen.text.empty() || seen.text == L"0";
    return false;
}

// The detail line of a check that finds something to repair, or nothing when it is satisfied.
std::optional<std::wstring> Evaluate(const ScanCheck& check) {
    const ObservedValue seen = ObserveValue(check.root, check.key, check.value);
    const std::wstring is = ValuePathText(check.root, check.key, check.value) + L" is " + DescribeValue(seen);
    switch (check.check) {
    case Check::PolicyOff:
        if (PolicyOff(seen)) return std::nullopt;
        return is + L", should be 0 or absent";
    case Check::NumberIs:
        if (seen.IsNumber(check.number)) return std::nullopt;
        return is + L", should be " + std::to_wstring(check.number);
    case Check::NumberIsWhenSet:
        if (seen.IsNumber(check.number) || seen.state == ObservedValue::State::Missing) return std::nullopt;
        return is + L", should be " + std::to_wstring(check.number) + L" or absent";
    case Check::TextIs:
        if (seen.state == ObservedValue::State::Text && SameText(seen.text, check.text)) return std::nullopt;
        return is + L", should be \"" + std::wstring(check.text) + L"\"";
    }
    return std::nullopt;
}

// Device instances below an Enum key: its subkeys' subkeys. Nothing when the key is absent or closed.
std::wstring InstanceCountLine(const std::wstring& enumKey, const std::wstring& what) {
    const std::wstring where = L"HKLM\\" + enumKey;
    const host::UniqueRegKey key = registry::OpenKey(HKEY_LOCAL_MACHINE, enumKey, KEY_READ);
    if (!key) return L"no " + what + L" (" + where + L" is absent or could not be read)";
    std::size_t count = 0;
    for (const std::wstring& device : registry::SubkeyNames(key.Get())) {
        const host::UniqueRegKey deviceKey = registry::OpenKey(key.Get(), device, KEY_READ);
        count += deviceKey ? registry::SubkeyNames(deviceKey.Get()).size() : 0;
    }
    return std::to_wstring(count) + L" " + what + L" (" + where + L")";
}

// Whether any empty driver file would be deleted: the sweep's plan names each one.
bool PlanDeletesFiles(const std::vector<std::wstring>& plan) {
    return std::any_of(plan.begin(), plan.end(), [](const std::wstring& line) { return line.rfind(L"would delete", 0) == 0; });
}

}  // namespace

std::wstring_view VerdictText(Verdict verdict) {
    switch (verdict) {
    case Verdict::Fine: return L"fine";
    case Verdict::NeedsRepair: return L"needs repair";
    case Verdict::Informational: return L"informational";
    }
    return {};
}

std::vector<OptionFinding> ScanOptions(const ScanInputs& inputs) {
    const PlanInputs planInputs{inputs.windowsFolder, inputs.programFilesFolder};
    std::vector<OptionFinding> findings(kOptions);
    const auto at = [&](int option) -> OptionFinding& { return findings[static_cast<std::size_t>(option - 1)]; };
    for (int option = 1; option <= kOptions; ++option) at(option).option = option;

    for (const ScanCheck& check : ScanChecks()) {
        if (std::optional<std::wstring> detail = Evaluate(check)) {
            at(check.option).verdict = Verdict::NeedsRepair;
            at(check.option).details.push_back(std::move(*detail));
        }
    }
    for (const RunEntry& entry : RepairSequence()) {
        if (entry.option == kAlways) continue;
        std::vector<std::wstring> plan = PlanGroup(entry.group(), planInputs);
        std::vector<std::wstring>& into = at(entry.option).plan;
        into.insert(into.end(), plan.begin(), plan.end());
    }
    at(kHiddenFilesOption).plan = PlanGroup(HiddenFilesAndFolders(), planInputs);

    // Empty driver files are the broken state of option 13: the sweep's plan lists them.
    if (PlanDeletesFiles(at(13).plan)) {
        at(13).verdict = Verdict::NeedsRepair;
        at(13).details = at(13).plan;
    }
    // The resets with no broken state to detect, and the folder that is the user's choice.
    for (int informational : {1, 4, 9, 11, 14, 15}) at(informational).verdict = Verdict::Informational;
    at(1).details.push_back(InstanceCountLine(std::wstring(kUsbDeviceRecords), L"USB device records"));
    at(4).details.push_back(InstanceCountLine(std::wstring(kUsbStorageRecords), L"USB storage device records"));
    const ObservedValue programFiles = ObserveValue(kHklm, kCurrentVersion, L"ProgramFilesDir");
    std::wstring programFilesLine = ValuePathText(kHklm, kCurrentVersion, L"ProgramFilesDir") + L" is " + DescribeValue(programFiles);
    // The folder is the user's choice, but one that no installer can use is broken: judged by the rule
    // the command line applies to --program-files.
    if (programFiles.state == ObservedValue::State::Text) {
        const system::CheckedPath folder = system::CheckProgramFilesFolder(
            programFiles.text, [](const std::wstring& root) { return GetDriveTypeW(root.c_str()); });
        if (!folder.problem.empty()) {
            at(15).verdict = Verdict::NeedsRepair;
            programFilesLine += L", which " + folder.problem;
        }
    }
    at(15).details.push_back(std::move(programFilesLine));
    return findings;
}

std::vector<std::wstring> PlanOfEveryRun(const ScanInputs& inputs) {
    const PlanInputs planInputs{inputs.windowsFolder, inputs.programFilesFolder};
    std::vector<std::wstring> lines;
    for (const RunEntry& entry : RepairSequence()) {
        if (entry.option != kAlways) continue;
        std::vector<std::wstring> plan = PlanGroup(entry.group(), planInputs);
        lines.insert(lines.end(), plan.begin(), plan.end());
    }
    return lines;
}

bool AnyNeedsRepair(std::span<const OptionFinding> findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const OptionFinding& finding) { return finding.verdict == Verdict::NeedsRepair; });
}

std::vector<std::wstring> FindingLines(std::span<const OptionFinding> findings, std::wstring_view (*optionTitle)(int option)) {
    std::vector<std::wstring> lines;
    for (const OptionFinding& finding : findings) {
        lines.push_back(std::to_wstring(finding.option) + L" " + std::wstring(optionTitle(finding.option)) + L": " +
                        std::wstring(VerdictText(finding.verdict)));
        for (const std::wstring& detail : finding.details) lines.push_back(L"    " + detail);
        if (finding.verdict == Verdict::Fine) continue;  // what a fix would rewrite anyway is no finding
        for (const std::wstring& step : finding.plan) {
            if (std::find(finding.details.begin(), finding.details.end(), step) == finding.details.end()) lines.push_back(L"    " + step);
        }
    }
    return lines;
}

}  // namespace tarvo::repairs

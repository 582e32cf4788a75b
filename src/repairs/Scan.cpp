#include "repairs/Scan.h"

#include <windows.h>

#include <algorithm>
#include <array>

#include "registry/RegistryKeyIo.h"
#include "repairs/ObservedValue.h"
#include "repairs/RepairKeys.h"
#include "repairs/RepairOptions.h"
#include "repairs/RepairSequence.h"
#include "repairs/StepCheck.h"
#include "system/PathRules.h"

namespace tarvo::repairs {

namespace {

// Device instances below an Enum key: its subkeys' subkeys. Nothing when the key is absent or closed.
std::wstring InstanceCountLine(const std::wstring& enumKey, const std::wstring& what) {
    const std::wstring where = L"HKLM\\" + enumKey;
    const registry::UniqueRegKey key = registry::OpenKey(HKEY_LOCAL_MACHINE, enumKey, KEY_READ);
    if (!key) return L"no " + what + L" (" + where + L" is absent or could not be read)";
    std::size_t count = 0;
    for (const std::wstring& device : registry::SubkeyNames(key.Get())) {
        const registry::UniqueRegKey deviceKey = registry::OpenKey(key.Get(), device, KEY_READ);
        count += deviceKey ? registry::SubkeyNames(deviceKey.Get()).size() : 0;
    }
    return std::to_wstring(count) + L" " + what + L" (" + where + L")";
}

// The group's steps read as a fix would meet them: the plan gets each change (and the question asked
// first), the finding each broken state. A row that repeats an earlier one is read once: the fix made
// its target as wanted the first time. Returns whether any step has a broken state to look for.
bool ReadGroup(const RepairGroup& group, const CheckInputs& inputs, OptionFinding& finding) {
    bool judged = false;
    for (auto step = group.steps.begin(); step != group.steps.end(); ++step) {
        if (std::find(group.steps.begin(), step, *step) != step) continue;
        if (step->kind == StepKind::AskToContinue) {
            std::wstring question(step->text);
            std::replace_if(question.begin(), question.end(), [](wchar_t c) { return c == L'\r' || c == L'\n'; }, L' ');
            finding.plan.push_back(L"asks first: " + question);
            continue;
        }
        StepCheck check = CheckStep(*step, inputs);
        for (PendingChange& change : check.changes) finding.plan.push_back(std::move(change.line));
        finding.details.insert(finding.details.end(), check.faults.begin(), check.faults.end());
        judged = judged || check.judged;
    }
    return judged;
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
    const CheckInputs checkInputs{inputs.windowsFolder, inputs.programFilesFolder};
    std::vector<OptionFinding> findings(kOptionCount);
    std::array<bool, kOptionCount> judged{};
    for (const RunEntry& entry : RepairSequence()) {
        // An option whose box no fix reads names a group of every run: that group is what it scans.
        const auto named = std::find_if(std::begin(kRepairOptions), std::end(kRepairOptions),
                                        [&](const RepairOption& o) { return o.everyRunGroup == entry.group; });
        const int option = named != std::end(kRepairOptions) ? named->number : entry.option;
        if (option == kAlways) continue;
        const std::size_t at = static_cast<std::size_t>(option - 1);
        if (ReadGroup(entry.group(), checkInputs, findings[at])) judged[at] = true;
    }
    // An option without a broken state to look for (the USB resets, the commands, the program-files
    // folder) is informational.
    for (std::size_t at = 0; at < findings.size(); ++at) {
        findings[at].option = static_cast<int>(at) + 1;
        findings[at].verdict = !findings[at].details.empty() ? Verdict::NeedsRepair
                               : judged[at]                   ? Verdict::Fine
                                                              : Verdict::Informational;
    }
    const auto at = [&](int option) -> OptionFinding& { return findings[static_cast<std::size_t>(option - 1)]; };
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
            at(kProgramFilesOption).verdict = Verdict::NeedsRepair;
            programFilesLine += L", which " + folder.problem;
        }
    }
    at(kProgramFilesOption).details.push_back(std::move(programFilesLine));
    return findings;
}

std::vector<std::wstring> PlanOfEveryRun(const ScanInputs& inputs) {
    OptionFinding everyRun;
    for (const RunEntry& entry : RepairSequence()) {
        if (entry.option == kAlways) ReadGroup(entry.group(), {inputs.windowsFolder, inputs.programFilesFolder}, everyRun);
    }
    return everyRun.plan;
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

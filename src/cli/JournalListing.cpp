#include "cli/JournalListing.h"

#include <windows.h>

#include <algorithm>

#include "journal/RunJournal.h"
#include "registry/RootNames.h"
#include "repairs/RepairSequence.h"
#include "repairs/SystemRepairs.h"

namespace tarvo::cli {

namespace {

using journal::JsonFields;
using repairs::RepairStep;
using repairs::StepKind;

std::wstring Field(const JsonFields& record, std::string_view name) {
    const auto found = record.find(name);
    return found == record.end() ? std::wstring() : found->second;
}

bool Same(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

bool EndsWith(std::wstring_view text, std::wstring_view end) {
    return text.size() >= end.size() && Same(text.substr(text.size() - end.size()), end);
}

bool SameRegistryPlace(const RepairStep& step, const JsonFields& record) {
    const std::optional<registry::RegistryRoot> root = registry::RootFromShortName(Field(record, "root"));
    return root && *root == step.root && Same(step.key, Field(record, "key"));
}

// Whether `step` makes the change `record` describes.
bool Makes(const RepairStep& step, const JsonFields& record) {
    const std::wstring kind = Field(record, "kind");
    if (kind == L"value") {
        if (step.kind == StepKind::SetProgramFilesFolder) return Makes(repairs::ProgramFilesFolderStep(L"C:\\"), record);
        return (step.kind == StepKind::Set || step.kind == StepKind::DeleteValueUnlessEmpty) &&
               SameRegistryPlace(step, record) && Same(step.value, Field(record, "name"));
    }
    if (kind == L"key") return step.kind == StepKind::CreateKey && SameRegistryPlace(step, record);
    if (kind == L"tree") return step.kind == StepKind::DeleteKeyTree && SameRegistryPlace(step, record);
    if (kind == L"file") {
        const std::wstring path = Field(record, "path");
        switch (step.kind) {
        case StepKind::DeleteWindowsFile: return EndsWith(path, step.key);
        case StepKind::DeleteOemInfFiles: return path.find(L"\\inf\\oem") != std::wstring::npos;
        case StepKind::DeleteEmptyDrivers: return path.find(L"\\drivers\\") != std::wstring::npos && EndsWith(path, L".sys");
        default: return false;
        }
    }
    if (kind == L"command") {
        const std::wstring line = Field(record, "line");
        return step.kind == StepKind::StartCommand && line.find(step.key) != std::wstring::npos && EndsWith(line, step.text);
    }
    return false;
}

bool GroupMakes(const repairs::RepairGroup& group, const JsonFields& record) {
    return std::any_of(group.steps.begin(), group.steps.end(), [&](const RepairStep& step) { return Makes(step, record); });
}

}  // namespace

std::vector<int> OptionsOfRun(std::span<const JsonFields> manifest) {
    const std::span<const repairs::RunEntry> sequence = repairs::RepairSequence();
    std::vector<int> options;
    std::size_t cursor = 0;
    for (const JsonFields& record : manifest) {
        if (!record.contains("kind")) continue;  // the header and the outcomes
        for (std::size_t entry = cursor; entry < sequence.size(); ++entry) {
            if (!GroupMakes(sequence[entry].group(), record)) continue;
            cursor = entry;
            const int option = sequence[entry].option;
            if (option != repairs::kAlways && std::find(options.begin(), options.end(), option) == options.end()) {
                options.push_back(option);
            }
            break;
        }
    }
    std::sort(options.begin(), options.end());
    return options;
}

std::vector<RunListing> ListJournal(const std::wstring& root) {
    std::vector<RunListing> listing;
    for (const std::wstring& folder : journal::RunFolders(root)) {
        const std::optional<journal::JournaledRun> run = journal::ReadRunSummary(folder);
        const std::optional<std::vector<JsonFields>> manifest = journal::ReadManifest(folder);
        if (!run || !manifest) continue;
        RunListing entry{*run, OptionsOfRun(*manifest)};
        for (const JsonFields& record : *manifest) {
            if (record.contains("kind")) ++entry.changes;
            if (Field(record, "kind") == L"command") ++entry.notReversible;
            if (Field(record, "outcome") == L"failed") ++entry.failed;
        }
        listing.push_back(std::move(entry));
    }
    return listing;
}

}  // namespace tarvo::cli

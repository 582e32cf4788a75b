#include "cli/JournalListing.h"

#include <windows.h>

#include "journal/RunJournal.h"

namespace tarvo::cli {

namespace {

using journal::JsonFields;

std::wstring Field(const JsonFields& record, std::string_view name) {
    const auto found = record.find(name);
    return found == record.end() ? std::wstring() : found->second;
}

}  // namespace

std::vector<RunListing> ListJournal(const std::wstring& root) {
    std::vector<RunListing> listing;
    for (const std::wstring& folder : journal::RunFolders(root)) {
        const std::optional<journal::JournaledRun> run = journal::ReadRunSummary(folder);
        const std::optional<std::vector<JsonFields>> manifest = journal::ReadManifest(folder);
        if (!run || !manifest) continue;
        RunListing entry;
        entry.run = *run;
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

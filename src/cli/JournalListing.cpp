#include "cli/JournalListing.h"

#include "journal/RunJournal.h"

namespace tarvo::cli {

using journal::FieldText;
using journal::JsonFields;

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
            if (FieldText(record, "kind") == L"command") ++entry.notReversible;
            if (FieldText(record, "outcome") == L"failed") ++entry.failed;
        }
        listing.push_back(std::move(entry));
    }
    return listing;
}

}  // namespace tarvo::cli

#include "cli/JournalListing.h"

namespace tarvo::cli {

std::vector<RunListing> ListJournal(const std::wstring& root, const journal::UndoScope& scope) {
    std::vector<RunListing> listing;
    if (root.empty()) return listing;
    for (journal::JournaledRun& run : journal::ListRuns(root, &scope)) {
        RunListing entry;
        entry.changes = run.changes;
        entry.failed = run.failed;
        entry.notReversible = run.commands;
        entry.run = std::move(run);
        listing.push_back(std::move(entry));
    }
    return listing;
}

std::wstring UntrustedRootLine(const std::wstring& root, const std::wstring& distrust) {
    return L"The journal folder " + root + L" is not trusted (" + distrust + L"): its runs are not read.";
}

}  // namespace tarvo::cli

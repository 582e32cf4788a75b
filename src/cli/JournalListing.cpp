#include "cli/JournalListing.h"

#include "journal/RunJournal.h"

namespace tarvo::cli {

namespace {

// An end line says finished or cancelled; without one, a change whose outcome is missing, or a
// manifest of the version that writes end lines, means the process ended inside the run.
RunEnd EndOf(const journal::JournaledRun& run) {
    if (run.ended) return run.cancelled ? RunEnd::Cancelled : RunEnd::Finished;
    return run.outcomeMissing || run.version >= journal::kEndLineVersion ? RunEnd::DidNotFinish : RunEnd::NotRecorded;
}

}  // namespace

std::wstring_view RunEndName(RunEnd end) {
    switch (end) {
    case RunEnd::Finished: return L"finished";
    case RunEnd::Cancelled: return L"cancelled";
    case RunEnd::DidNotFinish: return L"did-not-finish";
    case RunEnd::NotRecorded: return L"not-recorded";
    }
    return {};
}

std::vector<RunListing> ListJournal(const std::wstring& root, const journal::UndoScope& scope) {
    std::vector<RunListing> listing;
    if (root.empty()) return listing;
    for (journal::JournaledRun& run : journal::ListRuns(root, &scope)) {
        RunListing entry;
        entry.changes = run.changes;
        entry.failed = run.failed;
        entry.notReversible = run.commands;
        entry.end = EndOf(run);
        entry.run = std::move(run);
        listing.push_back(std::move(entry));
    }
    return listing;
}

std::wstring UntrustedRootLine(const std::wstring& root, const std::wstring& distrust) {
    return L"The journal folder " + root + L" is not trusted (" + distrust + L"): its runs are not read.";
}

}  // namespace tarvo::cli

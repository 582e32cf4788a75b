#include "cli/JournalListing.h"

#include <cwchar>

#include "journal/RunJournal.h"

namespace tarvo::cli {

using journal::FieldText;
using journal::JsonFields;

namespace {

// The first manifest version whose runs end with {"end":"finished"|"cancelled",...}.
constexpr int kEndLineVersion = 3;

RunEnd EndOf(const std::vector<JsonFields>& manifest) {
    bool outcomeMissing = false;
    for (const journal::JournaledChange& change : journal::PairChanges(manifest)) outcomeMissing |= !change.outcome;
    for (const JsonFields& record : manifest) {
        if (record.contains("end")) return FieldText(record, "end") == L"cancelled" ? RunEnd::Cancelled : RunEnd::Finished;
    }
    const bool writesEnd = !manifest.empty() && std::wcstol(FieldText(manifest.front(), "journal").c_str(), nullptr, 10) >= kEndLineVersion;
    return outcomeMissing || writesEnd ? RunEnd::DidNotFinish : RunEnd::NotRecorded;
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
        entry.end = EndOf(*manifest);
        listing.push_back(std::move(entry));
    }
    return listing;
}

}  // namespace tarvo::cli

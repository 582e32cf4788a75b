#include "cli/ExitCode.h"

#include <iterator>

namespace tarvo::cli {

namespace {

struct OutcomeRow {
    Outcome outcome;
    ExitCode code;
    std::wstring_view name;
};

constexpr OutcomeRow kOutcomes[] = {
    {Outcome::Healthy, kExitSuccess, L"healthy"},
    {Outcome::NeedsRepair, kExitFailed, L"needs-repair"},
    {Outcome::Done, kExitSuccess, L"done"},
    {Outcome::NothingToChange, kExitSuccess, L"nothing-to-change"},
    {Outcome::RestartNeeded, kExitRestartNeeded, L"restart-needed"},
    {Outcome::Failed, kExitFailed, L"failed"},
    {Outcome::BadArguments, kExitBadArguments, L"bad-arguments"},
    {Outcome::NotElevated, kExitNotElevated, L"not-elevated"},
    {Outcome::Cancelled, kExitCancelled, L"cancelled"},
    {Outcome::JournalRefused, kExitJournalRefused, L"journal-refused"},
    {Outcome::JournalFailed, kExitJournalFailed, L"journal-failed"},
    {Outcome::InternalError, kExitInternalError, L"internal-error"},
};

const OutcomeRow& RowOf(Outcome outcome) {
    for (const OutcomeRow& row : kOutcomes) {
        if (row.outcome == outcome) return row;
    }
    return kOutcomes[std::size(kOutcomes) - 1];
}

}  // namespace

ExitCode ExitCodeOf(Outcome outcome) { return RowOf(outcome).code; }
std::wstring_view OutcomeName(Outcome outcome) { return RowOf(outcome).name; }

Outcome FixOutcome(const FixFacts& facts) {
    if (facts.stoppedForJournal) return Outcome::JournalFailed;
    if (facts.cancelled) return Outcome::Cancelled;
    if (facts.anyFailed || facts.anyStillNeedsRepair) return Outcome::Failed;
    if (facts.restartNeeded) return Outcome::RestartNeeded;
    return facts.changes == 0 ? Outcome::NothingToChange : Outcome::Done;
}

}  // namespace tarvo::cli

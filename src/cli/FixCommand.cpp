#include "cli/FixCommand.h"

#include <algorithm>

#include "cli/CommandLineRunHost.h"
#include "repairs/RepairOptions.h"

namespace tarvo::cli {

namespace {

std::wstring SuccessLineOf(const repairs::RepairGroup& group) {
    for (const repairs::RepairStep& step : group.steps) {
        if (step.kind == repairs::StepKind::SuccessLine) return std::wstring(step.text);
    }
    return {};
}

// The group that carries an option's outcome: its own, or the group of every run it names.
const GroupResult* GroupOf(const std::vector<GroupResult>& groups, int option) {
    const auto everyRunGroup = repairs::kRepairOptions[option - 1].everyRunGroup;
    for (const GroupResult& group : groups) {
        if (group.option == option && option != repairs::kAlways) return &group;
        if (everyRunGroup && group.option == repairs::kAlways && group.name == everyRunGroup().name) return &group;
    }
    return nullptr;
}

OptionResult OutcomeOf(int option, const std::wstring& skipReason, const GroupResult* group, bool cancelled) {
    using Status = OptionResult::Status;
    OptionResult outcome{option, Status::Done, skipReason};
    if (group) outcome.changes = group->tally.changes;
    if (!skipReason.empty()) {
        outcome.status = Status::Skipped;
    } else if (group && group->tally.failed > 0) {
        outcome.status = Status::Failed;
        // In the log's words: the group's line of success turned into its failure line.
        outcome.note = repairs::FailureLine(group->line.empty() ? group->name : group->line, group->tally);
    } else if (cancelled && (!group || group->tally.cutShort)) {
        outcome.status = Status::Cancelled;
    } else if (outcome.changes == 0) {
        outcome.status = Status::AlreadyAsWanted;
    }
    return outcome;
}

}  // namespace

std::wstring_view StatusText(OptionResult::Status status) {
    switch (status) {
    case OptionResult::Status::Done: return L"done";
    case OptionResult::Status::AlreadyAsWanted: return L"already as wanted";
    case OptionResult::Status::Failed: return L"failed";
    case OptionResult::Status::Skipped: return L"skipped";
    case OptionResult::Status::Cancelled: return L"cancelled";
    }
    return {};
}

std::wstring_view StatusName(OptionResult::Status status) {
    return status == OptionResult::Status::AlreadyAsWanted ? L"already-as-wanted" : StatusText(status);
}

FixResult RunFix(const Arguments& arguments, registry::cRegistry& registry, repairs::RunSetup setup,
                 const std::function<void(const std::wstring&)>& onLogLine) {
    FixResult result;
    CommandLineRunHost host(arguments, onLogLine);
    const repairs::ScanInputs inputs{setup.windowsFolder, arguments.programFiles};
    // The window's sequence, keeping each group's tally for the report.
    const repairs::RunSummary run =
        repairs::RunSession(host, registry, std::move(setup), [&](const repairs::RunEntry& entry, const repairs::GroupTally& tally) {
            const repairs::RepairGroup& group = entry.group();
            result.groups.push_back({entry.option, std::wstring(group.name), SuccessLineOf(group), tally});
        });
    result.cancelled = run.cancelled;
    std::vector<int> ran;  // the options whose groups ran to their end
    for (int option : arguments.options) {
        OptionResult outcome = OutcomeOf(option, host.SkipReason(option), GroupOf(result.groups, option), result.cancelled);
        if (outcome.status == OptionResult::Status::Done && repairs::kRepairOptions[option - 1].needsRestart) {
            result.restartNeeded = true;
        }
        if (outcome.status != OptionResult::Status::Skipped && outcome.status != OptionResult::Status::Cancelled) ran.push_back(option);
        result.options.push_back(std::move(outcome));
    }
    // The same reading of the tables as the scan, for what the fix just did.
    for (const repairs::OptionVerification& verification : repairs::VerifyOptions(ran, inputs)) {
        const auto option = std::find_if(result.options.begin(), result.options.end(),
                                         [&](const OptionResult& o) { return o.option == verification.option; });
        option->verification = verification.result;
        option->stillNeeds = verification.details;
        if (verification.result == repairs::Verification::StillNeedsRepair) result.anyStillNeedsRepair = true;
    }
    for (const GroupResult& group : result.groups) {
        result.changes += group.tally.changes;
        if (group.tally.failed > 0) result.anyFailed = true;
    }
    result.stoppedForJournal = run.stoppedForJournal;
    result.logLines = host.LogLines();
    // A run that changed nothing has nothing to undo.
    if (!run.journalFolder.empty() && result.changes > 0) {
        result.journal.folder = run.journalFolder;
        result.journal.runId = run.journalFolder.substr(run.journalFolder.rfind(L'\\') + 1);
    }
    result.journal.error = run.journalFailure;
    return result;
}

}  // namespace tarvo::cli

#include "repairs/RunSession.h"

#include <algorithm>
#include <optional>

#include "repairs/RepairSequence.h"
#include "repairs/SkipOnError.h"

namespace tarvo::repairs {

RunSummary RunSession(RunHost& host, registry::cRegistry& registry, RunSetup setup, const StepExecutor::GroupRan& ran) {
    // Every change is journaled before it is made, so the run can be undone.
    std::optional<journal::RunJournal> journal;
    if (!setup.journalRoot.empty()) {
        SYSTEMTIME startUtc{};
        GetSystemTime(&startUtc);
        journal.emplace(setup.journalRoot, startUtc);
    }
    RunContext context{host, registry, std::move(setup.windowsFolder), setup.launcher, journal ? &*journal : nullptr};
    StepExecutor executor(context);
    if (setup.stopRequested) executor.StopWhen(std::move(setup.stopRequested));
    RunSummary summary;
    executor.RunSequence(RepairSequence(), [&](const RunEntry& entry, const GroupTally& tally) {
        std::vector<int>& options = summary.ranOptions;
        if (entry.option != kAlways && std::find(options.begin(), options.end(), entry.option) == options.end()) {
            options.push_back(entry.option);
        }
        if (ran) ran(entry, tally);
    });
    summary.cancelled = executor.Cancelled();
    summary.stoppedForJournal = executor.StoppedForJournal();
    if (!journal) return summary;
    // Taken before the end line: a run whose end line cannot be written is still undone by its records.
    summary.journalFolder = journal->Failed() ? std::wstring() : journal->Folder();
    summary.journalFailure = journal->Failed() ? journal->Failure() : std::wstring();
    SkipOnError([&] { journal->Finish(summary.cancelled); });
    return summary;
}

}  // namespace tarvo::repairs

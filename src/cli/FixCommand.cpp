#include "cli/FixCommand.h"

#include <algorithm>

#include "cli/CommandLineRunHost.h"
#include "repairs/RepairSequence.h"
#include "repairs/ShellPolicyRepairs.h"
#include "repairs/StepExecutor.h"

namespace tarvo::cli {

namespace {

constexpr int kHiddenFilesOption = 8;  // names the hidden-files group, which runs in every fix

std::wstring SuccessLineOf(const repairs::RepairGroup& group) {
    for (const repairs::RepairStep& step : group.steps) {
        if (step.kind == repairs::StepKind::SuccessLine) return std::wstring(step.text);
    }
    return {};
}

bool NeedsRestart(int option) { return option == 9 || option == 11; }  // TCP/IP and Winsock resets

// The group that carries an option's outcome: its own, or for option 8 the hidden-files group.
const GroupResult* GroupOf(const std::vector<GroupResult>& groups, int option) {
    const std::wstring_view hiddenFiles = repairs::HiddenFilesAndFolders().name;
    for (const GroupResult& group : groups) {
        if (group.option == option && option != repairs::kAlways) return &group;
        if (option == kHiddenFilesOption && group.option == repairs::kAlways && group.name == hiddenFiles) return &group;
    }
    return nullptr;
}

}  // namespace

std::wstring_view StatusText(OptionResult::Status status) {
    switch (status) {
    case OptionResult::Status::Done: return L"done";
    case OptionResult::Status::Failed: return L"failed";
    case OptionResult::Status::Skipped: return L"skipped";
    }
    return {};
}

FixResult RunFix(const Arguments& arguments, FixContext& context, const std::function<void(const std::wstring&)>& onLogLine) {
    FixResult result;
    CommandLineRunHost host(arguments, onLogLine);
    repairs::RunContext runContext{host, context.registry, context.windowsFolder, context.launcher, context.journal};
    repairs::StepExecutor executor(runContext);
    // The window's sequence, keeping each group's tally for the report.
    executor.RunSequence(repairs::RepairSequence(), [&](const repairs::RunEntry& entry, const repairs::GroupTally& tally) {
        const repairs::RepairGroup& group = entry.group();
        result.groups.push_back({entry.option, std::wstring(group.name), SuccessLineOf(group), tally});
    });
    for (int option : arguments.options) {
        OptionResult outcome{option, OptionResult::Status::Done, host.SkipReason(option)};
        const GroupResult* group = GroupOf(result.groups, option);
        if (group) outcome.changes = group->tally.changes;
        if (!outcome.note.empty()) {
            outcome.status = OptionResult::Status::Skipped;
        } else if (group && group->tally.failed > 0) {
            outcome.status = OptionResult::Status::Failed;
            // In the log's words: the group's line of success turned into its failure line.
            outcome.note = repairs::FailureLine(group->line.empty() ? group->name : group->line, group->tally);
        } else if (NeedsRestart(option)) {
            result.restartNeeded = true;
        }
        result.options.push_back(std::move(outcome));
    }
    result.anyFailed = std::any_of(result.groups.begin(), result.groups.end(),
                                   [](const GroupResult& group) { return group.tally.failed > 0; });
    result.stoppedForJournal = executor.StoppedForJournal();
    result.logLines = host.LogLines();
    return result;
}

}  // namespace tarvo::cli

#pragma once
// "tarvo-repair fix": the window's repair sequence, in its order and with its tables, run through
// repairs::RunSession with the command line's host, then each option asked for scanned again. Each
// group's outcome is kept for the report.
#include <functional>
#include <string>
#include <vector>

#include "cli/Arguments.h"
#include "cli/ExitCode.h"
#include "registry/cRegistry.h"
#include "repairs/ChangeReport.h"
#include "repairs/RunSession.h"
#include "repairs/Verification.h"

namespace tarvo::cli {

struct GroupResult {
    int option = 0;  // 0: runs in every fix
    std::wstring name;
    std::wstring line;  // the group's line of success, as the log shows it ("" when it has none)
    repairs::GroupTally tally;
};

struct OptionResult {
    int option = 0;
    enum class Status {
        Done,             // its changes were made
        AlreadyAsWanted,  // nothing to change
        Failed,           // a change failed
        Skipped,          // its flag was not given (within all)
        Cancelled,        // the run stopped before the option's group ended
    } status = Status::Done;
    std::wstring note;  // the failure line's reason and target, or why it was skipped
    int changes = 0;    // the changes its group made or tried
    repairs::Verification verification = repairs::Verification::NotChecked;
    std::vector<std::wstring> stillNeeds{};  // what the scan after the fix still found
};

// The run's journal as the report names it: its id and folder when it holds changes to undo, and why
// it could not be written.
struct FixJournal {
    std::wstring runId;
    std::wstring folder;
    std::wstring error;
};

// What decides the outcome (the changes of every group counted), and what the report shows.
struct FixResult : FixFacts {
    std::vector<GroupResult> groups;    // every group that ran, in order
    std::vector<OptionResult> options;  // every option asked for, in number order
    std::vector<std::wstring> logLines;
    FixJournal journal;
};

// Runs the fix and ends its journal; `onLogLine` sees each log line as it is made. A failed change
// never ends the run.
FixResult RunFix(const Arguments& arguments, registry::cRegistry& registry, repairs::RunSetup setup,
                 const std::function<void(const std::wstring&)>& onLogLine);

// "done", "already as wanted", "failed", "skipped", "cancelled" (the JSON names have hyphens).
std::wstring_view StatusText(OptionResult::Status status);
std::wstring_view StatusName(OptionResult::Status status);

}  // namespace tarvo::cli

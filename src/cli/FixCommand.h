#pragma once
// "tarvo-repair fix": the window's repair sequence, in its order and with its tables, run through the
// one step executor with the command line's host. Each group's outcome is kept for the report.
#include <functional>
#include <string>
#include <vector>

#include "cli/Arguments.h"
#include "journal/RunJournal.h"
#include "registry/cRegistry.h"
#include "repairs/ChangeReport.h"
#include "system/CommandLauncher.h"

namespace tarvo::cli {

struct GroupResult {
    int option = 0;  // 0: runs in every fix
    std::wstring name;
    std::wstring line;  // the group's line of success, as the log shows it ("" when it has none)
    repairs::GroupTally tally;
};

struct OptionResult {
    int option = 0;
    enum class Status { Done, Failed, Skipped } status = Status::Done;
    std::wstring note;  // the failure line's reason and target, or why it was skipped
    int changes = 0;    // the changes its group made or tried
};

struct FixResult {
    std::vector<GroupResult> groups;    // every group that ran, in order
    std::vector<OptionResult> options;  // every option asked for, in number order
    std::vector<std::wstring> logLines;
    bool anyFailed = false;
    bool stoppedForJournal = false;  // a record could not be written: the run stopped before that change
    bool restartNeeded = false;  // TCP/IP or Winsock was reset
};

struct FixContext {
    registry::cRegistry& registry;
    std::wstring windowsFolder;
    system::CommandLauncher* launcher;
    journal::RunJournal* journal = nullptr;  // null: no journal (the run cannot be undone)
};

// Runs the fix; `onLogLine` sees each log line as it is made. A failed change never ends the run.
FixResult RunFix(const Arguments& arguments, FixContext& context, const std::function<void(const std::wstring&)>& onLogLine);

// "done", "failed", "skipped".
std::wstring_view StatusText(OptionResult::Status status);

}  // namespace tarvo::cli

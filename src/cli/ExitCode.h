#pragma once
// How a run of tarvo-repair.exe ended: one outcome, its exit code as deployment tools read it, and its
// machine name in the JSON document ("outcome").
#include <string_view>

namespace tarvo::cli {

enum ExitCode : int {
    kExitSuccess = 0,           // done; scan: nothing needs repair
    kExitFailed = 1,            // scan: something needs repair; fix, undo: a change failed or did not take
    kExitBadArguments = 87,     // ERROR_INVALID_PARAMETER: nothing was changed
    kExitJournalRefused = 13,   // ERROR_INVALID_DATA: undo refused a run that failed the journal's checks; nothing was changed
    kExitJournalFailed = 29,    // ERROR_WRITE_FAULT: the journal could not be written; the fix stopped before the change it could not record
    kExitNotElevated = 740,     // ERROR_ELEVATION_REQUIRED: changes need administrator rights; nothing was changed
    kExitCancelled = 1602,      // ERROR_INSTALL_USEREXIT: stopped by Ctrl+C, a closed console or shutdown
    kExitInternalError = 1603,  // ERROR_INSTALL_FAILURE: the program itself failed
    kExitRestartNeeded = 3010,  // ERROR_SUCCESS_REBOOT_REQUIRED: done, restart to finish (TCP/IP, Winsock)
};

enum class Outcome {
    Healthy,          // scan: nothing needs repair
    NeedsRepair,      // scan: something needs repair
    Done,             // fix, undo: every change made and, for a fix, verified; help, version, journal
    NothingToChange,  // fix: everything was already as wanted; undo: the run was already undone
    RestartNeeded,    // fix: done, and a network reset asks for a restart
    Failed,           // fix, undo: a change failed, or a fixed option still needs repair
    BadArguments,
    NotElevated,
    Cancelled,
    InternalError,
    JournalRefused,   // undo: the run failed the journal's checks; nothing was changed
    JournalFailed,    // fix: the journal could not be written; stopped before the change it could not record
};

ExitCode ExitCodeOf(Outcome outcome);
// "healthy", "needs-repair", "done", "nothing-to-change", "restart-needed", "failed", "bad-arguments",
// "not-elevated", "cancelled", "internal-error", "journal-refused", "journal-failed".
std::wstring_view OutcomeName(Outcome outcome);

// What a fix did, as far as its outcome depends on it.
struct FixFacts {
    bool cancelled = false;
    bool anyFailed = false;            // a change failed
    bool anyStillNeedsRepair = false;  // an option's repair did not take
    bool restartNeeded = false;        // a network reset ran and succeeded
    int changes = 0;
    bool stoppedForJournal = false;    // a record could not be written and the run stopped there
};
// A run stopped for its journal first, then a cancelled run, then a failure, then a needed restart; no change at all is its own outcome.
Outcome FixOutcome(const FixFacts& facts);

}  // namespace tarvo::cli

#pragma once
// The exit codes of tarvo-repair.exe, as deployment tools read them.
namespace tarvo::cli {

enum ExitCode : int {
    kExitSuccess = 0,          // every change succeeded; scan: nothing needs repair
    kExitFailed = 1,           // some change failed; scan: something needs repair
    kExitBadArguments = 2,     // nothing was changed; the usage is on standard error
    kExitJournalRefused = 13,  // ERROR_INVALID_DATA: undo refused a run that failed the journal's checks; nothing was changed
    kExitJournalFailed = 29,   // ERROR_WRITE_FAULT: the journal could not be written; the fix stopped before the change it could not record
    kExitNotElevated = 740,    // ERROR_ELEVATION_REQUIRED: changes need administrator rights; nothing was changed
    kExitRestartNeeded = 3010, // ERROR_SUCCESS_REBOOT_REQUIRED: succeeded, restart to finish (TCP/IP, Winsock)
};

// The code of a fix or undo: a failure outweighs a needed restart.
constexpr ExitCode RunExitCode(bool anyChangeFailed, bool restartNeeded) {
    if (anyChangeFailed) return kExitFailed;
    return restartNeeded ? kExitRestartNeeded : kExitSuccess;
}

}  // namespace tarvo::cli

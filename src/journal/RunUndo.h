#pragma once
// Undo of a journaled run: its changes put back newest first. Values get their previous type and
// bytes (or are deleted when they did not exist), deleted key trees are recreated with their values
// and security descriptors, deleted files are copied back, keys the run created are removed when
// empty. What was changed again after the run is left as it is and reported. Commands are listed as
// not reversible. The run is then marked undone, so undoing it again changes nothing.
#include <functional>
#include <string>

namespace tarvo::journal {

struct UndoSummary {
    int restored = 0;
    int kept = 0;           // changed again after the run: left as it is
    int failed = 0;
    int notReversible = 0;  // commands
    bool alreadyUndone = false;
    bool unreadable = false;  // no manifest could be read: nothing was changed
};

// Undoes the run in `folder`, telling each restoration's outcome through `log`.
UndoSummary UndoRun(const std::wstring& folder, const std::function<void(const std::wstring&)>& log);

}  // namespace tarvo::journal

#pragma once
// Undo of a journaled run: its changes put back newest first. Values get their previous type and
// bytes (or are deleted when they did not exist), deleted key trees are recreated with their values
// and security descriptors, deleted files are copied back, keys the run created are removed when
// empty. What was changed again after the run is left as it is and reported. Commands are listed as
// not reversible. The run is then marked undone, so undoing it again changes nothing. Before each
// change of its own, undo appends {"undoing":N} to the manifest, flushed, with what it writes over
// that the manifest does not hold (a value's state, a key's descriptor); when that record cannot be
// written, undo stops there and changes nothing more.
//
// Nothing is put back before the whole manifest and every data file it names have passed the
// checks (ManifestCheck.h, and the saved trees' own: keys inside the deleted tree, links only as
// entries of it, well-formed descriptors and names). A manifest that fails changes nothing.
#include <functional>
#include <string>

#include "journal/UndoScope.h"

namespace tarvo::journal {

struct UndoSummary {
    int restored = 0;
    int kept = 0;           // changed again after the run: left as it is
    int failed = 0;
    int notReversible = 0;  // commands
    int unrecorded = 0;     // made after the journal failed, with the user's consent: nothing to put back
    bool alreadyUndone = false;
    bool unfinished = false;  // the run never ended: what it changed after its last record is unknown
    std::wstring refused;   // why nothing was changed ("line N: <reason>"); "" when the run was undone
};

// The log line of a refused undo.
std::wstring RefusalLine(const std::wstring& refusal);

// Undoes the run in `folder` within what `scope` lets a run change, telling each restoration's
// outcome through `log`. The run is marked undone only when nothing failed, so an undo that failed
// part-way can be run again: what was put back is found as it should be and left, the rest is tried
// again. `keepAlive`, when given, is called every few keys so a window stays responsive.
UndoSummary UndoRun(const std::wstring& folder, const UndoScope& scope, const std::function<void(const std::wstring&)>& log,
                    const std::function<void()>& keepAlive = {});

}  // namespace tarvo::journal

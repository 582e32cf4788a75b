#pragma once
// The journal root and the runs it holds: where the program keeps them, which is the last one, and
// keeping only the newest.
#include <optional>
#include <string>
#include <vector>

namespace tarvo::journal {

// %ProgramData%\Tarvo USB Repair\Journal; "" when the ProgramData folder cannot be found.
std::wstring DefaultJournalRoot();

// A journaled run as the window offers it for undo.
struct JournaledRun {
    std::wstring id;         // the folder's name: the UTC start time, e.g. "20261207T101500Z"
    std::wstring folder;     // full path
    std::wstring started;    // "2026-12-07 10:15:00 UTC"
    int reversibleChanges = 0;  // changes that undo can put back (commands are not among them)
    bool undone = false;
    // The ticked options the run reached, ascending; nothing for a manifest older than the notes.
    std::optional<std::vector<int>> options;
};

// The run folders of `root` (named by their start time), oldest first.
std::vector<std::wstring> RunFolders(const std::wstring& root);
// The newest run of `root` and what its manifest says; nothing when there is none.
std::optional<JournaledRun> LastRun(const std::wstring& root);
// The manifest of the run in `folder`.
std::optional<JournaledRun> ReadRunSummary(const std::wstring& folder);
// Deletes the oldest runs until `keep` are left.
void PruneRuns(const std::wstring& root, int keep);

}  // namespace tarvo::journal

#include "journal/JsonLine.h"

namespace tarvo::journal {

// One change of a manifest: its record and, when it was written, its outcome.
struct JournaledChange {
    JsonFields record;
    std::optional<JsonFields> outcome;
};
// The changes of a manifest in the order they were made.
std::vector<JournaledChange> PairChanges(const std::vector<JsonFields>& manifest);
// False for a command (not reversible) and for a change that failed (it changed nothing), except a
// tree delete, which may have removed part of its tree before it failed.
bool UndoCanPutBack(const JournaledChange& change);

// Every line of the run's manifest, in order; a line that is not a flat JSON object (a record cut
// short by a power cut) ends the list. Nothing when the manifest cannot be read.
std::optional<std::vector<JsonFields>> ReadManifest(const std::wstring& folder);

}  // namespace tarvo::journal

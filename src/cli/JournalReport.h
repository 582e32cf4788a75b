#pragma once
// What the command line prints about the journal: the changes of one run (for a fix's JSON), the
// journaled runs (for "journal"), and an undo's outcome.
#include <string>
#include <vector>

#include "cli/JournalListing.h"
#include "cli/JsonWriter.h"
#include "journal/RunUndo.h"

namespace tarvo::cli {

// "changes": every change of the run in `folder` with its kind, target, outcome and error, merged from
// the manifest's records (a change whose outcome never reached the disk is "unknown").
void WriteRunChanges(JsonWriter& json, const std::wstring& folder);

// One line per run: id, start, options, change counts, "undone".
std::vector<std::wstring> JournalTextLines(const std::vector<RunListing>& runs);
void WriteJournalMembers(JsonWriter& json, const std::vector<RunListing>& runs);

void WriteUndoMembers(JsonWriter& json, const journal::JournaledRun& run, const journal::UndoSummary& summary,
                      const std::vector<std::wstring>& log);

}  // namespace tarvo::cli

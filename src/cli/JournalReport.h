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

// One line per run: id, start, options, change counts, how it ended, "undone".
std::vector<std::wstring> JournalTextLines(const std::vector<RunListing>& runs);
// Compact: the newest kCompactRuns runs, without their options.
inline constexpr std::size_t kCompactRuns = 8;
void WriteJournalMembers(JsonWriter& json, const std::vector<RunListing>& runs, bool compact);

void WriteUndoMembers(JsonWriter& json, const journal::JournaledRun& run, const journal::UndoSummary& summary,
                      const std::vector<std::wstring>& log, bool compact);

// A journal time ("2026-12-07 10:15:00 UTC") as an ISO 8601 member, null when it is not one.
void WriteJournalTime(JsonWriter& json, std::wstring_view name, const std::wstring& journalTime);

}  // namespace tarvo::cli

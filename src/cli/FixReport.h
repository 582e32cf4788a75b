#pragma once
// A fix's outcome as the command line prints it: a line per option asked for, and the members of the
// JSON document (options with their verification, groups with their change counts and first failure,
// the log).
#include <string>
#include <vector>

#include "cli/FixCommand.h"
#include "cli/JsonWriter.h"

namespace tarvo::cli {

// "<n> <name>: done (<k> changes), verified", "... already as wanted, verified", "... failed: <failure
// line>", "... still needs repair: <what>", "... skipped: <why>", "... cancelled"; then the groups of
// every run, "nothing to change" when nothing changed, a restart line if needed, and the journal's id.
std::vector<std::wstring> FixSummaryLines(const FixResult& result);

// The fix's members: "journal" (the run's id, null when nothing was journaled), "journalError", the
// outcome (WriteFixMembers) and, unless compact, every journaled change of the run's journal folder.
void WriteFixDocument(JsonWriter& json, const FixResult& result, bool compact);
void WriteFixMembers(JsonWriter& json, const FixResult& result, bool compact);

// "verified", "needs-repair", "not-checked".
std::wstring_view VerificationName(repairs::Verification verification);

}  // namespace tarvo::cli

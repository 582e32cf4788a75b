#pragma once
// A fix's outcome as the command line prints it: a line per option asked for, and the members of the
// JSON document (options, groups with their change counts and first failure, the log).
#include <string>
#include <vector>

#include "cli/FixCommand.h"
#include "cli/JsonWriter.h"

namespace tarvo::cli {

// "<n> <name>: done", "... failed: <failure line>", "... skipped: <why>", then a restart line if needed.
std::vector<std::wstring> FixSummaryLines(const FixResult& result);

void WriteFixMembers(JsonWriter& json, const FixResult& result);

}  // namespace tarvo::cli

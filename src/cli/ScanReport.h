#pragma once
// A scan's findings as the command line prints them: text lines for a person or a log, and the
// members of the JSON document for a fleet tool.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/JsonWriter.h"
#include "repairs/Scan.h"

namespace tarvo::cli {

// "<n> <name>: <verdict>" for every option, its details indented below, then a summary line.
std::vector<std::wstring> ScanTextLines(std::span<const repairs::OptionFinding> findings);

// "needsRepair" and "options": [{"number","name","verdict","details","plan"}...] into the open object;
// compact: each option as [name, verdict].
void WriteScanMembers(JsonWriter& json, std::span<const repairs::OptionFinding> findings, bool compact);

// "needs-repair", "fine", "informational".
std::wstring_view VerdictName(repairs::Verdict verdict);

}  // namespace tarvo::cli

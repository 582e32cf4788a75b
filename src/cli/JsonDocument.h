#pragma once
// The one JSON document tarvo-repair prints on standard output with --json or --json-compact, for every
// outcome: the members every command has, then the command's own. docs/fleet.md describes every field.
#include <functional>
#include <string>
#include <string_view>

#include "cli/ExitCode.h"
#include "cli/JsonWriter.h"

namespace tarvo::cli {

// Raised when a field is added, renamed or changes its meaning.
inline constexpr int kJsonSchemaVersion = 1;
// What Intune keeps of a script's output: the compact document always fits.
inline constexpr std::size_t kCompactDocumentLimit = 2048;
// The most bytes one text of a compact document takes, quotes and escapes included.
inline constexpr std::size_t kCompactTextLimit = 120;

struct DocumentHeader {
    std::wstring_view command;  // VerbName; "" when the command line named none (null)
    std::wstring computer;
    std::wstring time;          // IsoUtcNow
    bool elevated = false;
    Outcome outcome = Outcome::Done;
    std::wstring error;         // why the program stopped early ("" is null)
    std::wstring logError;      // why the log file could not be written ("" is null)
    bool compact = false;
};

using JsonMembers = std::function<void(JsonWriter& json, bool compact)>;

// One line of UTF-8, without its line break.
std::string JsonDocument(const DocumentHeader& header, const JsonMembers& members);

// `text` cut (and ended with "...") so that it takes at most kCompactTextLimit bytes in a compact
// document; whole otherwise.
std::wstring CompactText(std::wstring_view text, bool compact);

}  // namespace tarvo::cli

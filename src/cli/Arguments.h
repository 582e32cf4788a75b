#pragma once
// The command line of tarvo-repair.exe, parsed without changing the machine: what to do, which
// options, and the flags. Bad input gets one clear message; the caller prints it with the usage on
// standard error (and its JSON document when one was asked for) and exits 87 before anything is
// changed. Paths are checked here by their rules (system/PathRules.h); the log file is tried later, still
// before any change.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "system/PathRules.h"

namespace tarvo::cli {

enum class Verb { Help, Version, Scan, Fix, Undo, Journal };

struct Arguments {
    Verb verb = Verb::Help;
    std::vector<int> options;                 // fix, scan: the options asked for, ascending, each once
    bool usbDevicesYes = false;               // fix: answers the USB device question with Yes
    bool noJournal = false;                   // fix: no journal (the run cannot be undone)
    std::optional<std::wstring> programFiles; // fix: the program-files folder for option 15, checked
    std::optional<std::wstring> logPath;      // scan, fix, undo: where the log is written
    bool json = false;                        // one JSON document on standard output
    bool compact = false;                     // --json-compact: the short document (at most 2,048 characters)
    std::optional<std::wstring> runId;        // undo: the journaled run; nothing means the last one
};

struct ParseResult {
    std::optional<Arguments> arguments;  // set when the command line is good
    std::wstring error;                  // otherwise what is wrong, one line
    // Read from the tokens even when they are bad, so a bad command line still gets its document.
    std::optional<Verb> verb;
};

// Whether the tokens ask for the JSON document (--json) or its compact form (--json-compact), whatever
// the rest of the command line says.
struct JsonForm {
    bool json = false;
    bool compact = false;
};
JsonForm JsonFormOf(std::span<const std::wstring> arguments);

// `arguments` excludes the program's own name; `driveType` is asked about the program-files drive.
ParseResult ParseArguments(std::span<const std::wstring> arguments, const system::DriveTypeQuery& driveType);

// The usage text, line by line.
std::vector<std::wstring> UsageLines();

// "scan", "fix", "undo", "journal", "help", "version".
std::wstring_view VerbName(Verb verb);

}  // namespace tarvo::cli

#pragma once
// The command line of tarvo-repair.exe, parsed without touching the machine: what to do, which
// options, and the flags. Bad input gets one clear message; the caller prints it with the usage on
// standard error and exits 2 before anything is changed.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tarvo::cli {

enum class Verb { Help, Scan, Fix, Undo, Journal };

struct Arguments {
    Verb verb = Verb::Help;
    std::vector<int> options;                 // fix, scan: the options asked for, ascending, each once
    bool usbDevicesYes = false;               // fix: answers the USB device question with Yes
    bool noJournal = false;                   // fix: no journal (the run cannot be undone)
    std::optional<std::wstring> programFiles; // fix: the program-files folder for option 15
    std::optional<std::wstring> logPath;      // scan, fix, undo: where the log is written
    bool json = false;                        // one JSON document on standard output
    std::optional<std::wstring> runId;        // undo: the journaled run; nothing means the last one
};

struct ParseResult {
    std::optional<Arguments> arguments;  // set when the command line is good
    std::wstring error;                  // otherwise what is wrong, one line
};

// `folderExists` answers whether the folder of a --log file exists (a seam so tests need no files).
// `arguments` excludes the program's own name.
ParseResult ParseArguments(std::span<const std::wstring> arguments,
                           const std::function<bool(const std::wstring& path)>& logFolderExists);

// The usage text, lines separated by "\n".
std::wstring UsageText();

}  // namespace tarvo::cli

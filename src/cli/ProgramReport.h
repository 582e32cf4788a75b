#pragma once
// Where tarvo-repair's words go, whatever the outcome: without --json, lines on standard output as they
// come and messages on standard error; with --json or --json-compact, the one JSON document on standard
// output and nothing on standard error (a fleet tool may count anything there as a failed script).
// Once the log file was accepted, every line also goes to the log, written when the program ends.
#include <functional>
#include <string>
#include <vector>

#include "cli/Console.h"
#include "cli/JsonDocument.h"

namespace tarvo::cli {

struct ReportForm {
    bool json = false;
    bool compact = false;
    std::wstring_view command;  // VerbName, or "" when the command line named none
};

class ProgramReport {
public:
    ProgramReport(Console& console, ReportForm form, std::function<bool()> isElevated)
        : console_(console), form_(form), isElevated_(std::move(isElevated)) {}

    // From now on the lines are kept for the log at `path`.
    void KeepLog(const std::wstring& path) { logPath_ = path; }
    void ChangeForm(ReportForm form) { form_ = form; }

    // A line of the run, for a person (standard output) and the log.
    void Line(const std::wstring& text);
    void Lines(const std::vector<std::wstring>& texts);
    // Why the program stops early: standard error (with the usage for bad arguments) and the log.
    void Problem(const std::wstring& message, bool withUsage = false);

    // Prints the document (with --json) and writes the log; returns the outcome's exit code.
    int Finish(Outcome outcome, const JsonMembers& members = {}, const std::wstring& error = {});

private:
    Console& console_;
    ReportForm form_;
    std::function<bool()> isElevated_;
    std::wstring logPath_;
    std::vector<std::wstring> logLines_;
};

}  // namespace tarvo::cli

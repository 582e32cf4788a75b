#include "cli/RepairProgram.h"

#include <windows.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "cli/Arguments.h"
#include "cli/ExitCode.h"
#include "cli/FixCommand.h"
#include "cli/FixReport.h"
#include "cli/JournalListing.h"
#include "cli/JournalReport.h"
#include "cli/JsonWriter.h"
#include "cli/ScanReport.h"
#include "host/MessageBoxes.h"
#include "host/SystemErrorText.h"
#include "host/TextCodec.h"
#include "journal/JournalFolder.h"
#include "journal/RunJournal.h"
#include "repairs/RepairSequence.h"
#include "repairs/UndoTargets.h"
#include "journal/RunUndo.h"
#include "registry/cRegistry.h"
#include "repairs/Scan.h"
#include "system/LogFile.h"

namespace tarvo::cli {

namespace {

std::wstring CommandName(Verb verb) {
    switch (verb) {
    case Verb::Scan: return L"scan";
    case Verb::Fix: return L"fix";
    case Verb::Undo: return L"undo";
    case Verb::Journal: return L"journal";
    case Verb::Help: return L"help";
    }
    return {};
}

std::wstring UtcTimeText() {
    SYSTEMTIME now{};
    GetSystemTime(&now);
    wchar_t text[32] = {};
    swprintf(text, std::size(text), L"%04u-%02u-%02uT%02u:%02u:%02uZ", now.wYear, now.wMonth, now.wDay, now.wHour,
             now.wMinute, now.wSecond);
    return text;
}

std::wstring ComputerName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = static_cast<DWORD>(std::size(name));
    return GetComputerNameW(name, &size) ? std::wstring(name, size) : std::wstring();
}

void PrintUsage(Console& console, bool toError) {
    const std::wstring usage = UsageText();
    for (std::size_t start = 0; start < usage.size();) {
        const std::size_t end = std::min(usage.find(L'\n', start), usage.size());
        const std::wstring line = usage.substr(start, end - start);
        toError ? console.Error(line) : console.Out(line);
        start = end + 1;
    }
}

using JsonMembers = std::function<void(JsonWriter&)>;

// The one JSON document on standard output: what every command says, then the command's members.
void PrintJson(const Arguments& arguments, const ProgramEnvironment& environment, bool elevated, int code,
               const JsonMembers& members) {
    JsonWriter json;
    json.BeginObject();
    json.Member(L"program", L"tarvo-repair");
    json.Member(L"version", TARVO_VERSION_TEXT);
    json.Member(L"command", CommandName(arguments.verb));
    json.Member(L"computer", ComputerName());
    json.Member(L"time", UtcTimeText());
    json.Member(L"elevated", elevated);
    json.Member(L"exitCode", code);
    if (members) members(json);
    json.EndObject();
    environment.console.OutUtf8(json.Text() + "\r\n");
}

// Standard output without --json.
void PrintLines(const Arguments& arguments, const ProgramEnvironment& environment, const std::vector<std::wstring>& lines) {
    if (arguments.json) return;
    for (const std::wstring& line : lines) environment.console.Out(line);
}

void WriteLog(const Arguments& arguments, const ProgramEnvironment& environment, const std::vector<std::wstring>& lines) {
    if (!arguments.logPath) return;
    const DWORD error = system::WriteLogFile(*arguments.logPath, lines);
    if (error != ERROR_SUCCESS) {
        // The changes are made: the exit code stays theirs; the missing log is said where it is seen.
        environment.console.Error(L"tarvo-repair: the log could not be written to " + *arguments.logPath + L": " +
                                  host::SystemErrorText(error));
    }
}

// A command that prints its lines (or its JSON) at the end, as scan and journal do.
int Finish(const Arguments& arguments, const ProgramEnvironment& environment, bool elevated, int code,
           const std::vector<std::wstring>& lines, const JsonMembers& members) {
    if (arguments.json) {
        PrintJson(arguments, environment, elevated, code, members);
    } else {
        PrintLines(arguments, environment, lines);
    }
    WriteLog(arguments, environment, lines);
    return code;
}

// Bad input found after parsing (an unknown run): exit 2 before anything is changed.
int BadArguments(const ProgramEnvironment& environment, const std::wstring& error) {
    environment.console.Error(L"tarvo-repair: " + error);
    PrintUsage(environment.console, true);
    return kExitBadArguments;
}

// Changes need administrator rights: say so before anything is changed.
int NotElevated(const Arguments& arguments, const ProgramEnvironment& environment) {
    const std::wstring message = CommandName(arguments.verb) +
                                 L" changes HKEY_LOCAL_MACHINE and needs administrator rights: run it from an elevated "
                                 L"prompt or as SYSTEM. Nothing was changed.";
    environment.console.Error(L"tarvo-repair: " + message);
    if (arguments.json) {
        PrintJson(arguments, environment, false, kExitNotElevated, [&](JsonWriter& json) { json.Member(L"error", message); });
    }
    return kExitNotElevated;
}

// The registry object's message boxes, if it ever shows one, go to standard error; a question is
// answered No, as nobody is there to answer it.
class ConsoleMessageBoxes final : public host::MessageBoxes {
public:
    explicit ConsoleMessageBoxes(Console& console) : console_(console) {}
    int Show(HWND, const std::wstring& text, const std::wstring& title, UINT style) override {
        console_.Error(title + L": " + text);
        return (style & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
    }

private:
    Console& console_;
};

int Scan(const Arguments& arguments, const ProgramEnvironment& environment) {
    repairs::ScanInputs inputs{environment.windowsFolder(), std::nullopt};
    std::vector<repairs::OptionFinding> findings = repairs::ScanOptions(inputs);
    // Named options only: a fleet's detection looks at what its remediation repairs.
    if (!arguments.options.empty()) {
        std::erase_if(findings, [&](const repairs::OptionFinding& finding) {
            return std::find(arguments.options.begin(), arguments.options.end(), finding.option) == arguments.options.end();
        });
    }
    return Finish(arguments, environment, environment.isElevated(), repairs::AnyNeedsRepair(findings) ? kExitFailed : kExitSuccess,
                  ScanTextLines(findings), [&](JsonWriter& json) { WriteScanMembers(json, findings); });
}

int Fix(const Arguments& arguments, const ProgramEnvironment& environment) {
    if (!environment.isElevated()) return NotElevated(arguments, environment);
    ConsoleMessageBoxes boxes(environment.console);
    registry::cRegistry registry(boxes);
    std::optional<journal::RunJournal> runJournal;
    if (!environment.journalRoot.empty() && !arguments.noJournal) {
        SYSTEMTIME startUtc{};
        GetSystemTime(&startUtc);
        runJournal.emplace(environment.journalRoot, startUtc);
    }
    FixContext context{registry, environment.windowsFolder(), environment.launcher, runJournal ? &*runJournal : nullptr};
    // The run's lines appear as they are made; the summary follows.
    const FixResult result = RunFix(arguments, context, [&](const std::wstring& line) {
        if (!arguments.json) environment.console.Out(line);
    });
    const bool journaled = runJournal && !runJournal->Failed() && !runJournal->Folder().empty() && runJournal->Changes() > 0;
    const std::wstring journalFolder = journaled ? runJournal->Folder() : L"";
    const std::wstring journalError = runJournal && runJournal->Failed() ? runJournal->Failure() : L"";
    const std::wstring runId = journaled ? journalFolder.substr(journalFolder.rfind(L'\\') + 1) : L"";
    if (runJournal) runJournal->Finish(false);
    runJournal.reset();  // closes the manifest, so it can be read back below
    const int code = result.stoppedForJournal ? kExitJournalFailed : RunExitCode(result.anyFailed, result.restartNeeded);
    std::vector<std::wstring> summary = FixSummaryLines(result);
    if (journaled) summary.push_back(L"Journal: " + runId + L" (tarvo-repair undo " + runId + L" puts it back)");
    PrintLines(arguments, environment, summary);  // the run's own lines were printed as they came
    if (arguments.json) {
        PrintJson(arguments, environment, true, code, [&](JsonWriter& json) {
            json.Key(L"journal");
            journaled ? json.String(runId) : json.Null();
            if (!journalError.empty()) json.Member(L"journalError", journalError);
            WriteFixMembers(json, result);
            if (journaled) WriteRunChanges(json, journalFolder);
        });
    }
    std::vector<std::wstring> lines = result.logLines;
    lines.insert(lines.end(), summary.begin(), summary.end());
    WriteLog(arguments, environment, lines);
    return code;
}

journal::UndoScope UndoTargets(const ProgramEnvironment& environment) {
    return repairs::UndoTargets(repairs::RepairSequence(), environment.windowsFolder ? environment.windowsFolder() : std::wstring());
}

int Journal(const Arguments& arguments, const ProgramEnvironment& environment) {
    const journal::UndoScope scope = UndoTargets(environment);
    const std::vector<RunListing> runs = ListJournal(environment.journalRoot, scope);
    std::vector<std::wstring> lines = JournalTextLines(runs);
    const std::wstring rootDistrust = environment.journalRoot.empty() ? std::wstring() : journal::RootDistrust(environment.journalRoot);
    if (!rootDistrust.empty()) lines.insert(lines.begin(), UntrustedRootLine(environment.journalRoot, rootDistrust));
    return Finish(arguments, environment, environment.isElevated(), kExitSuccess, lines, [&](JsonWriter& json) {
        if (!rootDistrust.empty()) json.Member(L"untrustedRoot", rootDistrust);
        WriteJournalMembers(json, runs);
    });
}

// Nothing is changed: the run, its folder or its manifest failed the journal's checks.
int UndoRefused(const Arguments& arguments, const ProgramEnvironment& environment, const journal::JournaledRun& run,
                const std::wstring& why) {
    const std::wstring message = L"The journaled run " + run.id + L" was refused (" + why + L"): nothing was changed.";
    environment.console.Error(L"tarvo-repair: " + message);
    if (arguments.json) {
        PrintJson(arguments, environment, true, kExitJournalRefused, [&](JsonWriter& json) {
            json.Member(L"run", run.id);
            json.Member(L"refused", why);
        });
    }
    WriteLog(arguments, environment, {message});
    return kExitJournalRefused;
}

int Undo(const Arguments& arguments, const ProgramEnvironment& environment) {
    const journal::UndoScope scope = UndoTargets(environment);
    const std::wstring& root = environment.journalRoot;
    std::optional<journal::JournaledRun> run;
    if (arguments.runId) {
        if (!root.empty()) run = journal::FindRun(root, *arguments.runId, &scope);
        if (!run) return BadArguments(environment, L"unknown run " + *arguments.runId + L" (see tarvo-repair journal)");
    } else {
        if (!root.empty()) run = journal::LastRun(root, &scope);
        if (!run) {
            const std::wstring distrust = root.empty() ? std::wstring() : journal::RootDistrust(root);
            return BadArguments(environment, distrust.empty() ? L"there is no journaled run to undo"
                                                              : UntrustedRootLine(root, distrust));
        }
    }
    if (!run->distrust.empty()) return UndoRefused(arguments, environment, *run, L"not trusted: " + run->distrust);
    if (!run->refusal.empty()) return UndoRefused(arguments, environment, *run, run->refusal);
    if (!environment.isElevated()) return NotElevated(arguments, environment);
    std::vector<std::wstring> log{L"Undoing the repair run of " + run->started + L"..."};
    if (!arguments.json) environment.console.Out(log.front());
    const journal::UndoSummary summary = journal::UndoRun(run->folder, scope, [&](const std::wstring& line) {
        log.push_back(line);
        if (!arguments.json) environment.console.Out(line);
    });
    if (!summary.refused.empty()) return UndoRefused(arguments, environment, *run, summary.refused);
    const int code = summary.failed > 0 ? kExitFailed : kExitSuccess;
    if (arguments.json) {
        PrintJson(arguments, environment, true, code, [&](JsonWriter& json) { WriteUndoMembers(json, *run, summary, log); });
    }
    WriteLog(arguments, environment, log);
    return code;
}

int Run(std::span<const std::wstring> argumentList, const ProgramEnvironment& environment) {
    const ParseResult parsed = ParseArguments(argumentList, environment.logFolderExists);
    if (!parsed.arguments) return BadArguments(environment, parsed.error);
    const Arguments& arguments = *parsed.arguments;
    switch (arguments.verb) {
    case Verb::Help: PrintUsage(environment.console, false); return kExitSuccess;
    case Verb::Scan: return Scan(arguments, environment);
    case Verb::Fix: return Fix(arguments, environment);
    case Verb::Undo: return Undo(arguments, environment);
    case Verb::Journal: return Journal(arguments, environment);
    }
    return kExitBadArguments;
}

}  // namespace

int RunRepairProgram(std::span<const std::wstring> arguments, const ProgramEnvironment& environment) noexcept {
    try {
        return Run(arguments, environment);
    } catch (const std::exception& error) {
        try {
            environment.console.Error(L"tarvo-repair: " + host::FromAnsi(error.what()));
        } catch (...) {
        }
        return kExitFailed;
    } catch (...) {
        return kExitFailed;
    }
}

}  // namespace tarvo::cli

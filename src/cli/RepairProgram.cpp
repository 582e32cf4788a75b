#include "cli/RepairProgram.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <vector>

#include "cli/Arguments.h"
#include "cli/ExitCode.h"
#include "cli/FixCommand.h"
#include "cli/FixReport.h"
#include "cli/JsonWriter.h"
#include "cli/ScanReport.h"
#include "host/MessageBoxes.h"
#include "host/SystemErrorText.h"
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
    std::wistringstream lines(UsageText());
    for (std::wstring line; std::getline(lines, line);) toError ? console.Error(line) : console.Out(line);
}

// The members every JSON document starts with.
void WriteHeader(JsonWriter& json, const Arguments& arguments, bool elevated) {
    json.Member(L"program", L"tarvo-repair");
    json.Member(L"version", TARVO_VERSION_TEXT);
    json.Member(L"command", CommandName(arguments.verb));
    json.Member(L"computer", ComputerName());
    json.Member(L"time", UtcTimeText());
    json.Member(L"elevated", elevated);
}

// Writes the log if one was asked for; says on standard error when it cannot (the result stands).
void WriteLog(const Arguments& arguments, const ProgramEnvironment& environment, const std::vector<std::wstring>& lines) {
    if (!arguments.logPath) return;
    const DWORD error = system::WriteLogFile(*arguments.logPath, lines);
    if (error != ERROR_SUCCESS) {
        environment.console.Error(L"tarvo-repair: the log could not be written to " + *arguments.logPath + L": " +
                                  host::SystemErrorText(error));
    }
}

int Scan(const Arguments& arguments, const ProgramEnvironment& environment) {
    repairs::ScanInputs inputs{environment.windowsFolder(), std::nullopt};
    std::vector<repairs::OptionFinding> findings = repairs::ScanOptions(inputs);
    // Named options only: a fleet's detection looks at what its remediation repairs.
    if (!arguments.options.empty()) {
        std::erase_if(findings, [&](const repairs::OptionFinding& finding) {
            return std::find(arguments.options.begin(), arguments.options.end(), finding.option) == arguments.options.end();
        });
    }
    const int code = repairs::AnyNeedsRepair(findings) ? kExitFailed : kExitSuccess;
    const std::vector<std::wstring> lines = ScanTextLines(findings);
    if (arguments.json) {
        JsonWriter json;
        json.BeginObject();
        WriteHeader(json, arguments, environment.isElevated());
        json.Member(L"exitCode", code);
        WriteScanMembers(json, findings);
        json.EndObject();
        environment.console.OutUtf8(json.Text() + "\r\n");
    } else {
        for (const std::wstring& line : lines) environment.console.Out(line);
    }
    WriteLog(arguments, environment, lines);
    return code;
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

// Changes need administrator rights: say so before anything is changed.
int NotElevated(const Arguments& arguments, const ProgramEnvironment& environment) {
    const std::wstring message = CommandName(arguments.verb) +
                                 L" changes HKEY_LOCAL_MACHINE and needs administrator rights: run it from an elevated "
                                 L"prompt or as SYSTEM. Nothing was changed.";
    environment.console.Error(L"tarvo-repair: " + message);
    if (arguments.json) {
        JsonWriter json;
        json.BeginObject();
        WriteHeader(json, arguments, false);
        json.Member(L"exitCode", static_cast<int>(kExitNotElevated));
        json.Member(L"error", message);
        json.EndObject();
        environment.console.OutUtf8(json.Text() + "\r\n");
    }
    return kExitNotElevated;
}

int Fix(const Arguments& arguments, const ProgramEnvironment& environment) {
    if (!environment.isElevated()) return NotElevated(arguments, environment);
    ConsoleMessageBoxes boxes(environment.console);
    registry::cRegistry registry(boxes);
    FixContext context{registry, environment.windowsFolder(), environment.launcher};
    const FixResult result = RunFix(arguments, context, [&](const std::wstring& line) {
        if (!arguments.json) environment.console.Out(line);
    });
    const int code = RunExitCode(result.anyFailed, result.restartNeeded);
    std::vector<std::wstring> lines = result.logLines;
    for (const std::wstring& line : FixSummaryLines(result)) {
        lines.push_back(line);
        if (!arguments.json) environment.console.Out(line);
    }
    if (arguments.json) {
        JsonWriter json;
        json.BeginObject();
        WriteHeader(json, arguments, true);
        json.Member(L"exitCode", code);
        WriteFixMembers(json, result);
        json.EndObject();
        environment.console.OutUtf8(json.Text() + "\r\n");
    }
    WriteLog(arguments, environment, lines);
    return code;
}

int Run(std::span<const std::wstring> argumentList, const ProgramEnvironment& environment) {
    const ParseResult parsed = ParseArguments(argumentList, environment.logFolderExists);
    if (!parsed.arguments) {
        environment.console.Error(L"tarvo-repair: " + parsed.error);
        PrintUsage(environment.console, true);
        return kExitBadArguments;
    }
    const Arguments& arguments = *parsed.arguments;
    switch (arguments.verb) {
    case Verb::Help: PrintUsage(environment.console, false); return kExitSuccess;
    case Verb::Scan: return Scan(arguments, environment);
    case Verb::Fix: return Fix(arguments, environment);
    case Verb::Undo:
    case Verb::Journal: break;
    }
    environment.console.Error(L"tarvo-repair: " + CommandName(arguments.verb) + L" is not available in this build");
    return kExitFailed;
}

}  // namespace

int RunRepairProgram(std::span<const std::wstring> arguments, const ProgramEnvironment& environment) noexcept {
    try {
        return Run(arguments, environment);
    } catch (const std::exception& error) {
        try {
            environment.console.Error(L"tarvo-repair: " + std::wstring(error.what(), error.what() + std::strlen(error.what())));
        } catch (...) {
        }
        return kExitFailed;
    } catch (...) {
        return kExitFailed;
    }
}

}  // namespace tarvo::cli

#include "cli/ProgramReport.h"

#include <windows.h>

#include "cli/Arguments.h"
#include "cli/UtcTime.h"
#include "host/SystemErrorText.h"
#include "system/LogFile.h"

namespace tarvo::cli {

namespace {

std::wstring ComputerName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = static_cast<DWORD>(std::size(name));
    return GetComputerNameW(name, &size) ? std::wstring(name, size) : std::wstring();
}

}  // namespace

void ProgramReport::Line(const std::wstring& text) {
    if (!form_.json) console_.Out(text);
    if (!logPath_.empty()) logLines_.push_back(text);
}

void ProgramReport::Lines(const std::vector<std::wstring>& texts) {
    for (const std::wstring& text : texts) Line(text);
}

void ProgramReport::Problem(const std::wstring& message, bool withUsage) {
    if (!logPath_.empty()) logLines_.push_back(L"tarvo-repair: " + message);
    if (form_.json) return;
    console_.Error(L"tarvo-repair: " + message);
    if (!withUsage) return;
    for (const std::wstring& line : UsageLines()) console_.Error(line);
}

int ProgramReport::Finish(Outcome outcome, const JsonMembers& members, const std::wstring& error) {
    std::wstring logError;
    if (!logPath_.empty()) {
        const DWORD written = system::WriteLogFile(logPath_, logLines_);
        if (written != ERROR_SUCCESS) logError = logPath_ + L": " + host::SystemErrorText(written);
    }
    if (form_.json) {
        bool elevated = false;
        try {
            elevated = isElevated_ && isElevated_();
        } catch (...) {
        }
        const DocumentHeader header{form_.command, ComputerName(), IsoUtcNow(), elevated, outcome, error, logError, form_.compact};
        console_.OutUtf8(JsonDocument(header, members) + "\r\n");
    } else if (!logError.empty()) {
        // The changes are made: the exit code stays theirs; the missing log is said where it is seen.
        console_.Error(L"tarvo-repair: the log could not be written to " + logError);
    }
    return ExitCodeOf(outcome);
}

}  // namespace tarvo::cli

#include "system/ProcessLauncher.h"

#include <windows.h>

#include <system_error>

#include "host/UniqueHandle.h"

namespace tarvo::system {

ProcessLauncher ProcessLauncher::HiddenAndWaited(DWORD limitMs) {
    ProcessLauncher launcher;
    launcher.waited_ = true;
    launcher.limitMs_ = limitMs;
    return launcher;
}

StartOutcome ProcessLauncher::Launch(const std::wstring& commandLine) const {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = waited_ ? SW_HIDE : SW_SHOWNORMAL;  // hidden, or a normal window that gets the focus
    // Hidden: a console of its own without a window, so nothing appears on a user's desktop and a
    // Ctrl+C meant for this program does not reach the command.
    const DWORD flags = waited_ ? CREATE_NO_WINDOW : CREATE_NEW_CONSOLE;
    PROCESS_INFORMATION process{};
    std::wstring mutableLine = commandLine;  // CreateProcessW may write into the command line
    SetLastError(ERROR_SUCCESS);
    if (!CreateProcessW(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr, &startup, &process)) {
        return {false, GetLastError()};
    }
    const host::UniqueKernelHandle processHandle(process.hProcess);
    const host::UniqueKernelHandle threadHandle(process.hThread);
    if (!waited_) return {true};  // the process runs on by itself
    StartOutcome outcome{true};
    if (WaitForSingleObject(processHandle.Get(), limitMs_) != WAIT_OBJECT_0) {
        outcome.ended = StartOutcome::Ended::StillRunning;
        return outcome;
    }
    outcome.ended = StartOutcome::Ended::Exited;
    if (!GetExitCodeProcess(processHandle.Get(), &outcome.exitCode)) outcome.error = GetLastError();
    return outcome;
}

bool ProcessLauncher::Start(const std::wstring& commandLine) {
    const StartOutcome outcome = Launch(commandLine);
    if (!outcome.started) SetLastError(outcome.error);
    return outcome.started;
}

// A thread that cannot be made leaves the start to this thread. Waited commands run one after
// another on this thread.
std::future<StartOutcome> ProcessLauncher::BeginStart(const std::wstring& commandLine) {
    if (waited_) {
        std::promise<StartOutcome> outcome;
        outcome.set_value(Launch(commandLine));
        return outcome.get_future();
    }
    try {
        return std::async(std::launch::async, [this, commandLine] { return Launch(commandLine); });
    } catch (const std::system_error&) {
        return CommandLauncher::BeginStart(commandLine);
    }
}

}  // namespace tarvo::system

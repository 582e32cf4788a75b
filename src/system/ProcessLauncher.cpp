#include "system/ProcessLauncher.h"

#include <windows.h>

#include <system_error>

#include "host/UniqueHandle.h"

namespace tarvo::system {

bool ProcessLauncher::Start(const std::wstring& commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;  // a normal window that gets the focus
    PROCESS_INFORMATION process{};
    std::wstring mutableLine = commandLine;  // CreateProcessW may write into the command line
    if (!CreateProcessW(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr, &startup,
                        &process)) {
        return false;
    }
    // Not waited for: the handles go at once, the process runs on by itself.
    host::UniqueKernelHandle processHandle(process.hProcess);
    host::UniqueKernelHandle threadHandle(process.hThread);
    return true;
}

// A thread that cannot be made leaves the start to this thread.
std::future<StartOutcome> ProcessLauncher::BeginStart(const std::wstring& commandLine) {
    try {
        return std::async(std::launch::async, [this, commandLine] { return StartNow(commandLine); });
    } catch (const std::system_error&) {
        return CommandLauncher::BeginStart(commandLine);
    }
}

}  // namespace tarvo::system

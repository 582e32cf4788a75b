#include "system/ProcessLauncher.h"

#include <windows.h>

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

}  // namespace tarvo::system

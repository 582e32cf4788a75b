#pragma once
// The real Tarvo USB Repair.exe started for a test, what a test needs to read its window from another
// process, and whether the tests run under Wine (and in the test prefix).
#include <windows.h>

#include <chrono>
#include <string>
#include <thread>

#include "host/AppIdentity.h"
#include "host/UniqueHandle.h"
#include "support/WindowTexts.h"

namespace tarvo::testing {

// Under Wine, and in the prefix that scripts/test made for the tests; never a user's own prefix. Tests
// that change the machine (the prefix) run only there.
inline bool InTestWinePrefix() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (!ntdll || !GetProcAddress(ntdll, "wine_get_version")) return false;
    wchar_t prefix[1024] = {};
    const DWORD length = GetEnvironmentVariableW(L"WINEPREFIX", prefix, 1024);
    const std::wstring path(prefix, length < 1024 ? length : 0);
    return path.size() > 10 && path.compare(path.size() - 10, 10, L"/wine-test") == 0;
}

template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit) {
    using namespace std::chrono_literals;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// Started on construction; ended by force on destruction if it is still running.
class RunningProgram {
public:
    RunningProgram() {
        std::wstring commandLine = L"\"" + host::ExecutableFolder() + L"\\Tarvo USB Repair.exe\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
            process_.Reset(info.hProcess);
            host::UniqueKernelHandle thread(info.hThread);
        }
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    ~RunningProgram() {
        if (process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT) TerminateProcess(process_.Get(), 1);
    }
    HANDLE Process() const { return process_.Get(); }

private:
    host::UniqueKernelHandle process_;
};

}  // namespace tarvo::testing

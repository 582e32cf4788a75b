// Start-up of the real program against its bare twin: a bare window with the same manifest that also
// loads the common controls 6 (as any window with themed controls must); and, for reference, the same
// bare window without them. Started in turns:
// from CreateProcess to a visible top-level window of the new process, and to its input idle
// (WaitForInputIdle: the window has been painted and the message loop waits for input). Each
// program is then closed with WM_CLOSE and waited for before the next starts.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "host/UniqueHandle.h"
#include "support/BenchTools.h"
#include "support/SideBySide.h"

namespace {

using namespace tarvo;
using bench::BesideThisProgram;
using bench::Clock;
using bench::MsSince;

struct Search {
    DWORD processId;
    HWND found;
};

HWND VisibleWindowOf(DWORD processId) {
    Search search{processId, nullptr};
    EnumWindows(
        [](HWND window, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner != s->processId || !IsWindowVisible(window)) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct Startup {
    double visibleMs = -1;
    double idleMs = -1;
};

Startup Start(const std::wstring& program) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::wstring line = L"\"" + program + L"\"";
    Startup result;
    const auto start = Clock::now();
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) return result;
    const host::UniqueKernelHandle process(info.hProcess);
    const host::UniqueKernelHandle thread(info.hThread);
    HWND window = nullptr;
    while (!window && MsSince(start) < 20000) {
        window = VisibleWindowOf(info.dwProcessId);
        if (!window) Sleep(1);
    }
    result.visibleMs = MsSince(start);
    WaitForInputIdle(process.Get(), 20000);
    result.idleMs = MsSince(start);
    if (window) PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.Get(), 20000) != WAIT_OBJECT_0) TerminateProcess(process.Get(), 1);
    return result;
}

}  // namespace

int main() {
    struct Program {
        const wchar_t* file;
        bench::Side idle;
        bench::Side visible;
    };
    Program programs[] = {
        {L"Tarvo USB Repair.exe", {"Tarvo USB Repair.exe, start to input idle"}, {"Tarvo USB Repair.exe, start to visible"}},
        {L"minimal_window.exe", {"minimal window, start to input idle"}, {"minimal window, start to visible"}},
        {L"minimal_window_controls.exe", {"minimal + common controls 6, to input idle"},
         {"minimal + common controls 6, to visible"}},
    };
    constexpr int kWarmUp = 2;
    constexpr int kRounds = 21;
    for (int round = 0; round < kWarmUp + kRounds; ++round) {
        for (Program& program : programs) {
            const Startup startup = Start(BesideThisProgram(program.file));
            if (round < kWarmUp) continue;
            program.idle.samples.push_back(startup.idleMs);
            program.visible.samples.push_back(startup.visibleMs);
        }
    }
    bench::PrintComparison(programs[0].visible, programs[2].visible, "ms", 1.15);
    bench::PrintComparison(programs[0].idle, programs[2].idle, "ms", 1.25);
    std::printf("for reference, against the bare window that does not load the common controls 6:\n");
    bench::PrintComparison(programs[0].visible, programs[1].visible, "ms", 1.15);
    bench::PrintComparison(programs[0].idle, programs[1].idle, "ms", 1.25);
    return 0;
}

// Entry point of tarvo-repair.exe, the unattended command line over the window program's repairs.
#include <windows.h>

#include <string>
#include <vector>

#include "cli/Console.h"
#include "cli/RepairProgram.h"
#include "system/LogFile.h"

namespace {

std::wstring WindowsFolder() {
    wchar_t folder[MAX_PATH + 1] = {};
    const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
    return length > 0 && length <= MAX_PATH ? std::wstring(folder, length) : std::wstring();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::wstring> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    tarvo::cli::StandardConsole console;
    const tarvo::cli::ProgramEnvironment environment{
        console,
        [] { return true; },
        &WindowsFolder,
        &tarvo::system::FolderOfPathExists,
    };
    return tarvo::cli::RunRepairProgram(arguments, environment);
}

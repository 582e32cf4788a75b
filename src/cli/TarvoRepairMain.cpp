// Entry point of tarvo-repair.exe, the unattended command line over the window program's repairs.
#include <windows.h>

#include <string>
#include <vector>

#include "cli/Console.h"
#include "cli/RepairProgram.h"
#include "journal/JournalFolder.h"
#include "system/Elevation.h"
#include "system/LogFile.h"
#include "system/ProcessLauncher.h"
#include "system/WindowsFiles.h"

int wmain(int argc, wchar_t** argv) {
    std::vector<std::wstring> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    tarvo::cli::StandardConsole console;
    tarvo::system::ProcessLauncher launcher;
    const tarvo::cli::ProgramEnvironment environment{
        console,
        &tarvo::system::IsProcessElevated,
        &tarvo::system::GetWindowsFolder,
        &tarvo::system::FolderOfPathExists,
        &launcher,
        tarvo::journal::DefaultJournalRoot(),
    };
    return tarvo::cli::RunRepairProgram(arguments, environment);
}

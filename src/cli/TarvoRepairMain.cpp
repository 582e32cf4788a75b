// Entry point of tarvo-repair.exe, the unattended command line over the window program's repairs.
#include <windows.h>

#include <string>
#include <vector>

#include "cli/ConsoleCancellation.h"
#include "cli/Console.h"
#include "cli/RepairProgram.h"
#include "journal/JournalFolder.h"
#include "system/Elevation.h"
#include "system/ProcessLauncher.h"
#include "system/WindowsFiles.h"

namespace {

// How long one reset command (netsh, chkntfs, cmd /c assoc) may take before it counts as failed.
constexpr DWORD kCommandTimeLimitMs = 5 * 60 * 1000;

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::wstring> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    tarvo::cli::ConsoleCancellation cancellation;
    tarvo::cli::StandardConsole console;
    tarvo::system::ProcessLauncher launcher = tarvo::system::ProcessLauncher::HiddenAndWaited(kCommandTimeLimitMs);
    const tarvo::cli::ProgramEnvironment environment{
        console,
        &tarvo::system::IsProcessElevated,
        &tarvo::system::GetWindowsFolder,
        [](const std::wstring& root) { return GetDriveTypeW(root.c_str()); },
        &launcher,
        tarvo::journal::DefaultJournalRoot(),
        [&cancellation] { return cancellation.Requested(); },
    };
    return tarvo::cli::RunRepairProgram(arguments, environment);
}

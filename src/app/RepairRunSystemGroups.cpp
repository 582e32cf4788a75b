// The system and network groups of the repair run: the zero-length driver sweep, the program-files
// folder, autorun, and the reset and association commands.
#include <span>
#include <stdexcept>
#include <string>

#include "app/Form1Files.h"
#include "app/RepairRun.h"
#include "repairs/EmptyFileRemoval.h"
#include "repairs/SkipOnError.h"
#include "repairs/SystemCommands.h"
#include "repairs/SystemRepairs.h"
#include "repairs/WindowsFolder.h"

// A 32-bit build would be shown the 32-bit system folder and registry view instead of the ones it
// must repair.
static_assert(sizeof(void*) == 8, "the repairs must run as a 64-bit process");

namespace tarvo::app {

namespace {

using repairs::SkipOnError;

std::wstring WindowsFolder(const RepairRunPlatform& platform) {
    std::wstring folder = platform.windowsFolder();
    repairs::RequireFullPath(folder);
    return folder;
}

// Starts each command in turn, not waiting for any. One that cannot be started (or whose line cannot
// be built) is skipped silently and the next follows; a started program's identity is not kept.
void StartEach(const RepairRunPlatform& platform, std::span<const repairs::SystemCommand> commands) noexcept {
    for (const repairs::SystemCommand& command : commands) {
        SkipOnError([&] {
            if (!platform.launcher) throw std::logic_error("no command launcher");
            platform.launcher->Start(repairs::CommandLine(WindowsFolder(platform), command));
        });
    }
}

}  // namespace

// Each empty .sys file of the drivers folder is deleted; hidden and system files are not listed and
// so never touched. The line after each attempt tells whether the file really went.
void RepairRun::ZeroLengthDriverSweep() noexcept {
    SkipOnError([&] {
        const std::wstring drivers = WindowsFolder(platform_) + L"\\system32\\drivers\\";
        for (const std::wstring& name : ListFiles(drivers + L"*.sys")) {
            SkipOnError([&] {
                const std::wstring path = drivers + name;
                switch (repairs::DeleteIfEmpty(path)) {
                    case repairs::EmptyFileOutcome::Kept: break;
                    case repairs::EmptyFileOutcome::Deleted: AddLogLine(path + L" Deleted"); break;
                    case repairs::EmptyFileOutcome::NotDeleted: AddLogLine(path + L" could not be deleted"); break;
                }
            });
        }
    });
    AddLogLine(L"Fixing Safe Mode...");
}

// Text1 as typed, blanks included, when it looks like a drive path; nothing otherwise.
void RepairRun::ProgramFilesFolder() noexcept {
    SkipOnError([&] {
        const std::wstring folder = window_.ProgramFilesFolderText();
        if (!repairs::IsProgramFilesFolderText(folder)) return;
        const repairs::RegistryAction write = repairs::ProgramFilesFolderAction(folder);
        RunTable(std::span(&write, 1));
    });
}

void RepairRun::DisableAutorun() noexcept { RunTable(repairs::AutorunDisable()); }

void RepairRun::ResetTcpIp() noexcept { StartEach(platform_, repairs::TcpIpReset()); }

void RepairRun::ResetCheckDiskSchedule() noexcept { StartEach(platform_, repairs::CheckDiskScheduleReset()); }

void RepairRun::ResetWinsock() noexcept { StartEach(platform_, repairs::WinsockReset()); }

void RepairRun::FileAssociations() noexcept {
    StartEach(platform_, repairs::FileAssociations());
    AddLogLine(L"File's Association Fixed.");
}

}  // namespace tarvo::app

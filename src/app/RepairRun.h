#pragma once
// The repair run: what pressing FIX does. It walks the fixed sequence of repair groups, reading each
// option when its group begins, reports progress and log lines through RepairRunWindow, and runs
// every statement after its first two under the skip-on-error policy: a failure skips that one
// statement, is never reported, and never ends the run.
#include <memory>
#include <span>
#include <string>

#include "app/RepairRunPlatform.h"
#include "app/RepairRunWindow.h"
#include "registry/cRegistry.h"
#include "repairs/RegistryAction.h"
#include "repairs/RepairExecutor.h"
#include "repairs/UsbRepairs.h"

namespace tarvo::app {

class RepairRun final : private repairs::RunReporter {
public:
    // `registry` is the window's one registry object: made here if the window has none yet and kept
    // in the window afterwards. After a run it holds ClassKey HKLM and ValueType REG_SZ. `platform`
    // (copied) names the Windows folder and starts command lines.
    RepairRun(RepairRunWindow& window, std::unique_ptr<registry::cRegistry>& registry,
              const RepairRunPlatform& platform);

    // One whole run, from showing Label4 to blanking the first log line. No exception leaves it.
    void Run() noexcept;

private:
    void AddLogLine(const std::wstring& text) override;
    void ProgressStep() override;

    bool Ticked(int option) noexcept;
    void RunTable(std::span<const repairs::RegistryAction> table) noexcept;
    void RunTableIfTicked(int option, std::span<const repairs::RegistryAction> table) noexcept;
    void Finish() noexcept;

    // The groups that are not registry tables, each called only when its option is ticked: the USB
    // repairs (RepairRun.cpp) and the system and network repairs (RepairRunSystemGroups.cpp).
    void ZeroLengthDriverSweep() noexcept;      // Check13
    void ProgramFilesFolder() noexcept;         // Check15
    void UsbDriveReset() noexcept;              // Check4
    void UsbDeviceReset() noexcept;             // Check1
    void UsbStorageEnable() noexcept;           // Check5
    void DisableAutorun() noexcept;             // Check2
    void ResetTcpIp() noexcept;                 // Check9
    void ResetCheckDiskSchedule() noexcept;     // Check14
    void ResetWinsock() noexcept;               // Check11
    void FileAssociations() noexcept;           // Check3

    // The run's log and the window's message processing, lent to the registry object for the run.
    registry::cRegistry::RunHooks RegistryHooks();

    // The window, the Windows folder and the log as the USB repairs use them.
    repairs::UsbActionHost UsbHost();

    RepairRunWindow& window_;
    std::unique_ptr<registry::cRegistry>& registry_;
    RepairRunPlatform platform_;
};

}  // namespace tarvo::app

#include "app/RepairRun.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

#include "host/VbMath.h"
#include "repairs/ShellPolicyRepairs.h"
#include "repairs/SkipOnError.h"

namespace tarvo::app {

namespace {

using repairs::SkipOnError;

constexpr std::int32_t kPauseMs = 50;
constexpr std::int32_t kProgressStepSize = 100;
constexpr std::int32_t kProgressEnd = 2100;
constexpr std::uint32_t kBeepHz = 1000;
constexpr std::uint32_t kBeepMs = 200;

const wchar_t kPleaseWaitLine[] = L"Please wait this might take a several minutes...";
const wchar_t kCreditLine[] = L"Tarvo Registry & USB Fixer 2.0.1 by TARVO TOOLS";

// The nearest whole percentage (halves to even) followed by "%". Max 0 throws, as the division fails.
std::wstring PercentageText(std::int32_t value, std::int32_t max) {
    if (max == 0) throw std::domain_error("progress maximum is 0");
    return std::to_wstring(host::VbRound(static_cast<double>(value) * 100.0 / static_cast<double>(max))) + L"%";
}

}  // namespace

RepairRun::RepairRun(RepairRunWindow& window, std::unique_ptr<registry::cRegistry>& registry,
                     const RepairRunPlatform& platform)
    : window_(window), registry_(registry), platform_(platform) {}

void RepairRun::Run() noexcept {
    // The first two statements precede the skip-on-error policy: if either fails, the run does not
    // start (and nothing escapes into the window procedure).
    try {
        window_.StatusLabelVisible(true);
        window_.AddLogLine(kPleaseWaitLine);
    } catch (...) {
        return;
    }

    if (Ticked(13)) ZeroLengthDriverSweep();
    SkipOnError([&] { window_.FixButtonEnabled(false); });
    SkipOnError([&] { window_.Pause(kPauseMs); });
    SkipOnError([&] { window_.ProgressValue(0); });
    SkipOnError([&] {
        if (!registry_) registry_ = std::make_unique<registry::cRegistry>();
        registry_->ClassKey(registry::RegistryRoot::LocalMachine);
    });
    // For the rest of the run, keys the registry cannot read go to the log, and long deletes let the
    // window process its messages.
    std::optional<registry::cRegistry::RunHooksScope> registryHooks;
    SkipOnError([&] {
        if (registry_) registryHooks.emplace(*registry_, RegistryHooks());
    });
    if (Ticked(15)) ProgramFilesFolder();
    if (Ticked(4)) UsbDriveReset();
    RunTable(repairs::FolderOptionsPolicyCleanup());
    if (Ticked(1)) UsbDeviceReset();
    SkipOnError([&] {
        if (registry_) registry_->ValueType(REG_DWORD);
    });
    if (Ticked(5)) UsbStorageEnable();
    ProgressStep();
    RunTableIfTicked(12, repairs::FolderOptions());
    RunTable(repairs::RecycleBinDesktopIcon());
    RunTableIfTicked(10, repairs::RegistryEditor());
    RunTableIfTicked(6, repairs::TaskManager());
    RunTableIfTicked(16, repairs::PasswordAndLock());
    RunTableIfTicked(17, repairs::DisplayAndLogonShell());
    RunTableIfTicked(7, repairs::CommandPrompt());
    RunTable(repairs::HiddenFilesAndFolders());  // Check8 names this group but is never read
    if (Ticked(2)) DisableAutorun();
    RunTableIfTicked(18, repairs::AllDrives());
    RunTable(repairs::RecycleBinName());
    if (Ticked(9)) ResetTcpIp();
    if (Ticked(14)) ResetCheckDiskSchedule();
    if (Ticked(11)) ResetWinsock();
    if (Ticked(3)) FileAssociations();
    Finish();
}

void RepairRun::Finish() noexcept {
    SkipOnError([&] { window_.ProgressValue(kProgressEnd); });
    SkipOnError([&] { window_.ProgressShowText(L"100 %"); });
    SkipOnError([&] { window_.Beep(kBeepHz, kBeepMs); });
    SkipOnError([&] { window_.StatusLabelVisible(false); });
    SkipOnError([&] { window_.RefreshShell(); });
    AddLogLine(L"{");
    AddLogLine(kCreditLine);
    AddLogLine(L"Send me your Comments");
    AddLogLine(L"}");
    SkipOnError([&] { window_.FixButtonEnabled(true); });
    SkipOnError([&] { window_.LogLineText(0, L""); });
}

void RepairRun::AddLogLine(const std::wstring& text) {
    SkipOnError([&] { window_.AddLogLine(text); });
}

// Value + 100, the percentage text, then the pause that lets the window repaint.
void RepairRun::ProgressStep() {
    SkipOnError([&] {
        const std::int64_t next = std::int64_t{window_.ProgressValue()} + kProgressStepSize;
        if (next > std::numeric_limits<std::int32_t>::max()) throw std::overflow_error("progress value overflow");
        window_.ProgressValue(static_cast<std::int32_t>(next));
    });
    SkipOnError([&] { window_.ProgressShowText(PercentageText(window_.ProgressValue(), window_.ProgressMax())); });
    SkipOnError([&] { window_.Pause(kPauseMs); });
}

// An option that cannot be read counts as not ticked.
bool RepairRun::Ticked(int option) noexcept {
    try {
        return window_.OptionTicked(option);
    } catch (...) {
        return false;
    }
}

void RepairRun::RunTable(std::span<const repairs::RegistryAction> table) noexcept {
    // Without a registry object every registry statement fails; only the log lines and progress
    // steps of the table remain.
    if (registry_) {
        repairs::RunActions(table, *registry_, *this);
        return;
    }
    for (const repairs::RegistryAction& action : table) {
        if (action.operation == repairs::Operation::LogLine) AddLogLine(std::wstring(action.text));
        if (action.then == repairs::Then::ProgressStep) ProgressStep();
    }
}

void RepairRun::RunTableIfTicked(int option, std::span<const repairs::RegistryAction> table) noexcept {
    if (Ticked(option)) RunTable(table);
}

registry::cRegistry::RunHooks RepairRun::RegistryHooks() {
    return {
        [this](const std::wstring& line) { AddLogLine(line); },
        [this] { SkipOnError([&] { window_.ProcessPendingEvents(); }); },
    };
}

repairs::UsbActionHost RepairRun::UsbHost() {
    return {
        [this](const std::wstring& line) { AddLogLine(line); },
        [this](std::int32_t milliseconds) { window_.Pause(milliseconds); },
        [this] { return platform_.windowsFolder(); },
        [this](const std::wstring& text, const std::wstring& title) { return window_.AskYesNo(text, title); },
    };
}

void RepairRun::UsbDriveReset() noexcept {
    SkipOnError([&] { repairs::RunUsbActions(repairs::UsbDriveReset(), registry_.get(), UsbHost()); });
}

void RepairRun::UsbDeviceReset() noexcept {
    SkipOnError([&] { repairs::RunUsbActions(repairs::UsbDeviceReset(), registry_.get(), UsbHost()); });
}

void RepairRun::UsbStorageEnable() noexcept { RunTable(repairs::UsbStorageEnable()); }

}  // namespace tarvo::app

#include "app/RepairRun.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

#include "host/AppIdentity.h"
#include "host/VbMath.h"
#include "repairs/RepairOptions.h"
#include "repairs/RunSession.h"
#include "repairs/SkipOnError.h"
#include "repairs/SystemRepairs.h"
#include "repairs/Verification.h"

namespace tarvo::app {

namespace {

using repairs::kPauseMs;
using repairs::SkipOnError;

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

RepairRun::RepairRun(RepairRunWindow& window, registry::cRegistry& registry, const RepairRunPlatform& platform)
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
    // Right after the banner, so the blanking of the first line at the end never erases it.
    SkipOnError([&] {
        if (platform_.isElevated && !platform_.isElevated()) AddLogLine(kNotElevatedLine);
    });
    // For the rest of the run, keys the registry cannot read go to the log, and long deletes let the
    // window process its messages.
    std::optional<registry::cRegistry::RunHooksScope> registryHooks;
    SkipOnError([&] { registryHooks.emplace(registry_, RegistryHooks()); });
    std::wstring windowsFolder;
    SkipOnError([&] { windowsFolder = platform_.windowsFolder ? platform_.windowsFolder() : std::wstring(); });
    std::wstring journalRoot;
    SkipOnError([&] { journalRoot = platform_.journalFolder.Folder(); });
    SkipOnError([&] {
        const repairs::RunSummary run = repairs::RunSession(*this, registry_, {windowsFolder, platform_.launcher, journalRoot});
        SayWhatStillNeedsRepair(run.ranOptions, windowsFolder);
    });
    Finish();
}

// The options the run reached, scanned again: one line for each whose repair did not take.
void RepairRun::SayWhatStillNeedsRepair(const std::vector<int>& options, const std::wstring& windowsFolder) {
    std::optional<std::wstring> programFiles;
    if (repairs::IsProgramFilesFolderText(programFilesFolder_)) programFiles = programFilesFolder_;
    for (const repairs::OptionVerification& verification : repairs::VerifyOptions(options, {windowsFolder, programFiles})) {
        if (verification.result != repairs::Verification::StillNeedsRepair) continue;
        std::wstring caption(repairs::OptionCaption(verification.option));
        while (!caption.empty() && caption.back() == L' ') caption.pop_back();
        AddLogLine(caption + L": still needs repair");
    }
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

bool RepairRun::OptionTicked(int option) { return window_.OptionTicked(option); }
void RepairRun::Pause(std::int32_t milliseconds) { window_.Pause(milliseconds); }
bool RepairRun::AskYesNo(const std::wstring& text, const std::wstring& title) { return window_.AskYesNo(text, title); }
bool RepairRun::GoOnWithoutJournal(const std::wstring& reason) {
    return window_.AskYesNoDefaultNo(L"The journal cannot be written (" + reason + L"). Go on without being able to undo this run?",
                                     host::ApplicationTitle());
}
std::wstring RepairRun::ProgramFilesFolderText() {
    programFilesFolder_ = window_.ProgramFilesFolderText();
    return programFilesFolder_;
}
void RepairRun::BeginChanges() { window_.FixButtonEnabled(false); }
void RepairRun::ResetProgress() { window_.ProgressValue(0); }

registry::cRegistry::RunHooks RepairRun::RegistryHooks() {
    return {
        [this](const std::wstring& line) { AddLogLine(line); },
        [this] { SkipOnError([&] { window_.ProcessPendingEvents(); }); },
    };
}

}  // namespace tarvo::app

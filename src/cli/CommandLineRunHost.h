#pragma once
// The run's host without a window: the options come from the arguments, the log goes to the caller
// line by line, progress steps and pauses do nothing (no waiting), and the USB device question is
// answered by --usb-devices-yes.
#include <functional>
#include <string>
#include <vector>

#include "cli/Arguments.h"
#include "repairs/RunHost.h"

namespace tarvo::cli {

class CommandLineRunHost final : public repairs::RunHost {
public:
    CommandLineRunHost(const Arguments& arguments, std::function<void(const std::wstring& line)> onLogLine)
        : arguments_(arguments), onLogLine_(std::move(onLogLine)) {}

    // Why an asked-for option does not run, or "" when it does: the USB device reset without
    // --usb-devices-yes, the program-files folder without --program-files.
    std::wstring SkipReason(int option) const;
    bool Asked(int option) const;

    bool OptionTicked(int option) override { return Asked(option) && SkipReason(option).empty(); }
    void AddLogLine(const std::wstring& text) override;
    void ProgressStep() override {}
    void Pause(std::int32_t) override {}
    bool AskYesNo(const std::wstring&, const std::wstring&) override { return arguments_.usbDevicesYes; }
    // Never: without a journal a fix runs only when --no-journal asked for none at all.
    bool GoOnWithoutJournal(const std::wstring&) override { return false; }
    std::wstring ProgramFilesFolderText() override { return arguments_.programFiles.value_or(L""); }
    void BeginChanges() override {}
    void ResetProgress() override {}

    const std::vector<std::wstring>& LogLines() const { return lines_; }

private:
    const Arguments& arguments_;
    std::function<void(const std::wstring&)> onLogLine_;
    std::vector<std::wstring> lines_;
};

}  // namespace tarvo::cli

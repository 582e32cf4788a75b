#pragma once
// The main window as the repair run sees it: options, log list, progress bar, status label, FIX button,
// pause, confirmation box, beep and shell refresh, each mapped onto Form1's controls and the platform.
#include "app/RepairRunWindow.h"

namespace tarvo::app {

class Form1;

class Form1RunWindow final : public RepairRunWindow {
public:
    explicit Form1RunWindow(Form1& form) : form_(form) {}
    // The run's last lines come after its last pause: they are shown when the run is over.
    ~Form1RunWindow() override;
    Form1RunWindow(const Form1RunWindow&) = delete;
    Form1RunWindow& operator=(const Form1RunWindow&) = delete;

    bool OptionTicked(int option) override;
    void AddLogLine(const std::wstring& text) override;
    void LogLineText(int index, const std::wstring& text) override;
    std::int32_t ProgressValue() override;
    void ProgressValue(std::int32_t value) override;
    std::int32_t ProgressMax() override;
    void ProgressShowText(const std::wstring& text) override;
    void StatusLabelVisible(bool visible) override;
    void FixButtonEnabled(bool enabled) override;
    void Pause(std::int32_t milliseconds) override;
    void ProcessPendingEvents() override;
    bool AskYesNo(const std::wstring& text, const std::wstring& title) override;
    bool AskYesNoDefaultNo(const std::wstring& text, const std::wstring& title) override;
    void Beep(std::uint32_t frequencyHz, std::uint32_t durationMs) override;
    void RefreshShell() override;
    std::wstring ProgramFilesFolderText() override;

private:
    Form1& form_;
};

}  // namespace tarvo::app

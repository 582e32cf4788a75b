#pragma once
// A command-launcher seam for tests: records every command line it is asked to start and reports it
// started, unless told to refuse lines that contain a given text; lines with another text can end with
// an exit code, as a launcher that waits reports them.
#include <functional>
#include <string>
#include <vector>

#include "system/CommandLauncher.h"

namespace tarvo::testing {

class RecordingCommandLauncher final : public system::CommandLauncher {
public:
    bool Start(const std::wstring& commandLine) override {
        lines_.push_back(commandLine);
        if (onStart_) onStart_(commandLine);
        return refuse_.empty() || commandLine.find(refuse_) == std::wstring::npos;
    }
    std::future<system::StartOutcome> BeginStart(const std::wstring& commandLine) override {
        system::StartOutcome outcome = StartNow(commandLine);
        if (outcome.started && !exitText_.empty() && commandLine.find(exitText_) != std::wstring::npos) {
            outcome.ended = system::StartOutcome::Ended::Exited;
            outcome.exitCode = exitCode_;
        }
        std::promise<system::StartOutcome> ready;
        ready.set_value(outcome);
        return ready.get_future();
    }
    // Lines containing `text` are recorded but reported as not started.
    void Refuse(std::wstring text) { refuse_ = std::move(text); }
    // Lines containing `text` start and end with `exitCode`.
    void ExitWith(std::wstring text, DWORD exitCode) {
        exitText_ = std::move(text);
        exitCode_ = exitCode;
    }
    // Called with each line as it starts.
    void OnStart(std::function<void(const std::wstring&)> onStart) { onStart_ = std::move(onStart); }
    const std::vector<std::wstring>& Lines() const { return lines_; }

private:
    std::vector<std::wstring> lines_;
    std::wstring refuse_;
    std::wstring exitText_;
    DWORD exitCode_ = 0;
    std::function<void(const std::wstring&)> onStart_;
};

}  // namespace tarvo::testing

#pragma once
// A command-launcher seam for tests: records every command line it is asked to start and reports it
// started, unless told to refuse lines that contain a given text.
#include <string>
#include <vector>

#include "system/CommandLauncher.h"

namespace tarvo::testing {

class RecordingCommandLauncher final : public system::CommandLauncher {
public:
    bool Start(const std::wstring& commandLine) override {
        lines_.push_back(commandLine);
        return refuse_.empty() || commandLine.find(refuse_) == std::wstring::npos;
    }
    // Lines containing `text` are recorded but reported as not started.
    void Refuse(std::wstring text) { refuse_ = std::move(text); }
    const std::vector<std::wstring>& Lines() const { return lines_; }

private:
    std::vector<std::wstring> lines_;
    std::wstring refuse_;
};

}  // namespace tarvo::testing

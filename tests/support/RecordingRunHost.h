#pragma once
// A RunHost for tests of repair groups: records what the executor shows and asks, in order, as short
// texts ("log ...", "step", "pause 50", "ask <title>: <text>"); options are ticked by number and the
// question's answer is scripted. RunGroup runs one group with a fresh executor.
#include <array>
#include <string>
#include <vector>

#include "repairs/StepExecutor.h"

namespace tarvo::testing {

class RecordingRunHost : public repairs::RunHost {
public:
    std::array<bool, 19> ticked{};
    std::vector<std::wstring> trace;
    bool answer = false;
    bool goOnWithoutJournal = true;  // the answer to going on when the journal fails
    std::wstring folderText;

    bool OptionTicked(int option) override { return ticked.at(option); }
    void AddLogLine(const std::wstring& text) override { trace.push_back(L"log " + text); }
    void ProgressStep() override { trace.push_back(L"step"); }
    void Pause(std::int32_t milliseconds) override { trace.push_back(L"pause " + std::to_wstring(milliseconds)); }
    bool AskYesNo(const std::wstring& text, const std::wstring& title) override {
        trace.push_back(L"ask " + title + L": " + text);
        return answer;
    }
    bool GoOnWithoutJournal(const std::wstring& reason) override {
        trace.push_back(L"without journal? " + reason);
        return goOnWithoutJournal;
    }
    std::wstring ProgramFilesFolderText() override { return folderText; }
    void BeginChanges() override { trace.push_back(L"begin"); }
    void ResetProgress() override { trace.push_back(L"reset"); }
};

inline repairs::GroupTally RunGroup(const repairs::RepairGroup& group, registry::cRegistry& registry,
                                    repairs::RunHost& host, const std::wstring& windowsFolder = {},
                                    system::CommandLauncher* launcher = nullptr) {
    repairs::RunContext context{host, registry, windowsFolder, launcher};
    return repairs::StepExecutor(context).RunGroup(group);
}

}  // namespace tarvo::testing

#pragma once
// A RepairRunWindow that records every call that changes the window, in order, as a short text ("log ...",
// "value 100", "text 5%"...), plus the log list and progress texts. Options are ticked by number; a pause
// callback lets a test act while the run waits, as a user would.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/RepairRun.h"
#include "app/RepairRunPlatform.h"
#include "app/RepairRunWindow.h"
#include "support/RecordingCommandLauncher.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RegistrySandbox.h"
#include "support/TempFolder.h"

namespace tarvo::app {

inline constexpr wchar_t kPleaseWait[] = L"Please wait this might take a several minutes...";

// The run's platform seams for tests: a Windows folder the test chooses (none by default), a
// launcher that records command lines, and a journal root of its own.
struct TestRunPlatform {
    std::wstring windowsFolder = L"Z:\\nonexistent-windows-folder";
    testing::RecordingCommandLauncher launcher;
    testing::TempFolder journal;
    RepairRunPlatform platform{[this] { return windowsFolder; }, &launcher, {}, journal.Path()};

    TestRunPlatform() = default;
    TestRunPlatform(const TestRunPlatform&) = delete;
    TestRunPlatform& operator=(const TestRunPlatform&) = delete;
};

class RepairRunRecorder : public RepairRunWindow {
public:
    std::array<bool, 19> ticked{};               // index 1..18 = Check1..Check18
    std::vector<std::wstring> lines;             // List1
    std::vector<std::wstring> progressTexts;     // every ShowText, in order
    std::vector<std::wstring> trace;             // every change to the window, in order
    std::int32_t value = 1;
    std::int32_t max = 2100;
    bool labelVisible = false;
    bool fixEnabled = true;
    int pauses = 0;
    int eventsProcessed = 0;                     // ProcessPendingEvents calls (not traced)
    std::function<void(int pauseNumber)> onPause;  // pauseNumber counts from 1
    bool answerYes = false;
    bool goOnWithoutJournal = true;              // the answer to going on when the journal fails
    std::wstring folderText;

    void Tick(std::initializer_list<int> options) {
        for (int option : options) ticked.at(option) = true;
    }
    void TickAll() { ticked.fill(true); }

    bool OptionTicked(int option) override { return ticked.at(option); }
    void AddLogLine(const std::wstring& text) override {
        lines.push_back(text);
        trace.push_back(L"log " + text);
    }
    void LogLineText(int index, const std::wstring& text) override {
        if (index >= 0 && index < static_cast<int>(lines.size())) lines[index] = text;
        trace.push_back(L"line " + std::to_wstring(index) + L" = " + text);
    }
    std::int32_t ProgressValue() override { return value; }
    void ProgressValue(std::int32_t newValue) override {
        value = newValue;
        trace.push_back(L"value " + std::to_wstring(newValue));
    }
    std::int32_t ProgressMax() override { return max; }
    void ProgressShowText(const std::wstring& text) override {
        progressTexts.push_back(text);
        trace.push_back(L"text " + text);
    }
    void StatusLabelVisible(bool visible) override {
        labelVisible = visible;
        trace.push_back(visible ? L"label shown" : L"label hidden");
    }
    void FixButtonEnabled(bool enabled) override {
        fixEnabled = enabled;
        trace.push_back(enabled ? L"fix enabled" : L"fix disabled");
    }
    void Pause(std::int32_t milliseconds) override {
        trace.push_back(L"pause " + std::to_wstring(milliseconds));
        ++pauses;
        if (onPause) onPause(pauses);
    }
    void ProcessPendingEvents() override { ++eventsProcessed; }
    bool AskYesNo(const std::wstring& text, const std::wstring& title) override {
        trace.push_back(L"ask " + title + L": " + text);
        return answerYes;
    }
    bool AskYesNoDefaultNo(const std::wstring& text, const std::wstring& title) override {
        trace.push_back(L"ask, No the default, " + title + L": " + text);
        return goOnWithoutJournal;
    }
    void Beep(std::uint32_t frequencyHz, std::uint32_t durationMs) override {
        trace.push_back(L"beep " + std::to_wstring(frequencyHz) + L" " + std::to_wstring(durationMs));
    }
    void RefreshShell() override { trace.push_back(L"refresh shell"); }
    std::wstring ProgramFilesFolderText() override { return folderText; }
};

// A repair run over a recording window, the sandboxed registry and the test platform.
class RepairRunTestBase : public testing::RegistrySandboxTest {
protected:
    void Run() { RepairRun(window_, registry_, platform_.platform).Run(); }

    TestRunPlatform platform_;
    RepairRunRecorder window_;
    testing::RecordingMessageBoxes boxes_;
    registry::cRegistry registry_{boxes_};
};

}  // namespace tarvo::app

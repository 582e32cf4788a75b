#pragma once
// The repair run: what pressing FIX does. It shows the run's opening, runs the repair sequence through
// repairs::RunSession with the window as the executor's host, scans the options it reached again
// (a line "<option caption>: still needs repair" for each repair that did not take), and closes the
// run. Every statement after the first two runs under the skip-a-failed-statement policy; every change
// reports its outcome.
#include <string>
#include <vector>

#include "app/RepairRunPlatform.h"
#include "app/RepairRunWindow.h"
#include "registry/cRegistry.h"
#include "repairs/RunHost.h"

namespace tarvo::app {

// The run's first line when the process is not elevated.
inline constexpr wchar_t kNotElevatedLine[] =
    L"Not running as administrator: changes under HKEY_LOCAL_MACHINE will fail.";

class RepairRun final : private repairs::RunHost {
public:
    // `registry` is the window's one registry object; after a run it holds ClassKey HKLM and
    // ValueType REG_SZ. `platform` (copied) names the Windows folder and starts command lines.
    RepairRun(RepairRunWindow& window, registry::cRegistry& registry, const RepairRunPlatform& platform);

    // One whole run, from showing Label4 to blanking the first log line. No exception leaves it.
    void Run() noexcept;

private:
    bool OptionTicked(int option) override;
    void AddLogLine(const std::wstring& text) override;
    void ProgressStep() override;
    void Pause(std::int32_t milliseconds) override;
    bool AskYesNo(const std::wstring& text, const std::wstring& title) override;
    bool GoOnWithoutJournal(const std::wstring& reason) override;
    std::wstring ProgramFilesFolderText() override;
    void BeginChanges() override;
    void ResetProgress() override;

    void SayWhatStillNeedsRepair(const std::vector<int>& options, const std::wstring& windowsFolder);
    void Finish() noexcept;

    // The run's log and the window's message processing, lent to the registry object for the run.
    registry::cRegistry::RunHooks RegistryHooks();

    RepairRunWindow& window_;
    registry::cRegistry& registry_;
    RepairRunPlatform platform_;
    std::wstring programFilesFolder_;  // Text1 as the run read it for the program-files folder
};

}  // namespace tarvo::app

// A full repair run in the real window, every option ticked, on the sandboxed registry and a
// temporary Windows folder, with the window's real pauses, log list and progress bar. The USB question
// is answered Yes by a test double; the commands are started for real by the program's launcher
// (a new process with its console, side by side, each waited for only until it is created, so a start
// that fails is reported), each as a trivial console program in place of the system one. The run is measured as wall time minus its
// nominal pauses; in turns with it, the same window's pauses alone, with the same nominal length.
// Every round runs in the same window, so the later rounds see a log list that is already full.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/Form1.h"
#include "app/Form1Layout.h"
#include "app/Form1RunWindow.h"
#include "app/RepairRun.h"
#include "repairs/RepairOptions.h"
#include "support/RecordingCommandLauncher.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RegistrySandbox.h"
#include "support/BenchTools.h"
#include "support/SideBySide.h"
#include "support/TempFolder.h"
#include "system/Pause.h"
#include "system/ProcessLauncher.h"

namespace {

using namespace tarvo;
using bench::BesideThisProgram;
using bench::Clock;
using bench::MsSince;

// The program's process launcher, starting the trivial command whatever line it is given.
class TrivialCommandLauncher final : public system::CommandLauncher {
public:
    bool Start(const std::wstring&) override {
        ++started;
        return launcher_.Start(L"\"" + program_ + L"\"");
    }
    std::future<system::StartOutcome> BeginStart(const std::wstring&) override {
        ++started;
        return launcher_.BeginStart(L"\"" + program_ + L"\"");
    }
    int started = 0;

private:
    std::wstring program_ = BesideThisProgram(L"trivial_command.exe");
    system::ProcessLauncher launcher_;
};

// The run's pauses, counted on a window that does nothing else.
class PauseCounter final : public app::RepairRunWindow {
public:
    std::int32_t nominalMs = 0;
    bool OptionTicked(int) override { return true; }
    void AddLogLine(const std::wstring&) override {}
    void LogLineText(int, const std::wstring&) override {}
    std::int32_t ProgressValue() override { return value_; }
    void ProgressValue(std::int32_t value) override { value_ = value; }
    std::int32_t ProgressMax() override { return 2100; }
    void ProgressShowText(const std::wstring&) override {}
    void StatusLabelVisible(bool) override {}
    void FixButtonEnabled(bool) override {}
    void Pause(std::int32_t milliseconds) override { nominalMs += milliseconds; }
    bool AskYesNo(const std::wstring&, const std::wstring&) override { return true; }
    bool AskYesNoDefaultNo(const std::wstring&, const std::wstring&) override { return false; }
    void Beep(std::uint32_t, std::uint32_t) override {}
    void RefreshShell() override {}
    std::wstring ProgramFilesFolderText() override { return L"C:\\Program Files"; }

private:
    std::int32_t value_ = 1;
};

}  // namespace

int main() {
    const tarvo::testing::RegistrySandbox sandbox;
    const tarvo::testing::TempFolder windows;
    windows.MakeFolder(L"system32\\drivers");
    windows.MakeFile(L"system32\\drivers\\disk.sys", 512);  // the sweep reads a folder that keeps its files
    windows.MakeFile(L"system32\\drivers\\usbstor.sys", 512);
    const tarvo::testing::TempFolder journal;  // every change is journaled, as in the program
    TrivialCommandLauncher processes;          // started as the program starts its commands
    const app::RepairRunPlatform platform{[&] { return windows.Path(); }, &processes, {}, journal.Path()};

    std::int32_t nominalMs = 0;
    {
        PauseCounter counter;
        tarvo::testing::RecordingMessageBoxes counterBoxes;
        registry::cRegistry registry(counterBoxes);
        tarvo::testing::RecordingCommandLauncher recorder;
        app::RepairRun(counter, registry, app::RepairRunPlatform{platform.windowsFolder, &recorder}).Run();
        nominalMs = counter.nominalMs;
    }

    tarvo::testing::RecordingMessageBoxes boxes;
    const auto form = app::Form1::Create(GetModuleHandleW(nullptr), boxes, platform);
    if (!form) return 1;
    form->Show(SW_SHOWNORMAL);
    for (int option = 1; option <= repairs::kOptionCount; ++option) form->CheckValue(option, 1);
    form->Text1(L"C:\\Program Files");
    system::ProcessPendingEvents(form->hwnd());

    bench::Side run{"full run, beyond its nominal pauses", [&] {
                        boxes.Answer(IDYES);  // the USB question
                        const auto start = Clock::now();
                        form->Command1_Click();
                        return MsSince(start) - nominalMs;
                    }};
    bench::Side pauses{"the window's pauses alone, beyond nominal", [&] {
                           app::Form1RunWindow window(*form);
                           const auto start = Clock::now();
                           for (std::int32_t paused = 0; paused < nominalMs; paused += 50) window.Pause(50);
                           return MsSince(start) - nominalMs;
                       }};
    bench::RunInTurns(run, pauses, 1, 9);

    std::printf("every option ticked; nominal pauses %d ms a run; %d commands started in all; %d log lines at the end\n",
                nominalMs, processes.started,
                static_cast<int>(SendMessageW(form->Control(app::kList1Id), LB_GETCOUNT, 0, 0)));
    bench::PrintSide(run, "ms");
    bench::PrintSide(pauses, "ms");
    const bench::Summary summary = bench::Summarize(run.samples);
    const auto share = [&](double ms) { return ms * 100.0 / nominalMs; };
    std::printf("run overhead beyond the nominal pauses: min %.1f%%  median %.1f%%  max %.1f%% (target under 5%%): %s\n",
                share(summary.min), share(summary.median), share(summary.max), share(summary.median) < 5.0 ? "met" : "NOT met");
    std::printf("ratio of medians of the wall times, run / pauses alone: %.3f x\n",
                (summary.median + nominalMs) / (bench::Summarize(pauses.samples).median + nominalMs));
    return 0;
}

// A full repair run with every shell and policy option ticked, on the sandboxed registry, with real
// pauses. Prints the wall time, the sum of the nominal pauses, the time actually spent pausing, and
// the overhead: the run's own work between its pauses (the beep, which takes its own time on real
// hardware, is shown apart). Target: overhead under 10% of the nominal pauses.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/RepairRun.h"
#include "app/RepairRunWindow.h"
#include "support/RecordingCommandLauncher.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RegistrySandbox.h"
#include "system/Pause.h"
#include "system/WindowStyle.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The real pause, shell refresh and beep; the controls are plain numbers.
class TimedWindow final : public tarvo::app::RepairRunWindow {
public:
    double nominalPauseMs = 0;
    double pausedMs = 0;
    double beepMs = 0;

    bool OptionTicked(int option) override {
        // The options whose groups the shell and policy repairs provide; Check8 has no group.
        return option == 6 || option == 7 || option == 8 || option == 10 || option == 12 || option == 16 ||
               option == 17 || option == 18;
    }
    void AddLogLine(const std::wstring&) override {}
    void LogLineText(int, const std::wstring&) override {}
    std::int32_t ProgressValue() override { return value_; }
    void ProgressValue(std::int32_t value) override { value_ = value; }
    std::int32_t ProgressMax() override { return 2100; }
    void ProgressShowText(const std::wstring&) override {}
    void StatusLabelVisible(bool) override {}
    void FixButtonEnabled(bool) override {}
    void Pause(std::int32_t milliseconds) override {
        nominalPauseMs += milliseconds;
        const auto start = Clock::now();
        tarvo::system::PauseFor(milliseconds);
        pausedMs += MsSince(start);
    }
    bool AskYesNo(const std::wstring&, const std::wstring&) override { return false; }
    void Beep(std::uint32_t frequencyHz, std::uint32_t durationMs) override {
        const auto start = Clock::now();
        ::Beep(frequencyHz, durationMs);
        beepMs += MsSince(start);
    }
    void RefreshShell() override { tarvo::system::RefreshShell(); }
    std::wstring ProgramFilesFolderText() override { return {}; }

private:
    std::int32_t value_ = 0;
};

}  // namespace

int main() {
    constexpr int kRuns = 5;
    tarvo::testing::RegistrySandbox sandbox;
    tarvo::testing::RecordingMessageBoxes boxes;
    tarvo::registry::cRegistry registry(boxes);
    tarvo::testing::RecordingCommandLauncher launcher;  // commands are recorded, never started
    const tarvo::app::RepairRunPlatform platform{[] { return std::wstring(L"Z:\\nonexistent-windows-folder"); }, &launcher};
    std::vector<double> overheadShares;
    std::printf("%-4s %10s %14s %12s %10s %12s %9s\n", "run", "wall ms", "nominal ms", "paused ms", "beep ms",
                "overhead ms", "overhead");
    for (int run = 1; run <= kRuns; ++run) {
        TimedWindow window;
        const auto start = Clock::now();
        tarvo::app::RepairRun(window, registry, platform).Run();
        const double wallMs = MsSince(start);
        const double overheadMs = wallMs - window.pausedMs - window.beepMs;
        const double share = overheadMs / window.nominalPauseMs;
        overheadShares.push_back(share);
        std::printf("%-4d %10.1f %14.1f %12.1f %10.1f %12.1f %8.1f%%\n", run, wallMs, window.nominalPauseMs,
                    window.pausedMs, window.beepMs, overheadMs, share * 100.0);
    }
    std::sort(overheadShares.begin(), overheadShares.end());
    const double median = overheadShares[kRuns / 2];
    std::printf("median overhead %.1f%% of the nominal pauses (target under 10%%): %s\n", median * 100.0,
                median < 0.10 ? "met" : "NOT met");
    return 0;
}

// Drawing alone: one WM_PRINTCLIENT into a memory DC, for the window's XP_ProgressBar1 (its design
// values: style 9, Arial, green, Max 2100) against the platform's progress bar of the same size with
// its theme off (the plain bar). Before each drawing, untimed, both bars are set as a progress step
// sets them: XP_ProgressBar1's Value then its ShowText, the platform bar's position.
#include <windows.h>
#include <commctrl.h>
#include <uxtheme.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/Form1Design.h"
#include "controls/progress/XP_ProgressBar.h"
#include "host/UniqueHandle.h"
#include "support/SideBySide.h"

namespace {

using namespace tarvo;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 610;
constexpr int kHeight = 25;
constexpr int kMax = 2100;
constexpr int kDrawingsPerRound = 400;

void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// Microseconds per WM_PRINTCLIENT, averaged over one round; `set(step)` runs before each, untimed.
template <typename Set>
double MicrosecondsPerDrawing(HWND bar, HDC memory, Set set) {
    double total = 0;
    for (int step = 0; step < kDrawingsPerRound; ++step) {
        set(step);
        const auto start = Clock::now();
        SendMessageW(bar, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
        total += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    }
    PumpMessages();
    return total / kDrawingsPerRound;
}

// The value and caption of progress step `step` of a run: Value + 100, then the percentage.
int StepValue(int step) { return 100 * (1 + step % (kMax / 100)); }
std::wstring StepText(int value) { return std::to_wstring((value * 100 + kMax / 2) / kMax) + L"%"; }

}  // namespace

int wmain() {
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&classes);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!controls::XP_ProgressBar::Register(instance)) return 1;
    const host::UniqueWindow parent(CreateWindowExW(0, L"STATIC", L"progress bench", WS_OVERLAPPEDWINDOW, 0, 0, 700, 120, nullptr,
                                                    nullptr, instance, nullptr));
    if (!parent) return 1;
    ShowWindow(parent.Get(), SW_SHOWNA);
    UpdateWindow(parent.Get());

    controls::XP_ProgressBar xpBar(parent.Get(), RECT{10, 10, 10 + kWidth, 10 + kHeight}, 1);
    xpBar.ReadProperties(app::XP_ProgressBar1DesignBag());
    const host::UniqueWindow plainBar(CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, 10, 50, kWidth, kHeight,
                                                      parent.Get(), nullptr, instance, nullptr));
    if (!plainBar) return 1;
    // The theme off: the platform's plain drawing. Wine 8 refuses the empty names Windows takes for
    // that; a class list that names no theme class has the same effect there.
    SetWindowTheme(plainBar.Get(), L"", L"");
    if (GetWindowTheme(plainBar.Get())) SetWindowTheme(plainBar.Get(), L" ", L" ");
    if (GetWindowTheme(plainBar.Get())) {
        std::printf("the platform bar's theme cannot be turned off\n");
        return 1;
    }
    SendMessageW(plainBar.Get(), PBM_SETRANGE32, 0, kMax);
    PumpMessages();

    const host::WindowDc screen(nullptr);
    const host::UniqueMemoryDc memory(CreateCompatibleDC(screen.Get()));
    const host::UniqueBitmap bitmap(CreateCompatibleBitmap(screen.Get(), kWidth, kHeight));
    if (!memory || !bitmap) return 1;
    const host::SelectedObject selected(memory.Get(), bitmap.Get());

    bench::Side xp{"XP_ProgressBar1 (style 9, caption)", [&] {
                       return MicrosecondsPerDrawing(xpBar.Window(), memory.Get(), [&](int step) {
                           xpBar.Value(StepValue(step));
                           xpBar.ShowText(StepText(StepValue(step)));
                       });
                   }};
    bench::Side plain{"platform progress bar, theme off", [&] {
                          return MicrosecondsPerDrawing(plainBar.Get(), memory.Get(), [&](int step) {
                              SendMessageW(plainBar.Get(), PBM_SETPOS, StepValue(step), 0);
                          });
                      }};
    bench::RunInTurns(xp, plain, 2, 15);
    std::printf("drawing alone (WM_PRINTCLIENT into a memory DC), %d x %d, %d drawings a round\n", kWidth, kHeight,
                kDrawingsPerRound);
    bench::PrintComparison(xp, plain, "us", 1.0);
    return 0;
}

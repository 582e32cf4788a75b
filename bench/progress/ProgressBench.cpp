// Time per full redraw of a 610 x 25 XP_ProgressBar in styles 0 and 9, against a repaint of the
// platform's own progress bar of the same size (PBM_SETPOS, then UpdateWindow), in one run.
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <functional>

#include "controls/progress/XP_ProgressBar.h"
#include "host/UniqueHandle.h"

namespace {

using namespace tarvo;

constexpr int kWidth = 610;
constexpr int kHeight = 25;
constexpr int kMax = 2100;
constexpr int kWarmUp = 50;
constexpr int kRounds = 2000;

void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// Microseconds per call of step(i); each call must change what is shown.
double MicrosecondsPer(const std::function<void(int)>& step) {
    for (int i = 0; i < kWarmUp; ++i) step(i);
    PumpMessages();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) step(i);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::micro>(elapsed).count() / kRounds;
}

host::PropertyBag MainWindowBag(int scrolling) {
    host::PropertyBag bag;
    bag.WriteFont(L"Font", host::StdFont::Create(host::FontDescription{L"Arial", 8.25}).get());
    bag.WriteProperty(L"BrushStyle", host::Variant(0), host::Variant(4));
    bag.WriteProperty(L"Color", host::Variant(0x0000FF00));
    bag.WriteProperty(L"Max", host::Variant(kMax));
    bag.WriteProperty(L"Scrolling", host::Variant(scrolling));
    return bag;
}

double TimeStyle(HWND parent, int scrolling) {
    controls::XP_ProgressBar bar(parent, RECT{10, 10, 10 + kWidth, 10 + kHeight}, 1);
    bar.ReadProperties(MainWindowBag(scrolling));
    return MicrosecondsPer([&](int i) { bar.Value(1 + i % kMax); });
}

double TimePlatform(HWND parent) {
    const host::UniqueWindow bar(CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, 10, 50, kWidth, kHeight, parent,
                                                 nullptr, GetModuleHandleW(nullptr), nullptr));
    if (!bar) return -1;
    SendMessageW(bar.Get(), PBM_SETRANGE32, 0, kMax);
    return MicrosecondsPer([&](int i) {
        SendMessageW(bar.Get(), PBM_SETPOS, 1 + i % kMax, 0);
        UpdateWindow(bar.Get());
    });
}

}  // namespace

int wmain() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!controls::XP_ProgressBar::Register(instance)) return 1;
    const host::UniqueWindow parent(CreateWindowExW(0, L"STATIC", L"progress bench", WS_OVERLAPPEDWINDOW, 0, 0, 700, 120, nullptr,
                                                    nullptr, instance, nullptr));
    if (!parent) return 1;
    ShowWindow(parent.Get(), SW_SHOWNA);
    UpdateWindow(parent.Get());

    const double blocks = TimeStyle(parent.Get(), 0);
    const double glossy = TimeStyle(parent.Get(), 9);
    const double platform = TimePlatform(parent.Get());
    std::printf("redraw of a %d x %d bar, %d rounds each\n", kWidth, kHeight, kRounds);
    std::printf("XP_ProgressBar style 0 (Blocks): %8.1f us\n", blocks);
    std::printf("XP_ProgressBar style 9 (Glossy): %8.1f us\n", glossy);
    std::printf("platform progress bar:           %8.1f us\n", platform);
    std::printf("ratio style 9 / platform:        %8.2f\n", glossy / platform);
    std::printf("ratio style 0 / platform:        %8.2f\n", blocks / platform);
    return 0;
}

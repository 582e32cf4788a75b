// Time of a full redraw of the FIX button's look, a 163 x 39 Glass Command button (scheme 2) with a
// 32 x 32 alpha picture, its shadow and a shadowed caption, against the same size themed BUTTON
// window drawing itself with WM_PRINTCLIENT. Both draw into a memory DC of the screen's kind; the two
// are timed in alternating rounds after a warm-up, and the ratio of the medians is the result.
// With BUTTON_BENCH_PARTS set, the redraw is also timed without each of its parts in turn.
#include <windows.h>
#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "controls/button/ButtonPainter.h"
#include "host/UniqueHandle.h"

namespace {

using namespace tarvo;

constexpr int kWidth = 163;
constexpr int kHeight = 39;
// Before timing, each of the two draws runs 100 times; each of the 15 rounds then times 300 calls
// of one draw, so every sample is a per-call mean.
constexpr int kWarmUp = 100;
constexpr int kRounds = 15;
constexpr int kCallsPerRound = 300;

// A memory DC with a screen-compatible bitmap of the button's size.
class Surface {
public:
    // dc_ and bitmap_ take the screen handle from screen_ in the initializer list, which works
    // only because screen_ is declared before them.
    Surface() : screen_(nullptr), dc_(CreateCompatibleDC(screen_.Get())),
                bitmap_(CreateCompatibleBitmap(screen_.Get(), kWidth, kHeight)) {
        // The bitmap is selected only when both objects were made, so previous_ stays null on any
        // failure and Ready() reports it.
        if (dc_ && bitmap_) previous_ = SelectObject(dc_.Get(), bitmap_.Get());
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface() {
        // The DC's original object is put back before the members are destroyed, so the bitmap is
        // no longer selected when it is released.
        if (previous_) SelectObject(dc_.Get(), previous_);
    }
    HDC Dc() const { return dc_.Get(); }
    bool Ready() const { return previous_ != nullptr; }

private:
    host::WindowDc screen_;
    host::UniqueMemoryDc dc_;
    host::UniqueBitmap bitmap_;
    HGDIOBJ previous_ = nullptr;
};

// A 32 x 32 picture with a soft round alpha edge.
std::shared_ptr<host::StdPicture> AlphaPicture() {
    std::vector<std::uint32_t> pixels(32 * 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int dx = x - 16;
            const int dy = y - 16;
            const int distance = dx * dx + dy * dy;
            // Squared distance from the centre: under 144 (radius 12) is opaque, under 256 (radius
            // 16) half, beyond that clear. For example, (4,16) gives 144 and alpha 128, while
            // (0,16) gives 256 and alpha 0.
            const std::uint32_t alpha = distance < 144 ? 255u : distance < 256 ? 128u : 0u;
            // Packed as alpha, red, green, blue from the high byte down; red is x*8 and blue is
            // y*8, both at most 248, so neither spills into the next byte.
            pixels[static_cast<std::size_t>(y) * 32 + static_cast<std::size_t>(x)] =
                (alpha << 24) | (static_cast<std::uint32_t>(x * 8) << 16) | (0x80u << 8) | static_cast<std::uint32_t>(y * 8);
        }
    }
    return std::make_shared<host::StdPicture>(32, 32, std::move(pixels), host::PictureType::AlphaBitmap);
}

double MicrosecondsPer(const std::function<void()>& draw) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCallsPerRound; ++i) draw();
    // GdiFlush makes batched GDI work finish inside the timed span instead of leaking into the
    // next round.
    GdiFlush();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::micro>(elapsed).count() / kCallsPerRound;
}

struct Summary {
    double min;
    double median;
    double max;
};

// Takes a copy, so the caller's samples stay in order. The median is the element at size/2 (index
// 7 of 15, index 2 of 5), so the vector must not be empty.
Summary Summarise(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2], times.back()};
}

}  // namespace

int wmain() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const host::UniqueWindow parent(CreateWindowExW(0, L"STATIC", L"button bench", WS_OVERLAPPEDWINDOW, 0, 0, 400, 200, nullptr,
                                                    nullptr, instance, nullptr));
    if (!parent) return 1;
    // SW_SHOWNA shows the parent without activating it.
    ShowWindow(parent.Get(), SW_SHOWNA);
    const auto font = host::StdFont::Create(host::FontDescription{L"Tahoma", 8.25});

    const host::UniqueWindow themed(CreateWindowExW(0, L"BUTTON", L"FIX", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, kWidth,
                                                    kHeight, parent.Get(), nullptr, instance, nullptr));
    if (!themed) return 1;
    SendMessageW(themed.Get(), WM_SETFONT, reinterpret_cast<WPARAM>(font->Handle()), FALSE);
    // hasTheme only chooses the label printed for the BUTTON row.
    const bool hasTheme = GetWindowTheme(themed.Get()) != nullptr;

    controls::ButtonModel model;
    model.ButtonStyle(3);
    model.ColorScheme(2);
    model.BackColor(0xE3E3E3);
    model.Font(font);
    model.Caption(L"FIX");
    model.PictureNormal(AlphaPicture());
    model.PictureShadow(true);
    model.CaptionEffects(3);
    controls::ButtonVisualState visual;
    visual.themeActive = true;

    Surface commandSurface;
    Surface buttonSurface;
    // Both memory surfaces must exist, or the benchmark ends with 1 before any timing.
    if (!commandSurface.Ready() || !buttonSurface.Ready()) return 1;
    const auto drawCommand = [&] { controls::Redraw(commandSurface.Dc(), SIZE{kWidth, kHeight}, model, visual); };
    const auto drawButton = [&] {
        // PRF_ERASEBKGND makes the BUTTON paint its background as well as its face.
        SendMessageW(themed.Get(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(buttonSurface.Dc()), PRF_CLIENT | PRF_ERASEBKGND);
    };
    for (int i = 0; i < kWarmUp; ++i) {
        drawCommand();
        drawButton();
    }
    std::vector<double> command;
    std::vector<double> button;
    for (int round = 0; round < kRounds; ++round) {
        // Within each round both draws are timed one after the other, so slow drift in the machine
        // affects both series alike.
        command.push_back(MicrosecondsPer(drawCommand));
        button.push_back(MicrosecondsPer(drawButton));
    }
    const Summary c = Summarise(command);
    const Summary b = Summarise(button);
    std::printf("full redraw of a %d x %d button, %d rounds of %d calls (microseconds per call)\n", kWidth, kHeight, kRounds,
                kCallsPerRound);
    std::printf("Command Glass, alpha picture, shadow, caption effect: min %8.1f  median %8.1f  max %8.1f\n", c.min, c.median,
                c.max);
    std::printf("BUTTON %s, WM_PRINTCLIENT:                  min %8.1f  median %8.1f  max %8.1f\n",
                hasTheme ? "themed  " : "unthemed", b.min, b.median, b.max);
    // Only the presence of the variable is tested; a null buffer of size 0 makes the call return
    // the size it would need.
    if (GetEnvironmentVariableW(L"BUTTON_BENCH_PARTS", nullptr, 0) != 0) {
        // Each change is left in place, so the parts add up. The last row ("without caption") is
        // also without caption effect, shadow and picture.
        const auto part = [&](const char* name, const std::function<void()>& change) {
            change();
            std::vector<double> t;
            for (int round = 0; round < 5; ++round) t.push_back(MicrosecondsPer(drawCommand));
            std::printf("  %-40s median %8.1f\n", name, Summarise(t).median);
        };
        part("without caption effect", [&] { model.CaptionEffects(0); });
        part("without shadow", [&] { model.PictureShadow(false); });
        part("without picture", [&] { model.PictureNormal(nullptr); });
        part("without caption", [&] { model.Caption(L""); });
    }
    // c was summarised before the part timings, so the ratio uses only the alternating main
    // rounds.
    std::printf("ratio of the medians Command / BUTTON: %.2f (target at most 2)\n", c.median / b.median);
    return 0;
}

/*
 * Wraps a child window around a ProgressModel; the shared window procedure hands messages to
 * HandleMessage, Attach stores the window and its own DC, and Detach lets them go at the window's
 * end. hDC sizes the back buffer and picks the drawing surface, the buffer or the own DC;
 * DrawProgressBar draws the model there and, with a buffer, copies it to the window. Every setter
 * goes through Set, which stores, may name the property to the change handler and may redraw, all
 * before it returns. Initialize, run after CreateWindowExW returns, needs what Attach has stored.
 */
#include "controls/progress/XP_ProgressBar.h"

#include <stdexcept>
#include <utility>

#include "controls/ControlWindow.h"
#include "controls/progress/ProgressGdi.h"
#include "controls/progress/ProgressPainter.h"

namespace tarvo::controls {

namespace {

HINSTANCE ThisModule() { return GetModuleHandleW(nullptr); }

}  // namespace

bool XP_ProgressBar::Register(HINSTANCE instance) {
    // An own DC keeps its state (background mode, selected objects) from one redraw to the next.
    return RegisterControlClass(instance, kClassName, &ControlWindowProc<XP_ProgressBar>, CS_OWNDC | CS_HREDRAW | CS_VREDRAW);
}

XP_ProgressBar::XP_ProgressBar(HWND parent, const RECT& pixels, int controlId, Options options)
    : buffer_(std::move(options.displayDc)) {
    const HINSTANCE instance = options.instance ? options.instance : ThisModule();
    // A child window's menu argument carries its control id, and this object goes as the creation
    // parameter the window procedure receives.
    const HWND window = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, pixels.left, pixels.top,
                                        pixels.right - pixels.left, pixels.bottom - pixels.top, parent,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), instance, this);
    if (!window) throw std::runtime_error("the XP_ProgressBar window could not be created");
    try {
        Initialize();
    } catch (...) {
        window_.Reset();  // while every member the window's last messages touch is still alive
        throw;
    }
}

XP_ProgressBar::~XP_ProgressBar() {
    // Destroying the window ends in WM_NCDESTROY, which frees the buffer and unhooks this object.
    window_.Reset();
    buffer_.Free();
}

void XP_ProgressBar::Attach(HWND window) {
    // The own DC is fetched once; with CS_OWNDC it and its state stay the window's until Detach
    // releases it. The drawn size follows this window until hwnd() is set to another.
    window_.Reset(window);
    ownDc_ = GetDC(window);
    sizingWindow_ = window;
}

void XP_ProgressBar::Detach() noexcept {
    buffer_.Free();
    // With no surface RedrawTo does nothing, so a setter called after the window is gone stores
    // without drawing.
    surface_ = nullptr;
    buffered_ = false;
    if (ownDc_) ReleaseDC(window_.Get(), std::exchange(ownDc_, nullptr));
    window_.Release();  // already going: nothing left to destroy
}

LRESULT XP_ProgressBar::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND window = window_.Get();
    switch (message) {
    case WM_ERASEBKGND: return 1;  // every redraw covers the whole client area
    case WM_PAINT: {
        const PaintScope paint(window);
        DrawProgressBar();
        return 0;
    }
    // wParam is the DC to print into.
    case WM_PRINTCLIENT: PrintClient(reinterpret_cast<HDC>(wParam)); return 0;
    case WM_SIZE: hDC(nullptr); return 0;  // grows the buffer; the paint that follows redraws
    case WM_SETFONT: {
        LOGFONTW logFont{};
        const auto font = reinterpret_cast<HFONT>(wParam);
        // A handle that names a font becomes a new font object at screen DPI; anything else gives
        // the default font.
        if (font && GetObjectW(font, sizeof logFont, &logFont) == sizeof logFont) {
            Font(host::FontDescription::FromLogFont(logFont, host::ScreenDpi()));
        } else {
            Font(std::shared_ptr<host::StdFont>());
        }
        // The low word of lParam asks for a redraw, as WM_SETFONT defines.
        if (LOWORD(lParam)) DrawProgressBar();
        return 0;
    }
    // Never null: the model replaces a missing font.
    case WM_GETFONT: return reinterpret_cast<LRESULT>(model_.Font()->Handle());
    case WM_SYSCOLORCHANGE:
    // Color was resolved when it was set, so only a redraw is made here.
    case WM_THEMECHANGED: DrawProgressBar(); return 0;
    case WM_GETOBJECT:
        if (const auto answer = AnswerGetObject(window, wParam, lParam, accessible_)) return *answer;
        return DefWindowProcW(window, message, wParam, lParam);
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

void XP_ProgressBar::Initialize() {
    // The buffer and surface come first, since the first redraw needs them; the font is watched
    // before the drawing so later changes to it show.
    hDC(nullptr);
    sizingWindow_ = window_.Get();
    WatchFont();
    DrawProgressBar();
}

SIZE XP_ProgressBar::ScaleSize() const {
    RECT client{};
    // 0 by 0 when there is no window.
    if (window_) GetClientRect(window_.Get(), &client);
    return SIZE{client.right - client.left, client.bottom - client.top};
}

void XP_ProgressBar::hDC(HDC /*ignored*/) {
    const SIZE size = ScaleSize();
    // The argument is ignored; the buffer is made or regrown to the client size, and without one
    // drawing goes to the own DC.
    const HDC dc = buffer_.Ensure(size.cx, size.cy);
    // Without a buffer the drawing goes straight to the window and the copy step is left out.
    buffered_ = dc != nullptr;
    surface_ = dc ? dc : ownDc_;
}

void XP_ProgressBar::DrawProgressBar() { RedrawTo(ownDc_); }

void XP_ProgressBar::RedrawTo(HDC windowDc) {
    // Nothing to draw on before hDC has run or after Detach.
    if (!surface_) return;
    RECT client{};
    // The drawn size comes from sizingWindow_, while the copy below uses this window's own size.
    GetClientRect(sizingWindow_, &client);
    captionRect_ = Redraw(surface_, client, model_);
    if (buffered_) {
        const SIZE size = ScaleSize();
        pDraw(windowDc, 0, 0, size.cx, size.cy, 0, 0);
    }
}

void XP_ProgressBar::PrintClient(HDC target) {
    // Buffered: the bar is drawn into the buffer and copied to target; otherwise it is drawn
    // straight into target.
    if (buffered_) {
        RedrawTo(target);
        return;
    }
    RECT client{};
    GetClientRect(sizingWindow_, &client);
    captionRect_ = Redraw(target, client, model_);
}

void XP_ProgressBar::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, HDC hdc, host::OleColor colour) {
    controls::DrawLine(hdc, x1, y1, x2, y2, colour);
}

// across is passed by reference but only read; the colours come back resolved.
void XP_ProgressBar::DrawGradient(host::OleColor& colour1, host::OleColor& colour2, std::int32_t x, std::int32_t y, std::int32_t p,
                                  std::int32_t q, HDC hdc, bool& across) {
    controls::DrawGradient(hdc, colour1, colour2, x, y, p, q, across);
}

void XP_ProgressBar::pDraw(HDC hdc, std::int32_t xSrc, std::int32_t ySrc, std::int32_t width, std::int32_t height,
                           std::int32_t xDest, std::int32_t yDest) {
    buffer_.Blit(hdc, xSrc, ySrc, width, height, xDest, yDest);
}

// The store lambdas capture by reference and run at once, inside this call.
template <typename Store>
void XP_ProgressBar::Set(const wchar_t* name, bool redraw, Store store) {
    store();  // may throw (Value overflow): then nothing is notified or drawn
    if (name && propertyChanged_) propertyChanged_(name);
    if (redraw) DrawProgressBar();
}

// Called whenever the font object may have changed, so the subscription follows the current font;
// it redraws through this object.
void XP_ProgressBar::WatchFont() {
    // A change of the font itself (size, face) shows at once.
    fontSubscription_ = model_.Font()->Subscribe([this] { DrawProgressBar(); });
}

void XP_ProgressBar::BrushStyle(std::int32_t value) {
    // No redraw: a new hatch style shows at the next redraw.
    Set(L"BrushStyle", false, [&] { model_.BrushStyle(value); });
}

void XP_ProgressBar::Color(host::OleColor color) {
    Set(nullptr, true, [&] { model_.Color(color); });
}

void XP_ProgressBar::Font(std::shared_ptr<host::StdFont> font) {
    // WatchFont runs inside the store, so the subscription moves to the new font before any
    // redraw.
    Set(nullptr, false, [&] {
        model_.Font(std::move(font));
        WatchFont();
    });
}

void XP_ProgressBar::Font(const host::FontDescription& description) { Font(host::StdFont::Create(description)); }

void XP_ProgressBar::Image(std::shared_ptr<host::StdPicture> picture) {
    Set(L"Image", true, [&] { model_.Image(std::move(picture)); });
}

void XP_ProgressBar::Min(std::int32_t value) {
    // The stored Value does not move; only later Value calls add the new Min.
    Set(L"Min", false, [&] { model_.Min(value); });
}

void XP_ProgressBar::Max(std::int32_t value) {
    // No redraw; the next one caps the stored Value at the new Max.
    Set(L"Max", false, [&] { model_.Max(value); });
}

void XP_ProgressBar::Orientation(std::int32_t value) {
    Set(L"Orientation", true, [&] { model_.Orientation(value); });
}

void XP_ProgressBar::Scrolling(std::int32_t value) {
    Set(L"Scrolling", true, [&] { model_.Scrolling(value); });
}

void XP_ProgressBar::ShowText(std::wstring text) {
    Set(L"ShowText", true, [&] { model_.ShowText(std::move(text)); });
}

void XP_ProgressBar::Value(std::int32_t value) {
    // Min = 10 and Value(5) store 15, and Value() then returns 15.
    Set(nullptr, true, [&] { model_.Value(value); });
}

void XP_ProgressBar::ReadProperties(const host::PropertyBag& bag) {
    // Loads through the model directly, so no change is notified; the font may be a new object,
    // hence WatchFont.
    model_.ReadProperties(bag);
    WatchFont();
    DrawProgressBar();
}

void XP_ProgressBar::WriteProperties(host::PropertyBag& bag) const { model_.WriteProperties(bag); }

}  // namespace tarvo::controls

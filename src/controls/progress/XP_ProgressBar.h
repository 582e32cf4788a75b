#pragma once
// The XP_ProgressBar control: a child window that draws its model with the painter into a back
// buffer and puts it on screen with one BitBlt, synchronously inside every setter that changes the
// picture. The object owns its window; destroying either ends the pair.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "controls/ControlWindow.h"
#include "controls/progress/BackBuffer.h"
#include "controls/progress/ProgressAccessible.h"
#include "controls/progress/ProgressModel.h"
#include "host/PropertyBag.h"
#include "host/StdFont.h"
#include "host/StdPicture.h"
#include "host/UniqueHandle.h"

namespace tarvo::controls {

class XP_ProgressBar {
public:
    static constexpr const wchar_t* kClassName = L"XP_ProgressBar";

    // Registers the window class once per process; false when the platform refuses.
    static bool Register(HINSTANCE instance);

    struct Options {
        HINSTANCE instance = nullptr;           // the module that registered the class (this exe by default)
        BackBuffer::DisplayDcSource displayDc;  // how the back buffer opens the display (CreateDC by default)
    };

    // Creates the control as a visible child at a pixel rectangle with a control id, initialised and
    // drawn. Throws std::runtime_error when the window cannot be made (the class not registered...).
    XP_ProgressBar(HWND parent, const RECT& pixels, int controlId, Options options);
    XP_ProgressBar(HWND parent, const RECT& pixels, int controlId) : XP_ProgressBar(parent, pixels, controlId, Options{}) {}
    XP_ProgressBar(const XP_ProgressBar&) = delete;
    XP_ProgressBar& operator=(const XP_ProgressBar&) = delete;
    ~XP_ProgressBar();

    // Methods.
    void DrawProgressBar();
    void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, HDC hdc, host::OleColor colour);
    void DrawGradient(host::OleColor& colour1, host::OleColor& colour2, std::int32_t x, std::int32_t y, std::int32_t p,
                      std::int32_t q, HDC hdc, bool& across);
    void pDraw(HDC hdc, std::int32_t xSrc, std::int32_t ySrc, std::int32_t width, std::int32_t height, std::int32_t xDest,
               std::int32_t yDest);

    // Properties. "Redraws" means the bar is drawn and copied to the window before the setter returns.
    void BrushStyle(std::int32_t value);  // no redraw; there is no getter
    host::OleColor Color() const noexcept { return model_.Color(); }
    void Color(host::OleColor color);  // resolves, redraws
    const std::shared_ptr<host::StdFont>& Font() const noexcept { return model_.Font(); }
    void Font(std::shared_ptr<host::StdFont> font);      // by object: shares it; no redraw
    void Font(const host::FontDescription& description);  // by value: a new font object; no redraw
    HWND hwnd() const noexcept { return sizingWindow_; }
    void hwnd(HWND window) noexcept { sizingWindow_ = window; }
    HDC hDC() const noexcept { return surface_; }
    void hDC(HDC ignored);  // re-runs the back-buffer sizing
    const std::shared_ptr<host::StdPicture>& Image() const noexcept { return model_.Image(); }
    void Image(std::shared_ptr<host::StdPicture> picture);  // redraws
    std::int32_t Min() const noexcept { return model_.Min(); }
    void Min(std::int32_t value);  // no redraw
    std::int32_t Max() const noexcept { return model_.Max(); }
    void Max(std::int32_t value);  // no redraw
    std::int32_t Orientation() const noexcept { return model_.Orientation(); }
    void Orientation(std::int32_t value);  // redraws
    std::int32_t Scrolling() const noexcept { return model_.Scrolling(); }
    void Scrolling(std::int32_t value);  // redraws
    const std::wstring& ShowText() const noexcept { return model_.ShowText(); }
    void ShowText(std::wstring text);  // redraws
    std::int32_t Value() const noexcept { return model_.Value(); }
    void Value(std::int32_t value);  // stores value + Min, redraws

    // Persistence: the saved keys in their order; loading ends with one redraw in the loaded state.
    void ReadProperties(const host::PropertyBag& bag);
    void WriteProperties(host::PropertyBag& bag) const;

    // The control's own window.
    HWND Window() const noexcept { return window_.Get(); }
    const ProgressModel& Model() const noexcept { return model_; }
    const BackBuffer& Buffer() const noexcept { return buffer_; }
    // Told the name of each property whose setter marks the control changed (a designer would mark its
    // form dirty): BrushStyle, Image, Min, Max, Orientation, Scrolling, ShowText; not Value, Color, Font.
    void OnPropertyChanged(std::function<void(const std::wstring&)> handler) { propertyChanged_ = std::move(handler); }

private:
    friend LRESULT CALLBACK ControlWindowProc<XP_ProgressBar>(HWND, UINT, WPARAM, LPARAM) noexcept;
    void Attach(HWND window);
    void Detach() noexcept;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Initialize();
    // Stores through the model, notifies the change under name (Value, Color and Font pass none: they
    // do not mark the control changed), and redraws when the property asks for it.
    template <typename Store>
    void Set(const wchar_t* name, bool redraw, Store store);
    // One redraw into the drawing surface, copied to windowDc when there is a back buffer.
    void RedrawTo(HDC windowDc);
    void WatchFont();
    SIZE ScaleSize() const;
    void PrintClient(HDC target);

    host::UniqueWindow window_;
    HDC ownDc_ = nullptr;       // the window's own DC (the class has CS_OWNDC)
    HWND sizingWindow_ = nullptr;
    HDC surface_ = nullptr;     // where drawing goes: the back buffer, or the own DC without one
    bool buffered_ = false;
    BackBuffer buffer_;
    ProgressModel model_;
    RECT captionRect_{};
    host::FontSubscription fontSubscription_;
    std::function<void(const std::wstring&)> propertyChanged_;
    // Screen readers' view; their objects hold it weakly and go quiet when the bar goes.
    std::shared_ptr<ProgressAccessible> accessible_ = std::make_shared<ProgressAccessible>(model_);
};

}  // namespace tarvo::controls

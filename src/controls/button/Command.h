#pragma once
// The Command control: a child window of class "Command" that hosts the button's model, draws it
// with the painter, and turns the window's messages into the input state machine's events. The
// object owns its window; destroying either ends the pair.
//
// Message watching: the button's mouse-leave, theme and colour messages and its parent's activation
// (WM_ACTIVATE, or WM_NCACTIVATE for an MDI child) are seen through host::WindowSubclass before the
// window's previous procedure, which always runs afterwards. Both subclasses go when the control
// or the watched window goes, in either order.
//
// Re-entry: the handlers raise events last, after the state and the picture are updated. A Click
// that arrives while the container's Click handler is still running (it lets messages run) is
// dropped, never raised into the running handler; every other input is handled as usual. Input,
// menu results and activation messages that arrive after the control or its parent started to go
// away do nothing.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "controls/ControlWindow.h"
#include "controls/button/ButtonAccessible.h"
#include "controls/button/ButtonCursor.h"
#include "controls/button/ButtonEvents.h"
#include "controls/button/ButtonInput.h"
#include "controls/button/ButtonModel.h"
#include "controls/button/ButtonTooltip.h"
#include "controls/button/ButtonVisualState.h"
#include "host/PropertyBag.h"
#include "host/UniqueHandle.h"
#include "host/WindowSubclass.h"

namespace tarvo::controls {

class Command final : private ButtonModelObserver {
public:
    static constexpr const wchar_t* kClassName = L"Command";

    // Registers the window class once per process; false when the platform refuses.
    static bool Register(HINSTANCE instance);

    struct Options {
        HINSTANCE instance = nullptr;  // the module that registered the class (this exe by default)
    };

    // Creates the control as a visible tab stop at a pixel rectangle with a control id, with the
    // properties of a blank control; InitProperties or ReadProperties follow. Throws
    // std::runtime_error when the window cannot be made.
    Command(HWND parent, const RECT& pixels, int controlId, Options options);
    Command(HWND parent, const RECT& pixels, int controlId) : Command(parent, pixels, controlId, Options{}) {}
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;
    ~Command() override;

    // A control placed for the first time, or loaded from its saved properties; both end with the
    // window's enabled state, the hand cursor, the size, the region and a redraw.
    void InitProperties(const ButtonAmbient& ambient);
    void ReadProperties(const host::PropertyBag& bag, const ButtonAmbient& ambient);
    void WriteProperties(host::PropertyBag& bag, const ButtonAmbient& ambient) const { model_.WriteProperties(bag, ambient); }

    // The properties and methods; setters carry out their side effects through this window.
    ButtonModel& Model() noexcept { return model_; }
    const ButtonModel& Model() const noexcept { return model_; }
    HWND hwnd() const noexcept { return window_.Get(); }
    ButtonState State() const noexcept { return visual_.state; }
    const ButtonInput& Input() const noexcept { return input_; }
    // The tooltip window of the last hover (null before the first).
    HWND TooltipWindow() const noexcept { return tooltip_.Window(); }

    // The container's handlers (not owned; null for none) and its property-changed notification.
    void Events(CommandEvents* events) noexcept { events_ = events; }
    void OnPropertyChanged(std::function<void(std::wstring_view)> handler) { propertyChanged_ = std::move(handler); }

private:
    friend LRESULT CALLBACK ControlWindowProc<Command>(HWND, UINT, WPARAM, LPARAM) noexcept;
    void Attach(HWND window);
    void Detach() noexcept;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT WatchButton(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT WatchParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void StartWatching();
    void Loaded();

    ButtonSnapshot Snapshot() const;
    bool CursorOverButton() const;
    // Carries out the steps in order; stops as soon as the control is going.
    void Run(InputSteps steps);
    void Raise(const InputStep& step);
    void SelectOption();
    void MoveFocus(bool previous);
    void ShowDropDown();
    void CreateTooltip();
    bool SetButtonCursor();

    void Redraw();
    void PaintTo(HDC target);
    void UpdateRegion();
    void HandRegion(host::UniqueRegion region);
    SIZE ClientSize() const;
    void OpenTheme();

    // ButtonModelObserver
    void PropertyChanged(std::wstring_view name) override;
    void RedrawRequested() override { Redraw(); }
    void CaptionChanged() override;
    void RegionRequested() override { UpdateRegion(); }
    void ResizeRequested() override;
    void ButtonStateReset() override { visual_.state = ButtonState::Normal; }
    void EnabledChanged(bool enabled) override;
    void HandCursorRequested() override;
    void PopupMenuRemoved() override { input_.ForgetMenu(); }

    HINSTANCE instance_;
    host::UniqueWindow window_;
    HWND parent_ = nullptr;
    ButtonModel model_;
    ButtonVisualState visual_;
    ButtonInput input_;
    ButtonTooltip tooltip_;
    host::WindowSubclass buttonWatch_;
    host::WindowSubclass parentWatch_;
    ButtonCursor cursor_;
    host::UniqueHandle<ThemeTraits> theme_;  // visual_.theme while a visual style is active
    bool trackingAvailable_ = false;
    bool closing_ = false;
    bool clickRunning_ = false;
    CommandEvents* events_ = nullptr;
    std::function<void(std::wstring_view)> propertyChanged_;
    // Expires with the object: steps that let messages run check it before touching any member.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    // Screen readers' view; their objects hold it weakly and go quiet when the control goes.
    std::shared_ptr<ButtonAccessible> accessible_;
};

}  // namespace tarvo::controls

#pragma once
// The Command button's input rules as a state machine without a window: each handler takes one event
// (mouse, key, focus, activation, menu) with a snapshot of the properties it reads, updates the
// runtime flags, and returns the ordered steps the window carries out: state changes and redraws,
// value changes, capture, tooltip and menu requests, focus moves, and the events to raise.
//
// Every flag is updated before the steps are returned, and the steps put every visual change before
// the first event raised, so a handler that lets messages run (the repair run does) finds the
// machine in a consistent state, and a second input arriving meanwhile starts from it.
#include <cstdint>
#include <vector>

#include "controls/button/ButtonVisualState.h"

namespace tarvo::controls {

// Mouse buttons and shift keys in the container's numbering.
constexpr std::int16_t kLeftButton = 1;
constexpr std::int16_t kAltMask = 4;
// Key codes the machine treats apart.
constexpr std::int16_t kKeyEnter = 13;
constexpr std::int16_t kKeyEscape = 27;
constexpr std::int16_t kKeySpace = 32;
constexpr std::int16_t kKeyLeft = 37;
constexpr std::int16_t kKeyUp = 38;
constexpr std::int16_t kKeyRight = 39;
constexpr std::int16_t kKeyDown = 40;

// What the handlers read of the control's properties and state at the moment of the event.
struct ButtonSnapshot {
    ButtonState state = ButtonState::Normal;
    std::int32_t mode = 0;  // 0 push, 1 toggle, 2 option
    bool value = false;
    bool enabled = true;
    bool menuAttached = false;
};

struct InputStep {
    enum class Kind : std::uint8_t {
        SetState,        // ButtonState becomes `state`
        Redraw,
        SetValue,        // Value becomes `value` (toggle mode)
        SelectOption,    // ClearOptionGroup, then Value True (option mode)
        CaptureMouse,    // released first if another window holds it
        ReleaseCapture,
        TrackMouseLeave, // ask for one WM_MOUSELEAVE
        CreateTooltip,   // a fresh tooltip window
        ShowMenu,        // the drop-down menu; the window reports its end through MenuClosed
        FocusPrevious,   // as Shift+Tab
        FocusNext,       // as Tab
        PumpEvents,      // let pending events run
        RaiseClick,
        RaiseDblClick,
        RaiseMouseDown,  // code = button, shift, x, y
        RaiseMouseUp,
        RaiseMouseEnter,
        RaiseMouseLeave,
        RaiseKeyDown,    // code = key code, shift
        RaiseKeyUp,
        RaiseKeyPress,   // code = character
    };
    Kind kind;
    ButtonState state = ButtonState::Normal;
    bool value = false;
    std::int16_t code = 0;
    std::int16_t shift = 0;
    float x = 0;
    float y = 0;

    friend bool operator==(const InputStep&, const InputStep&) = default;
};

using InputSteps = std::vector<InputStep>;

class ButtonInput {
public:
    InputSteps MouseDown(const ButtonSnapshot& snapshot, std::int16_t button, std::int16_t shift, float x, float y);
    // cursorOverButton: the window under the cursor is the button's.
    InputSteps MouseMove(const ButtonSnapshot& snapshot, bool cursorOverButton);
    // Inside means strictly: 0 < x < width and 0 < y < height.
    InputSteps MouseUp(const ButtonSnapshot& snapshot, std::int16_t button, std::int16_t shift, float x, float y,
                       int width, int height);
    InputSteps DoubleClick(const ButtonSnapshot& snapshot);
    InputSteps MouseLeave(const ButtonSnapshot& snapshot);
    InputSteps KeyDown(const ButtonSnapshot& snapshot, std::int16_t keyCode, std::int16_t shift);
    InputSteps KeyUp(const ButtonSnapshot& snapshot, std::int16_t keyCode, std::int16_t shift);
    InputSteps KeyPress(std::int16_t character);
    // The caption's access key, or Enter / Esc for a default / cancel button. Nothing while disabled.
    InputSteps AccessKey(const ButtonSnapshot& snapshot, std::int16_t keyCode);
    InputSteps FocusGained(const ButtonSnapshot& snapshot);
    InputSteps FocusLost(const ButtonSnapshot& snapshot);
    InputSteps ParentActivation(const ButtonSnapshot& snapshot, bool active);
    // The menu closed; cursorOverButton as for MouseMove.
    InputSteps MenuClosed(const ButtonSnapshot& snapshot, bool cursorOverButton);
    // Another window took the mouse capture while the left button was held on this one.
    InputSteps CaptureLost(const ButtonSnapshot& snapshot);
    // The window was disabled: a press or a held space ends without a click.
    InputSteps Disabled(const ButtonSnapshot& snapshot);

    bool LeftButtonDown() const noexcept { return leftDown_; }
    bool CursorInside() const noexcept { return inside_; }
    bool HasFocus() const noexcept { return hasFocus_; }
    bool SpaceDown() const noexcept { return spaceDown_; }
    bool ParentActive() const noexcept { return parentActive_; }
    bool MenuClosedOnButton() const noexcept { return menuClosedOnButton_; }
    // The parent's activation when watching starts.
    void ParentActive(bool active) noexcept { parentActive_ = active; }
    // The stored alignment shows no menu.
    void MenuNotShown() noexcept { menuShowing_ = false; }
    // UnsetPopupMenu clears the flag with the menu.
    void ForgetMenu() noexcept {
        menuClosedOnButton_ = false;
        menuShowing_ = false;
    }

private:
    class Builder;
    void PressSteps(Builder& steps, std::int16_t button, std::int16_t shift, float x, float y);

    bool leftDown_ = false;
    bool inside_ = false;
    bool hasFocus_ = false;
    bool spaceDown_ = false;
    bool parentActive_ = false;
    bool menuClosedOnButton_ = false;
    bool menuShowing_ = false;
    struct LastPress {
        std::int16_t button = 0;
        std::int16_t shift = 0;
        float x = 0;
        float y = 0;
    } lastPress_;
};

}  // namespace tarvo::controls

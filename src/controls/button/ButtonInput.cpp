#include "controls/button/ButtonInput.h"

namespace tarvo::controls {

using Kind = InputStep::Kind;

namespace {

constexpr std::int32_t kToggleMode = 1;
constexpr std::int32_t kOptionMode = 2;

}  // namespace

// Collects the steps of one handler, following the state the steps themselves set.
class ButtonInput::Builder {
public:
    explicit Builder(const ButtonSnapshot& snapshot) : state_(snapshot.state) {}

    ButtonState State() const noexcept { return state_; }
    // The state, with a redraw only when it changes.
    void Become(ButtonState state) {
        if (state == state_) return;
        Set(state);
        Add(Kind::Redraw);
    }
    // The state and a redraw in any case.
    void Force(ButtonState state) {
        Set(state);
        Add(Kind::Redraw);
    }
    void Add(Kind kind) { steps_.push_back(InputStep{kind}); }
    void Value(bool value) {
        InputStep step{Kind::SetValue};
        step.value = value;
        steps_.push_back(step);
    }
    void Raise(Kind kind) { steps_.push_back(InputStep{kind}); }
    // An event with its key or mouse arguments.
    void Raise(Kind kind, std::int16_t code, std::int16_t shift, float x = {}, float y = {}) {
        InputStep step{kind};
        step.code = code;
        step.shift = shift;
        step.x = x;
        step.y = y;
        steps_.push_back(step);
    }
    InputSteps Take() { return std::move(steps_); }

private:
    void Set(ButtonState state) {
        InputStep step{Kind::SetState};
        step.state = state;
        steps_.push_back(step);
        state_ = state;
    }

    ButtonState state_;
    InputSteps steps_;
};

void ButtonInput::PressSteps(Builder& steps, std::int16_t button, std::int16_t shift, float x, float y) {
    lastPress_ = {button, shift, x, y};
    if (button != kLeftButton && !menuClosedOnButton_) return;
    hasFocus_ = true;
    leftDown_ = true;
    if (!spaceDown_) steps.Become(ButtonState::Down);
}

InputSteps ButtonInput::MouseDown(const ButtonSnapshot& snapshot, std::int16_t button, std::int16_t shift, float x, float y) {
    Builder steps(snapshot);
    const bool counts = button == kLeftButton || menuClosedOnButton_;
    PressSteps(steps, button, shift, x, y);
    if (!counts) return steps.Take();
    if (!snapshot.menuAttached) {
        steps.Raise(Kind::RaiseMouseDown, button, shift, x, y);
    } else if (!menuClosedOnButton_) {
        menuShowing_ = true;
        steps.Add(Kind::ShowMenu);
    }
    return steps.Take();
}

InputSteps ButtonInput::MouseMove(const ButtonSnapshot& snapshot, bool cursorOverButton) {
    Builder steps(snapshot);
    inside_ = cursorOverButton;
    if (inside_) steps.Add(Kind::TrackMouseLeave);
    if (!spaceDown_) {
        if (inside_ && leftDown_) {
            steps.Become(ButtonState::Down);
        } else if (inside_) {
            if (steps.State() != ButtonState::Hot) {
                steps.Force(ButtonState::Hot);
                if (snapshot.enabled && !menuClosedOnButton_) steps.Add(Kind::CreateTooltip);
            }
        } else {
            steps.Become(ButtonState::Normal);
        }
    }
    if (inside_) steps.Raise(Kind::RaiseMouseEnter);
    return steps.Take();
}

InputSteps ButtonInput::MouseUp(const ButtonSnapshot& snapshot, std::int16_t button, std::int16_t shift, float x, float y,
                                int width, int height) {
    Builder steps(snapshot);
    if (snapshot.menuAttached) {
        leftDown_ = false;
        menuClosedOnButton_ = false;
        steps.Force(ButtonState::Normal);
        return steps.Take();
    }
    if (button == kLeftButton) {
        // Only a press that began on this button can end in a click.
        const bool pressed = leftDown_;
        leftDown_ = false;
        const bool inside = x > 0 && x < static_cast<float>(width) && y > 0 && y < static_cast<float>(height);
        if (pressed && inside) {
            if (snapshot.mode == kToggleMode) steps.Value(!snapshot.value);
            if (snapshot.mode == kOptionMode) steps.Add(Kind::SelectOption);
            steps.Force(ButtonState::Normal);
            steps.Raise(Kind::RaiseClick);
        } else if (!spaceDown_) {
            // No click (released on the edge or outside): the button does not stay drawn pressed.
            steps.Become(inside_ ? ButtonState::Hot : ButtonState::Normal);
        }
    }
    steps.Raise(Kind::RaiseMouseUp, button, shift, x, y);
    return steps.Take();
}

InputSteps ButtonInput::DoubleClick(const ButtonSnapshot& snapshot) {
    Builder steps(snapshot);
    if (lastPress_.button != kLeftButton) return steps.Take();
    steps.Add(Kind::CaptureMouse);
    steps.Force(ButtonState::Down);
    const LastPress press = lastPress_;
    PressSteps(steps, press.button, press.shift, press.x, press.y);
    if (!snapshot.menuAttached) {
        steps.Raise(Kind::RaiseMouseDown, press.button, press.shift, press.x, press.y);
        steps.Raise(Kind::RaiseDblClick);
    } else if (!menuClosedOnButton_) {
        // One display for the second press: the menu is not shown twice in a row.
        menuShowing_ = true;
        steps.Add(Kind::ShowMenu);
    }
    return steps.Take();
}

InputSteps ButtonInput::MouseLeave(const ButtonSnapshot& snapshot) {
    Builder steps(snapshot);
    inside_ = false;
    if (snapshot.menuAttached) {
        if (menuShowing_) {
            menuShowing_ = false;
            menuClosedOnButton_ = true;
            return steps.Take();
        }
        menuClosedOnButton_ = false;
    }
    if (spaceDown_) return steps.Take();
    steps.Become(ButtonState::Normal);
    steps.Raise(Kind::RaiseMouseLeave);
    return steps.Take();
}

InputSteps ButtonInput::KeyDown(const ButtonSnapshot& snapshot, std::int16_t keyCode, std::int16_t shift) {
    Builder steps(snapshot);
    bool click = false;
    switch (keyCode) {
    case kKeyEnter: click = true; break;
    case kKeySpace:
        if (shift == kAltMask) return steps.Take();  // the system menu's key: no KeyDown either
        if (leftDown_) {
            steps.Become(inside_ ? ButtonState::Down : ButtonState::Normal);
        } else if (!spaceDown_) {
            // The first key-down only: the keyboard's repeats neither toggle again nor re-select.
            spaceDown_ = true;
            if (snapshot.mode == kToggleMode) steps.Value(!snapshot.value);
            if (snapshot.mode == kOptionMode) steps.Add(Kind::SelectOption);
            steps.Become(ButtonState::Down);
        }
        steps.Add(Kind::CaptureMouse);
        break;
    case kKeyLeft:
    case kKeyUp: steps.Add(Kind::FocusPrevious); break;
    case kKeyRight:
    case kKeyDown: steps.Add(Kind::FocusNext); break;
    default:
        if (spaceDown_) {
            spaceDown_ = false;
            steps.Force(ButtonState::Normal);
        }
        break;
    }
    if (click) steps.Raise(Kind::RaiseClick);
    steps.Raise(Kind::RaiseKeyDown, keyCode, shift);
    return steps.Take();
}

InputSteps ButtonInput::KeyUp(const ButtonSnapshot& snapshot, std::int16_t keyCode, std::int16_t shift) {
    Builder steps(snapshot);
    if (keyCode != kKeySpace) return steps.Take();
    steps.Add(Kind::ReleaseCapture);
    bool click = false;
    if (leftDown_ && inside_) {
        steps.Become(ButtonState::Down);
    } else {
        steps.Become(inside_ ? ButtonState::Hot : ButtonState::Normal);
        click = !leftDown_ && spaceDown_;
    }
    spaceDown_ = false;
    leftDown_ = false;
    if (click) steps.Raise(Kind::RaiseClick);
    steps.Raise(Kind::RaiseKeyUp, keyCode, shift);
    return steps.Take();
}

InputSteps ButtonInput::KeyPress(std::int16_t character) {
    Builder steps(ButtonSnapshot{});
    steps.Raise(Kind::RaiseKeyPress, character, {});
    return steps.Take();
}

InputSteps ButtonInput::AccessKey(const ButtonSnapshot& snapshot, std::int16_t keyCode) {
    Builder steps(snapshot);
    if (!snapshot.enabled) return steps.Take();
    if (spaceDown_) {
        spaceDown_ = false;
        leftDown_ = false;
    }
    const bool defaultOrCancel = keyCode == kKeyEnter || keyCode == kKeyEscape;
    if (snapshot.mode == kToggleMode && !defaultOrCancel) {
        steps.Value(!snapshot.value);
        if (snapshot.value) {
            steps.Force(ButtonState::Normal);  // it became False
        } else {
            steps.Add(Kind::Redraw);
        }
    } else if (snapshot.mode == kOptionMode && !defaultOrCancel) {
        steps.Add(Kind::SelectOption);
        steps.Add(Kind::Redraw);
    }
    steps.Add(Kind::PumpEvents);
    steps.Raise(Kind::RaiseClick);
    return steps.Take();
}

InputSteps ButtonInput::FocusGained(const ButtonSnapshot& snapshot) {
    Builder steps(snapshot);
    hasFocus_ = true;
    steps.Add(Kind::Redraw);  // the focus look shows at once
    return steps.Take();
}

InputSteps ButtonInput::FocusLost(const ButtonSnapshot& snapshot) {
    Builder steps(snapshot);
    const bool captured = spaceDown_ || leftDown_;
    hasFocus_ = false;
    leftDown_ = false;
    spaceDown_ = false;
    if (captured) steps.Add(Kind::ReleaseCapture);
    steps.Force(parentActive_ && inside_ ? ButtonState::Hot : ButtonState::Normal);
    return steps.Take();
}

InputSteps ButtonInput::ParentActivation(const ButtonSnapshot& snapshot, bool active) {
    Builder steps(snapshot);
    parentActive_ = active;
    if (!active) {
        leftDown_ = false;
        spaceDown_ = false;
        hasFocus_ = false;
    }
    steps.Force(ButtonState::Normal);
    return steps.Take();
}

InputSteps ButtonInput::MenuClosed(const ButtonSnapshot& snapshot, bool cursorOverButton) {
    Builder steps(snapshot);
    // The menu is over either way: a later mouse leave must not be taken for the menu's.
    menuShowing_ = false;
    if (cursorOverButton) {
        menuClosedOnButton_ = true;
        return steps.Take();
    }
    leftDown_ = false;
    inside_ = false;
    spaceDown_ = false;
    menuClosedOnButton_ = false;
    steps.Force(ButtonState::Normal);
    return steps.Take();
}

InputSteps ButtonInput::CaptureLost(const ButtonSnapshot& snapshot) {
    Builder steps(snapshot);
    if (!leftDown_ || menuShowing_) return steps.Take();
    // No button-up will come: the press is over without a click.
    leftDown_ = false;
    steps.Become(inside_ ? ButtonState::Hot : ButtonState::Normal);
    return steps.Take();
}

InputSteps ButtonInput::Disabled(const ButtonSnapshot& snapshot) {
    Builder steps(snapshot);
    const bool captured = leftDown_ || spaceDown_;
    leftDown_ = false;
    spaceDown_ = false;
    if (captured) steps.Add(Kind::ReleaseCapture);
    steps.Force(ButtonState::Normal);
    return steps.Take();
}

}  // namespace tarvo::controls

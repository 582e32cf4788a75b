#pragma once
// The events a Command button raises to its container. Parameters are passed by reference, as the
// container may change them. Every method has an empty default; MouseMove is declared and never raised.
#include <cstdint>

namespace tarvo::controls {

class CommandEvents {
public:
    virtual ~CommandEvents() = default;
    // "Occurs when the user presses and then releases a mouse button over the button."
    virtual void Click() {}
    virtual void DblClick() {}
    virtual void MouseDown(std::int16_t& /*button*/, std::int16_t& /*shift*/, float& /*x*/, float& /*y*/) {}
    virtual void MouseUp(std::int16_t& /*button*/, std::int16_t& /*shift*/, float& /*x*/, float& /*y*/) {}
    virtual void MouseMove(std::int16_t& /*button*/, std::int16_t& /*shift*/, float& /*x*/, float& /*y*/) {}
    // "Occrus when the cursor moves around the button for the first time."
    virtual void MouseEnter() {}
    // "Occurs when the cursor leaves/moves outside the button."
    virtual void MouseLeave() {}
    virtual void KeyDown(std::int16_t& /*keyCode*/, std::int16_t& /*shift*/) {}
    virtual void KeyUp(std::int16_t& /*keyCode*/, std::int16_t& /*shift*/) {}
    virtual void KeyPress(std::int16_t& /*keyAscii*/) {}
};

}  // namespace tarvo::controls

#pragma once
// The runtime look of a Command button that its input handling keeps and its painter draws.
#include <windows.h>
#include <uxtheme.h>

#include <cstdint>

namespace tarvo::controls {

// Theme data from OpenThemeData, for host::UniqueHandle.
struct ThemeTraits {
    using Handle = HTHEME;
    static Handle Invalid() noexcept { return nullptr; }
    static bool Close(Handle h) noexcept { return SUCCEEDED(CloseThemeData(h)); }
};

// ButtonState: the runtime look the input handling chooses.
enum class ButtonState : std::int32_t { Normal = 0, Hot = 1, Down = 2 };

// What a redraw needs besides the model. Disabled comes from the model's Enabled, checked from its
// Mode and Value.
struct ButtonVisualState {
    ButtonState state = ButtonState::Normal;
    bool hasFocus = false;
    bool displayAsDefault = false;  // the container shows this button as its default button
    bool parentActive = true;       // the parent window is active
    bool cursorInside = false;      // the cursor is over the button
    bool userMode = true;           // run time (false in a designer: no focus rectangle of the classic styles)
    bool themeActive = false;       // IsThemeActive, evaluated once per control (uxtheme loads, IsAppThemed)
    HTHEME theme = nullptr;         // the host's "Button" theme data; null: style 13 opens its own per paint
};

}  // namespace tarvo::controls

#pragma once
// The mouse pointer over a Command button: the system hand while HandPointer is True, a cursor made
// from MouseIcon for the custom pointer (99), or one of the system cursors of the MousePointer codes.
#include <windows.h>

#include <cstdint>
#include <memory>

#include "host/StdPicture.h"

namespace tarvo::controls {

class ButtonCursor {
public:
    ButtonCursor() = default;
    ButtonCursor(const ButtonCursor&) = delete;
    ButtonCursor& operator=(const ButtonCursor&) = delete;
    ~ButtonCursor() { Forget(); }

    // The cursor to show, or null for the window class's own (pointer 0, or an unknown code).
    HCURSOR For(bool handPointer, std::int16_t mousePointer, const std::shared_ptr<host::StdPicture>& mouseIcon);
    // The system hand, loaded once; null when the system has none.
    HCURSOR Hand();

private:
    void Forget() noexcept;

    HCURSOR hand_ = nullptr;  // a shared system cursor: never destroyed
    HCURSOR custom_ = nullptr;  // made from customPicture_, destroyed with it
    const host::StdPicture* customPicture_ = nullptr;
};

}  // namespace tarvo::controls

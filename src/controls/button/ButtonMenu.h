#pragma once
// Where the Command button's drop-down menu opens: the eight alignments, as a point relative to the
// button and the TrackPopupMenu flags, and the display itself.
#include <windows.h>

#include <cstdint>
#include <optional>

namespace tarvo::controls {

struct MenuPlacement {
    int x = 0;  // relative to the button's client area, in pixels
    int y = 0;
    std::uint32_t flags = 0;  // also kept for later displays
};

// The placement for an alignment 0..7 on a button of width x height pixels; none for any other
// alignment (the menu is not shown). Alignments 2 and 5 add TPM_RIGHTALIGN to the stored flags (as
// a bit, so repeated displays keep the same flags); 1, 4 and 6 replace them.
std::optional<MenuPlacement> PlaceMenu(std::int32_t align, std::uint32_t storedFlags, int width, int height);

// Shows `menu` for `button` at the placement with the default item in bold, and returns the chosen
// command (0 when the menu was dismissed). The call returns when the menu closes; messages run
// meanwhile.
UINT ShowMenu(HWND button, HMENU menu, const MenuPlacement& placement, std::optional<UINT> defaultItem);

}  // namespace tarvo::controls

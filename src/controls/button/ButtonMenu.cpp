#include "controls/button/ButtonMenu.h"

namespace tarvo::controls {

std::optional<MenuPlacement> PlaceMenu(std::int32_t align, std::uint32_t storedFlags, int width, int height) {
    constexpr std::uint32_t kBottom = TPM_BOTTOMALIGN;                  // 32: the menu opens above the point
    constexpr std::uint32_t kBottomRight = TPM_BOTTOMALIGN | TPM_RIGHTALIGN;  // 40
    switch (align) {
    case 0: return MenuPlacement{0, height, storedFlags};
    case 1: return MenuPlacement{0, 0, kBottom};
    case 2: return MenuPlacement{0, 0, storedFlags | TPM_RIGHTALIGN};
    case 3: return MenuPlacement{width, 0, storedFlags};
    case 4: return MenuPlacement{0, 0, kBottomRight};
    case 5: return MenuPlacement{0, height, storedFlags | TPM_RIGHTALIGN};
    case 6: return MenuPlacement{width, 0, kBottom};
    case 7: return MenuPlacement{width, height, storedFlags};
    default: return std::nullopt;
    }
}

UINT ShowMenu(HWND button, HMENU menu, const MenuPlacement& placement, std::optional<UINT> defaultItem) {
    if (defaultItem) SetMenuDefaultItem(menu, *defaultItem, FALSE);
    POINT point{placement.x, placement.y};
    ClientToScreen(button, &point);
    // The command comes back here rather than as a message, so the caller can drop it when the
    // button or its container went away while the menu was open.
    return static_cast<UINT>(TrackPopupMenuEx(menu, placement.flags | TPM_RETURNCMD, point.x, point.y, button, nullptr));
}

}  // namespace tarvo::controls

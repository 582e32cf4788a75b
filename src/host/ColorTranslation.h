#pragma once
// Colour values as controls keep them: 0x00BBGGRR for an RGB colour, or a system-colour reference
// with the top bit set (0x80000000 + COLOR_* index), resolved to RGB just before drawing.
#include <cstdint>

namespace tarvo::host {

using OleColor = std::uint32_t;

constexpr OleColor kSystemColorFlag = 0x80000000u;
constexpr OleColor kInvalidColor = 0xFFFFFFFFu;  // what a failed translation yields (-1)

constexpr bool IsSystemColor(OleColor color) noexcept { return (color & kSystemColorFlag) != 0; }

// A system-colour reference becomes GetSysColor of its index; any other value is returned unchanged.
OleColor ResolveColor(OleColor color) noexcept;

// The platform's OleTranslateColor without a palette; kInvalidColor when it refuses the value.
OleColor TranslateColor(OleColor color) noexcept;

// Colour channels and their composition (red in the low byte).
constexpr std::uint32_t RedOf(OleColor color) noexcept { return color & 0xFFu; }
constexpr std::uint32_t GreenOf(OleColor color) noexcept { return (color >> 8) & 0xFFu; }
constexpr std::uint32_t BlueOf(OleColor color) noexcept { return (color >> 16) & 0xFFu; }
constexpr OleColor MakeColor(std::uint32_t red, std::uint32_t green, std::uint32_t blue) noexcept {
    return (red & 0xFFu) | ((green & 0xFFu) << 8) | ((blue & 0xFFu) << 16);
}

}  // namespace tarvo::host

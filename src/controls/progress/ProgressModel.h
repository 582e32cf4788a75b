#pragma once
// The progress bar's properties and their persistence, without a window. Setters here only store;
// the window class adds the redraw and the change notification each property asks for.
#include <cstdint>
#include <memory>
#include <string>

#include "host/ColorTranslation.h"
#include "host/PropertyBag.h"
#include "host/StdFont.h"
#include "host/StdPicture.h"

namespace tarvo::controls {

// Values of Scrolling; any other value draws like Smooth.
enum class ScrollingStyle : std::int32_t {
    Blocks = 0,
    Smooth = 1,
    Searching = 2,
    Flat = 3,
    Etched = 4,
    Shaded = 5,
    Dark = 6,
    Hatched = 7,
    Pattern = 8,
    Glossy = 9,
};

constexpr host::OleColor kHighlightColorRef = 0x8000000Du;  // the system highlight colour

class ProgressModel {
public:
    // The state after initialisation: a new default font, Max 100, the resolved highlight colour.
    ProgressModel();

    // Get returns the stored number; set stores value + Min (std::overflow_error beyond 32 bits).
    std::int32_t Value() const noexcept { return value_; }
    void Value(std::int32_t value);
    // The stored number as is, Min not added (loading a saved Value).
    void StoredValue(std::int32_t value) noexcept { value_ = value; }

    std::int32_t Min() const noexcept { return min_; }
    void Min(std::int32_t value) noexcept { min_ = value; }
    std::int32_t Max() const noexcept { return max_; }
    void Max(std::int32_t value) noexcept { max_ = value; }

    // Set resolves a system-colour reference; get returns the resolved colour.
    host::OleColor Color() const noexcept { return color_; }
    void Color(host::OleColor color) noexcept { color_ = host::ResolveColor(color); }

    std::int32_t Scrolling() const noexcept { return scrolling_; }
    void Scrolling(std::int32_t value) noexcept { scrolling_ = value; }
    std::int32_t Orientation() const noexcept { return orientation_; }
    void Orientation(std::int32_t value) noexcept { orientation_ = value; }
    const std::wstring& ShowText() const noexcept { return showText_; }
    void ShowText(std::wstring text) { showText_ = std::move(text); }
    std::int32_t BrushStyle() const noexcept { return brushStyle_; }
    void BrushStyle(std::int32_t value) noexcept { brushStyle_ = value; }

    const std::shared_ptr<host::StdPicture>& Image() const noexcept { return image_; }
    void Image(std::shared_ptr<host::StdPicture> picture) { image_ = std::move(picture); }
    // Never null: setting none gives a new default font.
    const std::shared_ptr<host::StdFont>& Font() const noexcept { return font_; }
    void Font(std::shared_ptr<host::StdFont> font);

    // What one redraw needs of the state. The drawing colour is white while the stored Value is 0 or
    // Max is not positive (an empty bar); the fraction is Value / Max, 0 when Max is not positive.
    host::OleColor DrawingColor() const noexcept;
    double Fraction() const noexcept;
    // A redraw keeps the stored Value at most Max.
    void CapValue() noexcept;

    // The persisted keys, in their order, with their defaults. Value is saved as stored and loaded
    // without adding Min again, so it survives a round trip whatever Min is.
    void ReadProperties(const host::PropertyBag& bag);
    void WriteProperties(host::PropertyBag& bag) const;

private:
    std::int32_t value_ = 0;
    std::int32_t min_ = 0;
    std::int32_t max_ = 100;
    host::OleColor color_;
    std::int32_t scrolling_ = 0;
    std::int32_t orientation_ = 0;
    std::wstring showText_;
    std::int32_t brushStyle_ = 0;
    std::shared_ptr<host::StdPicture> image_;
    std::shared_ptr<host::StdFont> font_;
};

}  // namespace tarvo::controls

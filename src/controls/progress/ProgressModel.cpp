/*
 * Holds the bar's properties without a window; setters only store, except Value, which adds Min
 * and checks the sum for 32-bit overflow, and Color, which resolves the colour. A redraw reads
 * DrawingColor and Fraction, then caps the stored Value at Max. ReadProperties loads each key
 * through the same setters, in the order and with the defaults WriteProperties uses.
 */
#include "controls/progress/ProgressModel.h"

#include <limits>
#include <stdexcept>

#include "host/VbMath.h"

namespace tarvo::controls {

namespace {

constexpr host::OleColor kWhite = 0xFFFFFFu;
constexpr std::int32_t kDefaultBrushStyle = 4;  // the saved default; a new control starts at 0

// Saved numbers come as integers or doubles; a double is rounded half to even (2.5 gives 2), and
// any other kind throws, leaving the keys read before it already loaded.
std::int32_t IntegerOf(const host::Variant& value) {
    if (value.IsInteger()) return value.IntegerValue();
    if (value.GetKind() == host::Variant::Kind::Double) return host::VbRound(value.AsDouble());
    throw std::invalid_argument("a number was expected");
}

host::Variant Int(std::int32_t value) { return host::Variant(value); }
// Colours travel as signed 32-bit numbers, so the highlight reference keeps its bit pattern as a
// negative value.
host::Variant ColorVariant(host::OleColor color) { return host::Variant(static_cast<std::int32_t>(color)); }

}  // namespace

ProgressModel::ProgressModel() : color_(host::ResolveColor(kHighlightColorRef)), font_(host::StdFont::Create()) {}

void ProgressModel::Value(std::int32_t value) {
    // Summed in 64 bits: Min = 1 and value = 2147483647 give 2147483648, which throws and leaves
    // the stored Value as it was.
    const std::int64_t sum = static_cast<std::int64_t>(value) + min_;
    if (sum < std::numeric_limits<std::int32_t>::min() || sum > std::numeric_limits<std::int32_t>::max()) {
        throw std::overflow_error("Overflow");
    }
    value_ = static_cast<std::int32_t>(sum);
}

void ProgressModel::Font(std::shared_ptr<host::StdFont> font) { font_ = font ? std::move(font) : host::StdFont::Create(); }

host::OleColor ProgressModel::DrawingColor() const noexcept { return value_ == 0 || max_ <= 0 ? kWhite : color_; }

// Not clamped: a Value above Max gives more than 1 until CapValue runs, and a negative Value gives
// a negative fraction.
double ProgressModel::Fraction() const noexcept {
    if (max_ <= 0) return 0.0;
    return static_cast<double>(value_) / static_cast<double>(max_);
}

// Only the upper bound is kept; a Value below 0 or below Min stays as it is.
void ProgressModel::CapValue() noexcept {
    if (value_ > max_) value_ = max_;
}

void ProgressModel::ReadProperties(const host::PropertyBag& bag) {
    // A bag without a font keeps the current one.
    if (auto font = bag.ReadFont(L"Font")) Font(std::move(font));
    BrushStyle(IntegerOf(bag.ReadProperty(L"BrushStyle", Int(kDefaultBrushStyle))));
    // Goes through the Color setter, so a saved system-colour reference is resolved on load.
    Color(static_cast<host::OleColor>(IntegerOf(bag.ReadProperty(L"Color", ColorVariant(kHighlightColorRef)))));
    Image(bag.ReadPicture(L"Image"));
    Max(IntegerOf(bag.ReadProperty(L"Max", Int(100))));
    Min(IntegerOf(bag.ReadProperty(L"Min", Int(0))));
    Orientation(IntegerOf(bag.ReadProperty(L"Orientation", Int(0))));
    Scrolling(IntegerOf(bag.ReadProperty(L"Scrolling", Int(0))));
    ShowText(bag.ReadProperty(L"ShowText", host::Variant(L"")).TextForm());
    // Loaded as saved, without adding Min again.
    StoredValue(IntegerOf(bag.ReadProperty(L"Value", Int(0))));
}

void ProgressModel::WriteProperties(host::PropertyBag& bag) const {
    bag.WriteFont(L"Font", font_.get());
    bag.WriteProperty(L"BrushStyle", Int(brushStyle_), Int(kDefaultBrushStyle));
    // color_ only ever holds a resolved colour, so the resolved value is what gets saved.
    bag.WriteProperty(L"Color", ColorVariant(color_), ColorVariant(kHighlightColorRef));
    bag.WritePicture(L"Image", image_);
    bag.WriteProperty(L"Max", Int(max_), Int(100));
    bag.WriteProperty(L"Min", Int(min_), Int(0));
    bag.WriteProperty(L"Orientation", Int(orientation_), Int(0));
    bag.WriteProperty(L"Scrolling", Int(scrolling_), Int(0));
    bag.WriteProperty(L"ShowText", host::Variant(showText_), host::Variant(L""));
    bag.WriteProperty(L"Value", Int(value_), Int(0));
}

}  // namespace tarvo::controls

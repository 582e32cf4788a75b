#pragma once
// The container's property bag: named values that controls write when their form is saved and read
// when it is loaded. Keys match without regard to case (they are kept in lower case); a value equal to
// its default is not stored, so reading it back supplies the default. Values are Variants, font
// descriptions or pictures. The bag turns into text and back exactly, which is how a form keeps its
// controls' design-time properties.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "host/StdFont.h"
#include "host/StdPicture.h"
#include "host/Variant.h"

namespace tarvo::host {

class PropertyBag {
public:
    // Stores the value, or removes the key when the value equals the default (numbers compare by
    // value across their kinds; every other kind must match exactly). Throws std::invalid_argument for
    // an empty name or one holding '=', a line break or a control character.
    void WriteProperty(std::wstring_view name, const Variant& value, const Variant& defaultValue = {});
    // The stored value, or the default when the key is absent. Throws std::invalid_argument when the
    // key holds a font or a picture.
    Variant ReadProperty(std::wstring_view name, const Variant& defaultValue = {}) const;

    // A font is always stored (there is no default font); nullptr removes the key.
    void WriteFont(std::wstring_view name, const StdFont* font);
    // A new font object with the stored description; nullptr when the key is absent.
    std::shared_ptr<StdFont> ReadFont(std::wstring_view name) const;

    // The default picture is none: nullptr removes the key.
    void WritePicture(std::wstring_view name, const std::shared_ptr<StdPicture>& picture);
    // The stored picture, shared with the bag; nullptr when the key is absent.
    std::shared_ptr<StdPicture> ReadPicture(std::wstring_view name) const;

    bool Contains(std::wstring_view name) const;
    // The stored keys (lower case), in the order they were first written.
    std::vector<std::wstring> Keys() const;

    // One "key=value" line per stored key; Parse reads it back and throws std::invalid_argument on
    // malformed text.
    std::wstring Serialize() const;
    static PropertyBag Parse(std::wstring_view text);

    friend bool operator==(const PropertyBag& a, const PropertyBag& b);

private:
    using Stored = std::variant<Variant, FontDescription, std::shared_ptr<StdPicture>>;
    const Stored* Find(std::wstring_view name) const;
    void Store(std::wstring_view name, Stored value);
    void Remove(std::wstring_view name);

    std::vector<std::pair<std::wstring, Stored>> entries_;
};

}  // namespace tarvo::host

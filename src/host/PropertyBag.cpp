#include "host/PropertyBag.h"

#include <algorithm>
#include <cwctype>
#include <stdexcept>

#include "host/VariantText.h"

namespace tarvo::host {

namespace {

std::wstring KeyOf(std::wstring_view name) {
    if (name.empty()) throw std::invalid_argument("empty property name");
    std::wstring key;
    key.reserve(name.size());
    for (const wchar_t c : name) {
        if (c == L'=' || c < 0x20 || c == 0x7F) throw std::invalid_argument("property name holds a reserved character");
        key += static_cast<wchar_t>(std::towlower(c));
    }
    return key;
}

bool IsNumber(const Variant& v) {
    return v.IsInteger() || v.GetKind() == Variant::Kind::Double;
}

double NumberOf(const Variant& v) { return v.IsInteger() ? v.IntegerValue() : v.AsDouble(); }

bool EqualsDefault(const Variant& value, const Variant& defaultValue) {
    if (IsNumber(value) && IsNumber(defaultValue)) return NumberOf(value) == NumberOf(defaultValue);
    return value == defaultValue;
}

// Fonts and pictures travel as tagged lists of Variants.
Variant FontAsVariant(const FontDescription& f) {
    return Variant(VariantList{Variant(f.name), Variant(f.size), Variant(static_cast<std::int32_t>(f.weight)),
                               Variant(static_cast<std::int32_t>(f.italic)), Variant(static_cast<std::int32_t>(f.underline)),
                               Variant(static_cast<std::int32_t>(f.strikethrough)), Variant(static_cast<std::int32_t>(f.charset))});
}

FontDescription FontFromVariant(const Variant& v) {
    const VariantList& items = v.AsList();
    if (items.size() != 7) throw std::invalid_argument("malformed font");
    FontDescription f;
    f.name = items[0].AsText();
    f.size = items[1].AsDouble();
    f.weight = items[2].AsInt32();
    f.italic = items[3].AsInt32() != 0;
    f.underline = items[4].AsInt32() != 0;
    f.strikethrough = items[5].AsInt32() != 0;
    f.charset = items[6].AsInt32();
    return f;
}

Variant PictureAsVariant(const StdPicture& picture) {
    ByteArray bytes(picture.Pixels().size() * 4);
    for (std::size_t i = 0; i < picture.Pixels().size(); ++i) {
        for (std::size_t b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<std::uint8_t>(picture.Pixels()[i] >> (8 * b));
    }
    VariantList items{Variant(std::int32_t{picture.Width()}), Variant(std::int32_t{picture.Height()}), Variant(std::move(bytes))};
    // A plain bitmap keeps the three-item form pictures were first saved in.
    if (picture.Type() != PictureType::Bitmap) items.emplace_back(static_cast<std::int32_t>(picture.Type()));
    return Variant(std::move(items));
}

std::shared_ptr<StdPicture> PictureFromVariant(const Variant& v) {
    const VariantList& items = v.AsList();
    if ((items.size() != 3 && items.size() != 4) || items[2].AsBytes().size() % 4 != 0) {
        throw std::invalid_argument("malformed picture");
    }
    const auto type = items.size() == 4 ? static_cast<PictureType>(items[3].AsInt32()) : PictureType::Bitmap;
    const ByteArray& bytes = items[2].AsBytes();
    std::vector<std::uint32_t> pixels(bytes.size() / 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        for (std::size_t b = 0; b < 4; ++b) pixels[i] |= static_cast<std::uint32_t>(bytes[i * 4 + b]) << (8 * b);
    }
    return std::make_shared<StdPicture>(items[0].AsInt32(), items[1].AsInt32(), std::move(pixels), type);
}

constexpr std::wstring_view kFontTag = L"font:";
constexpr std::wstring_view kPictureTag = L"picture:";

}  // namespace

const PropertyBag::Stored* PropertyBag::Find(std::wstring_view name) const {
    const std::wstring key = KeyOf(name);
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == key; });
    return it == entries_.end() ? nullptr : &it->second;
}

void PropertyBag::Store(std::wstring_view name, Stored value) {
    std::wstring key = KeyOf(name);
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == key; });
    if (it != entries_.end()) {
        it->second = std::move(value);
    } else {
        entries_.emplace_back(std::move(key), std::move(value));
    }
}

void PropertyBag::Remove(std::wstring_view name) {
    const std::wstring key = KeyOf(name);
    std::erase_if(entries_, [&](const auto& e) { return e.first == key; });
}

void PropertyBag::WriteProperty(std::wstring_view name, const Variant& value, const Variant& defaultValue) {
    if (EqualsDefault(value, defaultValue)) {
        Remove(name);
    } else {
        Store(name, value);
    }
}

Variant PropertyBag::ReadProperty(std::wstring_view name, const Variant& defaultValue) const {
    const Stored* stored = Find(name);
    if (!stored) return defaultValue;
    if (const Variant* value = std::get_if<Variant>(stored)) return *value;
    throw std::invalid_argument("property holds an object, not a value");
}

void PropertyBag::WriteFont(std::wstring_view name, const StdFont* font) {
    if (font) {
        Store(name, font->Description());
    } else {
        Remove(name);
    }
}

std::shared_ptr<StdFont> PropertyBag::ReadFont(std::wstring_view name) const {
    const Stored* stored = Find(name);
    if (!stored) return nullptr;
    if (const FontDescription* font = std::get_if<FontDescription>(stored)) return StdFont::Create(*font);
    throw std::invalid_argument("property does not hold a font");
}

void PropertyBag::WritePicture(std::wstring_view name, const std::shared_ptr<StdPicture>& picture) {
    if (picture) {
        Store(name, picture);
    } else {
        Remove(name);
    }
}

std::shared_ptr<StdPicture> PropertyBag::ReadPicture(std::wstring_view name) const {
    const Stored* stored = Find(name);
    if (!stored) return nullptr;
    if (const auto* picture = std::get_if<std::shared_ptr<StdPicture>>(stored)) return *picture;
    throw std::invalid_argument("property does not hold a picture");
}

bool PropertyBag::Contains(std::wstring_view name) const { return Find(name) != nullptr; }

std::vector<std::wstring> PropertyBag::Keys() const {
    std::vector<std::wstring> keys;
    for (const auto& entry : entries_) keys.push_back(entry.first);
    return keys;
}

std::wstring PropertyBag::Serialize() const {
    std::wstring text;
    for (const auto& [key, stored] : entries_) {
        text += key;
        text += L'=';
        if (const Variant* value = std::get_if<Variant>(&stored)) {
            text += EncodeVariant(*value);
        } else if (const FontDescription* font = std::get_if<FontDescription>(&stored)) {
            text += std::wstring(kFontTag) + EncodeVariant(FontAsVariant(*font));
        } else {
            text += std::wstring(kPictureTag) + EncodeVariant(PictureAsVariant(*std::get<std::shared_ptr<StdPicture>>(stored)));
        }
        text += L'\n';
    }
    return text;
}

PropertyBag PropertyBag::Parse(std::wstring_view text) {
    PropertyBag bag;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring_view::npos) end = text.size();
        std::wstring_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const std::size_t equals = line.find(L'=');
        if (equals == std::wstring_view::npos) throw std::invalid_argument("property line without '='");
        const std::wstring_view name = line.substr(0, equals);
        std::wstring_view encoded = line.substr(equals + 1);
        try {
            if (encoded.starts_with(kFontTag)) {
                bag.Store(name, FontFromVariant(DecodeVariant(encoded.substr(kFontTag.size()))));
            } else if (encoded.starts_with(kPictureTag)) {
                bag.Store(name, PictureFromVariant(DecodeVariant(encoded.substr(kPictureTag.size()))));
            } else {
                bag.Store(name, DecodeVariant(encoded));
            }
        } catch (const std::bad_variant_access&) {
            throw std::invalid_argument("malformed font or picture");
        }
    }
    return bag;
}

bool operator==(const PropertyBag& a, const PropertyBag& b) {
    if (a.entries_.size() != b.entries_.size()) return false;
    for (std::size_t i = 0; i < a.entries_.size(); ++i) {
        const auto& [keyA, valueA] = a.entries_[i];
        const auto& [keyB, valueB] = b.entries_[i];
        if (keyA != keyB || valueA.index() != valueB.index()) return false;
        if (const auto* pa = std::get_if<std::shared_ptr<StdPicture>>(&valueA)) {
            const auto& pb = std::get<std::shared_ptr<StdPicture>>(valueB);
            if ((*pa)->Width() != pb->Width() || (*pa)->Height() != pb->Height() || (*pa)->Pixels() != pb->Pixels()) return false;
        } else if (valueA != valueB) {
            return false;
        }
    }
    return true;
}

}  // namespace tarvo::host

#include "host/Variant.h"

#include <stdexcept>

#include "host/DoubleText.h"

namespace tarvo::host {

std::int32_t Variant::IntegerValue() const {
    if (GetKind() == Kind::Int16) return AsInt16();
    return AsInt32();
}

namespace {

std::wstring BytesText(const ByteArray& bytes) {
    std::wstring text;
    text.reserve((bytes.size() + 1) / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const unsigned high = i + 1 < bytes.size() ? bytes[i + 1] : 0u;
        text.push_back(static_cast<wchar_t>(bytes[i] | (high << 8)));
    }
    return text;
}

}  // namespace

std::wstring Variant::TextForm() const {
    switch (GetKind()) {
    case Kind::Empty: return {};
    case Kind::Int16: return std::to_wstring(AsInt16());
    case Kind::Int32: return std::to_wstring(AsInt32());
    case Kind::Double: return DoubleText(AsDouble());
    case Kind::Text: return AsText();
    case Kind::Bytes: return BytesText(AsBytes());
    case Kind::List: {
        std::wstring text;
        for (const Variant& item : AsList()) {
            if (!text.empty()) text += L", ";
            text += item.TextForm();
        }
        return text;
    }
    }
    return {};
}

}  // namespace tarvo::host

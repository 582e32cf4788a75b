#include "registry/ValueCodec.h"

#include <algorithm>
#include <cstring>

namespace tarvo::registry {

namespace {

host::ByteArray TextBytes(const std::wstring& text) {  // the units as stored, NULs included
    host::ByteArray bytes(text.size() * sizeof(wchar_t));
    if (!bytes.empty()) std::memcpy(bytes.data(), text.data(), bytes.size());
    return bytes;
}

host::ByteArray DwordBytes(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits >> 16),
            static_cast<std::uint8_t>(bits >> 24)};
}

}  // namespace

std::wstring StoredText(const host::ByteArray& data) {
    if (data.empty()) return {};
    std::wstring text((data.size() - 1) / sizeof(wchar_t), L'\0');
    if (!text.empty()) std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
    return text;
}

std::int32_t StoredDword(const host::ByteArray& data) {
    std::uint32_t bits = 0;
    const std::size_t count = std::min<std::size_t>(data.size(), 4);
    for (std::size_t i = 0; i < count; ++i) bits |= static_cast<std::uint32_t>(data[i]) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

std::int32_t SwapLongBytes(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return static_cast<std::int32_t>((bits >> 24) | ((bits >> 8) & 0xFF00u) | ((bits << 8) & 0xFF0000u) | (bits << 24));
}

std::wstring ExpandEnvironmentText(const std::wstring& text) {
    DWORD needed = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    while (needed > 0) {
        std::wstring expanded(needed, L'\0');
        const DWORD written = ExpandEnvironmentStringsW(text.c_str(), expanded.data(), needed);
        if (written == 0) break;
        if (written <= needed) {
            expanded.resize(written - 1);  // without the NUL
            return expanded;
        }
        needed = written;  // the environment changed in between
    }
    return text;  // expansion failed: the text as stored
}

host::Variant DecodeValue(DWORD type, const host::ByteArray& data) {
    switch (type) {
    case REG_SZ:
    case REG_MULTI_SZ: return StoredText(data);
    case REG_EXPAND_SZ: return ExpandEnvironmentText(StoredText(data));
    case REG_DWORD: return StoredDword(data);
    case REG_DWORD_BIG_ENDIAN: return SwapLongBytes(StoredDword(data));
    default: return data;
    }
}

bool IsExpandableText(const std::wstring& text) {
    const auto first = text.find(L'%');
    return first != std::wstring::npos && text.find(L'%', first + 2) != std::wstring::npos;
}

EncodedValue EncodeValue(std::uint32_t valueType, const host::Variant& value) {
    using Outcome = EncodedValue::Outcome;
    switch (valueType) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        const std::wstring text = value.TextForm();
        return {Outcome::Write, static_cast<DWORD>(IsExpandableText(text) ? REG_EXPAND_SZ : REG_SZ),
                TextBytes(text + L'\0')};
    }
    case REG_BINARY:
        if (value.GetKind() != host::Variant::Kind::Bytes) return {Outcome::NotBytes, REG_BINARY, {}};
        return {Outcome::Write, REG_BINARY, value.AsBytes()};
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN:
        if (!value.IsInteger()) return {Outcome::Skip, REG_DWORD, {}};
        return {Outcome::Write, REG_DWORD, DwordBytes(value.IntegerValue())};
    case REG_MULTI_SZ: {
        if (value.GetKind() != host::Variant::Kind::List) return {Outcome::Refused, REG_MULTI_SZ, {}};
        std::wstring joined;
        for (const host::Variant& item : value.AsList()) joined += item.TextForm() + L'\0';
        return {Outcome::Write, REG_MULTI_SZ, TextBytes(joined)};
    }
    default: return {Outcome::Refused, static_cast<DWORD>(valueType), {}};
    }
}

}  // namespace tarvo::registry

#include "host/VariantText.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/DoubleText.h"

namespace tarvo::host {

namespace {

constexpr wchar_t kHex[] = L"0123456789abcdef";

[[noreturn]] void Malformed(const char* what) { throw std::invalid_argument(std::string("malformed value: ") + what); }

std::wstring EncodeText(const std::wstring& text) {
    std::wstring out = L"\"";
    for (const wchar_t c : text) {
        if (c == L'"' || c == L'\\') {
            out += L'\\';
            out += c;
        } else if (c < 0x20 || c == 0x7F) {
            out += L"\\u";
            for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
        } else {
            out += c;
        }
    }
    return out + L"\"";
}

int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

std::wstring DecodeText(std::wstring_view text, std::size_t& pos) {
    ++pos;  // opening quote
    std::wstring out;
    while (pos < text.size() && text[pos] != L'"') {
        wchar_t c = text[pos++];
        if (c == L'\\') {
            if (pos >= text.size()) Malformed("escape at end");
            c = text[pos++];
            if (c == L'u') {
                if (pos + 4 > text.size()) Malformed("short \\u escape");
                unsigned code = 0;
                for (int i = 0; i < 4; ++i) {
                    const int digit = HexDigit(text[pos++]);
                    if (digit < 0) Malformed("bad \\u escape");
                    code = code * 16 + static_cast<unsigned>(digit);
                }
                c = static_cast<wchar_t>(code);
            } else if (c != L'"' && c != L'\\') {
                Malformed("unknown escape");
            }
        }
        out += c;
    }
    if (pos >= text.size()) Malformed("unterminated text");
    ++pos;  // closing quote
    return out;
}

// The ASCII token up to the next delimiter of a list or the end.
std::string Token(std::wstring_view text, std::size_t& pos) {
    std::string token;
    while (pos < text.size() && text[pos] != L',' && text[pos] != L']') {
        if (text[pos] > 0x7F) Malformed("non-ASCII number");
        token += static_cast<char>(text[pos++]);
    }
    return token;
}

template <typename Number>
Number ParseNumber(const std::string& token) {
    Number value{};
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc() || end != token.data() + token.size() || token.empty()) Malformed("bad number");
    return value;
}

bool StartsWith(std::wstring_view text, std::size_t pos, std::wstring_view prefix) {
    return text.substr(pos, prefix.size()) == prefix;
}

}  // namespace

std::wstring EncodeVariant(const Variant& value) {
    switch (value.GetKind()) {
    case Variant::Kind::Empty: return L"empty";
    case Variant::Kind::Int16: return L"i16:" + std::to_wstring(value.AsInt16());
    case Variant::Kind::Int32: return L"i32:" + std::to_wstring(value.AsInt32());
    case Variant::Kind::Double: return L"dbl:" + value.TextForm();
    case Variant::Kind::Text: return EncodeText(value.AsText());
    case Variant::Kind::Bytes: {
        std::wstring out = L"bytes:";
        for (const std::uint8_t b : value.AsBytes()) {
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        }
        return out;
    }
    case Variant::Kind::List: {
        std::wstring out = L"[";
        for (const Variant& item : value.AsList()) {
            if (out.size() > 1) out += L',';
            out += EncodeVariant(item);
        }
        return out + L"]";
    }
    }
    return L"empty";
}

Variant DecodeVariant(std::wstring_view text, std::size_t& pos) {
    if (pos >= text.size()) Malformed("missing value");
    if (text[pos] == L'"') return Variant(DecodeText(text, pos));
    if (text[pos] == L'[') {
        ++pos;
        VariantList items;
        if (pos < text.size() && text[pos] == L']') {
            ++pos;
            return Variant(std::move(items));
        }
        for (;;) {
            items.push_back(DecodeVariant(text, pos));
            if (pos >= text.size()) Malformed("unterminated list");
            if (text[pos++] == L']') return Variant(std::move(items));
            if (text[pos - 1] != L',') Malformed("list separator");
        }
    }
    if (StartsWith(text, pos, L"empty")) {
        pos += 5;
        return Variant();
    }
    if (StartsWith(text, pos, L"i16:")) {
        pos += 4;
        return Variant(ParseNumber<std::int16_t>(Token(text, pos)));
    }
    if (StartsWith(text, pos, L"i32:")) {
        pos += 4;
        return Variant(ParseNumber<std::int32_t>(Token(text, pos)));
    }
    if (StartsWith(text, pos, L"dbl:")) {
        pos += 4;
        const std::optional<double> value = ParseDouble(Token(text, pos));
        if (!value) Malformed("bad number");
        return Variant(*value);
    }
    if (StartsWith(text, pos, L"bytes:")) {
        pos += 6;
        ByteArray bytes;
        while (pos + 1 < text.size() && HexDigit(text[pos]) >= 0 && HexDigit(text[pos + 1]) >= 0) {
            bytes.push_back(static_cast<std::uint8_t>(HexDigit(text[pos]) * 16 + HexDigit(text[pos + 1])));
            pos += 2;
        }
        return Variant(std::move(bytes));
    }
    Malformed("unknown kind");
}

Variant DecodeVariant(std::wstring_view text) {
    std::size_t pos = 0;
    Variant value = DecodeVariant(text, pos);
    if (pos != text.size()) Malformed("trailing characters");
    return value;
}

}  // namespace tarvo::host

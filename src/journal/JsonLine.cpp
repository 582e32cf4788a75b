#include "journal/JsonLine.h"

#include <cctype>

namespace tarvo::journal {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

int HexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

std::string Quoted(std::wstring_view text) {
    std::string out = "\"";
    for (const wchar_t c : text) {
        if (c == L'"' || c == L'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(c >> shift) & 0xF];
        }
    }
    return out + "\"";
}

// Reads a quoted text at `at` (on its opening quote); moves `at` past the closing quote.
std::optional<std::wstring> ReadQuoted(std::string_view line, std::size_t& at) {
    if (at >= line.size() || line[at] != '"') return std::nullopt;
    std::wstring text;
    for (++at; at < line.size(); ++at) {
        const char c = line[at];
        if (c == '"') {
            ++at;
            return text;
        }
        if (c != '\\') {
            text += static_cast<wchar_t>(static_cast<unsigned char>(c));
            continue;
        }
        if (++at >= line.size()) return std::nullopt;
        switch (line[at]) {
        case '"': text += L'"'; break;
        case '\\': text += L'\\'; break;
        case '/': text += L'/'; break;
        case 'n': text += L'\n'; break;
        case 'r': text += L'\r'; break;
        case 't': text += L'\t'; break;
        case 'u': {
            if (at + 4 >= line.size()) return std::nullopt;
            unsigned value = 0;
            for (int i = 1; i <= 4; ++i) {
                const int digit = HexValue(static_cast<wchar_t>(line[at + i]));
                if (digit < 0) return std::nullopt;
                value = value * 16 + static_cast<unsigned>(digit);
            }
            text += static_cast<wchar_t>(value);
            at += 4;
            break;
        }
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

void SkipBlanks(std::string_view line, std::size_t& at) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r' || line[at] == '\n')) ++at;
}

}  // namespace

void JsonLine::Name(std::string_view name) {
    if (!body_.empty()) body_ += ',';
    body_ += '"';
    body_ += name;
    body_ += "\":";
}

JsonLine& JsonLine::Add(std::string_view name, std::wstring_view text) {
    Name(name);
    body_ += Quoted(text);
    return *this;
}

JsonLine& JsonLine::Add(std::string_view name, std::int64_t number) {
    Name(name);
    body_ += std::to_string(number);
    return *this;
}

JsonLine& JsonLine::Add(std::string_view name, bool flag) {
    Name(name);
    body_ += flag ? "true" : "false";
    return *this;
}

std::wstring FieldText(const JsonFields& fields, std::string_view name) {
    const auto found = fields.find(name);
    return found == fields.end() ? std::wstring() : found->second;
}

std::optional<JsonFields> ParseJsonLine(std::string_view line) {
    JsonFields fields;
    std::size_t at = 0;
    SkipBlanks(line, at);
    if (at >= line.size() || line[at++] != '{') return std::nullopt;
    SkipBlanks(line, at);
    // Nothing but blanks may follow the object.
    const auto closed = [&]() -> std::optional<JsonFields> {
        ++at;
        SkipBlanks(line, at);
        if (at != line.size()) return std::nullopt;
        return std::move(fields);
    };
    if (at < line.size() && line[at] == '}') return closed();
    for (;;) {
        SkipBlanks(line, at);
        const std::optional<std::wstring> name = ReadQuoted(line, at);
        if (!name) return std::nullopt;
        SkipBlanks(line, at);
        if (at >= line.size() || line[at++] != ':') return std::nullopt;
        SkipBlanks(line, at);
        std::wstring value;
        if (at < line.size() && line[at] == '"') {
            const std::optional<std::wstring> text = ReadQuoted(line, at);
            if (!text) return std::nullopt;
            value = *text;
        } else {
            while (at < line.size() && (std::isalnum(static_cast<unsigned char>(line[at])) || line[at] == '-')) {
                value += static_cast<wchar_t>(line[at++]);
            }
            if (value.empty()) return std::nullopt;
        }
        // A name given twice would let one reading see a different record from another.
        if (!fields.emplace(std::string(name->begin(), name->end()), std::move(value)).second) return std::nullopt;
        SkipBlanks(line, at);
        if (at >= line.size()) return std::nullopt;
        if (line[at] == '}') return closed();
        if (line[at++] != ',') return std::nullopt;
    }
}

std::wstring ToHex(const host::ByteArray& bytes) {
    std::wstring text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        text += static_cast<wchar_t>(kHexDigits[byte >> 4]);
        text += static_cast<wchar_t>(kHexDigits[byte & 0xF]);
    }
    return text;
}

std::optional<host::ByteArray> FromHex(std::wstring_view text) {
    if (text.size() % 2) return std::nullopt;
    host::ByteArray bytes(text.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = HexValue(text[2 * i]);
        const int low = HexValue(text[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return bytes;
}

}  // namespace tarvo::journal

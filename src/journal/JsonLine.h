#pragma once
// The journal manifest's lines: one flat JSON object per line, texts, whole numbers and true/false.
// Every character outside printable ASCII is written as \uXXXX (one per UTF-16 unit), so any key or
// value name, unpaired surrogates included, reads back exactly and the file stays plain ASCII.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "host/Variant.h"

namespace tarvo::journal {

class JsonLine {
public:
    JsonLine& Add(std::string_view name, std::wstring_view text);
    JsonLine& Add(std::string_view name, std::int64_t number);
    JsonLine& Add(std::string_view name, bool flag);
    JsonLine& Add(std::string_view name, const char* text) = delete;  // would silently become a bool
    // "{...}" followed by CR LF.
    std::string Text() const { return "{" + body_ + "}\r\n"; }

private:
    void Name(std::string_view name);
    std::string body_;
};

// The fields of one line: texts unescaped, numbers and true/false as written. Nothing when the line
// is not one flat object of that form.
using JsonFields = std::map<std::string, std::wstring, std::less<>>;
std::optional<JsonFields> ParseJsonLine(std::string_view line);
// The text of field `name`, or "" when the line has none.
std::wstring FieldText(const JsonFields& fields, std::string_view name);

// Bytes as lower-case hex, and back (nothing for an odd length or another character).
std::wstring ToHex(const host::ByteArray& bytes);
std::optional<host::ByteArray> FromHex(std::wstring_view text);

}  // namespace tarvo::journal

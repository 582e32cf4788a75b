#include "cli/JsonWriter.h"

#include <cstdio>

namespace tarvo::cli {

namespace {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::string JsonString(std::wstring_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        switch (c) {
        case L'"': out += "\\\""; continue;
        case L'\\': out += "\\\\"; continue;
        case L'\n': out += "\\n"; continue;
        case L'\r': out += "\\r"; continue;
        case L'\t': out += "\\t"; continue;
        default: break;
        }
        if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            AppendUtf8(out, 0xFFFD);  // a lone surrogate has no UTF-8 form
        } else {
            AppendUtf8(out, static_cast<char32_t>(c));
        }
    }
    out += '"';
    return out;
}

void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!needsComma_.empty()) {
        if (needsComma_.back()) Raw(",");
        needsComma_.back() = true;
    }
}

void JsonWriter::BeginObject() {
    BeforeValue();
    Raw("{");
    needsComma_.push_back(false);
}

void JsonWriter::EndObject() {
    Raw("}");
    if (!needsComma_.empty()) needsComma_.pop_back();
}

void JsonWriter::BeginArray() {
    BeforeValue();
    Raw("[");
    needsComma_.push_back(false);
}

void JsonWriter::EndArray() {
    Raw("]");
    if (!needsComma_.empty()) needsComma_.pop_back();
}

void JsonWriter::Key(std::wstring_view name) {
    BeforeValue();
    Raw(JsonString(name));
    Raw(":");
    afterKey_ = true;
}

void JsonWriter::String(std::wstring_view text) {
    BeforeValue();
    Raw(JsonString(text));
}

void JsonWriter::Number(std::int64_t number) {
    BeforeValue();
    Raw(std::to_string(number));
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    Raw(value ? "true" : "false");
}

void JsonWriter::StringArray(std::wstring_view name, std::span<const std::wstring> texts) {
    Key(name);
    BeginArray();
    for (const std::wstring& text : texts) String(text);
    EndArray();
}

void JsonWriter::Null() {
    BeforeValue();
    Raw("null");
}

}  // namespace tarvo::cli

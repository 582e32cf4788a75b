#pragma once
// A small streaming JSON writer: objects, arrays, strings, numbers, Booleans and null, written as UTF-8
// on one line. Strings are escaped as JSON requires (quote, backslash, control characters); text that
// is not valid UTF-16 is written with U+FFFD in place of the broken unit, so the document always parses.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::cli {

class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The name of the next member of the current object.
    void Key(std::wstring_view name);

    void String(std::wstring_view text);
    void Number(std::int64_t number);
    void Bool(bool value);
    void Null();

    // Key and value in one call.
    void Member(std::wstring_view name, std::wstring_view text) { Key(name), String(text); }
    void Member(std::wstring_view name, const wchar_t* text) { Key(name), String(text); }
    void Member(std::wstring_view name, std::int64_t number) { Key(name), Number(number); }
    void Member(std::wstring_view name, int number) { Key(name), Number(number); }
    void Member(std::wstring_view name, bool value) { Key(name), Bool(value); }
    // A member whose value is an array of strings.
    void StringArray(std::wstring_view name, std::span<const std::wstring> texts);

    const std::string& Text() const { return text_; }

private:
    void BeforeValue();
    void Raw(std::string_view text) { text_ += text; }

    std::string text_;
    std::vector<bool> needsComma_;  // one entry per open object or array
    bool afterKey_ = false;
};

// The UTF-8 form of a JSON string literal for `text`, quotes included.
std::string JsonString(std::wstring_view text);

}  // namespace tarvo::cli

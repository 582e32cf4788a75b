#include <gtest/gtest.h>

#include <string>

#include "cli/JsonWriter.h"

using namespace tarvo::cli;

TEST(JsonWriter, StringsAreEscapedAndAlwaysValidUtf8) {
    const struct {
        std::wstring text;
        std::string json;
    } cases[] = {
        {L"C:\\Windows \"x\"", R"("C:\\Windows \"x\"")"},
        {L"a\r\nb\tc\x01", R"("a\r\nb\tc\u0001")"},
        {L"\u00C4\u20AC", "\"\xC3\x84\xE2\x82\xAC\""},
        {std::wstring{L'\xD83D', L'\xDE00'}, "\"\xF0\x9F\x98\x80\""},     // a pair: one four-byte character
        {std::wstring{L'x', L'\xDC00', L'\xD800'}, "\"x\xEF\xBF\xBD\xEF\xBF\xBD\""},  // lone halves: U+FFFD each
    };
    for (const auto& c : cases) EXPECT_EQ(JsonString(c.text), c.json);
}

TEST(JsonWriter, MembersAndElementsAreSeparatedByCommasAtEveryDepth) {
    JsonWriter json;
    json.BeginObject();
    json.Member(L"a", 1);
    json.Key(L"list");
    json.BeginArray();
    json.BeginObject();
    json.EndObject();
    json.Null();
    json.Bool(false);
    json.EndArray();
    json.Member(L"b", L"x");
    json.EndObject();
    EXPECT_EQ(json.Text(), R"({"a":1,"list":[{},null,false],"b":"x"})");
}

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "host/PropertyBag.h"

using namespace tarvo::host;

// Lower-case keys, a default not stored and names read back in any case show in the controls' persistence tests.
TEST(PropertyBag, WritingTheDefaultInAnyCaseOrNumberKindRemovesWhatWasStored) {
    PropertyBag bag;
    bag.WriteProperty(L"Max", Variant(2100), Variant(100));
    bag.WriteProperty(L"MAX", Variant(100), Variant(100));
    bag.WriteProperty(L"a", Variant(std::int16_t{4}), Variant(4));
    bag.WriteProperty(L"b", Variant(4.0), Variant(4));
    bag.WriteProperty(L"c", Variant(0), Variant(L""));  // a number is never equal to a text
    EXPECT_EQ(bag.Keys(), std::vector<std::wstring>{L"c"});
    EXPECT_EQ(bag.ReadProperty(L"c", Variant(L"")), Variant(0));
}

TEST(PropertyBag, RefusesNamesThatWouldBreakItsText) {
    PropertyBag bag;
    EXPECT_THROW(bag.WriteProperty(L"", Variant(1)), std::invalid_argument);
    EXPECT_THROW(bag.WriteProperty(L"a=b", Variant(1)), std::invalid_argument);
    EXPECT_THROW(bag.WriteProperty(L"a\nb", Variant(1)), std::invalid_argument);
}

// Pictures round trip in the controls' persistence tests.
TEST(PropertyBag, TextRoundTripsEveryKindAndFonts) {
    PropertyBag bag;
    bag.WriteProperty(L"Int16", Variant(std::int16_t{-32768}));
    bag.WriteProperty(L"Int32", Variant(std::numeric_limits<std::int32_t>::min()));
    bag.WriteProperty(L"Double", Variant(0.1 + 0.2));
    bag.WriteProperty(L"Tiny", Variant(std::numeric_limits<double>::denorm_min()));
    bag.WriteProperty(L"Text", Variant(L"a \"quoted\" \\ line\r\nnext\tstop\x01 \u00e9\u20ac = ,]"));
    bag.WriteProperty(L"Empty text", Variant(L""), Variant(0));
    bag.WriteProperty(L"Bytes", Variant(ByteArray{0x00, 0x7F, 0xFF}));
    bag.WriteProperty(L"No bytes", Variant(ByteArray{}));
    bag.WriteProperty(L"List", Variant(VariantList{Variant(1), Variant(L"x,y]"), Variant(VariantList{}),
                                                   Variant(VariantList{Variant(2.5), Variant()})}));
    bag.WriteProperty(L"Nothing", Variant(), Variant(1));
    const auto font = StdFont::Create(FontDescription{L"Arial", 8.25, FW_BOLD, true, true, false, ANSI_CHARSET});
    bag.WriteFont(L"Font", font.get());

    const std::wstring text = bag.Serialize();
    const PropertyBag loaded = PropertyBag::Parse(text);
    EXPECT_EQ(loaded, bag);
    EXPECT_NE(loaded, PropertyBag());
    EXPECT_NE(text.find(L"next"), std::wstring::npos) << "printable characters are written as they are";
    EXPECT_EQ(loaded.Serialize(), text);
    const auto loadedFont = loaded.ReadFont(L"font");
    ASSERT_NE(loadedFont, nullptr);
    EXPECT_EQ(loadedFont->Description(), font->Description());
    EXPECT_NE(loadedFont, font) << "reading gives a new font object";
    EXPECT_EQ(std::count(text.begin(), text.end(), L'\n'), 11) << "one line per key";
}

TEST(PropertyBag, ObjectsAndValuesDoNotReadAsEachOther) {
    PropertyBag bag;
    bag.WriteFont(L"Font", StdFont::Create().get());
    bag.WriteProperty(L"Value", Variant(1));
    EXPECT_THROW(bag.ReadProperty(L"Font"), std::invalid_argument);
    EXPECT_THROW(bag.ReadFont(L"Value"), std::invalid_argument);
    EXPECT_THROW(bag.ReadPicture(L"Font"), std::invalid_argument);
    bag.WriteFont(L"Font", nullptr);
    EXPECT_FALSE(bag.Contains(L"Font"));
}

TEST(PropertyBag, MalformedTextIsRefused) {
    for (const wchar_t* text : {L"novalue\n", L"a=i32:\n", L"a=i32:12x\n", L"a=i16:40000\n", L"a=\"open\n", L"a=[1,2\n",
                                L"a=i32:1 trailing\n", L"a=what\n", L"a=\"bad \\q escape\"\n", L"a=\"\\u00G1\"\n",
                                L"a=font:[\"Arial\"]\n", L"a=picture:[i32:2,i32:2,bytes:00]\n"}) {
        EXPECT_THROW(PropertyBag::Parse(text), std::invalid_argument) << text;
    }
    EXPECT_EQ(PropertyBag::Parse(L"\r\n\nA=i32:5\r\n").ReadProperty(L"a"), Variant(5));
    EXPECT_EQ(PropertyBag::Parse(L"a=\"\\u004A\\u004a\"\n").ReadProperty(L"a"), Variant(L"JJ"));
}

TEST(PropertyBag, TheThreeItemPictureIsABitmapAndAnUnknownTypeIsRefused) {
    const PropertyBag plain = PropertyBag::Parse(L"p=picture:[i32:1,i32:1,bytes:01020304]\n");
    ASSERT_NE(plain.ReadPicture(L"p"), nullptr);
    EXPECT_EQ(plain.ReadPicture(L"p")->Type(), tarvo::host::PictureType::Bitmap);
    EXPECT_THROW(PropertyBag::Parse(L"p=picture:[i32:1,i32:1,bytes:01020304,i32:7]\n"), std::invalid_argument);
}

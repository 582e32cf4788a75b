#include <gtest/gtest.h>

#include "registry/ValueCodec.h"

using namespace tarvo;
using registry::EncodedValue;

TEST(ValueCodec, ExpandableTextNeedsAPercentTwoOrMorePlacesAfterTheFirst) {
    EXPECT_TRUE(registry::IsExpandableText(L"%SystemRoot%\\x"));
    EXPECT_TRUE(registry::IsExpandableText(L"%a%"));
    EXPECT_TRUE(registry::IsExpandableText(L"x%%%"));
    EXPECT_FALSE(registry::IsExpandableText(L"100%"));
    EXPECT_FALSE(registry::IsExpandableText(L"a%%b"));
    EXPECT_FALSE(registry::IsExpandableText(L"plain"));
    EXPECT_FALSE(registry::IsExpandableText(L""));
}

TEST(ValueCodec, StoredTextTakesWholeUnitsBeforeTheLastByte) {
    EXPECT_EQ(registry::StoredText({}), L"");
    EXPECT_EQ(registry::StoredText({'a'}), L"");
    EXPECT_EQ(registry::StoredText({'a', 0}), L"");
    EXPECT_EQ(registry::StoredText({'a', 0, 0}), L"a");
    EXPECT_EQ(registry::StoredText({'a', 0, 'b', 0, 'c'}), L"ab");
    EXPECT_EQ(registry::StoredText({'a', 0, 0, 0, 'b', 0, 0, 0}), std::wstring(L"a\0b", 3));
}

TEST(ValueCodec, DwordsUseTheBytesPresentZeroFilled) {
    EXPECT_EQ(registry::StoredDword({}), 0);
    EXPECT_EQ(registry::StoredDword({0x34, 0x12}), 0x1234);
    EXPECT_EQ(registry::StoredDword({0xFE, 0xFF, 0xFF, 0xFF, 0x55}), -2);
    EXPECT_EQ(registry::SwapLongBytes(0x12345678), 0x78563412);
    EXPECT_EQ(registry::SwapLongBytes(static_cast<std::int32_t>(0x000000FFu)), static_cast<std::int32_t>(0xFF000000u));
    EXPECT_EQ(registry::DecodeValue(REG_DWORD_BIG_ENDIAN, {0x12, 0x34, 0x56, 0x78}), host::Variant(0x12345678));
}

TEST(ValueCodec, EncodingFollowsTheValueType) {
    const EncodedValue text = registry::EncodeValue(REG_EXPAND_SZ, host::Variant(L"ab"));
    EXPECT_EQ(text.outcome, EncodedValue::Outcome::Write);
    EXPECT_EQ(text.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(text.data, (host::ByteArray{'a', 0, 'b', 0, 0, 0}));

    const EncodedValue number = registry::EncodeValue(REG_DWORD_BIG_ENDIAN, host::Variant(std::int16_t{-1}));
    EXPECT_EQ(number.type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(number.data, (host::ByteArray{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(registry::EncodeValue(REG_DWORD, host::Variant(1.0)).outcome, EncodedValue::Outcome::Skip);
    EXPECT_EQ(registry::EncodeValue(REG_DWORD, host::Variant()).outcome, EncodedValue::Outcome::Skip);

    const EncodedValue list =
        registry::EncodeValue(REG_MULTI_SZ, host::Variant(host::VariantList{L"a", std::int32_t{7}}));
    EXPECT_EQ(list.data, (host::ByteArray{'a', 0, 0, 0, '7', 0, 0, 0}));
    EXPECT_TRUE(registry::EncodeValue(REG_MULTI_SZ, host::Variant(host::VariantList{})).data.empty());
    EXPECT_EQ(registry::EncodeValue(REG_MULTI_SZ, host::Variant(L"a")).outcome, EncodedValue::Outcome::Refused);

    EXPECT_EQ(registry::EncodeValue(REG_BINARY, host::Variant(L"a")).outcome, EncodedValue::Outcome::NotBytes);
    EXPECT_EQ(registry::EncodeValue(REG_LINK, host::Variant(L"a")).outcome, EncodedValue::Outcome::Refused);
    EXPECT_EQ(registry::EncodeValue(REG_NONE, host::Variant(L"a")).outcome, EncodedValue::Outcome::Refused);
    EXPECT_EQ(registry::EncodeValue(REG_QWORD, host::Variant(std::int32_t{1})).outcome, EncodedValue::Outcome::Refused);
}

#include <gtest/gtest.h>

#include <stdexcept>
#include <variant>

#include "host/RegistryError.h"
#include "host/Variant.h"

using namespace tarvo::host;

TEST(Variant, TextGivesNoIntegerAndEqualNumbersOfDifferentKindsDiffer) {
    EXPECT_THROW(Variant(L"text").AsInt32(), std::bad_variant_access);
    EXPECT_THROW(Variant(L"text").IntegerValue(), std::bad_variant_access);
    EXPECT_NE(Variant(std::int16_t{1}), Variant(std::int32_t{1}));  // equal numbers of different kinds differ
}

TEST(Variant, TextFormOfEveryKind) {
    EXPECT_EQ(Variant().TextForm(), L"");
    EXPECT_EQ(Variant(std::int16_t{-32768}).TextForm(), L"-32768");
    EXPECT_EQ(Variant(std::int32_t{-2147483646}).TextForm(), L"-2147483646");
    EXPECT_EQ(Variant(1.5).TextForm(), L"1.5");
    EXPECT_EQ(Variant(0.1).TextForm(), L"0.1");
    EXPECT_EQ(Variant(ByteArray{0x41, 0x00, 0x42, 0x00}).TextForm(), L"AB");
    EXPECT_EQ(Variant(ByteArray{0x41, 0x00, 0x43}).TextForm(), std::wstring(L"A") + L'C');  // odd last byte alone
    EXPECT_EQ(Variant(VariantList{L"a", std::int32_t{2}, VariantList{L"b"}}).TextForm(), L"a, 2, b");
}

TEST(RegistryError, WhatCarriesNumberSourceAndDescription) {
    const RegistryError error(26001, L"Tarvo USB Repair.cRegistry", L"Failed to create registry Key: 'Software\\x");
    EXPECT_STREQ(error.what(), "26001 Tarvo USB Repair.cRegistry: Failed to create registry Key: 'Software\\x");
}

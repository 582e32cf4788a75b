#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "host/DoubleText.h"

using namespace tarvo::host;

TEST(DoubleText, ShortestDigitsInTheShorterOfFixedAndExponentForm) {
    const struct {
        double value;
        const wchar_t* text;
    } rows[] = {
        {0.1 + 0.2, L"0.30000000000000004"},  // the digits needed to read back, no more
        {8.25, L"8.25"},
        {100.0, L"100"},
        {1e20, L"1e+20"},
        {0.001, L"0.001"},  // as long as "1e-03": fixed wins a tie
        {0.0001, L"1e-04"},
        {123456789012345678.0, L"123456789012345680"},  // a whole number is written exactly
        {-0.0, L"-0"},
        {5e-324, L"5e-324"},
        {std::numeric_limits<double>::infinity(), L"inf"},
    };
    for (const auto& row : rows) EXPECT_EQ(DoubleText(row.value), row.text) << row.text;
}

TEST(DoubleText, ParsesOnlyAWholeNumberThatFits) {
    for (const double value : {0.1 + 0.2, -8.25, 1e300, 5e-324, 123456789012345678.0}) {
        const std::wstring wide = DoubleText(value);
        const std::optional<double> back = ParseDouble(std::string(wide.begin(), wide.end()));
        ASSERT_TRUE(back) << value;
        EXPECT_EQ(std::memcmp(&*back, &value, sizeof value), 0) << value;
    }
    for (const char* refused : {"", " 1", "1 ", "+1", "0x10", "1e999", "1e-999", "1,5", "abc"}) {
        EXPECT_FALSE(ParseDouble(refused)) << refused;
    }
}

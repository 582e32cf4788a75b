#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "host/VbMath.h"

using namespace tarvo::host;

TEST(VbRound, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(VbRound(0.5), 0);
    EXPECT_EQ(VbRound(1.5), 2);
    EXPECT_EQ(VbRound(2.5), 2);
    EXPECT_EQ(VbRound(-0.5), 0);
    EXPECT_EQ(VbRound(-1.5), -2);
    EXPECT_EQ(VbRound(-2.5), -2);
    EXPECT_EQ(VbRound(2.4999), 2);
    EXPECT_EQ(VbRound(-2.5001), -3);
}

TEST(VbRound, OverflowsOutsideThe32BitRange) {
    EXPECT_EQ(VbRound(2147483647.4), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(VbRound(-2147483648.0), std::numeric_limits<std::int32_t>::min());
    EXPECT_THROW(VbRound(2147483647.5), std::overflow_error);
    EXPECT_THROW(VbRound(-2147483649.0), std::overflow_error);
    EXPECT_THROW(VbRound(std::numeric_limits<double>::quiet_NaN()), std::overflow_error);
}

TEST(VbIntegerDivision, TruncatesTowardZeroAfterRoundingTheOperands) {
    EXPECT_EQ(VbIntDiv(7, 2), 3);
    EXPECT_EQ(VbIntDiv(-7, 2), -3);
    EXPECT_EQ(VbIntDiv(7, -2), -3);
    EXPECT_EQ(VbIntDiv(2.5, 1), 2);   // 2.5 rounds to 2
    EXPECT_EQ(VbIntDiv(3.5, 1.5), 2);  // 4 \ 2
    EXPECT_THROW(VbIntDiv(1, 0.4), std::domain_error);  // 0.4 rounds to 0
    EXPECT_THROW(VbIntDiv(std::numeric_limits<std::int32_t>::min(), -1), std::overflow_error);
}

TEST(VbModulo, TakesTheSignOfTheDividend) {
    EXPECT_EQ(VbMod(7, 3), 1);
    EXPECT_EQ(VbMod(-7, 3), -1);
    EXPECT_EQ(VbMod(7, -3), 1);
    EXPECT_EQ(VbMod(-7, -3), -1);
    EXPECT_EQ(VbMod(std::numeric_limits<std::int32_t>::min(), -1), 0);
    EXPECT_EQ(VbMod(5.5, 2), 0);  // 6 Mod 2
    EXPECT_THROW(VbMod(1, 0), std::domain_error);
}

TEST(Twips, ConvertByDotsPerInch) {
    EXPECT_EQ(TwipsToPixels(1440, 96), 96);
    EXPECT_EQ(TwipsToPixels(9555, 96), 637);
    EXPECT_EQ(TwipsToPixels(8625, 96), 575);
    EXPECT_EQ(TwipsToPixels(9555, 144), 956);  // 955.5 rounds to even
    EXPECT_EQ(TwipsToPixels(15, 96), 1);
    EXPECT_EQ(TwipsToPixels(0, 120), 0);
}

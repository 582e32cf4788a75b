#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <tuple>

#include "host/VbMath.h"

using namespace tarvo::host;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(VbRound, HalvesGoToTheEvenNeighbourAndOverflowsOutsideThe32BitRange) {
    const std::pair<double, std::int32_t> cases[] = {{0.5, 0},   {1.5, 2},     {2.5, 2},      {-0.5, 0},          {-1.5, -2},
                                                     {-2.5, -2}, {2.4999, 2}, {-2.5001, -3}, {2147483647.4, kMax}, {-2147483648.0, kMin}};
    for (const auto& [x, rounded] : cases) EXPECT_EQ(VbRound(x), rounded) << x;
    for (const double x : {2147483647.5, -2147483649.0, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(VbRound(x), std::overflow_error) << x;
    }
}

TEST(VbIntegerDivision, TruncatesTowardZeroAfterRoundingTheOperands) {
    // 2.5 rounds to 2; 3.5 \ 1.5 is 4 \ 2.
    const std::tuple<double, double, std::int32_t> cases[] = {{7, 2, 3}, {-7, 2, -3}, {7, -2, -3}, {2.5, 1, 2}, {3.5, 1.5, 2}};
    for (const auto& [a, b, quotient] : cases) EXPECT_EQ(VbIntDiv(a, b), quotient) << a << " \\ " << b;
    EXPECT_THROW(VbIntDiv(1, 0.4), std::domain_error);  // 0.4 rounds to 0
    EXPECT_THROW(VbIntDiv(kMin, -1), std::overflow_error);
}

TEST(VbModulo, TakesTheSignOfTheDividend) {
    // 5.5 Mod 2 is 6 Mod 2.
    const std::tuple<double, double, std::int32_t> cases[] = {{7, 3, 1}, {-7, 3, -1}, {7, -3, 1}, {-7, -3, -1}, {kMin, -1, 0}, {5.5, 2, 0}};
    for (const auto& [a, b, remainder] : cases) EXPECT_EQ(VbMod(a, b), remainder) << a << " Mod " << b;
    EXPECT_THROW(VbMod(1, 0), std::domain_error);
}

TEST(Twips, ConvertByDotsPerInch) {
    // 9555 twips at 144 DPI are 955.5 pixels, rounded to even.
    const std::tuple<int, int, int> cases[] = {{1440, 96, 96}, {9555, 96, 637}, {8625, 96, 575}, {9555, 144, 956}, {15, 96, 1}, {0, 120, 0}};
    for (const auto& [twips, dpi, pixels] : cases) EXPECT_EQ(TwipsToPixels(twips, dpi), pixels) << twips << " at " << dpi;
}

#include "platform/DecimalDigits.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zeko;

// The digits of the shortest text that reads back as the same number, without
// leading zeros, and the place of the decimal point.
TEST(DecimalDigits, TheShortestDigitsAndThePointsPlace) {
    const struct {
        double value;
        const char* digits;
        int exponent;
    } cases[] = {
        {0, "0", 1},
        {1, "1", 1},
        {160, "16", 3},
        {0.0125, "125", -1},
        {7 * 1.6, "11200000000000001", 2},
        {123456789012345680, "12345678901234568", 18},
        {1e30, "1", 31},
        {std::numeric_limits<double>::denorm_min(), "5", -323},
        {-2.5, "25", 1},
    };
    for (const auto& c : cases) {
        const Decimal d = ToDecimal(c.value);
        EXPECT_EQ(d.digits, c.digits) << c.value;
        EXPECT_EQ(d.exponent, c.exponent) << c.value;
        EXPECT_EQ(d.negative, c.value < 0) << c.value;
    }
}

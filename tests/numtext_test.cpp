// Number text: the grammar, the digit-exact formatting and the failures.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "numtext/failures.h"
#include "numtext/number_text.h"
#include "numtext/pow10_table.h"

namespace zk {
namespace {

std::string ConvertMessage(const std::string& text, char sep) {
  try {
    ParseQuantity(text, sep);
  } catch (const EConvertError& e) {
    return e.Message();
  }
  return "(accepted)";
}

// ---- ScaleByPowerOfTen -------------------------------------------------------

// The table literals must be the nearest extended values; glibc's strtold is
// correctly rounded and serves as the independent reference.
TEST(PowersOfTen, TableHoldsNearestExtendedValues) {
  auto nearest = [](int e) { return std::strtold(("1e" + std::to_string(e)).c_str(), nullptr); };
  for (int i = 0; i < 32; ++i) EXPECT_EQ(pow10::kUnits[i], nearest(i)) << i;
  for (int i = 0; i < 16; ++i) EXPECT_EQ(pow10::kThirtyTwos[i], nearest(32 * i)) << i;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(pow10::kFiveTwelves[i], nearest(512 * i)) << i;
  // The constants of the formulas, written the same way.
  EXPECT_EQ(kExtended3_6, std::strtold("3.6", nullptr));
  EXPECT_EQ(kExtended86_4, std::strtold("86.4", nullptr));
  EXPECT_EQ(kExtended0_01, std::strtold("0.01", nullptr));
}

TEST(PowersOfTen, ScalesInThreeRoundedSteps) {
  EXPECT_EQ(ScaleByPowerOfTen(5, 0), 5);
  EXPECT_EQ(ScaleByPowerOfTen(5, 3), 5000);
  EXPECT_EQ(ScaleByPowerOfTen(25, -2), 0.25L);
  // 10^600 = 10^(600 mod 32) × 10^(32 × 2) × 10^512, each product rounded.
  const Extended expected = (1.0L * pow10::kUnits[600 % 32]) * pow10::kThirtyTwos[2] * pow10::kFiveTwelves[1];
  EXPECT_EQ(ScaleByPowerOfTen(1, 600), expected);
  EXPECT_EQ(ScaleByPowerOfTen(1, -5120), 0);
  EXPECT_EQ(ScaleByPowerOfTen(1e30L, -5119),
            (((1e30L / pow10::kUnits[31]) / pow10::kThirtyTwos[15]) / pow10::kFiveTwelves[9]));
  EXPECT_TRUE(IsInf(ScaleByPowerOfTen(1, 4933)));
}

// ---- ParseQuantity -------------------------------------------------------------

struct ParseCase {
  const char* text;
  Extended value;
};

TEST(ParseQuantity, AcceptsTheGrammarWithComma) {
  const ParseCase cases[] = {
      {"0,50", 0.5L},
      {" 65", 65},
      {"  -0,25  ", -0.25L},
      {"+5", 5},
      {"5,", 5},
      {",5", 0.5L},
      {",", 0},
      {"1,000", 1},
      {"1,5E-3", 15.0L / 10000},
      {"1e5", 100000},
      {"1E+05", 100000},
      {"1E0005", 100000},
      {"1E", 1},
      {"1E-", 1},
      {"40", 40},
      {"100", 100},
      {"0", 0},
      {"007", 7},
      {"1e-4", 1.0L / 10000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseQuantity(c.text, ','), c.value) << '"' << c.text << '"';
  }
}

TEST(ParseQuantity, MinusBeforeZeroGivesNegativeZero) {
  const Extended v = ParseQuantity("-,", ',');
  EXPECT_EQ(v, 0);
  EXPECT_EQ(BitsOf(v).signExponent, 0x8000);  // -0
}

TEST(ParseQuantity, RejectsWithTheTextExactlyAsGiven) {
  const char* const bad[] = {"",    "   ", "+",    "-",      "- 5",    "5-", "1 E5",  "1.000", "1,2,3", "12a",    "INF",
                             "NAN", "\t5", "0x10", "1E5000", "1E4999", "E5", "1e+-5", "1 000", "5 %",   "1E500 0"};
  for (const char* text : bad) {
    EXPECT_EQ(ConvertMessage(text, ','), std::string("'") + text + "' is not a valid floating point value")
        << '"' << text << '"';
  }
}

// The exponent is read digit by digit only while it is below 500.
TEST(ParseQuantity, ExponentReadingStopsAt500) {
  EXPECT_EQ(ParseQuantity("1E500", ','), ScaleByPowerOfTen(1, 500));
  EXPECT_EQ(ParseQuantity("1E499", ','), ScaleByPowerOfTen(1, 499));
  EXPECT_EQ(ParseQuantity("1E0000000000499", ','), ScaleByPowerOfTen(1, 499));
  EXPECT_EQ(ParseQuantity("1E-500", ','), ScaleByPowerOfTen(1, -500));
  // 10^4932 fits the extended range; 10^4933 does not.
  EXPECT_NO_THROW(ParseQuantity("1E4932", ','));
  // "1E4932" has only four exponent digits; 10^4932 reached through digits:
  EXPECT_NO_THROW(ParseQuantity("10000E4928", ','));
  EXPECT_THROW(ParseQuantity("10E4932", ','), EConvertError);
  // Tiny magnitudes become subnormal or zero without failure.
  EXPECT_EQ(ParseQuantity("1E-4999", ','), 0);
  EXPECT_GT(ParseQuantity("1E-4940", ','), 0);
}

TEST(ParseQuantity, UsesOnlyTheSeparatorPassedIn) {
  EXPECT_EQ(ParseQuantity("1.000", '.'), 1);
  EXPECT_EQ(ConvertMessage("0,50", '.'), "'0,50' is not a valid floating point value");
  EXPECT_EQ(ConvertMessage("1,000", '.'), "'1,000' is not a valid floating point value");
  // An unusual separator proves the parameter is used and nothing else.
  EXPECT_EQ(ParseQuantity("2;5", ';'), 2.5L);
  EXPECT_THROW(ParseQuantity("2,5", ';'), EConvertError);
  EXPECT_THROW(ParseQuantity("2.5", ';'), EConvertError);
}

// Digits build one whole number rounded to extended at each step, then one
// scaling: a long fraction lands on the value this procedure gives.
TEST(ParseQuantity, BuildsWholeNumberThenScales) {
  Extended w = 0;
  for (char c : std::string("123456789012345678901234567890")) w = w * 10 + (c - '0');
  EXPECT_EQ(ParseQuantity("1234567890,12345678901234567890", ','), ScaleByPowerOfTen(w, -20));
  // Below 2^64 every step is exact and the scaling by 10^-1 correctly rounded.
  EXPECT_EQ(ParseQuantity("14,4", ','), 144.0L / 10);
}

// ---- FormatQuantity ----------------------------------------------------------------

struct FormatCase {
  Extended value;
  const char* text;
};

TEST(FormatQuantity, WritesFifteenDigitsInThreeLayouts) {
  const FormatCase cases[] = {
      {40.0L * 60 / 1000, "2,4"},
      {240, "240"},
      {40 * 3.6L, "144"},
      {40.0L * 360 / 1000, "14,4"},
      {0.5L, "0,5"},
      {0.0001L, "0,0001"},
      {0.00015L, "0,00015"},
      {0.00001L, "1E-5"},
      {1.5e-10L, "1,5E-10"},
      {1.0L / 3, "0,333333333333333"},
      {2.0L / 3, "0,666666666666667"},
      {123456789012345678.0L, "1,23456789012346E17"},
      {123456789012345.6L, "123456789012346"},
      {999999999999999.0L, "999999999999999"},
      {999999999999999.9L, "1E15"},
      {99999999999999.99L, "100000000000000"},
      {1e15L, "1E15"},
      {1.25e21L, "1,25E21"},
      {1e-300L, "1E-300"},
      {-2.4L, "-2,4"},
      {-0.00001L, "-1E-5"},
      {-1e300L, "-1E300"},
      {0.0L, "0"},
      {-0.0L, "0"},
      {0.1 + 0.2, "0,3"},
      {2.675, "2,675"},
      {DBL_MAX, "1,79769313486232E308"},
      {kLargestExtended, "1,18973149535723E4932"},
      {kSmallestNormalExtended, "3,36210314311209E-4932"},
      {kSmallestSubnormalExtended, "0"},
      {100, "100"},
      {1e14L, "100000000000000"},
      {0.001L, "0,001"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatQuantity(c.value, ','), c.text) << static_cast<double>(c.value);
}

// Rounding happens twice: to 18 digits, then to 15 by the 16th digit alone.
TEST(FormatQuantity, SixteenthDigitDecidesAfterEighteenDigitRounding) {
  // Just below 1.000000000000005: 18 digits 100000000000000500 -> rounds up.
  const Extended justBelow = std::strtold("1.0000000000000049999", nullptr);
  ASSERT_LT(justBelow, std::strtold("1.000000000000005", nullptr));
  EXPECT_EQ(FormatQuantity(justBelow, ','), "1,00000000000001");
  EXPECT_EQ(FormatQuantity(std::strtold("1.00000000000000499", nullptr), ','), "1");
}

TEST(FormatQuantity, NonFiniteValues) {
  const Extended inf = kExtendedInfinity;
  EXPECT_EQ(FormatQuantity(inf, ','), "INF");
  EXPECT_EQ(FormatQuantity(-inf, ','), "-INF");
  EXPECT_EQ(FormatQuantity(FromBits({0xFFFF, 0xC000000000000000ULL}), ','), "NAN");
}

TEST(FormatQuantity, UsesTheSeparatorPassedIn) {
  EXPECT_EQ(FormatQuantity(2.4L, '.'), "2.4");
  EXPECT_EQ(FormatQuantity(1.25e21L, ';'), "1;25E21");
  EXPECT_EQ(FormatQuantity(0.0001L, ';'), "0;0001");
}

// What FormatQuantity writes, ParseQuantity reads back as the value rounded
// to 15 digits; formatting that again gives the same text.
TEST(FormatQuantity, RoundTripsThroughParse) {
  EXPECT_EQ(ParseQuantity(FormatQuantity(2.0L / 3, ','), ','), ParseQuantity("0,666666666666667", ','));
  unsigned seed = 12345;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int exponent = static_cast<int>(seed % 1200) - 600;
    seed = seed * 1103515245u + 12345u;
    const Extended mantissa = 1 + static_cast<Extended>(seed) / 4294967296.0L;
    const Extended x = ScaleByPowerOfTen(mantissa, exponent / 4) * ((seed & 1) ? -1 : 1);
    for (char sep : {',', '.'}) {
      const std::string text = FormatQuantity(x, sep);
      const Extended back = ParseQuantity(text, sep);
      ASSERT_EQ(FormatQuantity(back, sep), text) << text;
    }
  }
}

// ---- FormatFixed ---------------------------------------------------------------------------

struct FixedCase {
  Extended value;
  int decimals;
  const char* text;
};

Extended Parsed(const char* text) { return ParseQuantity(text, '.'); }

// Halves are decided on the exact value: an exact half goes away from zero,
// one unit below it down, one unit above it up; a decimal text's extended
// value lies on one side of its half and rounds by that side.
TEST(FormatFixed, HalfAwayFromZeroOnTheExactValue) {
  const Extended quarter = ExtendedFromParts(1, -2);
  const Extended eighth = ExtendedFromParts(1, -3);
  const FixedCase cases[] = {
      {quarter, 1, "0,3"},
      {Add(quarter, -ExtendedFromParts(1, -66)), 1, "0,2"},  // the next extended below 0.25
      {Add(quarter, ExtendedFromParts(1, -65)), 1, "0,3"},   // the next above
      {-quarter, 1, "-0,3"},
      {Add(-quarter, ExtendedFromParts(1, -66)), 1, "-0,2"},
      {eighth, 2, "0,13"},
      {-Mul(3, eighth), 2, "-0,38"},
      {ExtendedFromParts(5, -1), 0, "3"},   // 2.5: away from zero, not to even
      {ExtendedFromParts(7, -1), 0, "4"},   // 3.5
      {ExtendedFromParts(1, -1), 0, "1"},   // 0.5
      {-ExtendedFromParts(5, -1), 0, "-3"},
      {Parsed("0.05"), 1, "0,1"},   // its extended value lies above 0.05
      {Parsed("0.35"), 1, "0,3"},   // below 0.35
      {Parsed("1.005"), 2, "1,00"},  // below 1.005
      {Parsed("-0.05"), 1, "-0,1"},
      {Parsed("126.52"), 1, "126,5"},
      {Parsed("133.997"), 1, "134,0"},
      {Parsed("0.9999"), 2, "1,00"},
      {Parsed("9.995"), 2, "9,99"},  // below 9.995
      {Parsed("99.96"), 1, "100,0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.decimals, ','), c.text) << static_cast<double>(c.value) << " to " << c.decimals;
  }
}

TEST(FormatFixed, ZerosSignsAndTheSeparator) {
  const FixedCase cases[] = {
      {0, 1, "0,0"},
      {-0.0L, 1, "0,0"},
      {Parsed("-0.04"), 1, "0,0"},  // rounds to zero: no sign
      {Parsed("-0.04"), 2, "-0,04"},
      {134, 1, "134,0"},
      {134, 0, "134"},
      {7, 2, "7,00"},
      {Parsed("0.001"), 2, "0,00"},
      {kSmallestSubnormalExtended, 18, "0,000000000000000000"},
      {-kSmallestNormalExtended, 2, "0,00"},
      {Div(1, 3), 18, "0,333333333333333333"},
      {Parsed("0.1"), 18, "0,100000000000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals, ','), c.text) << c.text;
  EXPECT_EQ(FormatFixed(Parsed("126.52"), 1, '.'), "126.5");
  EXPECT_EQ(FormatFixed(Parsed("2.675"), 2, ';'), "2;67");  // the extended 2.675 lies below it
  EXPECT_EQ(FormatFixed(kExtendedInfinity, 1, ','), "INF");
  EXPECT_EQ(FormatFixed(-kExtendedInfinity, 1, ','), "-INF");
  EXPECT_EQ(FormatFixed(FromBits({0xFFFF, 0xC000000000000000ULL}), 1, ','), "NAN");
  EXPECT_THROW(FormatFixed(1, -1, ','), std::invalid_argument);
  EXPECT_THROW(FormatFixed(1, 19, ','), std::invalid_argument);
}

TEST(FormatFixed, LargeValuesWithAllTheirDigits) {
  // 2^62 + 0.5: a half at the last bit of the significand.
  EXPECT_EQ(FormatFixed(Add(ExtendedFromParts(1, 62), ExtendedFromParts(1, -1)), 0, ','), "4611686018427387905");
  EXPECT_EQ(FormatFixed(ExtendedFromParts(1, 64), 2, ','), "18446744073709551616,00");
  EXPECT_EQ(FormatFixed(-ExtendedFromParts(0xFFFFFFFFFFFFFFFFULL, 0), 1, ','), "-18446744073709551615,0");
  EXPECT_EQ(FormatFixed(Parsed("1e20"), 1, ','), "100000000000000000000,0");
  const std::string largest = FormatFixed(kLargestExtended, 1, ',');
  EXPECT_EQ(largest.size(), 4933u + 2);
  EXPECT_EQ(largest.substr(0, 20), "11897314953572317650");
  EXPECT_EQ(largest.substr(largest.size() - 6), "0240,0");
}

// Against a 128-bit integer reference: n = ⌊(s × 10^d + 2^(k-1)) ÷ 2^k⌋ for
// x = s × 2^-k, on random significands from about 2^-30 to 2^40.
TEST(FormatFixed, AgreesWithAnIntegerReference) {
  std::uint64_t state = 20261217;
  const auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state;
  };
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t significand = next() | (std::uint64_t{1} << 63);
    const int shift = 24 + static_cast<int>(next() % 70);  // x = significand × 2^-shift
    const int decimals = static_cast<int>(next() % 4);
    unsigned __int128 scaled = significand;
    for (int d = 0; d < decimals; ++d) scaled *= 10;
    unsigned __int128 n = (scaled + (static_cast<unsigned __int128>(1) << (shift - 1))) >> shift;
    std::string digits;
    do {
      digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
      n /= 10;
    } while (n != 0);
    const auto places = static_cast<std::size_t>(decimals);
    if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
    std::string expected = digits.substr(0, digits.size() - places);
    if (places > 0) expected += ',' + digits.substr(digits.size() - places);
    const Extended x = ExtendedFromParts(significand, -shift);
    ASSERT_EQ(FormatFixed(x, decimals, ','), expected) << std::hex << significand << " × 2^-" << std::dec << shift;
    const bool zero = expected.find_first_not_of("0,") == std::string::npos;
    ASSERT_EQ(FormatFixed(-x, decimals, ','), zero ? expected : "-" + expected);
  }
}

// ---- Counts -------------------------------------------------------------------------------

TEST(FormatCount, WholeRange) {
  EXPECT_EQ(FormatCount(0), "0");
  EXPECT_EQ(FormatCount(96), "96");
  EXPECT_EQ(FormatCount(-42), "-42");
  EXPECT_EQ(FormatCount(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(FormatCount(std::numeric_limits<std::int64_t>::max()), "9223372036854775807");
  // Every count comes back exactly through ParseQuantity, whatever separator.
  for (std::int64_t n :
       {std::int64_t{0}, std::int64_t{7}, std::int64_t{-7}, std::numeric_limits<std::int64_t>::min(),
        std::numeric_limits<std::int64_t>::max(), std::int64_t{1} << 53, (std::int64_t{1} << 53) + 1}) {
    EXPECT_EQ(ParseQuantity(FormatCount(n), ','), static_cast<Extended>(n)) << n;
  }
}

TEST(TruncateToCount, DropsTheFractionTowardZero) {
  EXPECT_EQ(TruncateToCount(0.96L), 0);
  EXPECT_EQ(TruncateToCount(4.8L), 4);
  EXPECT_EQ(TruncateToCount(2.9L), 2);
  EXPECT_EQ(TruncateToCount(-2.9L), -2);
  EXPECT_EQ(TruncateToCount(-0.5L), 0);
  EXPECT_EQ(TruncateToCount(-0x1p63L), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(TruncateToCount(0x1p63L - 0.5L), std::numeric_limits<std::int64_t>::max());
}

TEST(TruncateToCount, OutsideTheCountRangeIsInvalid) {
  for (Extended x : std::initializer_list<Extended>{9.3e18L, 0x1p63L, -0x1p63L - 1, 1e400L, FromBits({0xFFFF, 0xC000000000000000ULL})}) {
    try {
      TruncateToCount(x);
      ADD_FAILURE() << static_cast<double>(x);
    } catch (const EInvalidOp& e) {
      EXPECT_EQ(e.Message(), "Invalid floating point operation");
    }
  }
}

TEST(TextEquals, ByteForByte) {
  EXPECT_TRUE(TextEquals("Protok vode", "Protok vode"));
  EXPECT_TRUE(TextEquals("", ""));
  EXPECT_FALSE(TextEquals("Protok vode ", "Protok vode"));
  EXPECT_FALSE(TextEquals("protok vode", "Protok vode"));
  EXPECT_FALSE(TextEquals("Drugog kapaciteta", "Drugog kapaciteta:"));
}

}  // namespace
}  // namespace zk

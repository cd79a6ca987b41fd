// Number text: the grammar, the digit-exact formatting and the failures.
#include <gtest/gtest.h>

#include <algorithm>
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

// Halves are decided on the fifteen digits the number text shows: an exact
// half goes away from zero, and so does a value a few units in the last
// place below a half, which a decimal text or binary arithmetic leaves
// there; a value below the half in its fifteen digits goes down.
TEST(FormatFixed, HalfAwayFromZeroOnTheFifteenDigits) {
  const Extended quarter = ExtendedFromParts(1, -2);
  const Extended eighth = ExtendedFromParts(1, -3);
  const FixedCase cases[] = {
      {quarter, 1, "0,3"},
      {Add(quarter, -ExtendedFromParts(1, -66)), 1, "0,3"},  // the next extended below 0.25
      {Add(quarter, ExtendedFromParts(1, -65)), 1, "0,3"},   // the next above
      {-quarter, 1, "-0,3"},
      {Add(-quarter, ExtendedFromParts(1, -66)), 1, "-0,3"},
      {Parsed("0.24999999999999"), 1, "0,2"},      // below the half in fifteen digits
      {Parsed("0.2499999999999999"), 1, "0,3"},    // sixteen nines: the half in fifteen
      {Parsed("-0.24999999999999"), 1, "-0,2"},
      {eighth, 2, "0,13"},
      {-Mul(3, eighth), 2, "-0,38"},
      {ExtendedFromParts(5, -1), 0, "3"},   // 2.5: away from zero, not to even
      {ExtendedFromParts(7, -1), 0, "4"},   // 3.5
      {ExtendedFromParts(1, -1), 0, "1"},   // 0.5
      {-ExtendedFromParts(5, -1), 0, "-3"},
      {Parsed("0.05"), 1, "0,1"},    // its extended value lies above 0.05
      {Parsed("0.35"), 1, "0,4"},    // below 0.35, a half in fifteen digits
      {Parsed("1.005"), 2, "1,01"},  // below 1.005
      {Parsed("9.995"), 2, "10,00"},  // below 9.995
      {Parsed("2.675"), 2, "2,68"},  // below 2.675
      {Parsed("-0.05"), 1, "-0,1"},
      {Parsed("126.52"), 1, "126,5"},
      {Parsed("133.997"), 1, "134,0"},
      {Parsed("0.9999"), 2, "1,00"},
      {Parsed("99.96"), 1, "100,0"},
      // The default contact check: 0,5 mg/l for 100 m³ ÷ 2,4 m³/min × 0,3.
      {Mul(Parsed("0.5"), Mul(Div(100, Parsed("2.4")), Parsed("0.3"))), 1, "6,3"},
      // Fifteen digits and more places than they reach: zeros follow.
      {Div(1, 3), 18, "0,333333333333333000"},
      {Parsed("123456789012345678"), 2, "123456789012346000,00"},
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
      {Parsed("0.1"), 18, "0,100000000000000000"},
      {Parsed("0.0000000000000000005"), 18, "0,000000000000000001"},  // a half in the last place
      {Parsed("0.0000000000000000004"), 18, "0,000000000000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals, ','), c.text) << c.text;
  EXPECT_EQ(FormatFixed(Parsed("126.52"), 1, '.'), "126.5");
  EXPECT_EQ(FormatFixed(Parsed("2.675"), 2, ';'), "2;68");
  EXPECT_EQ(FormatFixed(kExtendedInfinity, 1, ','), "INF");
  EXPECT_EQ(FormatFixed(-kExtendedInfinity, 1, ','), "-INF");
  EXPECT_EQ(FormatFixed(FromBits({0xFFFF, 0xC000000000000000ULL}), 1, ','), "NAN");
  EXPECT_THROW(FormatFixed(1, -1, ','), std::invalid_argument);
  EXPECT_THROW(FormatFixed(1, 19, ','), std::invalid_argument);
}

// Beyond fifteen significant digits the number text has none to give:
// zeros follow, however many integer digits there are.
TEST(FormatFixed, LargeValuesWithFifteenDigits) {
  EXPECT_EQ(FormatFixed(Add(ExtendedFromParts(1, 62), ExtendedFromParts(1, -1)), 0, ','), "4611686018427390000");
  EXPECT_EQ(FormatFixed(ExtendedFromParts(1, 64), 2, ','), "18446744073709600000,00");
  EXPECT_EQ(FormatFixed(-ExtendedFromParts(0xFFFFFFFFFFFFFFFFULL, 0), 1, ','), "-18446744073709600000,0");
  EXPECT_EQ(FormatFixed(Parsed("1e20"), 1, ','), "100000000000000000000,0");
  EXPECT_EQ(FormatFixed(Parsed("999999999999999.5"), 0, ','), "1000000000000000");
  const std::string largest = FormatFixed(kLargestExtended, 1, ',');
  EXPECT_EQ(largest.size(), 4933u + 2);
  EXPECT_EQ(largest.substr(0, 20), "11897314953572300000");
  EXPECT_EQ(largest.substr(largest.size() - 6), "0000,0");
}

// The reference rounds the number text itself, as a person would: the
// digits FormatQuantity writes, to `decimals` places as `rounding` says
// (half away from zero, down, or up when any digit is dropped that is not
// 0), by string arithmetic alone.
std::string RoundedText(const std::string& text, int decimals,
                        FixedRounding rounding = FixedRounding::HalfAwayFromZero) {
  const bool negative = text[0] == '-';
  std::string mantissa = text.substr(negative ? 1 : 0);
  int exponent = 0;
  if (const auto e = mantissa.find('E'); e != std::string::npos) {
    exponent = std::stoi(mantissa.substr(e + 1));
    mantissa.resize(e);
  }
  std::string digits;  // the value is 0,digits × 10^point
  int point = 0;
  const auto comma = mantissa.find(',');
  point = static_cast<int>(comma == std::string::npos ? mantissa.size() : comma) + exponent;
  for (char c : mantissa) {
    if (c != ',') digits += c;
  }
  const int keep = point + decimals;  // digits before the rounding place
  std::string kept;
  bool up = false;
  if (keep >= 0) {
    for (int i = 0; i < keep; ++i) kept += i < static_cast<int>(digits.size()) ? digits[i] : '0';
  }
  const std::string dropped = keep >= 0 ? (keep < static_cast<int>(digits.size()) ? digits.substr(keep) : "")
                                        : digits;
  switch (rounding) {
    case FixedRounding::HalfAwayFromZero: up = keep >= 0 && !dropped.empty() && dropped[0] >= '5'; break;
    case FixedRounding::TowardZero: up = false; break;
    case FixedRounding::AwayFromZero: up = dropped.find_first_not_of('0') != std::string::npos; break;
  }
  if (kept.empty()) kept = "0";
  if (up) {
    int i = static_cast<int>(kept.size()) - 1;
    for (; i >= 0 && kept[i] == '9'; --i) kept[i] = '0';
    if (i < 0) kept.insert(0, "1"); else ++kept[i];
  }
  kept.erase(0, std::min(kept.find_first_not_of('0'), kept.size() - 1));
  const auto places = static_cast<std::size_t>(decimals);
  if (kept.size() <= places) kept.insert(0, places + 1 - kept.size(), '0');
  std::string out = kept.substr(0, kept.size() - places);
  if (places > 0) out += ',' + kept.substr(kept.size() - places);
  const bool zero = out.find_first_not_of("0,") == std::string::npos;
  return negative && !zero ? "-" + out : out;
}

// Random significands from about 2^-30 to 2^40, every place count: the
// integer path agrees with rounding the text.
TEST(FormatFixed, AgreesWithRoundingTheNumberText) {
  std::uint64_t state = 20261217;
  const auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state;
  };
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t significand = next() | (std::uint64_t{1} << 63);
    const int shift = 24 + static_cast<int>(next() % 70);  // x = significand × 2^-shift
    const int decimals = static_cast<int>(next() % 19);
    const Extended x = ExtendedFromParts(significand, -shift);
    for (const Extended v : {x, -x}) {
      const std::string text = FormatQuantity(v, ',');
      for (const FixedRounding rounding :
           {FixedRounding::HalfAwayFromZero, FixedRounding::TowardZero, FixedRounding::AwayFromZero}) {
        ASSERT_EQ(FormatFixed(v, decimals, ',', rounding), RoundedText(text, decimals, rounding))
            << text << " to " << decimals << " rounding " << static_cast<int>(rounding);
      }
    }
  }
  // Halves in the fifteenth digit, where the exact value and the text part.
  for (const char* text : {"0,35", "1,005", "2,675", "9,995", "22,35", "73,755", "0,000125", "1,5E-5"}) {
    for (int decimals = 0; decimals <= 6; ++decimals) {
      const Extended v = ParseQuantity(text, ',');
      EXPECT_EQ(FormatFixed(v, decimals, ','), RoundedText(FormatQuantity(v, ','), decimals)) << text << " " << decimals;
    }
  }
}

// Down and up are decided on the fifteen digits too: a value those digits
// show as 3 or 853,3 is exactly that, whatever binary arithmetic left below
// it; a drop of one unit in the fifteenth digit already counts.
TEST(FormatFixed, DownAndUpOnTheFifteenDigits) {
  const Extended three = Parsed("3") - ExtendedFromParts(1, -70);  // a few units below 3
  const struct {
    Extended value;
    int decimals;
    FixedRounding rounding;
    const char* text;
  } cases[] = {
      {three, 2, FixedRounding::TowardZero, "3,00"},
      {Parsed("2.999"), 2, FixedRounding::TowardZero, "2,99"},
      {Parsed("-2.999"), 2, FixedRounding::TowardZero, "-2,99"},
      {Parsed("0.004"), 2, FixedRounding::TowardZero, "0,00"},
      {Parsed("853.3"), 1, FixedRounding::AwayFromZero, "853,3"},
      {Parsed("853.31"), 1, FixedRounding::AwayFromZero, "853,4"},
      {Parsed("853.300000000001"), 1, FixedRounding::AwayFromZero, "853,4"},
      {Parsed("0.3"), 1, FixedRounding::AwayFromZero, "0,3"},
      {Parsed("0.0001"), 1, FixedRounding::AwayFromZero, "0,1"},
      {Parsed("1E-30"), 2, FixedRounding::AwayFromZero, "0,01"},
      {Parsed("-1E-30"), 2, FixedRounding::AwayFromZero, "-0,01"},
      {Parsed("99.95"), 1, FixedRounding::AwayFromZero, "100,0"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals, ',', c.rounding), c.text) << c.text;
}

// A value is decided on as its number text shows it.
TEST(AsShown, TheFifteenDigitsReadBack) {
  EXPECT_EQ(AsShown(Parsed("3") - ExtendedFromParts(1, -70)), 3);
  EXPECT_EQ(AsShown(Extended(2) / 3), Parsed("0.666666666666667"));
  EXPECT_EQ(AsShown(Parsed("0.9") * Parsed("12.5")), Parsed("11.25"));
  EXPECT_EQ(AsShown(kExtendedInfinity), kExtendedInfinity);
  EXPECT_TRUE(IsNaN(AsShown(FromBits({0xFFFF, 0xC000000000000000ULL}))));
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

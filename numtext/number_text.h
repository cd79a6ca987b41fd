// Number text: field texts to numbers and numbers to display texts.
//
// Texts are byte strings (UTF-8 in this program; every character the grammar
// accepts is ASCII). The decimal separator is one character passed in by the
// caller, who owns the process-wide setting; nothing here reads a locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "numtext/extended.h"

namespace zk {

// Scales v by 10^k in three steps, each product (or quotient for k < 0)
// rounded to extended: by the nearest extended 10^(|k| mod 32), then by the
// nearest extended 10^(32 × ((|k| div 32) mod 16)), then by the nearest
// extended 10^(512 × (|k| div 512)), skipping powers that are 10^0. For
// k <= -5120 the result is zero; it never throws (a result beyond the range
// is infinite, one below it subnormal or zero).
//   ScaleByPowerOfTen(5, 3)   == 5000
//   ScaleByPowerOfTen(25, -2) == 0.25 (correctly rounded for |k| <= 27)
//   ScaleByPowerOfTen(1, -5120) == 0
Extended ScaleByPowerOfTen(Extended v, int k);

// Reads a number: leading blanks, at most one sign directly before the
// digits, integer digits, `separator` and fraction digits, an exponent
// ("E"/"e", an optional sign, digits read while the exponent is below 500),
// trailing blanks. Blanks are spaces only. The digits form one whole number
// built digit by digit in extended, then scaled by ScaleByPowerOfTen.
// Throws EConvertError ("'<text>' is not a valid floating point value", the
// text exactly as given) for anything else, and for a value beyond the
// extended range. Never throws an arithmetic failure.
//   ParseQuantity(" 65", ',')   == 65
//   ParseQuantity("1,5E-3", ',') == 0.0015 (nearest extended)
//   ParseQuantity(",", ',')     == 0;  ParseQuantity("-,", ',') == -0
//   ParseQuantity("1.000", ',') throws EConvertError
Extended ParseQuantity(std::string_view text, char separator);

// Writes a value in general format with at most 15 significant digits:
// rounded first to 18 digits, then to 15 by the 16th digit alone; trailing
// zeros dropped; fixed layout for 10^-4 <= |x| < 10^15, else scientific
// ("1,25E21", "1E-5"). Zero, negative zero and magnitudes below the normal
// extended range give "0"; infinities "INF"/"-INF", not-a-number "NAN".
// Never throws.
//   FormatQuantity(2.4L, ',')      == "2,4"
//   FormatQuantity(2.0L / 3, ',')  == "0,666666666666667"
//   FormatQuantity(1e15L, '.')     == "1E15"
std::string FormatQuantity(Extended x, char separator);

// How FormatFixed drops the places it does not write.
enum class FixedRounding {
  HalfAwayFromZero,  // to the nearest, a half away from zero (as by hand)
  TowardZero,        // truncated: never more than the value (a figure that must not promise too much)
  AwayFromZero,      // up in magnitude: never less than the value (a size that must suffice)
};

// Writes x rounded to `decimals` places as `rounding` says, decided on the
// fifteen significant digits that FormatQuantity shows of x: a value that
// is a half in those digits goes away from zero even where binary
// arithmetic left it a few units below the half (0,5 × 100 ÷ 2,4 × 0,3 is
// 6,25 as the number text writes it and as a hand calculation gives it, so
// it is written "6,3" to one place); places beyond the fifteenth
// significant digit are zeros, so that a value whose fifteen digits end
// within the places is written exactly, whatever the rounding. Then all
// the integer digits, `separator` and exactly `decimals` digits (trailing
// zeros kept; no separator for 0 places). Magnitudes below the normal
// extended range and results that round to zero are written without a
// sign. Infinities give "INF"/"-INF", not-a-number "NAN". Accepts 0 to 18
// places; throws std::invalid_argument for any other count. Never throws for
// any value of x.
//   FormatFixed(126.52L, 1, ',') == "126,5";  FormatFixed(134, 1, '.') == "134.0"
//   FormatFixed(0.25L, 1, ',') == "0,3";      FormatFixed(-0.125L, 2, ',') == "-0,13"
//   FormatFixed(-0.04L, 1, ',') == "0,0";     FormatFixed(2.5L, 0, ',') == "3"
//   FormatFixed(ParseQuantity("0,35", ','), 1, ',') == "0,4"  (the extended 0,35 lies below it)
//   FormatFixed(1.0L / 3, 18, ',') == "0,333333333333333000"
//   FormatFixed(2.999L, 2, ',', TowardZero) == "2,99"; FormatFixed(853.31L, 1, ',', AwayFromZero) == "853,4"
//   FormatFixed(ParseQuantity("0,3", ','), 1, ',', AwayFromZero) == "0,3"  (0,3 in its fifteen digits)
std::string FormatFixed(Extended x, int decimals, char separator,
                        FixedRounding rounding = FixedRounding::HalfAwayFromZero);

// The value as its number text shows it: x written by FormatQuantity and
// read back. A figure is decided on as shown, so that a verdict never
// disagrees with the digits beside it; infinities and not-a-number are
// returned as they are.
//   AsShown(3 - 1e-18L) == 3  (the fifteen digits "3")
//   AsShown(2.0L / 3) == ParseQuantity("0.666666666666667", '.')
Extended AsShown(Extended x);

// Writes a count in decimal without leading zeros, "-" before a negative one.
//   FormatCount(0) == "0";  FormatCount(-42) == "-42"
//   FormatCount(INT64_MIN) == "-9223372036854775808"
std::string FormatCount(std::int64_t n);

// The integer part of x, truncated toward zero. Throws EInvalidOp when it lies
// outside -2^63 .. 2^63-1 or x is not a number.
//   TruncateToCount(0.96L) == 0;  TruncateToCount(-2.9L) == -2
//   TruncateToCount(9.3e18L) throws EInvalidOp
std::int64_t TruncateToCount(Extended x);

// Exact text equality: same length, same byte at every position.
//   TextEquals("Protok vode", "Protok vode") == true
//   TextEquals("Protok vode ", "Protok vode") == false
bool TextEquals(std::string_view a, std::string_view b);

// The decimal separator from the regional settings' text for it (UTF-8):
// its one character, or the full stop when the setting is empty, longer than
// one character, or a character outside ASCII.
//   SeparatorFromSetting(",") == ',';  SeparatorFromSetting("") == '.'
//   SeparatorFromSetting("\u066B") == '.'
char SeparatorFromSetting(std::string_view setting);

}  // namespace zk

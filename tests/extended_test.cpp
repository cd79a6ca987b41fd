// The checked 80-bit arithmetic and the failure classes.
#include "numtext/extended.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <type_traits>

#include "numtext/failures.h"

namespace zk {

// Stored fields in a failure message as the x87 keeps them: 3FFF:8000000000000000.
void PrintTo(const ExtendedBits& bits, std::ostream* out) {
  *out << std::hex << std::uppercase << bits.signExponent << ':' << bits.significand << std::dec << std::nouppercase;
}

namespace {

TEST(Failures, ClassesMessagesAndBases) {
  EXPECT_EQ(EZeroDivide().Message(), "Floating point division by zero");
  EXPECT_EQ(EInvalidOp().Message(), "Invalid floating point operation");
  EXPECT_EQ(EOverflow().Message(), "Floating point overflow");
  EXPECT_EQ(ConvertFailure("  ").Message(), "'  ' is not a valid floating point value");
  // The arithmetic kinds are EMathError, EExternal and Exception, nearest first.
  try {
    throw EOverflow();
  } catch (const EMathError& e) {
    EXPECT_STREQ(e.ClassName(), "EOverflow");
    EXPECT_NE(dynamic_cast<const EExternal*>(&e), nullptr);
  }
  const Exception& convert = ConvertFailure("x");
  EXPECT_STREQ(convert.ClassName(), "EConvertError");
  EXPECT_EQ(dynamic_cast<const EExternal*>(&convert), nullptr);
  EXPECT_STREQ(EAbort("").ClassName(), "EAbort");
}

TEST(CheckedArithmetic, FaultsThrowTheirClasses) {
  EXPECT_THROW(Div(1, 0), EZeroDivide);
  EXPECT_THROW(Div(-1, 0), EZeroDivide);
  EXPECT_THROW(Div(0, 0), EInvalidOp);
  EXPECT_THROW(Mul(1e4000L, 1e4000L), EOverflow);
  EXPECT_THROW(Add(kLargestExtended, kLargestExtended), EOverflow);
  EXPECT_THROW(Div(kLargestExtended, 0.5L), EOverflow);
  EXPECT_THROW(Mul(std::nanl(""), 1), EInvalidOp);
}

TEST(CheckedArithmetic, UnderflowAndInexactAreSilent) {
  EXPECT_EQ(Mul(kSmallestSubnormalExtended, 0.25L), 0);
  EXPECT_GT(Div(kSmallestNormalExtended, 4), 0);  // subnormal
  EXPECT_EQ(Div(1, 3), 1.0L / 3);
}

// Products are rounded to the 64-bit significand, not to double: 1 + 2^-60 survives.
TEST(CheckedArithmetic, KeepsSixtyFourBitSignificand) {
  EXPECT_NE(Add(1, 0x1p-60L), 1);
  EXPECT_EQ(Add(1, 0x1p-65L), 1);
}

TEST(StoreDouble, OverflowFailsUnderflowDoesNot) {
  EXPECT_EQ(StoreDouble(0.5L), 0.5);
  EXPECT_THROW(StoreDouble(1e400L), EOverflow);
  EXPECT_THROW(StoreDouble(-1e400L), EOverflow);
  EXPECT_EQ(StoreDouble(1e-400L), 0);
  EXPECT_GT(StoreDouble(1e-310L), 0);  // a subnormal double
  EXPECT_EQ(StoreDouble(DBL_MAX), DBL_MAX);
  // Just above DBL_MAX but below its rounding boundary still rounds to DBL_MAX.
  EXPECT_EQ(StoreDouble(static_cast<Extended>(DBL_MAX) * (1 + 0x1p-60L)), DBL_MAX);
}

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

// Whether ExtendedFromParts(S, E) is a constant expression.
template <std::uint64_t S, int E>
constexpr bool kConstantFromParts = requires { typename std::integral_constant<bool, (ExtendedFromParts(S, E), true)>; };

// significand × 2^exponent exactly through the whole range, with gradual
// underflow down to the smallest subnormal, at run time and as constants.
TEST(ExtendedFromParts, ExactThroughTheWholeRange) {
  const struct {
    std::uint64_t significand;
    int exponent;
    ExtendedBits bits;
  } cases[] = {
      {1, 0, {0x3FFF, kTop}},                                     // 1
      {0xE666666666666666, -62, {0x4000, 0xE666666666666666}},    // 3.6
      {0, -20000, {0, 0}},                                        // zero, whatever the exponent
      {1, -16445, {0x0000, 1}},                                   // smallest subnormal
      {2, -16446, {0x0000, 1}},                                   // the same
      {5, -16444, {0x0000, 10}},                                  // a subnormal
      {0x7FFFFFFFFFFFFFFF, -16445, {0x0000, kTop - 1}},           // largest subnormal
      {0xFFFFFFFFFFFFFFFE, -16446, {0x0000, kTop - 1}},           // the same
      {1, -16382, {0x0001, kTop}},                                // smallest normal
      {~std::uint64_t{0}, -16445, {0x0001, ~std::uint64_t{0}}},  // smallest exponent, every bit
      {1, 16383, {0x7FFE, kTop}},                                 // largest power of two
      {~std::uint64_t{0}, 16320, {0x7FFE, ~std::uint64_t{0}}},   // largest finite
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BitsOf(ExtendedFromParts(c.significand, c.exponent)), c.bits)
        << std::hex << c.significand << std::dec << " * 2^" << c.exponent;
  }
  static constexpr Extended kSmallest = ExtendedFromParts(1, -16445);
  static constexpr Extended kLargestSubnormal = ExtendedFromParts(0x7FFFFFFFFFFFFFFF, -16445);
  static constexpr Extended kLargest = ExtendedFromParts(~std::uint64_t{0}, 16320);
  EXPECT_EQ(BitsOf(kSmallest), (ExtendedBits{0x0000, 1}));
  EXPECT_EQ(BitsOf(kLargestSubnormal), (ExtendedBits{0x0000, kTop - 1}));
  EXPECT_EQ(BitsOf(kLargest), (ExtendedBits{0x7FFE, ~std::uint64_t{0}}));
  EXPECT_TRUE((kConstantFromParts<1, -16445>));
}

// What is not exactly an extended value (it would need rounding, or lies
// beyond the largest finite value) is refused: std::range_error at run
// time, no constant at compile time.
TEST(ExtendedFromParts, RefusesWhatIsNotExactlyAnExtendedValue) {
  const struct {
    std::uint64_t significand;
    int exponent;
  } cases[] = {
      {1, -16446},                   // half the smallest subnormal
      {3, -16446},                   // one and a half smallest subnormals
      {11, -16448},                  // 1.375 smallest subnormals (rounded stepwise: 2)
      {~std::uint64_t{0}, -16446},   // one bit below the resolution
      {1, 16384},                    // twice the largest power of two
      {~std::uint64_t{0}, 16321},    // twice the largest finite value
      {1, INT_MAX}, {1, INT_MIN},    // exponents whose arithmetic must not overflow
  };
  for (const auto& c : cases) {
    EXPECT_THROW(ExtendedFromParts(c.significand, c.exponent), std::range_error)
        << std::hex << c.significand << std::dec << " * 2^" << c.exponent;
  }
  EXPECT_FALSE((kConstantFromParts<1, -16446>));
  EXPECT_FALSE((kConstantFromParts<11, -16448>));
  EXPECT_FALSE((kConstantFromParts<1, 16384>));
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// The error box appends a full stop when the last byte's code lies above
// that of the full stop itself.
TEST(ClosingFullStop, ByTheLastCharactersCode) {
  const struct {
    const char *message, *shown;
  } cases[] = {
      {"Floating point overflow", "Floating point overflow."},
      {"Done.", "Done."},
      {"(5)", "(5)"},
      {"96 %", "96 %"},
      {"trailing ", "trailing "},
      {"really?", "really?."},
      {"kapaciteta:", "kapaciteta:."},
      {"'1,5' is not a valid floating point value", "'1,5' is not a valid floating point value."},
      {"x/", "x/."},
      {"42", "42."},
      {"količina", "količina."},
      {"uređaj đ", "uređaj đ."},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WithClosingFullStop(c.message), c.shown) << '"' << c.message << '"';
}

}  // namespace
}  // namespace zk

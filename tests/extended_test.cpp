// The checked 80-bit arithmetic and the failure classes.
#include "numtext/extended.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "numtext/failures.h"

namespace zk {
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

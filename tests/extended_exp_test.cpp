// The exponential from + − × ÷: its accuracy against the x87 library, the
// same bits on every processor, and its failures.
#include "numtext/extended_exp.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "numtext/failures.h"

namespace zk {
namespace {

// The sweep of both tests below: x = i ÷ 1000 for i = -20000 .. 20000, which
// covers every argument the CT regression can produce (about 3.6 .. 7.2).
template <typename Visit>
void SweepMinus20To20(Visit visit) {
  for (int i = -20000; i <= 20000; ++i) visit(Div(i, 1000));
}

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
// The place of a non-negative finite value among all extended values:
// neighbours differ by 1, so the difference of two places counts the units
// in the last place between them.
__int128 Place(Extended x) {
  const ExtendedBits bits = BitsOf(x);
  const int biased = bits.signExponent & 0x7FFF;
  return (biased == 0 ? 0 : static_cast<__int128>(biased - 1) << 63) + bits.significand;
}

std::int64_t UlpsBetween(Extended a, Extended b) {
  const __int128 d = Place(a) - Place(b);
  return static_cast<std::int64_t>(d < 0 ? -d : d);
}

// The C library's expl on the x87 is the reference.
long double Reference(Extended x) { return ::expl(static_cast<long double>(x)); }

TEST(ExpExtended, WithinOneUlpOfTheLibraryFromMinus20To20) {
  std::int64_t worst = 0;
  Extended worstAt = 0;
  int inexact = 0;
  SweepMinus20To20([&](Extended x) {
    const std::int64_t ulps = UlpsBetween(ExpExtended(x), Extended(Reference(x)));
    if (ulps != 0) ++inexact;
    if (ulps > worst) {
      worst = ulps;
      worstAt = x;
    }
  });
  EXPECT_LE(worst, 1) << "at x = " << static_cast<long double>(worstAt);
  // Most results are the library's to the last bit (4410 of 40001 are
  // one unit apart).
  EXPECT_LT(inexact, 40001 / 8) << inexact << " of 40001 differ from the library";
}

TEST(ExpExtended, WithinOneUlpAcrossTheWholeRange) {
  // Normal results from about -11355 to 11356, then subnormal ones, whose
  // fewer bits are rounded once.
  for (Extended x = -11355; x < 11356; x = Add(x, 7.123L)) {
    EXPECT_LE(UlpsBetween(ExpExtended(x), Extended(Reference(x))), 1) << static_cast<long double>(x);
  }
  for (Extended x = -11398; x < -11355; x = Add(x, 0.37L)) {
    EXPECT_LE(UlpsBetween(ExpExtended(x), Extended(Reference(x))), 1) << static_cast<long double>(x);
  }
  EXPECT_EQ(ExpExtended(11356.5L), Extended(Reference(11356.5L)));
}
#endif

// Golden bits, computed once on the x87 and required of every build: the
// hardware, the software type (scripts/test-soft.sh), arm64 and, through the
// CT regression, WebAssembly.
TEST(ExpExtended, SameBitsOnEveryProcessor) {
  const struct {
    Extended x;
    ExtendedBits bits;
  } cases[] = {
      {0, {0x3FFF, 0x8000000000000000}},
      {1, {0x4000, 0xADF85458A2BB4A9A}},  // one unit below the extended nearest e
      {-1, {0x3FFD, 0xBC5AB1B16779BE36}},
      {Div(47408, 10000), {0x4005, 0xE50D33C7848D589D}},  // Example H-3's exponent, 4.7408
      {0.5L, {0x3FFF, 0xD3094C70F034DE4C}},
      {20, {0x401B, 0xE758445B47402011}},
      {-20, {0x3FE2, 0x8DA432AF9B933730}},
      {11356.5L, {0x7FFE, 0xFA13DBA329DD768D}},
      {-11390, {0x0000, 0x0000000000001A0E}},  // subnormal,
  };
  for (const auto& c : cases) EXPECT_EQ(BitsOf(ExpExtended(c.x)), c.bits) << static_cast<double>(c.x);

  // All 40001 results of the sweep, folded into one FNV-1a hash of their bits.
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  const auto fold = [&hash](std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i, v >>= 8) hash = (hash ^ (v & 0xFF)) * 0x100000001B3ULL;
  };
  SweepMinus20To20([&](Extended x) {
    const ExtendedBits bits = BitsOf(ExpExtended(x));
    fold(bits.signExponent, 2);
    fold(bits.significand, 8);
  });
  EXPECT_EQ(hash, 0x5FC5E5064A499621ULL);
}

TEST(ExpExtended, ExactWhereTheValueIs) {
  EXPECT_EQ(ExpExtended(0), 1);
  EXPECT_EQ(ExpExtended(-0.0L), 1);
  // Far below the range: zero, without failure.
  EXPECT_EQ(ExpExtended(-11500.5L), 0);
  EXPECT_EQ(ExpExtended(-1e4000L), 0);
  // Subnormal results stay above zero down to about -11398.8.
  EXPECT_GT(ExpExtended(-11398), 0);
  EXPECT_LT(ExpExtended(-11360), kSmallestNormalExtended);
}

TEST(ExpExtended, FailuresOfTheCheckedArithmetic) {
  EXPECT_THROW(ExpExtended(std::numeric_limits<long double>::quiet_NaN()), EInvalidOp);
  EXPECT_THROW(ExpExtended(kExtendedInfinity), EInvalidOp);
  EXPECT_THROW(ExpExtended(-kExtendedInfinity), EInvalidOp);
  EXPECT_THROW(ExpExtended(11356.6L), EOverflow);  // e^11356.6 > the largest extended value
  EXPECT_THROW(ExpExtended(11357.5L), EOverflow);
  EXPECT_THROW(ExpExtended(1e4000L), EOverflow);
}

}  // namespace
}  // namespace zk

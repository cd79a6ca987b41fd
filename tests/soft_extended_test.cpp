// The software extended type against the x87 itself: every operation must give
// the hardware's bits. Built only on x86, where long double is the x87 format.
#include "numtext/soft_extended.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <stdexcept>

#include "numtext/extended.h"

#include "x87_bits.h"

namespace zk {
namespace {

using x87::Bits;
using x87::Hard;
using x87::OfHard;
using x87::Soft;

// Bit for bit, not-a-number results included.
::testing::AssertionResult Same(const char* what, Bits a, Bits b, long double hard, SoftExtended soft) {
  if (x87::SameBits(hard, soft)) return ::testing::AssertionSuccess();
  const Bits h = OfHard(hard);
  std::ostringstream message;  // in one stream: the failure's << does not keep std::hex
  message << std::hex << what << " of " << a.se << ":" << a.sig << " and " << b.se << ":" << b.sig << ": hardware "
          << h.se << ":" << h.sig << ", software " << soft.SignExponent() << ":" << soft.Significand();
  return ::testing::AssertionFailure() << message.str();
}

void CheckAll(Bits a, Bits b) {
  const long double ha = Hard(a), hb = Hard(b);
  const SoftExtended sa = Soft(a), sb = Soft(b);
  EXPECT_TRUE(Same("+", a, b, ha + hb, sa + sb));
  EXPECT_TRUE(Same("-", a, b, ha - hb, sa - sb));
  EXPECT_TRUE(Same("*", a, b, ha * hb, sa * sb));
  EXPECT_TRUE(Same("/", a, b, ha / hb, sa / sb));
  EXPECT_EQ(ha < hb, sa < sb) << std::hex << a.se << ":" << a.sig << " < " << b.se << ":" << b.sig;
  EXPECT_EQ(ha == hb, sa == sb) << std::hex << a.se << ":" << a.sig << " == " << b.se << ":" << b.sig;
}

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

// The operands that break software floats, each paired with every other.
const Bits kEdges[] = {
    {0x0000, 0},                      // +0
    {0x8000, 0},                      // -0
    {0x0000, 1},                      // smallest subnormal
    {0x0000, kTop - 1},               // largest subnormal
    {0x0001, kTop},                   // smallest normal
    {0x3FFF, kTop},                   // 1
    {0xBFFF, kTop},                   // -1
    {0x3FFF, kTop | 1},               // 1 + one unit in the last place
    {0x3FFF, ~std::uint64_t{0}},      // just below 2
    {0x3FFE, ~std::uint64_t{0}},      // just below 1
    {0x4000, 0xC000000000000000ULL},  // 3
    {0x7FFE, ~std::uint64_t{0}},      // largest finite
    {0xFFFE, ~std::uint64_t{0}},      // most negative finite
    {0x7FFF, kTop},                   // +infinity
    {0xFFFF, kTop},                   // -infinity
    {0x7FFF, 0xC000000000000000ULL},  // quiet not-a-number
    {0xFFFF, 0xC000000000000000ULL},  // the default not-a-number
    {0x3FC0, kTop | 0x8000000000ULL},  // a tie at the 64th bit when added to 1
    {0x4002, 0xA000000000000000ULL},  // 10
    {0x3FFB, 0xCCCCCCCCCCCCCCCDULL},  // 0.1
    {0x4000, 0xE666666666666666ULL},  // 3.6
    {0x403D, kTop},                   // 2^62
    {0x403E, kTop},                   // 2^63
    {0x0000, 0x8000000000000000ULL},  // pseudo-denormal (integer bit, exponent 0)
    {0x7FFF, kTop | 1},               // signalling not-a-number, lowest payload bit
    {0xFFFF, 0xA000000000000000ULL},  // negative signalling not-a-number, top payload bit
    {0xFFFF, 0xC000000000000001ULL},  // negative quiet not-a-number with a payload
    {0x7FFF, ~std::uint64_t{0}},      // quiet not-a-number, every payload bit
    {0x7FFF, 0x4000000000000000ULL},  // pseudo-not-a-number (no integer bit): rejected
    {0x7FFF, 0},                      // pseudo-infinity: rejected
    {0x3FFF, 0x4000000000000000ULL},  // unnormal: rejected
};

// One operand rounded to an integer, as frndint does it (toward zero or to
// nearest), and stored to double, as fstp m64 does it: a not-a-number comes
// out quiet with its sign and payload (in a double, its top 51 bits), a
// rejected encoding as the default not-a-number.
void CheckUnary(Bits b) {
  const long double h = Hard(b);
  const SoftExtended s = Soft(b);
  EXPECT_TRUE(Same("trunc", b, b, x87::FrndintTowardZero(h), Trunc(s)));
  EXPECT_TRUE(Same("rint", b, b, x87::Frndint(h), RoundToInteger(s)));
  const std::uint64_t hd = x87::BitsOfDouble(x87::Fstp64(h));
  const std::uint64_t sd = x87::BitsOfDouble(static_cast<double>(s));
  EXPECT_TRUE(hd == sd) << std::hex << "to double of " << b.se << ":" << b.sig << ": hardware " << hd
                        << ", software " << sd;
}

TEST(SoftExtended, EveryPairOfEdgeOperandsAsTheHardware) {
  for (const Bits& a : kEdges) {
    for (const Bits& b : kEdges) CheckAll(a, b);
  }
}

TEST(SoftExtended, UnaryOperationsOfEveryEdgeOperandAsTheHardware) {
  for (const Bits& b : kEdges) CheckUnary(b);
}

// Ties at the 64th bit, carries into the exponent and gradual underflow:
// operands built to land exactly there.
TEST(SoftExtended, TiesCarriesAndUnderflowAsTheHardware) {
  const Bits cases[][2] = {
      {{0x3FFF, ~std::uint64_t{0}}, {0x3FBF, kTop}},            // carry into the exponent
      {{0x3FFF, kTop | 1}, {0x3FBF, kTop}},                     // tie, odd: rounds up
      {{0x3FFF, kTop | 2}, {0x3FBF, kTop}},                     // tie, even: stays
      {{0x0001, kTop}, {0x3FFE, kTop}},                         // smallest normal ÷ 2 → subnormal
      {{0x0001, kTop | 1}, {0x4000, kTop}},                     // subnormal with a tie
      {{0x0002, ~std::uint64_t{0}}, {0x3FFE, ~std::uint64_t{0}}},  // rounds up to the smallest normal
      {{0x2000, kTop}, {0x2000, kTop}},                         // product far below the range
      {{0x6000, kTop}, {0x6000, kTop}},                         // product beyond it
      {{0x7FFE, ~std::uint64_t{0}}, {0x3FBE, kTop}},            // just stays finite
  };
  for (const auto& c : cases) CheckAll(c[0], c[1]);
}

// Random operands of every class: the exponent field drawn so that normal,
// subnormal, special and near-boundary values all come up.
TEST(SoftExtended, RandomOperandsAsTheHardware) {
  std::mt19937_64 rng(20261217);
  const auto draw = [&rng]() {
    Bits b{};
    b.sig = rng();
    switch (rng() % 8) {
      case 0: b.se = 0; b.sig &= ~kTop; break;                                      // subnormal
      case 1: b.se = 0x7FFF; b.sig |= kTop; if (rng() & 1) b.sig = kTop; break;     // NaN or infinity
      case 2: b.se = static_cast<std::uint16_t>(1 + rng() % 80); b.sig |= kTop; break;        // near the bottom
      case 3: b.se = static_cast<std::uint16_t>(0x7FFE - rng() % 80); b.sig |= kTop; break;   // near the top
      case 4: b.se = 0; b.sig = 0; break;                                           // zero
      case 5: b.se = static_cast<std::uint16_t>(1 + rng() % 0x7FFF); b.sig &= ~kTop; break;  // rejected
      default: b.se = static_cast<std::uint16_t>(0x3FFF - 70 + rng() % 140); b.sig |= kTop;  // ordinary
    }
    if (rng() & 1) b.se |= 0x8000;
    return b;
  };
  for (int i = 0; i < 200000; ++i) {
    const Bits a = draw();
    const Bits b = draw();
    CheckAll(a, b);
    CheckUnary(a);
    if (HasFailure()) return;
  }
}

// From double as fld loads it: exact for every number, subnormal doubles
// included; a signalling not-a-number comes out quiet with its sign and its
// payload at the top of the significand.
TEST(SoftExtended, FromDoubleAsTheHardware) {
  const auto check = [](std::uint64_t u) {
    const Bits h = OfHard(x87::Fld64(x87::DoubleOfBits(u)));
    const SoftExtended s(x87::DoubleOfBits(u));
    EXPECT_TRUE(h.se == s.SignExponent() && h.sig == s.Significand())
        << std::hex << "double " << u << ": hardware " << h.se << ":" << h.sig << ", software " << s.SignExponent()
        << ":" << s.Significand();
  };
  const std::uint64_t cases[] = {
      0x0000000000000000,  // +0
      0x8000000000000000,  // -0
      0x0000000000000001,  // smallest subnormal
      0x800FFFFFFFFFFFFF,  // largest subnormal, negative
      0x0010000000000000,  // smallest normal
      0x3FF0000000000000,  // 1
      0x7FEFFFFFFFFFFFFF,  // largest finite
      0x7FF0000000000000,  // +infinity
      0xFFF0000000000000,  // -infinity
      0x7FF8000000000000,  // quiet not-a-number
      0xFFF8000000000000,  // the default not-a-number
      0x7FF8000000000001,  // quiet, lowest payload bit
      0x7FF0000000000001,  // signalling, lowest payload bit
      0xFFF4000000000000,  // signalling, negative, top payload bit
      0x7FF7FFFFFFFFFFFF,  // signalling, every payload bit
  };
  for (std::uint64_t u : cases) check(u);
  std::mt19937_64 rng(64);
  for (int i = 0; i < 20000 && !HasFailure(); ++i) {
    constexpr std::uint64_t kExponentField = 0x7FF0000000000000;
    std::uint64_t u = rng();
    if (i % 3 == 0) u |= kExponentField;   // not-a-number or infinity
    if (i % 3 == 1) u &= ~kExponentField;  // subnormal or zero
    check(u);
  }
}

// FromParts against fscale: where significand × 2^exponent is an extended
// value (the hardware's result scales back to the significand exactly), the
// same bits, with either sign; otherwise (below the smallest subnormal's
// resolution, beyond the largest finite value) refused. ExtendedFromParts
// likewise: where the hardware computes, that is its own version.
TEST(SoftExtended, FromPartsAsTheHardwareScales) {
  const auto check = [](std::uint64_t significand, int exponent) {
    const long double h = x87::Fscale(static_cast<long double>(significand), exponent);
    const bool exact = x87::Fscale(h, -exponent) == static_cast<long double>(significand);
    std::ostringstream what;
    what << std::hex << significand << std::dec << " * 2^" << exponent;
    if (!exact) {
      EXPECT_THROW(SoftExtended::FromParts(significand, exponent), std::range_error) << what.str();
      EXPECT_THROW(ExtendedFromParts(significand, exponent), std::range_error) << what.str();
      return;
    }
    const Bits none{};
    EXPECT_TRUE(Same("FromParts", none, none, h, SoftExtended::FromParts(significand, exponent))) << what.str();
    EXPECT_TRUE(Same("negative FromParts", none, none, -h, SoftExtended::FromParts(significand, exponent, true)))
        << what.str();
    const ExtendedBits bits = BitsOf(ExtendedFromParts(significand, exponent));
    EXPECT_TRUE(bits.signExponent == OfHard(h).se && bits.significand == OfHard(h).sig)
        << "ExtendedFromParts " << what.str();
  };
  const struct {
    std::uint64_t significand;
    int exponent;
  } cases[] = {
      {0, 0}, {0, -20000}, {0, 20000},               // zero, whatever the exponent
      {1, 0}, {0xE666666666666666, -62},             // 1, 3.6
      {1, -16445}, {2, -16446}, {5, -16445},         // subnormals
      {1, -16446}, {3, -16446}, {11, -16448},        // between subnormals: no exact value
      {0x7FFFFFFFFFFFFFFF, -16445},                  // largest subnormal
      {0xFFFFFFFFFFFFFFFE, -16446},                  // the same, one bit lower
      {~std::uint64_t{0}, -16446},                   // one bit below the resolution
      {kTop, -16445}, {1, -16382},                   // smallest normal
      {~std::uint64_t{0}, -16445},                   // smallest exponent, every significand bit
      {kTop + 1, -16446},                            // subnormal exponent, integer bit: no exact value
      {1, 16383}, {~std::uint64_t{0}, 16320},        // largest power of two, largest finite
      {1, 16384}, {~std::uint64_t{0}, 16321},        // beyond the range
      {kTop, 16321}, {1, 1 << 30}, {1, -(1 << 30)},  // far beyond
  };
  for (const auto& c : cases) check(c.significand, c.exponent);
  std::mt19937_64 rng(16445);
  for (int i = 0; i < 3000 && !HasFailure(); ++i) {
    const std::uint64_t significand = rng() >> (rng() % 64);
    const int offset = static_cast<int>(rng() % 160);
    switch (i % 3) {
      case 0: check(significand, -16445 - 80 + offset); break;  // around the smallest subnormal
      case 1: check(significand, 16383 - 64 - 80 + offset); break;  // around the largest finite
      default: check(significand, -80 + offset);
    }
  }
}

// Conversions: to double rounded once (subnormal doubles included), from
// double exactly, truncation and rounding to an integer.
TEST(SoftExtended, ConversionsAsTheHardware) {
  std::mt19937_64 rng(17);
  for (int i = 0; i < 100000; ++i) {
    Bits b{static_cast<std::uint16_t>((0x3FFF - 1100 + rng() % 2200) | (rng() & 1 ? 0x8000 : 0)), rng() | kTop};
    if (i % 10 == 0) b.se = static_cast<std::uint16_t>(0x3FFF - 1022 - 60 + rng() % 70);  // near double's bottom
    const long double h = Hard(b);
    const SoftExtended s = Soft(b);
    const double hd = static_cast<double>(h), sd = static_cast<double>(s);
    ASSERT_EQ(std::memcmp(&hd, &sd, sizeof hd), 0) << std::hex << b.se << ":" << b.sig;
    const SoftExtended back(hd);
    ASSERT_EQ(static_cast<long double>(back), static_cast<long double>(hd));
    ASSERT_TRUE(Same("trunc", b, b, __builtin_truncl(h), Trunc(s)));
    ASSERT_TRUE(Same("rint", b, b, __builtin_rintl(h), RoundToInteger(s)));
    ASSERT_TRUE(Same("from long double", b, b, h, SoftExtended(h)));
  }
  for (std::int64_t n : {std::int64_t{0}, std::int64_t{-1}, INT64_MIN, INT64_MAX, std::int64_t{1} << 53}) {
    EXPECT_TRUE(Same("from int64", {}, {}, static_cast<long double>(n), SoftExtended(n)));
    EXPECT_EQ(static_cast<std::int64_t>(SoftExtended(n)), n);
  }
  EXPECT_EQ(static_cast<std::uint64_t>(SoftExtended(~std::uint64_t{0})), ~std::uint64_t{0});
  EXPECT_EQ(BinaryExponent(SoftExtended(1)), 0);
  EXPECT_EQ(BinaryExponent(SoftExtended::FromBits(0, 1)), -16445);
}

}  // namespace
}  // namespace zk

// The 80-bit arithmetic environment.
//
// `Extended` is the x87 extended format: a 64-bit significand with an explicit
// integer bit and a 15-bit exponent. Every step of every formula is carried out
// in it, rounded to nearest with ties to even. The processor's exceptions stay
// masked; instead each checked operation below looks at its operands and result
// and throws:
//   - EInvalidOp  for 0/0 or a result that is not a number,
//   - EZeroDivide for a non-zero value divided by zero,
//   - EOverflow   for a finite computation whose result is beyond the range.
// Underflow and inexact results never fail: a result too small for the format
// becomes subnormal or zero.
//
// The one place that chooses how: where long double is the x87 format
// (x86-64 with GCC or Clang) the hardware computes; where it is another
// format (arm64, WebAssembly), or when built with ZK_SOFT_EXTENDED, the
// software type of soft_extended.h does, with the same bits for every
// operation. Either way the code needs GCC or Clang; MSVC is not supported.
#pragma once

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

#if defined(ZK_SOFT_EXTENDED) || !(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384)
#define ZK_EXTENDED_IN_SOFTWARE 1
#include "numtext/soft_extended.h"
#endif

namespace zk {

#if ZK_EXTENDED_IN_SOFTWARE
using Extended = SoftExtended;

// significand × 2^exponent, exactly: normal or subnormal, from the smallest
// subnormal 1 × 2^-16445 to the largest finite value (2^64 - 1) × 2^16320; a
// zero significand gives 0 whatever the exponent. Throws std::range_error
// for what is not exactly an extended value: a bit below 2^-16445 (the value
// would need rounding) or a value beyond the largest finite one; a constexpr
// constant from such parts does not compile.
//   ExtendedFromParts(0xE666666666666666, -62) is the extended nearest 3.6
//   ExtendedFromParts(1, -16445) is the smallest subnormal
//   ExtendedFromParts(3, -16446) and ExtendedFromParts(1, 16384) throw std::range_error
constexpr Extended ExtendedFromParts(std::uint64_t significand, int exponent) {
  return SoftExtended::FromParts(significand, exponent);
}
inline constexpr Extended kExtendedInfinity = SoftExtended::Infinity();
inline constexpr Extended kSmallestNormalExtended = SoftExtended::FromBits(1, std::uint64_t{1} << 63);
inline constexpr Extended kLargestExtended = SoftExtended::FromBits(0x7FFE, ~std::uint64_t{0});
inline constexpr Extended kSmallestSubnormalExtended = SoftExtended::FromBits(0, 1);
#else
using Extended = long double;

// As above.
constexpr Extended ExtendedFromParts(std::uint64_t significand, int exponent) {
  if (significand == 0) return 0;
  // Every set bit must lie between 2^-16445 and 2^16383 (exponents in 64
  // bits, which no int exponent overflows).
  const std::int64_t highest = std::int64_t{exponent} + 63 - std::countl_zero(significand);
  const std::int64_t lowest = std::int64_t{exponent} + std::countr_zero(significand);
  if (highest > 16383) throw std::range_error("ExtendedFromParts: beyond the largest finite extended value");
  if (lowest < -16445) throw std::range_error("ExtendedFromParts: below the resolution of the extended subnormals");
  // Then every step is exact: each value on the way holds the same bits
  // between the significand's place and the result's.
  Extended v = static_cast<Extended>(significand);  // exact: 64 bits
  for (; exponent > 0; --exponent) v *= 2;
  for (; exponent < 0; ++exponent) v /= 2;
  return v;
}
inline constexpr Extended kExtendedInfinity = std::numeric_limits<long double>::infinity();
inline constexpr Extended kSmallestNormalExtended = LDBL_MIN;
inline constexpr Extended kLargestExtended = LDBL_MAX;
inline constexpr Extended kSmallestSubnormalExtended = LDBL_TRUE_MIN;

inline bool IsNaN(Extended x) { return std::isnan(x); }
inline bool IsInf(Extended x) { return std::isinf(x); }
inline bool IsFinite(Extended x) { return std::isfinite(x); }
inline Extended Abs(Extended x) { return std::fabs(x); }
inline Extended CopySign(Extended magnitude, Extended sign) { return std::copysign(magnitude, sign); }
inline Extended Trunc(Extended x) { return std::trunc(x); }
// Ties to even: the rounding mode is the default, round to nearest.
inline Extended RoundToInteger(Extended x) { return std::rint(x); }
inline int BinaryExponent(Extended x) { return std::ilogb(x); }
#endif

// The bits as the x87 stores them: sign and biased exponent, significand.
//   BitsOf(1) == {0x3FFF, 0x8000000000000000};  FromBits(BitsOf(x)) is x
struct ExtendedBits {
  std::uint16_t signExponent;
  std::uint64_t significand;
  friend bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};
#if ZK_EXTENDED_IN_SOFTWARE
inline ExtendedBits BitsOf(Extended x) { return {x.SignExponent(), x.Significand()}; }
inline Extended FromBits(ExtendedBits bits) { return SoftExtended::FromBits(bits.signExponent, bits.significand); }
#else
inline ExtendedBits BitsOf(Extended x) {
  ExtendedBits bits{};
  std::memcpy(&bits.significand, &x, 8);
  std::memcpy(&bits.signExponent, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
  return bits;
}
inline Extended FromBits(ExtendedBits bits) {
  Extended x = 0;
  std::memcpy(&x, &bits.significand, 8);
  std::memcpy(reinterpret_cast<unsigned char*>(&x) + 8, &bits.signExponent, 2);
  return x;
}
#endif

// Exact constants of the formulas: the extended values nearest 3.6, 86.4
// and 0.01 (not the nearest doubles).
inline constexpr Extended kExtended3_6 = ExtendedFromParts(0xE666666666666666ULL, -62);
inline constexpr Extended kExtended86_4 = ExtendedFromParts(0xACCCCCCCCCCCCCCDULL, -57);
inline constexpr Extended kExtended0_01 = ExtendedFromParts(0xA3D70A3D70A3D70AULL, -70);

// a + b. Throws EOverflow when finite operands give an infinite sum.
//   Add(0.5L, 0.5L) == 1
Extended Add(Extended a, Extended b);

// a × b. Throws EOverflow when finite operands give an infinite product.
//   Mul(40, 3.6L) == 144 (to the last bit of the extended product)
//   Mul(1e4000L, 1e4000L) throws EOverflow
Extended Mul(Extended a, Extended b);

// a ÷ b. Throws EZeroDivide for b == 0 and a != 0, EInvalidOp for 0 ÷ 0,
// EOverflow when finite operands give an infinite quotient.
//   Div(14.4L, 15) ≈ 0.96
//   Div(1, 0) throws EZeroDivide; Div(0, 0) throws EInvalidOp
Extended Div(Extended a, Extended b);

// Stores an extended value into a double, rounded to nearest. Throws EOverflow
// when the value rounds beyond the double range; a value below the double range
// becomes a subnormal double or zero without failure.
//   StoreDouble(0.5L) == 0.5
//   StoreDouble(1e400L) throws EOverflow
//   StoreDouble(1e-400L) == 0
double StoreDouble(Extended value);

}  // namespace zk

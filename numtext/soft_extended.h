// The x87 80-bit extended format in software, for processors whose long
// double is another format (arm64, WebAssembly) and, on request, on x86-64.
// It needs GCC or Clang: it computes with their unsigned __int128 and their
// bit-count built-ins, which 64-bit processors and WebAssembly have.
//
// A value is a sign, a 15-bit biased exponent (bias 16383) and a 64-bit
// significand with an explicit integer bit (bit 63), exactly as the x87
// stores it:
//   exponent 1..32766, integer bit 1       normal:    significand × 2^(exponent - 16383 - 63)
//   exponent 0                             subnormal: significand × 2^(1 - 16383 - 63)
//   exponent 32767, significand 2^63       infinity
//   exponent 32767, integer bit and more   not-a-number (quiet when bit 62 is set)
// A pseudo-denormal (exponent 0 with the integer bit) has the subnormal's
// value, as on the x87. Encodings the x87 rejects (an exponent of 1..32767
// without the integer bit: unnormal, pseudo-infinity, pseudo-not-a-number)
// are operands of an invalid operation: they give the default not-a-number,
// as the x87 does with invalid operation masked.
//
// Every operation rounds to nearest with ties to even at 64 bits, with
// gradual underflow, exactly as the x87 with precision control at 64 bits
// and all exceptions masked: + − × ÷, the conversions from and to double
// and the rounding to an integer give the same bits as the hardware.
// Nothing here throws but FromParts, on parts that are not exactly an
// extended value; the checked operations of extended.h throw for the
// arithmetic.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <type_traits>

namespace zk {

class SoftExtended {
 public:
  constexpr SoftExtended() = default;

  // Exact from any integer and from double (every double is an extended
  // value). A not-a-number double keeps its sign and payload (at the top of
  // the significand) and comes out quiet, as the x87 loads a signalling one:
  //   SoftExtended(0.1) == FromParts(0x1999999999999A, -56)
  //   SoftExtended(double with bits 0x7FF0000000000001) has the fields 7FFF:C000000000000800
  template <typename Integer, std::enable_if_t<std::is_integral_v<Integer>, int> = 0>
  constexpr SoftExtended(Integer value) : SoftExtended(FromInteger(value)) {}  // NOLINT: implicit as the built-in
  SoftExtended(double value);                                                  // NOLINT
  SoftExtended(float value) : SoftExtended(static_cast<double>(value)) {}      // NOLINT
  // From the platform's long double, rounded to nearest (exact where long
  // double is the x87 format or double; binary128 has more bits), and back
  // (exact where long double is the x87 format or binary128). A
  // not-a-number becomes DefaultNaN() one way and the platform's quiet
  // not-a-number the other: its sign and payload are not kept. For tests and
  // tools that compare with the hardware; the program's own constants come
  // from FromParts.
  SoftExtended(long double value);  // NOLINT
  explicit operator long double() const;

  // The value from its parts, ±significand × 2^exponent, exactly: normal or
  // subnormal, from the smallest subnormal 1 × 2^-16445 to the largest finite
  // value (2^64 - 1) × 2^16320; a zero significand gives zero (-0 when
  // negative) whatever the exponent. Throws std::range_error for what is not
  // exactly an extended value: a bit below 2^-16445 (the value would need
  // rounding) or a value beyond the largest finite one; a constexpr
  // constant from such parts does not compile.
  //   FromParts(0xE666666666666666, -62) is the extended nearest 3.6
  //   FromParts(1, -16445) has the fields 0000:0000000000000001 (subnormal)
  //   FromParts(3, -16446) and FromParts(1, 16384) throw std::range_error
  static constexpr SoftExtended FromParts(std::uint64_t significand, int exponent, bool negative = false) {
    const std::uint16_t sign = negative ? 0x8000 : 0;
    if (significand == 0) return FromBits(sign, 0);
    const int shift = __builtin_clzll(significand);
    significand <<= shift;
    // value = significand × 2^(exponent - shift), with the integer bit set;
    // the biased exponent in 64 bits, which no int exponent overflows.
    const std::int64_t biased = std::int64_t{exponent} - shift + 63 + kBias;
    if (biased > 0x7FFE) throw std::range_error("FromParts: beyond the largest finite extended value");
    if (biased >= 1) return FromBits(static_cast<std::uint16_t>(sign | biased), significand);
    // Subnormal: exponent field 0 stands for 2^(1 - kBias - 63), so the
    // significand moves down by 1 - biased bits, none of which may be set.
    const std::int64_t down = 1 - biased;
    if (down > 63 || (significand & ((std::uint64_t{1} << down) - 1)) != 0) {
      throw std::range_error("FromParts: below the resolution of the extended subnormals");
    }
    return FromBits(sign, significand >> down);
  }

  // The stored fields, as the x87 keeps them in memory.
  static constexpr SoftExtended FromBits(std::uint16_t signExponent, std::uint64_t significand) {
    SoftExtended r;
    r.signExponent_ = signExponent;
    r.significand_ = significand;
    return r;
  }
  constexpr std::uint16_t SignExponent() const { return signExponent_; }
  constexpr std::uint64_t Significand() const { return significand_; }

  static constexpr SoftExtended Infinity(bool negative = false) {
    return FromBits(static_cast<std::uint16_t>(negative ? 0xFFFF : 0x7FFF), std::uint64_t{1} << 63);
  }
  // The default not-a-number ("real indefinite") of an invalid operation.
  static constexpr SoftExtended DefaultNaN() { return FromBits(0xFFFF, 0xC000000000000000ULL); }

  friend SoftExtended operator+(SoftExtended a, SoftExtended b);
  friend SoftExtended operator-(SoftExtended a, SoftExtended b);
  friend SoftExtended operator*(SoftExtended a, SoftExtended b);
  friend SoftExtended operator/(SoftExtended a, SoftExtended b);
  constexpr SoftExtended operator-() const { return FromBits(signExponent_ ^ 0x8000, significand_); }
  SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
  SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
  SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
  SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

  // Comparisons as IEEE: any comparison with not-a-number is false except !=;
  // +0 equals -0. Zeros, subnormals, normals and infinities, whose encodings
  // order as their magnitudes, are compared here; the rest out of line.
  friend bool operator==(SoftExtended a, SoftExtended b) {
    if (!a.OrdersAsEncoded() || !b.OrdersAsEncoded()) return EqualSlow(a, b);
    if (a.IsZero() && b.IsZero()) return true;
    return a.signExponent_ == b.signExponent_ && a.significand_ == b.significand_;
  }
  friend bool operator!=(SoftExtended a, SoftExtended b) { return !(a == b); }
  friend bool operator<(SoftExtended a, SoftExtended b) {
    if (!a.OrdersAsEncoded() || !b.OrdersAsEncoded()) return LessSlow(a, b);
    if (a.IsZero() && b.IsZero()) return false;
    if (a.Negative() != b.Negative()) return a.Negative();
    const bool magnitudeLess =
        a.BiasedExponent() < b.BiasedExponent() ||
        (a.BiasedExponent() == b.BiasedExponent() && a.significand_ < b.significand_);
    const bool magnitudeEqual = a.BiasedExponent() == b.BiasedExponent() && a.significand_ == b.significand_;
    return a.Negative() ? !magnitudeLess && !magnitudeEqual : magnitudeLess;
  }
  friend bool operator>(SoftExtended a, SoftExtended b) { return b < a; }
  friend bool operator<=(SoftExtended a, SoftExtended b) { return a < b || a == b; }
  friend bool operator>=(SoftExtended a, SoftExtended b) { return b < a || a == b; }

  // Rounded to nearest, ties to even, as fstp m64 stores it; beyond the
  // double range: infinity. A not-a-number comes out quiet with its sign and
  // the top 51 bits of its payload; an encoding the x87 rejects as the
  // default not-a-number double (bits 0xFFF8000000000000).
  //   static_cast<double>(FromParts(1, -1)) == 0.5
  //   static_cast<double>(FromBits(0xFFFF, 0xA000000000000000)) has the bits 0xFFFC000000000000
  //   static_cast<double>(FromBits(0x3FFF, 0x4000000000000000)) has the bits 0xFFF8000000000000
  explicit operator double() const;
  // Truncated toward zero; the caller keeps the value inside the range.
  explicit operator std::int64_t() const;
  explicit operator std::uint64_t() const;

  constexpr bool Negative() const { return (signExponent_ & 0x8000) != 0; }
  constexpr int BiasedExponent() const { return signExponent_ & 0x7FFF; }

  static constexpr int kBias = 16383;

  // The encoding's classes, as bit tests.
  constexpr bool IsZero() const { return BiasedExponent() == 0 && significand_ == 0; }
  // Zero, subnormal, normal or infinity: not a NaN, pseudo-denormal,
  // pseudo-infinity, pseudo-NaN or unnormal.
  constexpr bool OrdersAsEncoded() const {
    const int e = BiasedExponent();
    const bool integerBit = (significand_ >> 63) != 0;
    if (e == 0) return !integerBit;
    if (e == 0x7FFF) return significand_ == std::uint64_t{1} << 63;
    return integerBit;
  }

 private:
  static bool EqualSlow(SoftExtended a, SoftExtended b);
  static bool LessSlow(SoftExtended a, SoftExtended b);

  template <typename Integer>
  static constexpr SoftExtended FromInteger(Integer value) {
    if constexpr (static_cast<Integer>(-1) < 0) {
      if (value < 0) {
        // The magnitude as unsigned, also for the most negative value.
        return FromParts(static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(value), 0, true);
      }
    }
    return FromParts(static_cast<std::uint64_t>(value), 0);
  }

  std::uint64_t significand_ = 0;
  std::uint16_t signExponent_ = 0;
};

// Classification and the few functions the number text needs, each exact.
// The encodings the x87 rejects (pseudo-NaN, pseudo-infinity, unnormal)
// count as not-a-number, as the hardware treats them.
inline bool IsInf(SoftExtended x) {
  return x.BiasedExponent() == 0x7FFF && x.Significand() == std::uint64_t{1} << 63;
}
inline bool IsNaN(SoftExtended x) {
  const int e = x.BiasedExponent();
  if (e == 0x7FFF) return !IsInf(x);
  return e != 0 && (x.Significand() >> 63) == 0;
}
inline bool IsFinite(SoftExtended x) { return !IsNaN(x) && !IsInf(x); }
SoftExtended Abs(SoftExtended x);
SoftExtended CopySign(SoftExtended magnitude, SoftExtended sign);
// The integer part, toward zero; and the nearest integer, ties to even. As
// the x87 rounds (frndint): zeros, infinities and integers stay as they are
// (the sign of a zero result is x's); a not-a-number comes out quiet with
// its sign and payload; an encoding the x87 rejects gives DefaultNaN().
//   Trunc(-2.5) == -2; RoundToInteger(-2.5) == -2; RoundToInteger(3.5) == 4
//   Trunc(-0.25) is -0
//   Trunc(FromBits(0x7FFF, 0x8000000000000001)) has the fields 7FFF:C000000000000001
SoftExtended Trunc(SoftExtended x);
SoftExtended RoundToInteger(SoftExtended x);
// The binary exponent e of a finite non-zero x: 2^e <= |x| < 2^(e+1).
int BinaryExponent(SoftExtended x);

}  // namespace zk

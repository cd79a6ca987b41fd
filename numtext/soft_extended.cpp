#include "numtext/soft_extended.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace zk {
namespace {

using U128 = unsigned __int128;

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
constexpr int kMaxBiased = 0x7FFF;

enum class Kind { Zero, Finite, Infinity, NaN, Invalid };

// A value taken apart: finite values as significand × 2^exponent (the
// significand not necessarily normalised: subnormals keep their zeros).
struct Parts {
  Kind kind;
  bool negative;
  int exponent;  // of the significand's lowest bit
  std::uint64_t significand;
};

Parts Unpack(SoftExtended x) {
  const bool negative = x.Negative();
  const int biased = x.BiasedExponent();
  const std::uint64_t sig = x.Significand();
  if (biased == kMaxBiased) {
    if (!(sig & kIntegerBit)) return {Kind::Invalid, negative, 0, sig};  // pseudo-infinity, pseudo-NaN
    if (sig == kIntegerBit) return {Kind::Infinity, negative, 0, sig};
    return {Kind::NaN, negative, 0, sig};
  }
  if (biased == 0) {
    if (sig == 0) return {Kind::Zero, negative, 0, 0};
    // Subnormal (or pseudo-denormal, integer bit set): the value of biased exponent 1.
    return {Kind::Finite, negative, 1 - SoftExtended::kBias - 63, sig};
  }
  if (!(sig & kIntegerBit)) return {Kind::Invalid, negative, 0, sig};  // unnormal
  return {Kind::Finite, negative, biased - SoftExtended::kBias - 63, sig};
}

int LeadingZeros128(U128 m) {
  const auto hi = static_cast<std::uint64_t>(m >> 64);
  if (hi) return __builtin_clzll(hi);
  return 64 + __builtin_clzll(static_cast<std::uint64_t>(m));
}

// m shifted right by n bits, with every bit shifted out ORed into the lowest.
U128 ShiftRightJam(U128 m, int n) {
  if (n <= 0) return m;
  if (n >= 128) return m != 0 ? 1 : 0;
  const U128 lost = m & ((U128{1} << n) - 1);
  return (m >> n) | (lost != 0 ? 1 : 0);
}

// (high × 2^64 + low) ÷ d, for d > high: the quotient, which fits 64 bits,
// and the remainder. Only 64-bit operations (Knuth's algorithm D on 32-bit
// digits), so that where 128-bit division is a library routine, not an
// instruction (WebAssembly), it is not called.
//   Divide128By64(1, 0, 2^63 + 1, &r) == 1, r == 2^63 - 1
std::uint64_t Divide128By64(std::uint64_t high, std::uint64_t low, std::uint64_t d, std::uint64_t* remainder) {
  constexpr std::uint64_t kDigit = std::uint64_t{1} << 32;
  const int s = __builtin_clzll(d);
  d <<= s;
  const std::uint64_t dHigh = d >> 32;
  const std::uint64_t dLow = d & 0xffffffff;
  const std::uint64_t n32 = s == 0 ? high : (high << s) | (low >> (64 - s));
  const std::uint64_t n10 = low << s;
  const std::uint64_t n1 = n10 >> 32;
  const std::uint64_t n0 = n10 & 0xffffffff;
  std::uint64_t q1 = n32 / dHigh;
  std::uint64_t rhat = n32 - q1 * dHigh;
  while (q1 >= kDigit || q1 * dLow > kDigit * rhat + n1) {
    --q1;
    rhat += dHigh;
    if (rhat >= kDigit) break;
  }
  const std::uint64_t n21 = n32 * kDigit + n1 - q1 * d;  // modulo 2^64, exact
  std::uint64_t q0 = n21 / dHigh;
  rhat = n21 - q0 * dHigh;
  while (q0 >= kDigit || q0 * dLow > kDigit * rhat + n0) {
    --q0;
    rhat += dHigh;
    if (rhat >= kDigit) break;
  }
  *remainder = (n21 * kDigit + n0 - q0 * d) >> s;
  return q1 * kDigit + q0;
}

// The extended value nearest (-1)^negative × m × 2^exponent, ties to even,
// with gradual underflow and overflow to infinity.
SoftExtended RoundPack(bool negative, int exponent, U128 m) {
  const std::uint16_t sign = negative ? 0x8000 : 0;
  if (m == 0) return SoftExtended::FromBits(sign, 0);
  // Normalise: the top bit of m at bit 127.
  const int lz = LeadingZeros128(m);
  m <<= lz;
  exponent -= lz;
  // value = (m >> 64) × 2^(exponent + 64); the significand's biased exponent:
  long biased = static_cast<long>(exponent) + 64 + 63 + SoftExtended::kBias;
  if (biased >= kMaxBiased) return SoftExtended::Infinity(negative);
  if (biased <= 0) {
    // Subnormal: align to exponent field 0 (effective 1) before rounding once.
    m = ShiftRightJam(m, static_cast<int>(1 - biased));
    biased = 0;
  }
  std::uint64_t sig = static_cast<std::uint64_t>(m >> 64);
  const auto rest = static_cast<std::uint64_t>(m);
  if (rest > kIntegerBit || (rest == kIntegerBit && (sig & 1))) {
    ++sig;
    if (sig == 0) {  // carry out of the significand
      sig = kIntegerBit;
      ++biased;
    } else if (biased == 0 && (sig & kIntegerBit)) {
      biased = 1;  // a subnormal rounded up into the normal range
    }
  }
  if (biased >= kMaxBiased) return SoftExtended::Infinity(negative);
  return SoftExtended::FromBits(static_cast<std::uint16_t>(sign | biased), sig);
}

double DoubleOfBits(std::uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

SoftExtended Quiet(SoftExtended nan) { return SoftExtended::FromBits(nan.SignExponent(), nan.Significand() | kQuietBit); }

// The not-a-number an operation with not-a-number operands gives, as the
// x87 chooses it: of two, the one with the larger significand as stored (so
// a quiet one wins over a signalling one), the positive one when they are
// equal; always quieted.
SoftExtended PropagateNaN(SoftExtended a, const Parts& pa, SoftExtended b, const Parts& pb) {
  if (pa.kind == Kind::NaN && pb.kind == Kind::NaN) {
    if (pa.significand > pb.significand) return Quiet(a);
    if (pb.significand > pa.significand) return Quiet(b);
    return Quiet(pa.negative ? b : a);
  }
  return Quiet(pa.kind == Kind::NaN ? a : b);
}

bool AnyNaN(const Parts& pa, const Parts& pb) {
  return pa.kind == Kind::NaN || pb.kind == Kind::NaN;
}
bool AnyInvalid(const Parts& pa, const Parts& pb) {
  return pa.kind == Kind::Invalid || pb.kind == Kind::Invalid;
}

SoftExtended AddParts(SoftExtended a, SoftExtended b, bool negateB) {
  Parts pa = Unpack(a);
  Parts pb = Unpack(b);
  if (AnyInvalid(pa, pb)) return SoftExtended::DefaultNaN();
  if (AnyNaN(pa, pb)) return PropagateNaN(a, pa, b, pb);
  pb.negative = pb.negative != negateB;
  if (pa.kind == Kind::Infinity || pb.kind == Kind::Infinity) {
    if (pa.kind == Kind::Infinity && pb.kind == Kind::Infinity && pa.negative != pb.negative) {
      return SoftExtended::DefaultNaN();
    }
    return SoftExtended::Infinity(pa.kind == Kind::Infinity ? pa.negative : pb.negative);
  }
  if (pa.kind == Kind::Zero && pb.kind == Kind::Zero) {
    return SoftExtended::FromBits(pa.negative && pb.negative ? 0x8000 : 0, 0);
  }
  if (pa.kind == Kind::Zero) return RoundPack(pb.negative, pb.exponent, pb.significand);
  if (pb.kind == Kind::Zero) return RoundPack(pa.negative, pa.exponent, pa.significand);

  // Both finite and non-zero: significands at bits 125..62 (bit 126 free for
  // the carry of the sum), aligned with the lost bits kept as a sticky bit.
  U128 ma = static_cast<U128>(pa.significand) << 62;
  U128 mb = static_cast<U128>(pb.significand) << 62;
  int exponent = pa.exponent - 62;
  if (pa.exponent >= pb.exponent) {
    mb = ShiftRightJam(mb, pa.exponent - pb.exponent);
  } else {
    ma = ShiftRightJam(ma, pb.exponent - pa.exponent);
    exponent = pb.exponent - 62;
  }
  if (pa.negative == pb.negative) return RoundPack(pa.negative, exponent, ma + mb);
  if (ma == mb) return SoftExtended::FromBits(0, 0);  // exact cancellation: +0
  if (ma > mb) return RoundPack(pa.negative, exponent, ma - mb);
  return RoundPack(pb.negative, exponent, mb - ma);
}

}  // namespace

SoftExtended::SoftExtended(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0x7FF) {
    // A not-a-number keeps its sign and payload and comes out quiet, as fld
    // loads a signalling one.
    *this = fraction == 0 ? Infinity(negative)
                          : FromBits(static_cast<std::uint16_t>(negative ? 0xFFFF : 0x7FFF),
                                     kIntegerBit | kQuietBit | (fraction << 11));
    return;
  }
  if (biased == 0) {
    *this = FromParts(fraction, -1074, negative);
    return;
  }
  *this = FromParts(fraction | (std::uint64_t{1} << 52), biased - 1075, negative);
}

SoftExtended::SoftExtended(long double value) {
  if (std::isnan(value)) {
    *this = DefaultNaN();
    return;
  }
  if (std::isinf(value)) {
    *this = Infinity(value < 0);
    return;
  }
  const bool negative = std::signbit(value);
  if (value == 0) {
    *this = FromBits(negative ? 0x8000 : 0, 0);
    return;
  }
  // The top 64 bits and what lies below them, each exact in long double.
  int e = 0;
  const long double fraction = std::frexp(std::fabs(value), &e);  // in [0.5, 1)
  const long double top = std::floor(std::ldexp(fraction, 64));
  const long double below = std::ldexp(fraction, 64) - top;
  U128 m = static_cast<U128>(static_cast<std::uint64_t>(top)) << 2;
  if (below > 0.5L) m |= 3;
  else if (below == 0.5L) m |= 2;
  else if (below > 0) m |= 1;
  *this = RoundPack(negative, e - 66, m);
}

SoftExtended::operator long double() const {
  const Parts p = Unpack(*this);
  switch (p.kind) {
    case Kind::Zero: return p.negative ? -0.0L : 0.0L;
    case Kind::Infinity: return p.negative ? -HUGE_VALL : HUGE_VALL;
    case Kind::NaN:
    case Kind::Invalid: return std::nanl("");
    case Kind::Finite: break;
  }
  const long double magnitude = std::ldexp(static_cast<long double>(p.significand), p.exponent);
  return p.negative ? -magnitude : magnitude;
}

SoftExtended operator+(SoftExtended a, SoftExtended b) { return AddParts(a, b, false); }
SoftExtended operator-(SoftExtended a, SoftExtended b) { return AddParts(a, b, true); }

SoftExtended operator*(SoftExtended a, SoftExtended b) {
  const Parts pa = Unpack(a);
  const Parts pb = Unpack(b);
  if (AnyInvalid(pa, pb)) return SoftExtended::DefaultNaN();
  if (AnyNaN(pa, pb)) return PropagateNaN(a, pa, b, pb);
  const bool negative = pa.negative != pb.negative;
  if (pa.kind == Kind::Infinity || pb.kind == Kind::Infinity) {
    if (pa.kind == Kind::Zero || pb.kind == Kind::Zero) return SoftExtended::DefaultNaN();
    return SoftExtended::Infinity(negative);
  }
  if (pa.kind == Kind::Zero || pb.kind == Kind::Zero) return SoftExtended::FromBits(negative ? 0x8000 : 0, 0);
  return RoundPack(negative, pa.exponent + pb.exponent, static_cast<U128>(pa.significand) * pb.significand);
}

SoftExtended operator/(SoftExtended a, SoftExtended b) {
  Parts pa = Unpack(a);
  Parts pb = Unpack(b);
  if (AnyInvalid(pa, pb)) return SoftExtended::DefaultNaN();
  if (AnyNaN(pa, pb)) return PropagateNaN(a, pa, b, pb);
  const bool negative = pa.negative != pb.negative;
  if (pa.kind == Kind::Infinity) {
    if (pb.kind == Kind::Infinity) return SoftExtended::DefaultNaN();
    return SoftExtended::Infinity(negative);
  }
  if (pb.kind == Kind::Infinity) return SoftExtended::FromBits(negative ? 0x8000 : 0, 0);
  if (pb.kind == Kind::Zero) {
    if (pa.kind == Kind::Zero) return SoftExtended::DefaultNaN();
    return SoftExtended::Infinity(negative);
  }
  if (pa.kind == Kind::Zero) return SoftExtended::FromBits(negative ? 0x8000 : 0, 0);
  // Normalised significands in [2^63, 2^64).
  const int za = __builtin_clzll(pa.significand);
  const int zb = __builtin_clzll(pb.significand);
  const std::uint64_t sa = pa.significand << za;
  const std::uint64_t sb = pb.significand << zb;
  // sa / sb = 2^-64 × (q1 + r1 / sb). q1 lies in (2^63, 2^65): its bit 64
  // is sa ≥ sb, the rest a division of what remains below sb. It holds every
  // bit the result keeps; the fraction r1 / sb < 1 only decides the rounding,
  // by its first bit (2·r1 ≥ sb) and whether anything follows that bit.
  const bool above = sa >= sb;
  std::uint64_t r1 = 0;
  const U128 q1 = (static_cast<U128>(above) << 64) | Divide128By64(above ? sa - sb : sa, 0, sb, &r1);
  const bool half = r1 >= sb - r1;
  const bool more = half ? r1 != sb - r1 : r1 != 0;
  const U128 m = (q1 << 62) | (static_cast<U128>(half) << 61) | (more ? 1 : 0);
  // m ≈ sa / sb × 2^126
  const int exponent = (pa.exponent - za) - (pb.exponent - zb) - 126;
  return RoundPack(negative, exponent, m);
}

bool SoftExtended::EqualSlow(SoftExtended a, SoftExtended b) {
  const Parts pa = Unpack(a);
  const Parts pb = Unpack(b);
  if (pa.kind == Kind::NaN || pb.kind == Kind::NaN || AnyInvalid(pa, pb)) return false;
  if (pa.kind == Kind::Zero && pb.kind == Kind::Zero) return true;
  return !(a < b) && !(b < a);
}

bool SoftExtended::LessSlow(SoftExtended a, SoftExtended b) {
  const Parts pa = Unpack(a);
  const Parts pb = Unpack(b);
  if (pa.kind == Kind::NaN || pb.kind == Kind::NaN || AnyInvalid(pa, pb)) return false;
  if (pa.kind == Kind::Zero && pb.kind == Kind::Zero) return false;
  // Order by sign, then by magnitude; a pseudo-denormal compares by value.
  const auto magnitudeLess = [](const Parts& x, const Parts& y) {
    if (x.kind == Kind::Zero) return y.kind != Kind::Zero;
    if (y.kind == Kind::Zero) return false;
    if (x.kind == Kind::Infinity) return false;
    if (y.kind == Kind::Infinity) return true;
    // Compare significand × 2^exponent, both normalised.
    const int zx = __builtin_clzll(x.significand);
    const int zy = __builtin_clzll(y.significand);
    const int ex = x.exponent - zx;
    const int ey = y.exponent - zy;
    if (ex != ey) return ex < ey;
    return (x.significand << zx) < (y.significand << zy);
  };
  const bool aNeg = pa.negative && pa.kind != Kind::Zero;
  const bool bNeg = pb.negative && pb.kind != Kind::Zero;
  if (aNeg != bNeg) return aNeg;
  return aNeg ? magnitudeLess(pb, pa) : magnitudeLess(pa, pb);
}

SoftExtended::operator double() const {
  const Parts p = Unpack(*this);
  switch (p.kind) {
    case Kind::Zero: return p.negative ? -0.0 : 0.0;
    case Kind::Infinity: return p.negative ? -HUGE_VAL : HUGE_VAL;
    case Kind::NaN: {
      // As fstp m64 stores it: quiet, with the sign and the payload's top 51
      // bits; the lower 11 are cut off.
      const std::uint64_t sign = p.negative ? std::uint64_t{1} << 63 : 0;
      const std::uint64_t fraction = ((p.significand | kQuietBit) >> 11) & ((std::uint64_t{1} << 52) - 1);
      return DoubleOfBits(sign | (std::uint64_t{0x7FF} << 52) | fraction);
    }
    case Kind::Invalid: return DoubleOfBits(0xFFF8000000000000ULL);  // the default not-a-number
    case Kind::Finite: break;
  }
  // Round the significand to 53 bits (fewer in the subnormal range) once.
  const int z = __builtin_clzll(p.significand);
  const std::uint64_t sig = p.significand << z;
  const int exponent = p.exponent - z;      // value = sig × 2^exponent
  const int top = exponent + 63;            // 2^top <= value < 2^(top+1)
  int keep = 53;
  if (top < -1022) keep = 53 - (-1022 - top);  // subnormal double
  if (keep <= 0) {
    // Below half the smallest subnormal rounds to zero; above it, to it.
    const bool aboveHalf = keep == 0 && sig > kIntegerBit;
    const double r = aboveHalf ? 0x1p-1074 : 0.0;
    return p.negative ? -r : r;
  }
  const int drop = 64 - keep;
  std::uint64_t kept = sig >> drop;
  const std::uint64_t rest = sig & ((std::uint64_t{1} << drop) - 1);
  const std::uint64_t half = std::uint64_t{1} << (drop - 1);
  if (rest > half || (rest == half && (kept & 1))) ++kept;
  const double magnitude = std::ldexp(static_cast<double>(kept), exponent + drop);
  return p.negative ? -magnitude : magnitude;
}

SoftExtended::operator std::uint64_t() const {
  const SoftExtended t = Trunc(*this);
  const Parts p = Unpack(t);
  if (p.kind != Kind::Finite) return 0;
  if (p.exponent >= 0) return p.exponent >= 64 ? 0 : p.significand << p.exponent;
  return p.exponent <= -64 ? 0 : p.significand >> -p.exponent;
}

SoftExtended::operator std::int64_t() const {
  const auto magnitude = static_cast<std::uint64_t>(Abs(*this));
  return Negative() ? static_cast<std::int64_t>(std::uint64_t{0} - magnitude) : static_cast<std::int64_t>(magnitude);
}

SoftExtended Abs(SoftExtended x) {
  return SoftExtended::FromBits(static_cast<std::uint16_t>(x.SignExponent() & 0x7FFF), x.Significand());
}
SoftExtended CopySign(SoftExtended magnitude, SoftExtended sign) {
  return SoftExtended::FromBits(static_cast<std::uint16_t>((magnitude.SignExponent() & 0x7FFF) |
                                                           (sign.SignExponent() & 0x8000)),
                                magnitude.Significand());
}

namespace {

// x rounded to an integer: toward zero, or to nearest with ties to even.
SoftExtended ToInteger(SoftExtended x, bool nearest) {
  const Parts p = Unpack(x);
  switch (p.kind) {
    case Kind::Zero:
    case Kind::Infinity: return x;
    case Kind::NaN: return Quiet(x);
    case Kind::Invalid: return SoftExtended::DefaultNaN();
    case Kind::Finite: break;
  }
  if (p.exponent >= 0) return x;  // already whole
  const std::uint16_t sign = p.negative ? 0x8000 : 0;
  if (p.exponent <= -65) {
    return SoftExtended::FromBits(sign, 0);  // below 2^-1: zero either way
  }
  const int drop = -p.exponent;  // 1..64 fraction bits
  std::uint64_t whole = drop == 64 ? 0 : p.significand >> drop;
  const std::uint64_t rest = drop == 64 ? p.significand : p.significand & ((std::uint64_t{1} << drop) - 1);
  if (nearest) {
    const std::uint64_t half = std::uint64_t{1} << (drop - 1);
    if (rest > half || (rest == half && (whole & 1))) ++whole;
  }
  // With at least one fraction bit dropped, whole < 2^63 and its carry fits.
  if (whole == 0) return SoftExtended::FromBits(sign, 0);
  return SoftExtended::FromParts(whole, 0, p.negative);
}

}  // namespace

SoftExtended Trunc(SoftExtended x) { return ToInteger(x, false); }
SoftExtended RoundToInteger(SoftExtended x) { return ToInteger(x, true); }

int BinaryExponent(SoftExtended x) {
  const Parts p = Unpack(x);
  return p.exponent + 63 - __builtin_clzll(p.significand);
}

}  // namespace zk

// The x87's own extended values by their stored fields, for checking the
// software type against the hardware (x86 only, where long double is the
// x87 format).
#pragma once

#include <cstdint>
#include <cstring>

#include "numtext/soft_extended.h"

namespace zk::x87 {

struct Bits {
  std::uint16_t se;   // sign and biased exponent
  std::uint64_t sig;  // significand with its integer bit
};

inline long double Hard(Bits b) {
  long double x = 0;
  std::memcpy(&x, &b.sig, 8);
  std::memcpy(reinterpret_cast<unsigned char*>(&x) + 8, &b.se, 2);
  return x;
}

inline Bits OfHard(long double x) {
  Bits b{};
  std::memcpy(&b.sig, &x, 8);
  std::memcpy(&b.se, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
  return b;
}

inline SoftExtended Soft(Bits b) { return SoftExtended::FromBits(b.se, b.sig); }

// The x87's own instructions, as the references for the conversions: each
// runs the one instruction named, so that neither the compiler's constant
// folding nor a library routine stands in for the hardware.
//   Fld64(0x7FF0000000000001 as double) has the fields 7FFF:C000000000000800
inline long double Fld64(double d) {
  long double r;
  asm volatile("fldl %1" : "=t"(r) : "m"(d));
  return r;
}
inline double Fstp64(long double x) {
  double d;
  asm volatile("fstpl %0" : "=m"(d) : "t"(x) : "st");
  return d;
}
// frndint with the default rounding, to nearest with ties to even.
inline long double Frndint(long double x) {
  long double r;
  asm volatile("frndint" : "=t"(r) : "0"(x));
  return r;
}
// frndint with the rounding control set to toward zero, then restored.
inline long double FrndintTowardZero(long double x) {
  std::uint16_t saved = 0;
  asm volatile("fnstcw %0" : "=m"(saved));
  const auto chop = static_cast<std::uint16_t>(saved | 0x0C00);
  long double r;
  asm volatile("fldcw %1\n\tfrndint\n\tfldcw %2" : "=t"(r) : "m"(chop), "m"(saved), "0"(x));
  return r;
}
// x × 2^e rounded once, as fscale computes it.
inline long double Fscale(long double x, int e) {
  const long double scale = e;
  long double r;
  asm volatile("fscale" : "=t"(r) : "0"(x), "u"(scale));
  return r;
}

inline std::uint64_t BitsOfDouble(double d) {
  std::uint64_t u = 0;
  std::memcpy(&u, &d, sizeof u);
  return u;
}
inline double DoubleOfBits(std::uint64_t u) {
  double d = 0;
  std::memcpy(&d, &u, sizeof d);
  return d;
}

// The hardware's result and the software's, bit for bit (not-a-number
// results included: the x87 chooses which operand's not-a-number survives).
inline bool SameBits(long double hard, SoftExtended soft) {
  const Bits h = OfHard(hard);
  return h.se == soft.SignExponent() && h.sig == soft.Significand();
}

}  // namespace zk::x87

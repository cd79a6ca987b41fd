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

// The hardware's result and the software's, bit for bit (not-a-number
// results included: the x87 chooses which operand's not-a-number survives).
inline bool SameBits(long double hard, SoftExtended soft) {
  const Bits h = OfHard(hard);
  return h.se == soft.SignExponent() && h.sig == soft.Significand();
}

}  // namespace zk::x87

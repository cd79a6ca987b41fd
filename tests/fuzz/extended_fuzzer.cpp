// The software extended type against the x87: two operands from the input's
// bytes, every operation, the same bits (not-a-number results included). Any
// difference aborts with the operation's name.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "../x87_bits.h"
#include "fuzz_checks.h"

namespace {

using zk::fuzz::Check;
using zk::x87::SameBits;

// What one operand alone goes through: rounding to an integer both ways,
// storing to double, and its significand's bits read as a double and loaded.
void CheckUnary(const zk::x87::Bits& x) {
  const long double h = zk::x87::Hard(x);
  const zk::SoftExtended s = zk::x87::Soft(x);
  const std::uint64_t hd = zk::x87::BitsOfDouble(zk::x87::Fstp64(h));
  Check(hd == zk::x87::BitsOfDouble(static_cast<double>(s)), "to double");
  Check(SameBits(zk::x87::FrndintTowardZero(h), zk::Trunc(s)), "trunc");
  Check(SameBits(zk::x87::Frndint(h), zk::RoundToInteger(s)), "rint");
  const double d = zk::x87::DoubleOfBits(x.sig);
  Check(SameBits(zk::x87::Fld64(d), zk::SoftExtended(d)), "from double");
}

// significand × 2^exponent: where the hardware's fscale gives a value that
// scales back to the significand exactly, FromParts gives the same bits;
// otherwise it refuses.
void CheckFromParts(std::uint64_t significand, int exponent) {
  const long double h = zk::x87::Fscale(static_cast<long double>(significand), exponent);
  const bool exact = zk::x87::Fscale(h, -exponent) == static_cast<long double>(significand);
  try {
    const zk::SoftExtended s = zk::SoftExtended::FromParts(significand, exponent);
    Check(exact && SameBits(h, s), "from parts");
  } catch (const std::range_error&) {
    Check(!exact, "from parts refused");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 20) return 0;
  zk::x87::Bits a{}, b{};
  std::memcpy(&a.sig, data, 8);
  std::memcpy(&a.se, data + 8, 2);
  std::memcpy(&b.sig, data + 10, 8);
  std::memcpy(&b.se, data + 18, 2);
  const long double ha = zk::x87::Hard(a), hb = zk::x87::Hard(b);
  const zk::SoftExtended sa = zk::x87::Soft(a), sb = zk::x87::Soft(b);
  Check(SameBits(ha + hb, sa + sb), "sum");
  Check(SameBits(ha - hb, sa - sb), "difference");
  Check(SameBits(ha * hb, sa * sb), "product");
  Check(SameBits(ha / hb, sa / sb), "quotient");
  Check((ha < hb) == (sa < sb), "less");
  Check((ha == hb) == (sa == sb), "equal");
  CheckUnary(a);
  CheckUnary(b);
  // The second operand's sign and exponent field as a signed exponent.
  CheckFromParts(a.sig, static_cast<std::int16_t>(b.se));
  return 0;
}

// The software extended type against the x87: two operands from the input's
// bytes, every operation, the same bits (not-a-number results included). Any
// difference aborts with the operation's name.
#include <cstddef>
#include <cstdint>
#include <cstring>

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
  return 0;
}

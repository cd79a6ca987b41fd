// The software extended type against the x87: two operands from the input's
// bytes, every operation, the same bits (not-a-number results: both
// not-a-number). Any difference aborts with both results.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_checks.h"
#include "numtext/soft_extended.h"

namespace {

struct Bits {
  std::uint16_t se;
  std::uint64_t sig;
};

long double Hard(Bits b) {
  long double x = 0;
  std::memcpy(&x, &b.sig, 8);
  std::memcpy(reinterpret_cast<unsigned char*>(&x) + 8, &b.se, 2);
  return x;
}

void Compare(const char* what, long double hard, zk::SoftExtended soft) {
  if (hard != hard && zk::IsNaN(soft)) return;
  Bits h{};
  std::memcpy(&h.sig, &hard, 8);
  std::memcpy(&h.se, reinterpret_cast<unsigned char*>(&hard) + 8, 2);
  zk::fuzz::Check(h.se == soft.SignExponent() && h.sig == soft.Significand(), what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 20) return 0;
  Bits a{}, b{};
  std::memcpy(&a.sig, data, 8);
  std::memcpy(&a.se, data + 8, 2);
  std::memcpy(&b.sig, data + 10, 8);
  std::memcpy(&b.se, data + 18, 2);
  const long double ha = Hard(a), hb = Hard(b);
  const zk::SoftExtended sa = zk::SoftExtended::FromBits(a.se, a.sig), sb = zk::SoftExtended::FromBits(b.se, b.sig);
  Compare("sum", ha + hb, sa + sb);
  Compare("difference", ha - hb, sa - sb);
  Compare("product", ha * hb, sa * sb);
  Compare("quotient", ha / hb, sa / sb);
  zk::fuzz::Check((ha < hb) == (sa < sb), "less");
  zk::fuzz::Check((ha == hb) == (sa == sb), "equal");
  const double hd = static_cast<double>(ha), sd = static_cast<double>(sa);
  zk::fuzz::Check((hd != hd && sd != sd) || std::memcmp(&hd, &sd, sizeof hd) == 0, "to double");
  Compare("trunc", __builtin_truncl(ha), zk::Trunc(sa));
  Compare("rint", __builtin_rintl(ha), zk::RoundToInteger(sa));
  return 0;
}

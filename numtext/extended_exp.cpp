#include "numtext/extended_exp.h"

#include <array>

#include "numtext/failures.h"
#include "numtext/number_text.h"

namespace zk {
namespace {

// 1/ln 2 and ln 2 in two pieces (ln2hi + ln2lo agrees with ln 2 to about
// 2^-113): ln2hi is ln 2 cut after 48 significant bits, so that its product
// with any k up to 2^16 is exact.
constexpr Extended kInverseLn2 = ExtendedFromParts(0xB8AA3B295C17F0BCULL, -63);
constexpr Extended kLn2High = ExtendedFromParts(0xB17217F7D1CF0000ULL, -64);
constexpr Extended kLn2Low = ExtendedFromParts(0xF35793C7673007E6ULL, -113);

// 1/n! for n = 2 .. 17, each the nearest extended value (n! is exact in 64
// bits, so each is also Div(1, n!)). After r^17/17! the terms stay below
// 2^-78 for |r| <= ln 2 / 2.
constexpr std::array<Extended, 16> kInverseFactorials = {
    ExtendedFromParts(0x8000000000000000ULL, -64),  // 1/2!
    ExtendedFromParts(0xAAAAAAAAAAAAAAABULL, -66),  // 1/3!
    ExtendedFromParts(0xAAAAAAAAAAAAAAABULL, -68),  // 1/4!
    ExtendedFromParts(0x8888888888888889ULL, -70),  // 1/5!
    ExtendedFromParts(0xB60B60B60B60B60BULL, -73),  // 1/6!
    ExtendedFromParts(0xD00D00D00D00D00DULL, -76),  // 1/7!
    ExtendedFromParts(0xD00D00D00D00D00DULL, -79),  // 1/8!
    ExtendedFromParts(0xB8EF1D2AB6399C7DULL, -82),  // 1/9!
    ExtendedFromParts(0x93F27DBBC4FAE397ULL, -85),  // 1/10!
    ExtendedFromParts(0xD7322B3FAA271C7FULL, -89),  // 1/11!
    ExtendedFromParts(0x8F76C77FC6C4BDAAULL, -92),  // 1/12!
    ExtendedFromParts(0xB092309D43684BE5ULL, -96),  // 1/13!
    ExtendedFromParts(0xC9CBA54603E4E906ULL, -100),  // 1/14!
    ExtendedFromParts(0xD73F9F399DC0F88FULL, -104),  // 1/15!
    ExtendedFromParts(0xD73F9F399DC0F88FULL, -108),  // 1/16!
    ExtendedFromParts(0xCA963B81856A5359ULL, -112),  // 1/17!
};

// Beyond these the result is certainly infinite or certainly rounds to 0;
// between them k stays within ±16600, so that both halves of 2^k are normal
// powers of two.
constexpr int kOverflowAbove = 11357;
constexpr int kZeroBelow = -11500;

}  // namespace

Extended ExpExtended(Extended x) {
  if (!IsFinite(x)) throw EInvalidOp();
  if (x > kOverflowAbove) throw EOverflow();
  if (x < kZeroBelow) return 0;

  const Extended k = RoundToInteger(Mul(x, kInverseLn2));
  const Extended r = Add(Add(x, -Mul(k, kLn2High)), -Mul(k, kLn2Low));

  Extended p = kInverseFactorials.back();
  for (auto c = kInverseFactorials.rbegin() + 1; c != kInverseFactorials.rend(); ++c) p = Add(*c, Mul(r, p));
  p = Add(1, Mul(r, p));  // 1/1!
  p = Add(1, Mul(r, p));  // 1/0!

  const auto whole = static_cast<int>(TruncateToCount(k));  // |k| <= 16600
  const int half = whole >= 0 ? whole / 2 : -((1 - whole) / 2);  // ⌊k/2⌋
  return Mul(Mul(p, ExtendedFromParts(1, half)), ExtendedFromParts(1, whole - half));
}

}  // namespace zk

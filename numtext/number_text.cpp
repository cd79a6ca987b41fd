#include "numtext/number_text.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "numtext/failures.h"
#include "numtext/pow10_table.h"

namespace zk {
namespace {

constexpr int kNoPowerBeyond = 5120;  // |k| from here on: zero or infinity
// Exponent digits are read while the exponent so far is below this: any
// larger exponent already gives zero or infinity (above kNoPowerBeyond ÷ 10).
constexpr int kExponentReadBelow = 500;
// The number text shows at most this many significant digits, rounded from
// a first rounding to kFirstRoundingDigits (the sixteenth digit alone then
// decides, as the classic window's text did).
constexpr int kShownDigits = 15;
constexpr int kFirstRoundingDigits = 18;
// FormatFixed writes at most this many places (the digits of a 64-bit count).
constexpr int kMostFixedPlaces = 18;
constexpr Extended kTenToThe17 = static_cast<Extended>(100000000000000000ULL);
constexpr Extended kTenToThe18 = static_cast<Extended>(1000000000000000000ULL);
constexpr Extended kTwoToThe63 = static_cast<Extended>(std::uint64_t{1} << 63);

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal exponent N of a positive normal value a: 10^(N-1) <= a < 10^N.
// The binary exponent gives N or N-1; one comparison with the nearest extended
// 10^N settles it. Within a few units in the last place of a power of ten the
// comparison may pick either side; both give the same 15-digit text, because
// such a value rounds to the power of ten itself.
int DecimalExponent(Extended a) {
  const int binary = BinaryExponent(a);  // 2^binary <= a < 2^(binary+1)
  int n = static_cast<int>(std::floor(binary * 0.301029995663981195)) + 1;
  if (a >= ScaleByPowerOfTen(Extended(1), n)) ++n;
  return n;
}

// The whole number of a mantissa, built digit by digit as w × 10 + d with
// each step rounded to extended. While w stays below 2^64 every step is
// exact, so the digits gather in an integer until a further step could leave
// that range; from then on each step is the extended one.
class WholeNumber {
 public:
  void Add(int digit) {
    if (!inExtended_) {
      if (exact_ <= (UINT64_MAX - 9) / 10) {
        exact_ = exact_ * 10 + static_cast<std::uint64_t>(digit);
        return;
      }
      extended_ = static_cast<Extended>(exact_);  // exact: below 2^64
      inExtended_ = true;
    }
    extended_ = extended_ * 10;
    extended_ = extended_ + digit;
  }

  Extended Value() const { return inExtended_ ? extended_ : static_cast<Extended>(exact_); }

 private:
  std::uint64_t exact_ = 0;
  Extended extended_ = 0;
  bool inExtended_ = false;
};

// Appends the decimal digits of v (v > 0) to out.
void AppendDigits(std::string& out, std::uint64_t v) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

// The fifteen significant digits that the number text shows of a positive
// normal value a: a is about digits × 10^(exponent − 15), with
// 10^14 <= digits < 10^15. Rounded first to eighteen digits (to nearest,
// ties to even), then to fifteen by the sixteenth digit alone.
struct FifteenDigits {
  std::uint64_t digits;
  int exponent;
};

FifteenDigits FifteenDigitsOf(Extended a) {
  int n = DecimalExponent(a);
  Extended scaled = RoundToInteger(ScaleByPowerOfTen(a, kFirstRoundingDigits - n));
  if (scaled < kTenToThe17) {  // the comparison in DecimalExponent took the upper side
    --n;
    scaled = RoundToInteger(ScaleByPowerOfTen(a, kFirstRoundingDigits - n));
  }
  if (scaled >= kTenToThe18) {
    scaled = RoundToInteger(scaled / 10);
    ++n;
  }
  const auto digits18 = static_cast<std::uint64_t>(scaled);
  std::uint64_t digits = digits18 / 1000;
  if ((digits18 / 100) % 10 >= 5) ++digits;
  if (digits == 1000000000000000ULL) {
    digits = 100000000000000ULL;
    ++n;
  }
  return {digits, n};
}

}  // namespace

Extended ScaleByPowerOfTen(Extended v, int k) {
  if (k == 0) return v;
  if (k <= -kNoPowerBeyond) return CopySign(Extended(0), v);
  if (k >= kNoPowerBeyond) {
    return v == 0 ? v : CopySign(kExtendedInfinity, v);
  }
  const int m = k < 0 ? -k : k;
  const int units = m % 32;
  const int thirtyTwos = (m / 32) % 16;
  const int fiveTwelves = m / 512;
  if (k > 0) {
    v = v * pow10::kUnits[units];
    if (thirtyTwos != 0) v = v * pow10::kThirtyTwos[thirtyTwos];
    if (fiveTwelves != 0) v = v * pow10::kFiveTwelves[fiveTwelves];
  } else {
    v = v / pow10::kUnits[units];
    if (thirtyTwos != 0) v = v / pow10::kThirtyTwos[thirtyTwos];
    if (fiveTwelves != 0) v = v / pow10::kFiveTwelves[fiveTwelves];
  }
  return v;
}

Extended ParseQuantity(std::string_view text, char separator) {
  const char* p = text.data();
  const char* const end = p + text.size();

  while (p != end && *p == ' ') ++p;
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }

  // Every digit of the mantissa goes into one whole number, rounded to
  // extended after each step exactly as the digits are read.
  WholeNumber whole;
  bool mantissa = false;
  long long fractionDigits = 0;
  while (p != end && IsDigit(*p)) {
    whole.Add(*p - '0');
    mantissa = true;
    ++p;
  }
  if (p != end && *p == separator) {
    mantissa = true;
    ++p;
    while (p != end && IsDigit(*p)) {
      whole.Add(*p - '0');
      ++fractionDigits;
      ++p;
    }
  }
  if (!mantissa) throw ConvertFailure(text);

  int exponent = 0;
  if (p != end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool exponentNegative = false;
    if (p != end && (*p == '+' || *p == '-')) {
      exponentNegative = *p == '-';
      ++p;
    }
    // Digits are taken while the exponent so far is below 500; a digit after
    // that is left over and makes the text invalid.
    while (p != end && IsDigit(*p) && exponent < kExponentReadBelow) {
      exponent = exponent * 10 + (*p - '0');
      ++p;
    }
    if (exponentNegative) exponent = -exponent;
  }

  while (p != end && *p == ' ') ++p;
  if (p != end || IsInf(whole.Value())) throw ConvertFailure(text);

  long long k = exponent - fractionDigits;
  if (k < -kNoPowerBeyond) k = -kNoPowerBeyond;
  const Extended value = ScaleByPowerOfTen(whole.Value(), static_cast<int>(k));
  if (IsInf(value)) throw ConvertFailure(text);
  return negative ? -value : value;
}

std::string FormatQuantity(Extended x, char separator) {
  if (IsNaN(x)) return "NAN";
  if (IsInf(x)) return x < 0 ? "-INF" : "INF";
  const Extended a = Abs(x);
  if (a < kSmallestNormalExtended) return "0";

  const FifteenDigits fifteen = FifteenDigitsOf(a);
  std::uint64_t digits = fifteen.digits;
  const int n = fifteen.exponent;
  int count = kShownDigits;
  while (digits % 10 == 0) {
    digits /= 10;
    --count;
  }

  char buf[24];
  const char* d = buf;
  std::to_chars(buf, buf + sizeof buf, digits);

  std::string out;
  out.reserve(32);
  if (x < 0) out += '-';
  if (n > kShownDigits || n < -3) {
    out += d[0];
    if (count > 1) {
      out += separator;
      out.append(d + 1, static_cast<std::size_t>(count - 1));
    }
    out += 'E';
    int e = n - 1;
    if (e < 0) {
      out += '-';
      e = -e;
    }
    AppendDigits(out, static_cast<std::uint64_t>(e));
  } else if (n >= 1) {
    if (count <= n) {
      out.append(d, static_cast<std::size_t>(count));
      out.append(static_cast<std::size_t>(n - count), '0');
    } else {
      out.append(d, static_cast<std::size_t>(n));
      out += separator;
      out.append(d + n, static_cast<std::size_t>(count - n));
    }
  } else {
    out += '0';
    out += separator;
    out.append(static_cast<std::size_t>(-n), '0');
    out.append(d, static_cast<std::size_t>(count));
  }
  return out;
}

std::string FormatFixed(Extended x, int decimals, char separator, FixedRounding rounding) {
  if (decimals < 0 || decimals > kMostFixedPlaces) {
    throw std::invalid_argument("FormatFixed: 0 to 18 decimal places");
  }
  if (IsNaN(x)) return "NAN";
  if (IsInf(x)) return x < 0 ? "-INF" : "INF";

  // The whole number |x| × 10^decimals, rounded as asked from the fifteen
  // digits the number text shows; below the normal range: 0.
  std::string digits = "0";
  const Extended a = Abs(x);
  if (a >= kSmallestNormalExtended) {
    const FifteenDigits fifteen = FifteenDigitsOf(a);
    const int shift = fifteen.exponent - kShownDigits + decimals;
    if (shift >= 0) {
      digits = std::to_string(fifteen.digits);
      digits.append(static_cast<std::size_t>(shift), '0');
    } else {
      // The unit of the last place kept, in the fifteen digits; a place
      // beyond them keeps nothing of them but what rounding gives.
      const bool beyond = shift < -kShownDigits;
      std::uint64_t unit = 1;
      for (int i = beyond ? -kShownDigits : shift; i < 0; ++i) unit *= 10;
      std::uint64_t whole = beyond ? 0 : fifteen.digits / unit;
      const std::uint64_t rest = beyond ? fifteen.digits : fifteen.digits % unit;
      switch (rounding) {
        case FixedRounding::HalfAwayFromZero:
          if (!beyond && 2 * rest >= unit) ++whole;  // the rest at least half a unit
          break;
        case FixedRounding::TowardZero:
          break;
        case FixedRounding::AwayFromZero:
          if (rest != 0) ++whole;
          break;
      }
      digits = std::to_string(whole);
    }
  }
  const bool zero = digits == "0";

  const auto places = static_cast<std::size_t>(decimals);
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  std::string out;
  if (x < 0 && !zero) out += '-';
  out.append(digits, 0, digits.size() - places);
  if (places > 0) {
    out += separator;
    out.append(digits, digits.size() - places, places);
  }
  return out;
}

Extended AsShown(Extended x) {
  if (!IsFinite(x)) return x;
  return ParseQuantity(FormatQuantity(x, '.'), '.');
}

std::string FormatCount(std::int64_t n) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, n);
  return std::string(buf, res.ptr);
}

std::int64_t TruncateToCount(Extended x) {
  if (IsNaN(x)) throw EInvalidOp();
  const Extended t = Trunc(x);
  if (t < -kTwoToThe63 || t >= kTwoToThe63) throw EInvalidOp();
  return static_cast<std::int64_t>(t);
}

bool TextEquals(std::string_view a, std::string_view b) { return a == b; }

char SeparatorFromSetting(std::string_view setting) {
  if (setting.size() == 1 && static_cast<unsigned char>(setting[0]) < 0x80) return setting[0];
  return '.';
}

}  // namespace zk

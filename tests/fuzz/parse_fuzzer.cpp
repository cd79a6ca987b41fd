// ParseQuantity and FormatQuantity on arbitrary texts and separators.
// The first byte picks the separator; the rest is the text.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <regex>

#include "numtext/number_text.h"
#include "tests/fuzz/fuzz_checks.h"

namespace {

using zk::fuzz::Check;

char SeparatorFrom(std::uint8_t b) {
  static const char common[] = {',', '.', ';', ' ', 'e', '5', '+'};
  return b < 7 * 32 ? common[b % 7] : static_cast<char>(b);
}

// The grammar, written independently of the parser as a regular expression:
// blanks, a sign, digits with the separator, an exponent, blanks.
bool MatchesGrammar(const std::string& text, char sep, std::string* exponentDigits) {
  static std::unique_ptr<std::regex> grammars[256];
  std::unique_ptr<std::regex>& grammar = grammars[static_cast<unsigned char>(sep)];
  if (!grammar) {
    std::string s(1, sep);
    if (std::strchr("\\^$.|?*+()[]{}-", sep) != nullptr) s = std::string("\\") + sep;
    grammar =
        std::make_unique<std::regex>("^ *[+-]?(?:[0-9]+(?:" + s + "[0-9]*)?|" + s + "[0-9]*)(?:[eE][+-]?([0-9]*))? *$");
  }
  std::smatch m;
  if (!std::regex_match(text, m, *grammar)) return false;
  *exponentDigits = m[1].str();
  return true;
}

// The exponent is read while it is below 500: every digit must be reached.
bool ExponentReadable(const std::string& digits) {
  int e = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (e >= 500) return false;
    e = e * 10 + (digits[i] - '0');
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char sep = SeparatorFrom(data[0]);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  bool accepted = false;
  long double value = 0;
  try {
    value = zk::ParseQuantity(text, sep);
    accepted = true;
  } catch (const zk::EConvertError& e) {
    Check(e.Message() == "'" + text + "' is not a valid floating point value", "conversion message names the text",
          text);
  }
  // The same text gives the same outcome, bit for bit.
  try {
    const long double again = zk::ParseQuantity(text, sep);
    Check(accepted && std::memcmp(&again, &value, 10) == 0, "parse is deterministic", text);
  } catch (const zk::EConvertError&) {
    Check(!accepted, "parse is deterministic", text);
  }

  // The independent grammar is checked for separators that cannot be taken
  // for another element of a number (a blank, a sign, a digit or "E" can).
  const bool ordinary = std::strchr(" +-eE0123456789", sep) == nullptr && sep != '\0';
  std::string exponentDigits;
  const bool grammatical =
      ordinary && text.size() < 200 && MatchesGrammar(text, sep, &exponentDigits) && ExponentReadable(exponentDigits);
  if (ordinary && text.size() < 200) {
    if (accepted) Check(grammatical, "accepted text follows the grammar", text);
    if (!accepted && grammatical) {
      // Only a magnitude beyond the extended range may reject a grammatical text.
      std::string plain = text;
      for (char& c : plain) c = c == sep ? '.' : c;
      const long double reference = std::strtold(plain.c_str(), nullptr);
      Check(std::isinf(reference) || std::fabs(reference) > 1e4931L, "grammatical text rejected only for range", text);
    }
  }
  if (!accepted) return 0;

  Check(std::isfinite(value), "parsed value is finite", text);
  // With a separator that is itself part of a number (a digit, say) the text
  // written cannot be told apart from another number: nothing more to check.
  if (!ordinary) return 0;
  if (grammatical && std::fabs(value) > 1e-4900L && std::fabs(value) < 1e4900L) {
    std::string plain = text;
    for (char& c : plain) c = c == sep ? '.' : c;
    const long double reference = std::strtold(plain.c_str(), nullptr);
    Check(std::fabs(value - reference) <= std::fabs(reference) * 1e-17L, "value agrees with strtold", text);
  }

  // What FormatQuantity writes always reads back, and reads back to itself.
  const std::string shown = zk::FormatQuantity(value, sep);
  long double back = 0;
  try {
    back = zk::ParseQuantity(shown, sep);
  } catch (const zk::EConvertError&) {
    zk::fuzz::Fail("formatted text re-parses", shown);
  }
  Check(zk::FormatQuantity(back, sep) == shown, "format of the re-parsed value is stable", shown);
  return 0;
}

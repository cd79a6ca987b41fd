/*
 * Accepts only digits, spaces, plus and minus, then fits the text to exactly kCapacityPositions
 * characters, padding with leading spaces.
 */
#include "core/capacity_text.h"

namespace zk {

bool IsCapacityCharacter(char c) { return (c >= '0' && c <= '9') || c == ' ' || c == '+' || c == '-'; }

std::optional<std::string> FitCapacityText(std::string_view text) {
  for (char c : text) {
    if (!IsCapacityCharacter(c)) return std::nullopt;
  }
  // Text that is too long keeps its rightmost characters.
  if (text.size() >= kCapacityPositions) return std::string(text.substr(text.size() - kCapacityPositions));
  return std::string(kCapacityPositions - text.size(), ' ') + std::string(text);
}

}  // namespace zk

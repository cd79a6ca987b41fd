// The three-position text of the custom pump capacity field.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zk {

inline constexpr int kCapacityPositions = 3;

// A character one position of the field admits: a digit, a blank, "+" or "-".
//   IsCapacityCharacter('7') == true;  IsCapacityCharacter('a') == false
bool IsCapacityCharacter(char c);

// The field's text for a text set from outside: shorter texts padded with
// blanks at the left, longer ones cut to their last three characters. Gives
// nothing when a character of `text` is not admitted.
//   FitCapacityText("65") == " 65";  FitCapacityText("1234") == "234"
//   FitCapacityText("") == "   ";    FitCapacityText("6a") == std::nullopt
std::optional<std::string> FitCapacityText(std::string_view text);

}  // namespace zk

// A value the calculations beyond the classic pages deliver, and a note
// they make about a result.
#pragma once

#include <functional>
#include <string>
#include <variant>

namespace zk {

// A display text (a number written with the separator in use, a class, a
// percentage with " %"), a yes/no answer, or nothing (a figure that is not
// there: a target not required).
using ResultValue = std::variant<std::string, bool, std::monostate>;

// What a calculation says about one result beyond its figures: which input
// decided a size, why a figure is left out, what a figure assumed.
struct Note {
  std::string code;  // for a program: a word such as "off-hours", the same for every result it is made for
  std::string text;  // Serbian, whole sentences, numbers written with the separator in use
  int segment = 0;   // the part of the plant it is about, counted from 1; 0 for the calculation as a whole
};

using NoteSink = std::function<void(const Note&)>;

}  // namespace zk

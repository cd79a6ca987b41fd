// A value the calculations beyond the classic pages deliver.
#pragma once

#include <string>
#include <variant>

namespace zk {

// A display text (a number written with the separator in use, a class, a
// percentage with " %"), a yes/no answer, or nothing (a figure that is not
// there: a target not required).
using ResultValue = std::variant<std::string, bool, std::monostate>;

}  // namespace zk

// A value the calculations beyond the classic pages deliver.
#pragma once

#include <string>
#include <variant>

namespace zk {

// A display text (a number written with the separator in use, a class, a
// percentage with " %"), or a yes/no answer.
using ResultValue = std::variant<std::string, bool>;

}  // namespace zk

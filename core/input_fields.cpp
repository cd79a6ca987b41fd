#include "core/input_fields.h"

#include <array>
#include <utility>

namespace zk {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kLabels = {{
    {"flow", "Potrošnja vode"},
    {"unit", "Jedinica mere protoka (J/M)"},
    {"residual", "Zahtevani rezidual hlora (mg/l)"},
    {"demand", "Hlorna potreba (mg/l)"},
    {"grade", "Tip hipohlorita"},
    {"pump", "Tip dozirne pumpe"},
    {"capacity", "Kapacitet pumpe (l/h)"},
    {"efficiency", "Projektovani stepen iskorišćenja pumpe (%)"},
}};

}  // namespace

std::string_view FieldLabel(std::string_view field) {
  for (const auto& [name, label] : kLabels) {
    if (name == field) return label;
  }
  return {};
}

}  // namespace zk

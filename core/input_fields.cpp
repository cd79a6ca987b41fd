#include "core/input_fields.h"

#include <array>
#include <utility>

namespace zk {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kLabels = {{
    {"flow", "Potrošnja vode"},
    {"unit", "Jedinica mere protoka (J/M)"},
    {"residual", "Zahtevani rezidual hlora (mg/l)"},
    {"demand", "Hlorna potreba (mg/l)"},
    {"grade", "Tip hipohlorita"},
    {"pump", "Tip dozirne pumpe"},
    {"capacity", "Kapacitet pumpe (l/h)"},
    {"efficiency", "Projektovani stepen iskorišćenja pumpe (%)"},
    // The disinfection check (ct).
    {"volume", "Zapremina kontaktnog rezervoara (m³)"},
    {"length", "Dužina cevovoda (m)"},
    {"diameter", "Unutrašnji prečnik cevovoda (mm)"},
    {"baffling", "Faktor pregrađenosti (T10/T)"},
    {"temperature", "Temperatura vode (°C)"},
    {"ph", "pH vode"},
    {"method", "Način određivanja potrebnog CT"},
    // Running a generator (operation).
    {"hours", "Rad uređaja (h dnevno)"},
    {"salt", "Potrošnja soli (kg po kg hlora)"},
    {"energy", "Potrošnja električne energije (kWh po kg hlora)"},
    {"storage-days", "Zaliha rastvora (dana)"},
    {"salt-days", "Zaliha soli (dana)"},
    // The dosing range (range).
    {"min-flow", "Najmanja časovna potrošnja vode"},
    {"turndown", "Opseg regulacije pumpe (1:N)"},
}};

// Where a calculation labels an input of the same name otherwise: the CT
// check takes the free chlorine measured at the contact tank's outlet.
struct OwnLabel {
  std::string_view calculation, field, label;
};
constexpr std::array<OwnLabel, 1> kOwnLabels = {{
    {"ct", "residual", "Slobodni hlor na izlazu (mg/l)"},
}};

}  // namespace

std::string_view FieldLabel(std::string_view field, std::string_view calculation) {
  for (const OwnLabel& own : kOwnLabels) {
    if (own.calculation == calculation && own.field == field) return own.label;
  }
  for (const auto& [name, label] : kLabels) {
    if (name == field) return label;
  }
  return {};
}

}  // namespace zk

// The capacity classes of the on-site hypochlorite generator.
#pragma once

#include <array>
#include <string_view>

#include "numtext/extended.h"

namespace zk {

struct GeneratorRung {
  int threshold;          // g/h; the need must lie strictly below it
  std::string_view text;  // the class shown
};

// Nine rungs in ascending order; the last covers 6000 <= G < 8000.
inline constexpr std::array<GeneratorRung, 9> GeneratorCapacityLadder = {{
    {50, "50 g/h"},
    {125, "125 g/h"},
    {250, "250 g/h"},
    {500, "500 g/h"},
    {1000, "1000 g/h"},
    {2000, "2000 g/h"},
    {4000, "4000 g/h"},
    {6000, "6000 g/h"},
    {8000, "8000 g/h"},
}};

inline constexpr std::string_view kGeneratorTopClass = "preko 8000 g/h";

// The class for an hourly chlorine need G (g/h), compared unrounded with each
// threshold in turn. Never throws.
//   RecommendGeneratorCapacity(144) == "250 g/h"
//   RecommendGeneratorCapacity(250) == "500 g/h"   (equal moves up)
//   RecommendGeneratorCapacity(8000) == "preko 8000 g/h"
//   RecommendGeneratorCapacity(-1) == "50 g/h"
std::string_view RecommendGeneratorCapacity(Extended need);

}  // namespace zk

// Dosing pump sizing: how many pumps, at what working frequency.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "numtext/extended.h"

namespace zk {

struct PumpEntry {
  std::string_view text;  // as listed in the pump combo box
  double capacity;        // l/h; never read out of the text
};

// The six entries of the pump list in list order. The last entry's capacity
// is the custom capacity field's number, supplied by the caller.
inline constexpr int kCustomPumpIndex = 5;
inline constexpr std::array<PumpEntry, 6> PumpCatalogue = {{
    {"KPR1 kapaciteta  15 l/h (max.5 bar)", 15},
    {"KPR2 kapaciteta  5 l/h (max.5 bar)", 5},
    {"KPR3 kapaciteta  10 l/h (max.10 bar)", 10},
    {"KPR4 kapaciteta  2,5 l/h (max.5bar)", 2.5},
    {"ZPL1 kapaciteta  35 l/h (max.2.5 bar)", 35},
    {"Drugog kapaciteta:", 0},
}};

// Capacity of the entry at `index`: the fixed capacity for 0..4, `custom` for
// 5, 0 for any other index (-1: nothing selected). Never throws.
//   PumpCapacity(1, 65) == 5;  PumpCapacity(5, 65) == 65;  PumpCapacity(-1, 65) == 0
double PumpCapacity(int index, double custom);

struct DosingPlan {
  std::int64_t pumpCount = 0;         // working plus standby
  std::int64_t workingFrequency = 0;  // percent of nominal flow
};

// Steps 1-3: D = (E × C) × 0.01 (extended 0.01), R = Q ÷ D, count = trunc(R) + 1.
// Throws EZeroDivide when D is 0 (EInvalidOp when Q is 0 too), EInvalidOp when
// the count is beyond the signed 64-bit range.
//   PumpCountFor(14.4, 100, 15) == 1;  PumpCountFor(72, 80, 15) == 7
std::int64_t PumpCountFor(Extended q, double efficiency, double capacity);

// Step 5: trunc(((Q ÷ N) ÷ C) × 100), N being the count as displayed.
// Throws EZeroDivide for N == 0 (EInvalidOp when Q is 0 too) and EInvalidOp
// for a frequency beyond the signed 64-bit range.
//   WorkingFrequencyFor(14.4, 1, 15) == 96;  WorkingFrequencyFor(14.4L, 3, 5) == 95
std::int64_t WorkingFrequencyFor(Extended q, Extended count, double capacity);

// Both steps in one, with the count passed through its display text.
//   SizeDosingPumps(72, 100, 15) == {5, 96}
//   SizeDosingPumps(30, 100, 15) == {3, 66}
DosingPlan SizeDosingPumps(Extended q, double efficiency, double capacity);

}  // namespace zk

// Dosing pump sizing: how many pumps, at what working frequency.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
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

// The load of each of `n` working pumps of `capacity` l/h that together
// dose `q` l/h, in per cent of their nominal flow, in extended:
// ((q ÷ n) ÷ capacity) × 100. Throws EZeroDivide when n or the capacity is
// 0 (EInvalidOp for 0 ÷ 0).
//   PumpLoadPercent(14.4L, 1, 15) == 96 (nearly: 14,4 is not exact in binary)
//   PumpLoadPercent(72, 7, 15) == 68,57…
Extended PumpLoadPercent(Extended q, Extended n, double capacity);

// The solution one working pump doses at the design efficiency, l/h, for
// pumps of `capacity` l/h and an efficiency of `efficiency` %, in extended:
// (E × C) × 0.01 (0.01 the nearest extended value). Never throws.
//   PumpShare(100, 15) == 15 (nearly: 0.01 is not exact in binary);  PumpShare(80, 15) == 12 (nearly)
Extended PumpShare(double efficiency, double capacity);

struct DosingPlan {
  std::int64_t pumpCount = 0;         // working plus standby
  std::int64_t workingFrequency = 0;  // percent of nominal flow
};

// Sizes the dosing pumps for Q l/h of solution (the volume as displayed, read
// back from its text), pumps of C l/h and a design efficiency of E %. All
// arithmetic is extended, in this order:
//   D = PumpShare(E, C) = (E × C) × 0.01
//   pumpCount = trunc(Q ÷ D) + 1 (one pump more than the whole pumps needed)
//   N = pumpCount written as text and read back (the count as shown)
//   workingFrequency = trunc(((Q ÷ N) ÷ C) × 100)   (truncated, never rounded)
// `shown` (when given) receives the pump count the moment it is known, before
// the frequency is computed, so that a failure of the frequency leaves the
// count shown.
// Throws EZeroDivide when D is 0 (EInvalidOp when Q is 0 too); EInvalidOp
// when Q ÷ D truncates beyond the signed 64-bit range or the count would pass
// 2^63 - 1; EZeroDivide when the count is 0 (only for -2D < Q <= -D, after
// `shown` has received it); EInvalidOp for a frequency beyond 64 bits.
//   SizeDosingPumps(14.4L (as parsed), 100, 15) == {1, 96}
//   SizeDosingPumps(72, 80, 15) == {7, 68}      (Q ÷ D = 6 exactly: 7 pumps)
//   SizeDosingPumps(14.4L (as parsed), 100, 5) == {3, 95}  (just below 96 in extended)
DosingPlan SizeDosingPumps(Extended q, double efficiency, double capacity,
                           const std::function<void(std::int64_t)>& shown = {});

}  // namespace zk

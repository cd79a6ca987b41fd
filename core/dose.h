// Dose quantities: from flow, residual and demand to the four quantities that
// both calculators show.
//
// Representation decides the last digit: inputs, the flow in litres per
// second and the volume factor are doubles; the unit conversion is computed in
// extended and rounded to double; everything from residual + demand onward
// stays in extended. 3.6 and 86.4 are the nearest extended values, 0.7143 the
// nearest double.
#pragma once

#include "numtext/extended.h"

namespace zk {

// Item index of the unit radio group: 0 "l/s", 1 "l/min", 2 "m3/h",
// 3 "m3/dan"; any other value (-1: nothing selected) makes the flow 0.
enum class FlowUnit : int { LitresPerSecond = 0, LitresPerMinute = 1, CubicMetresPerHour = 2, CubicMetresPerDay = 3 };

// Item index of the grade radio group: 0 "4 gr/l", 1 "10 gr/l", 2 "14 gr/l".
enum class HypochloriteGrade : int { FourGrams = 0, TenGrams = 1, FourteenGrams = 2 };

struct DoseInputs {
  double flow = 0;      // in the chosen unit
  double residual = 0;  // mg/l
  double demand = 0;    // mg/l
  int flowUnit = 0;     // FlowUnit item index
  int grade = 1;        // HypochloriteGrade item index
};

// The chlorine dose rate M in mg/s: (residual + demand) × flow in l/s.
using ChlorineMassFlow = Extended;

struct DoseQuantities {
  Extended chlorinePerMinute = 0;  // g/min
  Extended solutionPerMinute = 0;  // ml/min
  Extended chlorinePerHour = 0;    // g/h
  Extended solutionPerHour = 0;    // l/h
};

// Flow in litres per second: ×1, ÷60, ÷3.6 or ÷86.4 in extended, rounded to
// double; 0 for any other unit index. Never throws.
//   FlowToLitresPerSecond(40, 0) == 40
//   FlowToLitresPerSecond(40, 2) == 11.111111111111111 (the double nearest 40 ÷ 3.6L)
//   FlowToLitresPerSecond(40, -1) == 0
double FlowToLitresPerSecond(double value, int unit);

// Volume factor relative to a 10 g/l solution: 2.5, 1, 0.7143; 1 for any other
// index. Never throws.
//   HypochloriteFactor(0) == 2.5;  HypochloriteFactor(2) == 0.7143
double HypochloriteFactor(int grade);

// The four quantities, each computed afresh from M in the written order:
// M×60÷1000, M×6×f, M×3.6, M×360×f÷1000. Throws EOverflow for a product beyond
// the extended range (not reachable from double inputs).
//   {40, 0.5, 0.5, 0, 1} -> 2.4, 240, 144, 14.4
//   {40, 0.5, 0.5, 2, 1} -> 0.666…67, 66.66…7, 40, 4 (as displayed)
DoseQuantities ComputeDoseQuantities(const DoseInputs& inputs);

}  // namespace zk

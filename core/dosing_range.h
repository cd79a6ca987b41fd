// The dosing range: whether the dosing pumps sized for the peak flow can
// still dose at the lowest flow, within the turndown of a pump (1:N), with
// the pairs a plant runs at that flow and the others switched off.
//
// Every input of its own is read and checked in this order before anything
// is delivered; the first that fails is named (Exception::Field). Each range
// failure's message begins with the input's Serbian label and writes its
// limits with the separator in use:
//
//   input          failure                        when
//   flow           EConvertError, EOverflow       not a number (the text "Protok vode" counts as 0)
//                  ERangeError "mora biti         negative
//                  najmanje 0"
//   min-flow       EConvertError, EOverflow       not a number
//                  ERangeError "mora biti         negative
//                  najmanje 0"
//                  ERangeError "ne može biti      above the flow (both in the unit chosen)
//                  veća od maksimalne časovne
//                  potrošnje (40 l/s)"
//   residual,      EConvertError, EOverflow       not a number
//   demand         ERangeError "mora biti         negative or above 100 mg/l
//                  od 0 do 100"
//   min-residual,  as the residual, when given    (empty: the peak's residual, or demand)
//   min-demand
//   capacity       EConvertError, EOverflow       not a number (read with pump 5 only)
//                  ERangeError "mora biti         0 or less
//                  više od 0"
//   efficiency     EConvertError, EOverflow       not a number
//                  ERangeError "mora biti više    0 or less, or above 100
//                  od 0, najviše 100"
//   turndown       EConvertError, EOverflow       not a number
//                  ERangeError "mora biti         below 1
//                  najmanje 1"
//
// Then the dosing calculation at the peak flow runs (page_calculations.h):
// no pump chosen fails there with its rules (EZeroDivide, "pump"), and so
// does a count beyond 64 bits. Nothing fails after it: at the lowest flow
// no more pairs run than at the peak.
#pragma once

#include <functional>
#include <string>

#include "core/page_calculations.h"
#include "core/result_value.h"

namespace zk {

// The dosing page's inputs (the flow is the peak hourly flow and the
// residual and demand are the peak's), the lowest hourly flow in the same
// unit with its residual and demand, and the pumps' turndown N of 1:N.
struct RangeInputs : DosingPageInputs {
  std::string minFlow;      // no default: a request must give it
  std::string minResidual;  // mg/l; empty: the peak's residual
  std::string minDemand;    // mg/l; empty: the peak's demand
  std::string turndown = "10";
};

// The outputs in the order delivered.
enum class RangeOutput {
  PumpCount,         // pairs of pumps, as the dosing page
  WorkingFrequency,  // at the peak flow, as the dosing page, with " %"
  MinimumFrequency,  // at the lowest flow with the pairs running then, to 0,1 % toward zero, with " %"
  LowestAllowed,     // 100 ÷ N, to 0,1 % away from zero, with " %"
  WithinRange,       // yes/no: the minimum as shown from the lowest allowed as shown to 100 %
  LowFlowPumps,      // the pairs whose working pump runs at the lowest flow
  RequiredTurndown,  // "1:X", X to 0,1 away from zero; left out at 0 % or above 100 %
};

using RangeSink = std::function<void(RangeOutput, const ResultValue&)>;

// Reads and checks the inputs (see the rules above), runs CalculateDosingPage
// at the peak flow and delivers its pump count N_peak and working
// frequency; then, in extended, with every figure as shown (written by
// FormatQuantity and read back):
//   S_peak, S_low = the solution per hour at the peak and at the lowest flow
//                   (the classic dose calculation with the unit and grade,
//                   each flow with its own residual and demand)
//   D             = PumpShare(efficiency, capacity), a working pump's share
//   low-flow pairs n = trunc(S_low ÷ D) + 1, the classic count, but at most
//                   N_peak (when S_low ÷ D is at least N_peak)
//   minimum frequency = ((S_low ÷ n) ÷ C) × 100, C the pump's capacity, written
//                   to 0,1 toward zero (FormatFixed, TowardZero) with " %"
//   lowest allowed    = 100 ÷ N written to 0,1 away from zero with " %"
//   within range      = the minimum as written at least the lowest allowed as written
//                   and at most 100 % (a pump doses no more than its nominal flow)
//   required turndown = 100 ÷ the minimum as written (the pump's nominal flow
//                   against its flow at the lowest flow, as its 1:N is meant):
//                   "1:" and X written to 0,1 away from zero; left out when the
//                   minimum is 0 or above 100 %
// then the notes, in this order: "min-residual-as-peak" and
// "min-demand-as-peak" for a residual or a demand at the lowest flow not
// given (with the value taken), "low-flow-exceeds-peak" when the lowest
// flow's solution needs more pairs than the peak's (n is then N_peak, and
// the minimum frequency lies above the design efficiency),
// "low-flow-beyond-capacity" when the minimum lies above 100 %,
// "turndown-not-calculated" when it is 0.
// Throws as in the table of rules.
//   pump 0 (15 l/h), flow 40 l/s, lowest 10 l/s, N 10, ','
//     -> "1", "96 %", "24,0 %", "10,0 %", yes, "1", "1:4,2"
//   pump 3 (2,5 l/h), flow 200 l/s, lowest 20 l/s
//     -> "29", "99 %", "96,0 %", "10,0 %", yes, "3", "1:1,1"   (26 pairs switched off)
//   lowest 40 l/s at 5 mg/l -> ..., "528,0 %", "10,0 %", no, "1", no turndown; a note
//   lowest 10 l/s, N 3  -> ..., "24,0 %", "33,4 %", no, ...
//   lowest 60 l/s with flow 40 -> ERangeError "Najmanja časovna potrošnja vode: ne može biti veća od
//                                  maksimalne časovne potrošnje (40 l/s)", field "min-flow"
void CalculateDosingRange(const RangeInputs& in, char separator, const RangeSink& deliver,
                          const NoteSink& note = {});

}  // namespace zk

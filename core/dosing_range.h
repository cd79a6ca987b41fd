// The dosing range: whether the dosing pumps sized for the peak flow can
// still dose at the lowest flow, within the turndown of a pump (1:N).
//
// The failures and the inputs they name (Exception::Field), in order:
//
//   step                                   failure                      input named
//   the dosing calculation at the peak     as CalculateDosingPage       as its rules
//     flow (page_calculations.h)
//   reading the lowest flow                EConvertError, EOverflow     "min-flow"
//   the frequency at the lowest flow       EInvalidOp                   "min-flow"
//     beyond 64 bits
//   reading the turndown                   EConvertError, EOverflow     "turndown"
//   a turndown below 1                     ERangeError "mora biti       "turndown"
//                                          najmanje 1"
//
// The pump count and the working frequency are delivered before the later
// steps run, so a failure of those leaves them delivered.
#pragma once

#include <functional>
#include <string>

#include "core/page_calculations.h"
#include "core/result_value.h"

namespace zk {

// The dosing page's inputs (the flow is the peak hourly flow), the lowest
// hourly flow in the same unit, and the pumps' turndown N of 1:N.
struct RangeInputs : DosingPageInputs {
  std::string minFlow;  // no default: a request must give it
  std::string turndown = "10";
};

// The outputs in the order delivered.
enum class RangeOutput {
  PumpCount,         // pairs of pumps, as the dosing page
  WorkingFrequency,  // at the peak flow, as the dosing page, with " %"
  MinimumFrequency,  // at the lowest flow, truncated, with " %"
  LowestAllowed,     // 100 ÷ N, a number text with " %"
  WithinRange,       // yes/no: the frequency at the lowest flow at least the lowest allowed
};

using RangeSink = std::function<void(RangeOutput, const ResultValue&)>;

// Runs CalculateDosingPage at the peak flow and delivers its pump count and
// working frequency; then, in extended:
//   S   = the solution volume per hour at the lowest flow (the classic dose
//         calculation with the same residual, demand, unit and grade), as
//         displayed: written by FormatQuantity and read back
//   n   = the pump count as displayed
//   minimum frequency = trunc(((S ÷ n) ÷ C) × 100), C the pump's capacity (the
//                       efficiency does not enter), with " %"
//   lowest allowed    = 100 ÷ N (FormatQuantity), with " %"
//   within range      = the minimum frequency as delivered (a whole number)
//                       at least 100 ÷ N unrounded
// Throws as in the table of rules.
//   pump 0 (15 l/h), flow 40 l/s, lowest 10 l/s, N 10, ',' -> "1", "96 %", "24 %", "10 %", yes
//   the same with N 5                                       -> ..., "24 %", "20 %", yes
//   lowest 2 l/s                                            -> ..., "4 %", "10 %", no
void CalculateDosingRange(const RangeInputs& in, char separator, const RangeSink& deliver);

}  // namespace zk

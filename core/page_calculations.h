// The calculations behind the two calculate buttons, from field texts and item
// indexes to display texts. The window and the command-line calculator both
// run them; each output is handed to `deliver` the moment it is produced, so a
// failure leaves exactly the earlier outputs delivered.
//
// A failure names the input it came from (Exception::Field, by the command
// line's option names), by these rules:
//
//   step                                 failure                  input named
//   reading a field's text               EConvertError            that field
//   storing the number as a double       EOverflow                that field
//   pumps needed (Q ÷ D), D = E × C      EZeroDivide, EInvalidOp  "efficiency" when E is 0, else "pump"
//     is 0                                                        when none is chosen, else "capacity"
//   pumps needed beyond 64 bits          EInvalidOp               "efficiency" when E is below 1 (%), else
//                                                                 "capacity" when the custom entry is
//                                                                 chosen and C is below 1 (l/h), else the
//                                                                 first of "flow", "residual", "demand"
//                                                                 outside its meaningful range
//                                                                 (core/calculations.h), else "flow"
//   working frequency with 0 pumps       EZeroDivide              "efficiency" when E is negative, else
//     (Q ÷ D between -2 and -1: the                               "capacity" when the custom entry is
//     need and D of opposite signs)                               chosen and C is negative, else the
//                                                                 first negative of "flow", "residual",
//                                                                 "demand" (the need is negative)
//   working frequency beyond 64 bits     EInvalidOp               "efficiency" (the frequency is at most
//                                                                 a few times it)
//
// The unit and the grade never fail: an index outside the list counts as no
// flow or as the 10 gr/l factor.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/dose.h"

#include "core/field_value.h"  // FLOW_PLACEHOLDER_TEXT

namespace zk {

enum class PageOutput {
  ChlorinePerMinute,  // g/min
  SolutionPerMinute,  // ml/min
  ChlorinePerHour,    // g/h
  SolutionPerHour,    // l/h
  GeneratorClass,     // generator page: the recommended class
  PumpCount,          // dosing page
  WorkingFrequency,   // dosing page, with " %"
};

using OutputSink = std::function<void(PageOutput, const std::string&)>;

// The five inputs both pages share, defaults as the window starts: the
// texts of the flow, residual and demand fields and the item indexes of the
// unit and grade groups.
struct DoseFieldInputs {
  std::string flow = "40";
  int flowUnit = 0;  // item index, -1 for none
  std::string residual = "0,50";
  std::string demand = "0,50";
  int grade = 1;  // item index
};

// Inputs of the generator page: the shared five.
using GeneratorPageInputs = DoseFieldInputs;

// Inputs of the dosing page: the shared five and the pump fields.
struct DosingPageInputs : DoseFieldInputs {
  int pumpIndex = 0;                   // entry of the pump list, -1 for none
  std::string customCapacity = " 65";  // read only for the custom entry
  std::string efficiency = "100";
};

// The dose inputs of `in` as the pages read them: `flow` (already read by
// the caller from the flow field it takes) with the residual and the demand
// read in that order, each stored as a double, a failure naming its field;
// the unit and grade item indexes as they are. Throws EConvertError or
// EOverflow.
//   ReadDoseInputs(defaults, ',', 40) == {40, 0.5, 0.5, 0, 1}
//   with in.demand "abc": throws EConvertError, Field() == "demand"
DoseInputs ReadDoseInputs(const DoseFieldInputs& in, char separator, double flow);

// The capacity of the chosen pump, l/h: the list's for a listed pump, the
// custom capacity field's number for the custom entry (read as a field,
// named "capacity"), 0 for none. Throws EConvertError or EOverflow for the
// custom entry's text.
//   pumpIndex 1 -> 5;  pumpIndex 5, customCapacity " 65" -> 65;  pumpIndex -1 -> 0
double ReadPumpCapacity(const DosingPageInputs& in, char separator);

// Generator page: parses flow, residual and demand (each stored as a double),
// then delivers the four quantities and the generator class. Throws
// EConvertError or EOverflow while parsing, before anything is delivered.
//   defaults, ',' -> "2,4", "240", "144", "14,4", "250 g/h"
//   flow "Protok vode" -> "0", "0", "0", "0", "50 g/h"
void CalculateGeneratorPage(const GeneratorPageInputs& in, char separator, const OutputSink& deliver);

// Dosing page: the four quantities, then the pump capacity (custom entry:
// parsed from customCapacity) and the efficiency are parsed, the pump count is
// delivered, and the working frequency computed from the displayed solution
// volume and count is delivered with " %". Throws EConvertError, EOverflow,
// EZeroDivide or EInvalidOp at the failing step.
//   defaults, ',' -> "2,4", "240", "144", "14,4", "1", "96 %"
//   pumpIndex -1  -> the four quantities, then EZeroDivide
void CalculateDosingPage(const DosingPageInputs& in, char separator, const OutputSink& deliver);

}  // namespace zk

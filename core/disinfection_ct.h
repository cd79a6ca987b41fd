// The disinfection check with free chlorine (CT), after the US EPA's
// Disinfection Profiling and Benchmarking Technical Guidance Manual
// (EPA 815-R-20-003, 2020): the contact time T10 (Equations 4-2 and 4-3,
// baffling factors of Table 4-2), the CT achieved (Equation 4-1), the CT
// required for 3-log Giardia (Table B-1) and 4-log viruses (Table B-2) by one
// of the three methods of Appendix H, and the log inactivations (Equations
// 5-1 and 5-2). The tables are core/ct_table_data.inc.
//
// Inputs are field texts read as the classic fields read them (FieldValue:
// parsed with the separator in use, stored as a double). The tables'
// coordinates are their decimal texts read the same way, so that a typed
// "6,5" or "0,8" is that row or column exactly.
//
// Every input is read and checked in this order before anything is
// delivered; the first that fails is named (Exception::Field):
//
//   input         failure                                   when
//   flow          EConvertError, EOverflow                  the text is not a number (the text
//                                                           "Protok vode" counts as 0)
//   unit          ERangeError "nije izabrana"               no unit is selected (item index outside 0-3)
//   flow          ERangeError "mora biti veća od 0"         the flow is 0 or negative, or so small that
//                                                           it is 0 in l/s (1E-323 l/min)
//   volume        EConvertError, EOverflow, ERangeError     not a number; 0 or negative
//                                                           (read only without a pipe)
//   length        EConvertError, EOverflow, ERangeError     the same (read only for a pipe)
//   diameter      EConvertError, EOverflow, ERangeError     the same (read only for a pipe)
//   baffling      EConvertError, EOverflow, ERangeError     not a condition's word nor a number;
//                                                           0 or less, or above 1
//   residual      EConvertError, EOverflow, ERangeError     not a number; negative; above 3,0
//                                                           (Table B-1 ends there)
//   temperature   EConvertError, EOverflow                  not a number
//   ph            EConvertError, EOverflow, ERangeError     not a number; above 9,0 (Table B-1 ends
//                                                           there)
//
// A range failure's message is the input's Serbian label, a colon and the
// range, written with the separator in use:
//   "pH vode: izvan opsega tabele (najviše 9,0)"
// Nothing fails after the inputs are read: every later step stays far
// inside the extended range.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/result_value.h"
#include "numtext/extended.h"

namespace zk {

// How the CT required is taken from the tables (Appendix H):
//   Conservative   the temperature down to a table temperature, the pH up to
//                  the next table pH, the residual up to the next table
//                  residual (Example H-1)
//   Interpolation  linear between the neighbouring table values in pH, then
//                  in temperature, then in residual (Example H-2)
//   Regression     Smith et al. (1995) for Giardia (Example H-3); for viruses
//                  linear in temperature, as Interpolation
enum class CtMethod { Conservative, Interpolation, Regression };

// The method named by its word: "conservative", "interpolation",
// "regression". Gives nothing for any other word.
//   CtMethodFromName("regression") == CtMethod::Regression;  CtMethodFromName("Regression") == nullopt
std::optional<CtMethod> CtMethodFromName(std::string_view name);

// The baffling factor of a condition of Table 4-2, as the decimal text the
// table prints: "unbaffled" 0.1, "poor" 0.3, "average" 0.5, "superior" 0.7,
// "plug" 1.0. Gives nothing for any other word.
//   BafflingFactorText("poor") == "0.3";  BafflingFactorText("perfect") == nullopt
std::optional<std::string_view> BafflingFactorText(std::string_view condition);

// The conditions at the outlet of the contact tank, as read (unclamped).
struct CtConditions {
  double temperature = 10;  // °C
  double ph = 7.5;
  double residual = 0.5;  // free chlorine, mg/l
};

// The CT required for 3-log inactivation of Giardia (min·mg/l) by `method`.
// The inputs are first clamped: temperature to 0,5-25 °C, pH to at least
// 6,0, residual to at least 0,4 mg/l. Interpolation works in extended as
// (CTb − CTa) × (x − xa) ÷ (xb − xa) + CTa on each axis in turn (pH, then
// temperature, then residual), giving the table value itself at a table
// coordinate. Regression, I = 3:
//   T < 12,5:  (0,353 × I) × (12,006 + e^(((2,46 − 0,073 T) + 0,125 C) + 0,389 pH))
//   T ≥ 12,5:  (0,361 × I) × (−2,261 + e^(((2,69 − 0,065 T) + 0,111 C) + 0,361 pH))
// with the coefficients as the decimal texts of the manual read into
// extended, e^ from ExpExtended. Throws ERangeError (named "ph" or
// "residual") for a pH above 9,0 or a residual above 3,0 mg/l, with the
// limit written with `separator`.
//   {6, 6.7, 0.9}, Conservative  -> 149 (5 °C, pH 7,0, 1,0 mg/l: Example H-1)
//   {6, 6.7, 0.9}, Interpolation -> 126,52 (Example H-2 prints 126,5)
//   {6, 6.7, 0.9}, Regression    -> 133,997… (Example H-3 prints 134)
Extended RequiredCtGiardia(const CtConditions& conditions, CtMethod method, char separator);

// The CT required for 4-log inactivation of viruses (min·mg/l), Table B-2's
// pH 6-9 column, the temperature clamped to 0,5-25 °C: Conservative takes the
// table temperature at or below it; Interpolation and Regression interpolate
// linearly in temperature. Never throws.
//   6 °C, Conservative -> 8;  6 °C, Interpolation -> 7,6;  30 °C -> 2
Extended RequiredCtVirus(double temperature, CtMethod method);

// The inputs of the check, as field texts. Without `pipe` the contact volume
// is `volume`; with it, a pipe of `length` and inner `diameter`.
struct CtInputs {
  std::string flow = "40";  // peak hourly flow through the contact tank
  int flowUnit = 0;         // item index as the classic unit group: l/s, l/min, m3/h, m3/dan
  std::string volume = "100";  // m³
  bool pipe = false;
  std::string length;    // m
  std::string diameter;  // inner, mm
  std::string baffling = "0,3";  // a factor, or a condition's word (BafflingFactorText)
  std::string residual = "0,50";  // free chlorine at the outlet, mg/l
  std::string temperature = "10";  // °C
  std::string ph = "7,5";
  CtMethod method = CtMethod::Conservative;
};

// The outputs in the order delivered.
enum class CtOutput {
  ContactMinutes,     // T10, min, to 0,1
  CtAchieved,         // min·mg/l, to 0,1
  CtRequiredGiardia,  // min·mg/l, to 0,1
  GiardiaLogs,        // log, to 0,01
  CtRequiredVirus,    // min·mg/l, to 0,1
  VirusLogs,          // log, to 0,01
  MinimumVolume,      // m³, to 0,1; not delivered when the residual is 0
  GiardiaMet,         // yes/no: Giardia logs at least 3
  VirusMet,           // yes/no: virus logs at least 4
};

using CtSink = std::function<void(CtOutput, const ResultValue&)>;

// Reads and checks the inputs (see the rules above), then delivers, each in
// extended and each text rounded half away from zero (FormatFixed) from the
// unrounded value's fifteen significant digits:
//   Q   = flow in l/s (FlowToLitresPerSecond, a double) × 60 ÷ 1000    (m³/min)
//   V   = volume, or π × (d ÷ 2000)² × L for a pipe                   (m³)
//   T10 = (V ÷ Q) × BF;  CT achieved = C × T10
//   Giardia logs = 3 × (CT achieved ÷ CT required for Giardia)   (Equation 5-1)
//   virus logs   = 4 × (CT achieved ÷ CT required for viruses)   (Equation 5-2)
//   minimum volume = ((max of both CT required ÷ C) × Q) ÷ BF: the smallest
//     contact volume that gives both at the same flow, residual and baffling
//   met: the logs at least 3 and at least 4 as their fifteen significant
//     digits show them, so that a tank of exactly the minimum volume meets
//     them (binary arithmetic leaves its logs a few units below 3 or 4).
// Throws as in the table of rules.
//   defaults, ','  -> "12,5", "6,3", "128,0", "0,15", "6,0", "4,17", "2048,0", not met, met
//                     (C × T10 is 6,25 in fifteen digits, a few units below it in extended)
//   volume "2048"  -> logs "3,00" and "85,33": both met
//   ph "9,5"       -> ERangeError "pH vode: izvan opsega tabele (najviše 9,0)", field "ph"
//   residual "0"   -> everything but the minimum volume
void CalculateCt(const CtInputs& in, char separator, const CtSink& deliver);

}  // namespace zk

// The disinfection check (CT), after the US EPA's Disinfection Profiling and
// Benchmarking Technical Guidance Manual (EPA 815-R-20-003, 2020): one peak
// hourly flow through segments in series, each the part of the plant between
// two residual measurements, disinfected by free chlorine or chloramines,
// each made of tanks and pipes with their own baffling factors. The contact
// time T10 (Equations 4-2 and 4-3, Table 4-2), the CT achieved (Equation
// 4-1), the CT required for 3-log Giardia and 4-log viruses (free chlorine:
// Tables B-1 and B-2; chloramines: B-7 and B-8) by one of the three methods
// of Appendix H, the inactivation ratios and the total log inactivations
// (Equations 5-3 and 5-4), against a target of Table 1-2 (or the Ground
// Water Rule's 4-log viruses), and the WHO rule for free chlorine. The
// tables are core/ct_table_data.inc.
//
// Inputs are field texts read as the classic fields read them (FieldValue:
// parsed with the separator in use, stored as a double). The tables'
// coordinates are their decimal texts read the same way, so that a typed
// "6,5" or "0,8" is that row or column exactly.
//
// Every input is read and checked in this order before anything is
// computed; the first that fails is named (Exception::Field), with its
// segment and part (Exception::Segment, Part: 1-based, 0 for an input of the
// whole plant):
//
//   input          failure                                    when
//   flow           EConvertError, EOverflow                   the text is not a number (the text
//                                                             "Protok vode" counts as 0)
//   unit           ERangeError "nije izabrana"                no unit is selected (item index outside 0-3)
//   flow           ERangeError "mora biti veća od 0"          the flow is 0 or negative, or so small that
//                                                             it is 0 in l/s (1E-323 l/min)
//   giardia-logs   EConvertError, EOverflow, ERangeError      not a number; outside 0-10 (when given)
//   virus-logs     the same
//   and for each segment in turn:
//   residual       EConvertError, EOverflow, ERangeError      not a number; negative; above 100
//   temperature    EConvertError, EOverflow, ERangeError      not a number; below 0 or above 50
//   ph             EConvertError, EOverflow, ERangeError      not a number; below 0 or above 14
//   and for each of its parts in turn:
//   volume         EConvertError, EOverflow, ERangeError      not a number; 0 or negative (a tank)
//   length         the same (a pipe)
//   diameter       the same (a pipe)
//   baffling       EConvertError, EOverflow, ERangeError      not a condition's word nor a number;
//                                                             0 or less, or above 1
//   and then, for each free chlorine segment where a required target needs its table:
//   ph             ERangeError "izvan opsega tabele           Giardia required and the pH above 9,0
//                  (najviše 9,0)"                             (Table B-1 ends there)
//   residual       ERangeError "… (najviše 3,0)"               Giardia required and above 3,0 mg/l
//   ph             ERangeError "… (najviše 10)"                viruses required and the pH above 10
//                                                             (Table B-2 ends there)
//
// A range failure's message is the input's Serbian label, where it stands
// in a plant of several segments or parts (" (segment 2, deo 1)"), a colon
// and the range, written with the separator in use:
//   "pH vode: izvan opsega tabele (najviše 9,0)"
// Nothing fails after the inputs are read: every later step stays far
// inside the extended range. What the tables do not cover but a rule of
// the manual settles (a temperature above 25 °C counted as 25, a pH of
// chloramines outside 6-9) is computed and said in a note, never silently.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// The CT required for 4-log inactivation of viruses by free chlorine
// (min·mg/l) at `ph`: Table B-2's pH 6-9 column up to pH 9 (below pH 6 too),
// its pH 10 column above pH 9 by Conservative, or linear in pH between the
// 6-9 column at pH 9 and the pH 10 column at pH 10 by Interpolation and
// Regression; each column read in temperature as RequiredCtVirus reads it.
// Gives nothing above pH 10, where the table ends. Never throws.
//   10 °C, pH 7,5 -> 6;  10 °C, pH 9,5, Conservative -> 45;  Interpolation -> 25,5
//   pH 10,5 -> nullopt
std::optional<Extended> RequiredCtVirusFreeChlorine(double temperature, double ph, CtMethod method);

// What disinfects a segment of the plant.
enum class Disinfectant { FreeChlorine, Chloramine };

// The disinfectant named by its word: "chlorine" (free chlorine) or
// "chloramine". Gives nothing for any other word.
//   DisinfectantFromName("chloramine") == Disinfectant::Chloramine
std::optional<Disinfectant> DisinfectantFromName(std::string_view name);

// The CT required for 3-log Giardia (Table B-7, pH 6-9) or 4-log viruses
// (Table B-8) by chloramines (min·mg/l), by temperature alone, clamped to
// 1-25 °C (the tables' "<=1" column counts as 1 °C): Conservative takes the
// table temperature at or below it, Interpolation (and Regression, which
// the manual does not give for chloramines) linear in temperature. Never
// throws.
//   10 °C -> 1850 (Giardia), 1491 (viruses);  7,5 °C, Interpolation -> 2025 (Giardia)
Extended RequiredCtChloramine(double temperature, CtMethod method, bool giardia);

// A target of the check: the disinfection log inactivations that the EPA
// manual's Table 1-2 gives for a treatment ("Resulting Disinfection Log
// Inactivation Requirements"), or the US Ground Water Rule's 4-log viruses
// (40 CFR 141.403) for ground water, which needs no Giardia credit. An empty
// log is not required.
struct CtTargetPreset {
  std::string_view word;     // the command line's word
  std::string_view label;    // Serbian, with the logs
  std::string_view giardia;  // decimal text with a full stop, empty when not required
  std::string_view virus;
};

// The presets in the order a page lists them; the first is the default.
inline constexpr CtTargetPreset kCtTargets[] = {
    {"unfiltered", "nefiltrirana površinska voda (Giardia 3, virusi 4 log)", "3", "4"},
    {"conventional", "konvencionalni tretman (Giardia 0,5, virusi 2 log)", "0.5", "2"},
    {"direct", "direktna filtracija (Giardia 1, virusi 3 log)", "1", "3"},
    {"slow-sand", "spora peščana filtracija (Giardia 1, virusi 2 log)", "1", "2"},
    {"diatomaceous", "filtracija dijatomejskom zemljom (Giardia 1, virusi 3 log)", "1", "3"},
    {"groundwater", "podzemna voda (Giardia se ne traži, virusi 4 log)", "", "4"},
};

// One part of a segment, as field texts: a tank of `volume` m³, or a pipe of
// `length` m and inner `diameter` mm; `baffling` a factor or a condition's
// word, empty for the kind's own default (a tank "poor" 0,3, a pipe "plug"
// 1,0: plug flow, Table 4-2).
struct CtPartInputs {
  bool pipe = false;
  std::string volume = "100";
  std::string length;
  std::string diameter;
  std::string baffling;
};

// One segment of the plant: the part between two residual measurements. A
// value left out (nullopt) takes the previous segment's, and the first
// segment's the defaults: free chlorine, 0,50 mg/l, 10 °C, pH 7,5 (written
// with the separator in use).
struct CtSegmentInputs {
  std::optional<Disinfectant> disinfectant;
  std::optional<std::string> residual;     // at the segment's outlet, mg/l
  std::optional<std::string> temperature;  // °C
  std::optional<std::string> ph;
  std::vector<CtPartInputs> parts;  // at least one
};

// The inputs of the check, as field texts: one peak hourly flow through the
// segments in series (none given: one segment of one tank of 100 m³).
struct CtInputs {
  std::string flow = "40";
  int flowUnit = 0;  // item index as the classic unit group: l/s, l/min, m3/h, m3/dan
  std::vector<CtSegmentInputs> segments;
  CtMethod method = CtMethod::Conservative;
  std::string target = "unfiltered";        // a preset's word
  std::optional<std::string> giardiaLogs;   // overrides the preset; "0": not required; empty: the preset's
  std::optional<std::string> virusLogs;
};

// A remark on the figures, with the segment it is about (1-based, 0 for the
// whole plant). Codes: temperature-above-table, virus-ph-below-table,
// chloramine-ph-outside-table, giardia-not-computed, virus-not-computed,
// chloramine-no-regression, residual-above-mrdl, no-minimum-volume,
// target-rounded-up, virus-ph-between-columns.
struct CtNote {
  std::string code;
  int segment = 0;
  std::string text;  // Serbian
};

// A segment's figures, as number texts with the separator in use.
struct CtSegmentResult {
  Disinfectant disinfectant = Disinfectant::FreeChlorine;
  std::string contactMinutes;  // T10, to 0,1
  std::string ctAchieved;      // to 0,1
  std::optional<std::string> ctRequiredGiardia;  // to 0,1; nothing where not computed
  std::optional<std::string> ctRequiredVirus;
  std::optional<std::string> giardiaRatio;  // CT achieved ÷ CT required, down to 0,001
  std::optional<std::string> virusRatio;
  std::string temperatureUsed;          // the table temperature entered
  std::optional<std::string> phUsed;    // the pH Table B-1 was entered at (free chlorine)
  std::optional<std::string> residualUsed;  // the residual Table B-1 was entered at
};

// The check's figures, as number texts with the separator in use; a figure
// left out is nothing.
struct CtResult {
  std::string contactMinutes;                     // total T10, to 0,1
  std::optional<std::string> ctAchieved;          // one segment only, to 0,1
  std::optional<std::string> ctRequiredGiardia;   // one segment only, to 0,1
  std::optional<std::string> giardiaLogs;         // down to 0,01
  std::optional<std::string> ctRequiredVirus;     // one segment only, to 0,1
  std::optional<std::string> virusLogs;           // down to 0,01
  std::optional<std::string> minimumVolume;       // of the last part of the last segment, up to 0,1 m³
  std::optional<bool> giardiaMet;                 // nothing when not required
  std::optional<bool> virusMet;
  std::optional<std::string> minimumLength;       // the last part a pipe: up to 0,1 m
  std::optional<std::string> giardiaTarget;       // logs, nothing when not required
  std::optional<std::string> virusTarget;
  std::optional<bool> whoMet;                     // nothing without free chlorine
  bool onePart = true;                            // one segment of one part
  std::vector<CtSegmentResult> segments;
  std::vector<CtNote> notes;
};

// Reads and checks the inputs (see the rules above), then computes, in
// extended, from Q (the flow in l/s as a double × 60 ÷ 1000, m³/min):
//   each part:    V = volume, or π × (d ÷ 2000)² × L for a pipe (m³); T10 = (V ÷ Q) × BF
//   each segment: T10 = Σ its parts' T10; CT = C × T10; CT required from the
//                 tables of its disinfectant by `method` (free chlorine:
//                 RequiredCtGiardia, RequiredCtVirusFreeChlorine;
//                 chloramines: RequiredCtChloramine); ratio = CT ÷ CT required
//   Giardia logs = 3 × Σ ratios; virus logs = 4 × Σ ratios (Equations 5-3, 5-4)
//   met: the logs as shown (down to 0,01 from their fifteen digits) at least
//     the target (Table 1-2's preset or the logs given, taken up to 0,01)
//   minimum volume: the smallest volume of the last part of the last segment,
//     all else unchanged, whose logs meet every required target, up to
//     0,1 m³ (a pipe: also its length, up to 0,1 m); 0,0 when they are met
//     without it; left out, with a note, where no volume can meet them
//   WHO: the T10 of the free chlorine segments, as each segment's figure
//     shows it, together at least 30 min, the last such segment's residual at
//     least 0,5 mg/l and every such segment's pH below 8,0
// Throws as in the table of rules, with the segment and part the input
// belongs to (Exception::Segment, Part).
//   defaults, ','     -> T10 "12,5", CT "6,3", "128,0", logs "0,14", "6,0", "4,16", volume "2048,0",
//                        Giardia not met, viruses met, WHO not met (12,5 min)
//   volume "2048"     -> logs "3,00" and "85,33": both met
//   ph "9,5"          -> ERangeError "pH vode: izvan opsega tabele (najviše 9,0)", field "ph", segment 1
//   target groundwater, ph "9,5" -> Giardia left out with a note; viruses from the pH 10 column
CtResult CalculateCt(const CtInputs& in, char separator);

}  // namespace zk

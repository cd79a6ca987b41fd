// The calculator's requests, shared by zemitron-calc and the web core: a
// calculation named by its word and options as a user types them into the
// fields, run, and rendered as Serbian lines or as JSON.
//
// THE CALCULATIONS
//
// Every option is a text; a default is written with the decimal separator in
// use ("0,50" under the comma, "0.50" under the full stop). Number texts are
// read by the number text with that separator (a text that is not a number is
// a calculation failure, EConvertError, named by its option). Outputs come in
// the order listed; in JSON every value is a string but the yes/no answers,
// which are JSON booleans; in Serbian lines "label: value unit", yes/no as
// "da"/"ne".
//
// generator: the ZEMITRON generator page.
//   options  flow "40" (water flow; the text "Protok vode" counts as 0),
//            unit "l/s" (l/s, l/min, m3/h, m3/dan, an index 0-3, or none: the
//            flow counts as 0), residual "0,50" (required free-chlorine
//            residual, mg/l), demand "0,50" (chlorine demand, mg/l),
//            grade "10 gr/l" (4 gr/l, 10 gr/l, 14 gr/l or an index 0-2)
//   outputs  chlorinePerMinute  Potrebna količina hlora                 g/min
//            solutionPerMinute  Potrebna količina NaOCl                 ml/min
//            chlorinePerHour    Potrebna količina hlora                 g/h
//            solutionPerHour    Potrebna količina NaOCl                 l/h
//            generator          Preporučen kapacitet ZEMITRON uređaja   (a class: "250 g/h")
//   failures core/page_calculations.h
//
// dosing: the automatic dosing system page.
//   options  generator's, and pump "0" (the pump list index 0-5, 5 takes the
//            capacity; or none), capacity " 65" (the three-position custom
//            capacity field, l/h: a shorter text padded with blanks at the
//            left, a longer one cut to its last three characters; digits,
//            blanks, + and - only), efficiency "100" (design efficiency, %)
//   outputs  the four quantities as generator's, then
//            pumpCount          Potreban broj parova dozirnih pumpi (radna + rezervna)
//            workingFrequency   Radna frekvencija dozirnih pumpi        ("96 %")
//   failures core/page_calculations.h
//
// ct: the disinfection check with free chlorine (CT), US EPA 815-R-20-003.
//   options  flow "40" and unit "l/s" (the peak hourly flow through the
//            contact tank; "Protok vode" counts as 0), volume "100" (the
//            tank's volume, m³) or length (m) with diameter (inner, mm) for a
//            pipe, baffling "0,3" (a number above 0 and at most 1, or
//            unbaffled 0,1, poor 0,3, average 0,5, superior 0,7, plug 1,0;
//            a text of letters only names a condition), residual "0,50"
//            (free chlorine at the outlet, mg/l), temperature "10" (°C),
//            ph "7,5", method "conservative" (conservative, interpolation or
//            regression)
//   outputs  contactMinutes     Kontaktno vreme T10                          min        (to 0,1)
//            ctAchieved         Postignuti CT                                min·mg/l   (to 0,1)
//            ctRequiredGiardia  Potreban CT za 3-log inaktivaciju Giardia    min·mg/l   (to 0,1)
//            giardiaLogs        Inaktivacija Giardia                         log        (to 0,01)
//            ctRequiredVirus    Potreban CT za 4-log inaktivaciju virusa     min·mg/l   (to 0,1)
//            virusLogs          Inaktivacija virusa                          log        (to 0,01)
//            minimumVolume      Najmanja zapremina kontaktnog rezervoara     m³         (to 0,1;
//                               left out when the residual is 0: the Serbian lines then say
//                               why, "…: nije izračunata, jer …")
//            giardiaMet         3-log inaktivacija Giardia postignuta        yes/no
//            virusMet           4-log inaktivacija virusa postignuta         yes/no
//            (numbers rounded half away from zero from the unrounded values)
//   failures core/disinfection_ct.h: range (flow 0 or less; no unit;
//            volume, length or diameter 0 or less; baffling outside 0-1;
//            residual negative or above 3,0; pH above 9,0), EConvertError,
//            EOverflow. Usage errors: volume with length (field "volume"),
//            length without diameter (field "diameter"), diameter without
//            length (field "length"), an unknown method or baffling word.
//
// operation: running an on-site generator.
//   options  generator's five, and peak-day "1" (the peak day's flow ÷ the
//            average day's, at least 1), hours "24" (operating hours a day,
//            1-24, fractions allowed), salt "3,5" (kg of salt per kg of
//            chlorine), energy "5" (kWh per kg of chlorine), storage-days "1"
//            (days of the peak day's solution the tank holds), salt-days "30"
//            (days of salt in store); salt and energy are typical figures, to
//            be replaced with the maker's
//   outputs  chlorinePerDay      Hlor dnevno                            kg      (the average day)
//            requiredProduction  Potrebna proizvodnja hlora             g/h     (the peak day, in the hours run)
//            generator           Preporučen kapacitet ZEMITRON uređaja  (a class)
//            saltPerDay          So dnevno                              kg      (the average day)
//            energyPerDay        Električna energija dnevno             kWh     (the average day)
//            solutionPerDay      Rastvor NaOCl dnevno                   l       (the average day)
//            solutionTank        Rezervoar rastvora                     l       (the peak day's store, or
//                                                                               the draw while off if more)
//            saltStore           Zaliha soli                            kg
//            power               Električna snaga pri potrebnoj proizvodnji           kW
//            hydrogen            Izdvojeni vodonik (0 °C, 101,325 kPa)                m³/h
//            ventAir             Vazduh za provetravanje do 1 % vodonika              m³/h
//            notes "off-hours" (the draw while the generator is off decides
//            the tank) and "ventilation" (always); the Serbian lines end
//            with a remark that salt and energy are typical figures
//   failures core/generator_operation.h: range (flow, salt, energy,
//            storage-days or salt-days negative; residual or demand outside
//            0-100; peak-day below 1; hours outside 1-24), EConvertError,
//            EOverflow.
//
// range: whether the pumps still dose at the lowest flow.
//   options  dosing's (flow is the peak hourly flow, residual and demand the
//            peak's), min-flow (the lowest hourly flow, the same unit, at most
//            the flow; no default: without it a usage error, field
//            "min-flow"), min-residual and min-demand (the dose at the lowest
//            flow, mg/l; empty or not given: the peak's), turndown "10" (the
//            pump's turndown N of 1:N)
//   outputs  pumpCount         Potreban broj parova dozirnih pumpi (radna + rezervna)
//            workingFrequency  Radna frekvencija dozirnih pumpi        ("96 %")
//            minimumFrequency  Frekvencija pri najmanjem protoku       ("24,0 %", to 0,1 toward zero)
//            lowestAllowed     Najniža radna frekvencija pumpe (1:N)   ("10,0 %", to 0,1 away from zero)
//            withinRange       Pumpe doziraju i pri najmanjem protoku  yes/no, on the two figures as shown
//            lowFlowPumps      Broj parova (radna + rezervna) u radu pri najmanjem protoku
//            requiredTurndown  Potreban opseg regulacije pumpe         ("1:4,0", to 0,1 away from zero;
//                                                                       left out when nothing is dosed)
//            notes "min-residual-as-peak", "min-demand-as-peak",
//            "low-flow-exceeds-peak", "turndown-not-calculated"
//   failures core/dosing_range.h: range (flow or min-flow negative, min-flow
//            above the flow, a residual or demand outside 0-100, capacity 0
//            or less, efficiency outside 0-100, turndown below 1),
//            EConvertError, EOverflow; then dosing's (no pump: EZeroDivide).
//
// FAILURES
//
// A calculation failure has the kind of its class (EConvertError,
// EZeroDivide, EInvalidOp, EOverflow) or "range" for an input outside the
// range a calculation covers; its message is the class's English one or,
// for "range", Serbian, naming the input by its label and the range
// ("pH vode: izvan opsega tabele (najviše 9,0)"); "field" is the option
// naming the input. A request that is not understood is kind "usage" (with
// "field" when the option is an input); one that cannot be answered (memory
// exhausted) kind "internal".
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/calculations.h"
#include "core/result_value.h"

namespace zk::requests {

// The calculations, as core/calculations.h describes them.
using Mode = Calculation;

using Options = std::map<std::string, std::string, std::less<>>;

// One segment of the CT check's plant: its own options (disinfectant,
// residual, temperature, ph) and its parts, each a tank or a pipe with its
// options (volume | length and diameter, baffling).
struct SegmentOptions {
  Options options;
  std::vector<Options> parts;
};

struct CalcRequest {
  Mode mode = Mode::Generator;
  // The options by name, as given (the capacity fitted to its three
  // positions); BuildRequest adds the defaults of those not given. For the
  // CT check these are the plant's (flow, unit, method, target, logs).
  Options options;
  // The CT check: the plant's segments in order, at least one.
  std::vector<SegmentOptions> segments;
  char separator = '.';
};

// Applies one option by its name without the leading dashes. Returns a
// one-line explanation for a usage error (the texts it quotes written by
// OneLine): an unknown name, an option of another calculation, an unknown
// unit, grade, pump, method or baffling word, a capacity character the field
// refuses, a separator that is not one ASCII character (one byte: the
// number text reads the separator as one byte).
//   ApplyOption(r, "unit", "m3/h") -> nullopt, r.options["unit"] == "m3/h"
//   ApplyOption(r, "unit", "gal")  -> "unknown unit 'gal' (l/s, l/min, m3/h, m3/dan, 0-3 or none)"
//   with r.mode == Mode::Dosing: ApplyOption(r, "capacity", "7") -> nullopt, r.options["capacity"] == "  7"
//   with r.mode == Mode::Generator: ApplyOption(r, "capacity", "7")
//     -> "--capacity applies to the dosing calculation only"
//   with r.mode == Mode::Ct: ApplyOption(r, "pump", "1") -> "--pump does not apply to the ct calculation"
//   with r.mode == Mode::Ct: ApplyOption(r, "baffling", "good")
//     -> "unknown baffling 'good' (unbaffled, poor, average, superior, plug, or a number above 0 and at most 1)"
//   ApplyOption(r, "separator", "ž") -> "the separator must be one ASCII character, not 'ž'"
std::optional<std::string> ApplyOption(CalcRequest& request, std::string_view name, std::string_view value);

// A text as a usage message quotes it, on one line: control characters
// written as \n, \t, \r or \xNN; everything else as it is.
//   OneLine("gal") == "gal";  OneLine("1\n2") == "1\\n2";  OneLine("\x01") == "\\x01"
std::string OneLine(std::string_view text);

// The mode named by its word: generator, dosing, ct, operation, range.
// Gives nothing for any other word.
//   ModeFromName("dosing") == Mode::Dosing;  ModeFromName("ct") == Mode::Ct;  ModeFromName("x") == nullopt
std::optional<Mode> ModeFromName(std::string_view name);

struct CalcFailure {
  std::string kind;     // failure class name, "range", "usage" or "internal"
  std::string message;  // exactly as raised
  std::string field;    // the option naming the input it came from, or empty
  int segment = 0;      // the CT check: the input's segment and part, 1-based; 0 for none
  int part = 0;
  bool placeShown = false;  // the plant has several segments or parts: a person is told which
};

// One line of a result: its JSON key, its Serbian label and unit (" g/h",
// empty for none), and its value: a text, a yes/no answer, or null (written
// in the Serbian lines as `none`: "ne traži se"). An item with an empty key is
// a note: a Serbian line of its own (in `label`) that RenderLines shows and
// RenderJson leaves out. An item with `list` holds a list of objects (the CT
// check's segments) in place of a value.
struct ResultItem;
using ResultObject = std::vector<ResultItem>;
struct ResultItem {
  std::string key;
  std::string label;
  std::string unit;
  ResultValue value;
  std::string none = {};
  std::optional<std::vector<ResultObject>> list = {};
};

struct CalcResult {
  std::vector<ResultItem> outputs;  // in the order produced
  std::vector<Note> notes;          // the calculation's notes, in the order made
  bool hasNotes = false;            // the calculation has notes: "notes" is written, empty or not
  std::optional<CalcFailure> failure;
};

// Runs the calculation; a failure ends it with the outputs so far and names
// the input it came from. Never throws: a failure that is not the
// calculator's own (memory exhausted) ends it as kind "internal".
//   {Generator, defaults, ','} -> chlorinePerMinute "2,4", …, generator "250 g/h"
//   {Ct, ph "9,5", ','}        -> no outputs, failure {"range", "pH vode: izvan opsega tabele (najviše 9,0)", "ph"}
CalcResult RunRequest(const CalcRequest& request);

// One JSON object on one line, outputs in order (note lines left out; a
// list as an array of objects; nothing as null), then "notes" where the
// calculation has them or made any: an array of {"code","text"} objects in
// the order made ({"code","segment","text"} for a note about one segment of
// the plant), then "error" if any, with "field" when the failure names an
// input and "segment" and "part" (numbers) where it stands in the CT
// check's plant:
//   {"chlorinePerMinute":"2,4",...,"generator":"250 g/h"}
//   {"contactMinutes":"12,5",...,"giardiaMet":false,"virusMet":true}
//   {"chlorinePerDay":"3,456",...,"ventAir":"4,50644492708657",
//    "notes":[{"code":"ventilation","text":"Uz hlor uređaj izdvaja i vodonik, …"}]}
//   {"chlorinePerMinute":"2,4",...,
//    "error":{"kind":"EZeroDivide","message":"Floating point division by zero","field":"pump"}}
std::string RenderJson(const CalcResult& result);

// How the CT check's options build its plant: a batch line's options (or
// any unordered set) describe one segment of one part, exactly as the check
// took them before it knew segments ("segments" gives more); the command
// line's, in the order given, build segments and parts: "segment" (no
// value) starts the next segment, "volume" or "length" the next part of the
// current segment once the current part has one; "baffling" and "diameter"
// belong to the latest part; "disinfectant", "residual", "temperature" and
// "ph" to the current segment; options before the first "segment" to the
// first.
enum class PlantLayout { OneSegment, InOrder };

// Builds a request from a mode word and options in the order given, each
// checked as ApplyOption checks it; then checks the options that go
// together (ct: a tank's volume or a pipe's length with its diameter, and a
// part in every segment; range: min-flow given) and adds the defaults of the
// options not given, written with the separator in use; a text given stays
// exactly as given. The CT check's segment and part options go into
// `request.segments` (a segment's left out take the previous segment's
// there; a part's baffling its kind's own); its option "segments" is the JSON
// text of an array of segments, each {"disinfectant", "residual",
// "temperature", "ph", "parts": [{"volume"} or {"length", "diameter"}, with
// "baffling"]}, all strings. Returns the first usage error (kind "usage",
// with the option's name as its field when the option names an input, and
// its segment and part), else nothing.
//   BuildRequest("generator", {}, ',', r)      -> nullopt, r.options["residual"] == "0,50"
//   BuildRequest("ct", {}, '.', r)             -> nullopt, r.options["method"] == "conservative",
//                                                 one segment of one tank (the core's defaults)
//   BuildRequest("", {}, ',', r)
//     -> {"usage", "no calculation named: generator, dosing, ct, operation or range", ""}
//   BuildRequest("dosing", {{"pump", "9"}}, ',', r) -> {"usage", "unknown pump '9' (a list index 0-5 or none)", "pump"}
//   BuildRequest("ct", {{"length", "50"}}, ',', r)
//     -> {"usage", "--length needs --diameter (the pipe's inner diameter, mm)", "diameter", 1, 1}
//   BuildRequest("ct", {{"volume","50"},{"segment",""},{"ph","8"}}, ',', r, PlantLayout::InOrder)
//     -> {"usage", "segment 2 has no part: give --volume or --length", "volume", 2}
//   BuildRequest("range", {}, ',', r)
//     -> {"usage", "the range calculation needs --min-flow (the lowest hourly flow, …)", "min-flow"}
std::optional<CalcFailure> BuildRequest(const std::string& mode,
                                        const std::vector<std::pair<std::string, std::string>>& options,
                                        char systemSeparator, CalcRequest& request,
                                        PlantLayout layout = PlantLayout::OneSegment);

// {"error":{"kind":"usage","message":<message>}}, with "field" when given.
std::string UsageJson(const std::string& message, const std::string& field = {});

// {"error":{"kind":"internal","message":<message>}}: a failure that is not
// the calculator's own, such as memory exhausted by a huge text.
//   InternalJson("std::bad_alloc") == R"({"error":{"kind":"internal","message":"std::bad_alloc"}})"
std::string InternalJson(const std::string& message);

// An input's physically meaningful range in English, its ends as written in
// its description; empty for an input without one.
//   efficiency -> "above 0 and at most 100";  hours -> "from 1 to 24";  flow -> "at least 0"
std::string EnglishRange(const InputDescription& input);

// What a choice input (or a number input that also takes words) takes, in
// English, as usage messages and the help say it:
//   unit -> "l/s, l/min, m3/h, m3/dan, 0-3 or none";  pump -> "a list index 0-5 or none"
//   baffling -> "unbaffled, poor, average, superior, plug or a number above 0 and at most 1"
std::string ChoicesText(const InputDescription& input);

// A calculation's remark as the Serbian lines say it: "Napomena: " and the
// remark, its first letter in lower case.
//   RemarkLine("Podaci o …") == "Napomena: podaci o …"
std::string RemarkLine(std::string_view remark);

// Every calculation's description (core/calculations.h) as one JSON object
// on one line, defaults written with `separator`: the answer to the request
// {"mode":"describe"}, from which a script or another front end builds a form:
//   {"calculations":[{"mode":"generator","title":"ZEMITRON KALKULATOR",...,
//     "inputs":[{"option":"flow","label":"Potrošnja vode","sub":"srednja dnevna","unit":"","unitFrom":"unit",
//                "default":"40","kind":"number",...}],
//     "outputs":[{"key":"chlorinePerMinute","label":"Potrebna količina hlora","unit":"g/min",
//                 "rounding":"significant","places":0,"main":false,"note":""},...],
//     "remarks":[]},...],
//    "messages":{"closingFullStopAbove":46}}
std::string DescribeJson(char separator);

// The mode word of that request: a batch line {"mode":"describe"} (with
// "separator" at most) answers DescribeJson; zemitron-calc describe prints it.
inline constexpr std::string_view kDescribeMode = "describe";

// One member of a batch request object: its key and its value, which is
// empty when the value is not a string; an array or object value is given
// as its JSON text with `json` set (the CT check's "segments").
struct BatchMember {
  std::string key;
  std::optional<std::string> value;
  bool json = false;
};

// One batch request, as its object's members in key order: "mode" names the
// calculation, every other key is an option. Answers the result object on
// one line; a member whose value is not a string answers the usage error
// for the first such key, before any option is applied.
//   {{"mode","generator"}}   -> {"chlorinePerMinute":"2.4",...,"generator":"250 g/h"}  ('.')
//   {{"flow",nullopt},{"mode","dosing"}}  -> {"error":{"kind":"usage","message":"the value of \"flow\" must be a string"}}
//   {{"min-flow","10"},{"mode","range"}}  -> {"pumpCount":"1","workingFrequency":"96 %","minimumFrequency":"24.0 %",
//                                             "lowestAllowed":"10.0 %","withinRange":true,"lowFlowPumps":"1",
//                                             "requiredTurndown":"1:4.0","notes":[...]}
std::string RunBatchMembers(const std::vector<BatchMember>& members, char systemSeparator);

// Labelled Serbian lines, one per output and note, each ending with a
// newline; a yes/no answer as "da" or "ne":
//   "Potrebna količina hlora: 2,4 g/min\n..."
//   "...3-log inaktivacija Giardia postignuta: ne\n4-log inaktivacija virusa postignuta: da\n"
std::string RenderLines(const CalcResult& result);

// A failure of a `mode` calculation as a person reads it: the Serbian label
// of the input it names as that calculation labels it (FieldLabel), a colon,
// then the message with the closing full stop (WithClosingFullStop); a range
// failure's message names its input itself and is not labelled again.
//   {"EConvertError", "'abc' is not a valid floating point value", "flow"}, Generator
//     -> "Potrošnja vode: 'abc' is not a valid floating point value."
//   {"EConvertError", "'x' is not a valid floating point value", "residual"}, Ct
//     -> "Slobodni hlor na izlazu (mg/l): 'x' is not a valid floating point value."
//   {"EZeroDivide", "Floating point division by zero", ""}, Dosing -> "Floating point division by zero."
//   {"range", "Rad uređaja (h dnevno): izvan opsega (od 1 do 24)", "hours"}, Operation
//     -> "Rad uređaja (h dnevno): izvan opsega (od 1 do 24)"
std::string RenderFailure(const CalcFailure& failure, Mode mode);

}  // namespace zk::requests

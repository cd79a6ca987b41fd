// The command-line calculator's requests: options as a user types them into
// the window's fields, turned into page inputs, run, and rendered as Serbian
// lines or as JSON.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/page_calculations.h"

namespace zk::requests {

enum class Mode { Generator, Dosing };

struct CalcRequest {
  Mode mode = Mode::Generator;
  DosingPageInputs inputs;  // the generator page uses the first five fields
  char separator = '.';
};

// Applies one option by its name without the leading dashes ("flow", "unit",
// "residual", "demand", "grade", "pump", "capacity", "efficiency",
// "separator"). Returns a one-line explanation for a usage error (the texts
// it quotes written by OneLine): an unknown name, a dosing option for the
// generator, an unknown unit, grade or pump, a capacity character the field
// refuses, a separator that is not one ASCII character (one byte: the
// number text reads the separator as one byte).
//   ApplyOption(r, "unit", "m3/h") -> nullopt, r.inputs.flowUnit == 2
//   ApplyOption(r, "unit", "gal")  -> "unknown unit 'gal' (l/s, l/min, m3/h, m3/dan, 0-3 or none)"
//   with r.mode == Mode::Dosing: ApplyOption(r, "capacity", "7") -> nullopt, customCapacity == "  7"
//   with r.mode == Mode::Generator: ApplyOption(r, "capacity", "7") -> "--capacity applies to the dosing calculation only"
//   ApplyOption(r, "separator", "ž") -> "the separator must be one ASCII character, not 'ž'"
std::optional<std::string> ApplyOption(CalcRequest& request, std::string_view name, std::string_view value);

// A text as a usage message quotes it, on one line: control characters
// written as \n, \t, \r or \xNN; everything else as it is.
//   OneLine("gal") == "gal";  OneLine("1\n2") == "1\\n2";  OneLine("\x01") == "\\x01"
std::string OneLine(std::string_view text);

// The mode named by its word. Gives nothing for any other word.
//   ModeFromName("dosing") == Mode::Dosing;  ModeFromName("x") == nullopt
std::optional<Mode> ModeFromName(std::string_view name);

struct CalcFailure {
  std::string kind;     // failure class name, "usage" or "internal"
  std::string message;  // exactly as raised
  std::string field;    // the option naming the input it came from, or empty
};

struct CalcResult {
  std::vector<std::pair<PageOutput, std::string>> outputs;  // in the order produced
  std::optional<CalcFailure> failure;
};

// Runs the page calculation; a failure ends it with the outputs so far and
// names the input it came from (see page_calculations.h). Never throws.
CalcResult RunRequest(const CalcRequest& request);

// One JSON object on one line, outputs in order, then "error" if any, with
// "field" when the failure names an input:
//   {"chlorinePerMinute":"2,4",...,"generator":"250 g/h"}
//   {"chlorinePerMinute":"2,4",...,"error":{"kind":"EZeroDivide","message":"Floating point division by zero","field":"pump"}}
std::string RenderJson(const CalcResult& result);

// Builds a request from a mode word ("generator", "dosing") and options in
// the order given, each applied by ApplyOption. A residual or demand not
// given defaults to 0,50 written with the separator in use; a text given
// stays exactly as given. Returns the first usage error (kind "usage", with
// the option's name as its field when the option names an input), else
// nothing.
//   BuildRequest("generator", {}, ',', r)      -> nullopt, r.inputs.residual == "0,50"
//   BuildRequest("", {}, ',', r)               -> {"usage", "no calculation named: generator or dosing", ""}
//   BuildRequest("x", {}, ',', r)              -> {"usage", "unknown calculation 'x' (generator or dosing)", ""}
//   BuildRequest("dosing", {{"pump", "9"}}, ',', r) -> {"usage", "unknown pump '9' (a list index 0-5 or none)", "pump"}
std::optional<CalcFailure> BuildRequest(const std::string& mode,
                                        const std::vector<std::pair<std::string, std::string>>& options,
                                        char systemSeparator, CalcRequest& request);

// {"error":{"kind":"usage","message":<message>}}, with "field" when given.
std::string UsageJson(const std::string& message, const std::string& field = {});

// {"error":{"kind":"internal","message":<message>}}: a failure that is not
// the calculator's own, such as memory exhausted by a huge text.
//   InternalJson("std::bad_alloc") == R"({"error":{"kind":"internal","message":"std::bad_alloc"}})"
std::string InternalJson(const std::string& message);

// One member of a batch request object: its key and its value, which is
// empty when the value is not a string.
struct BatchMember {
  std::string key;
  std::optional<std::string> value;
};

// One batch request, as its object's members in key order: "mode" names the
// calculation, every other key is an option. Answers the result object on
// one line; a member whose value is not a string answers the usage error
// for the first such key, before any option is applied.
//   {{"mode","generator"}}                -> {"chlorinePerMinute":"2.4",...,"generator":"250 g/h"}  ('.')
//   {{"flow",nullopt},{"mode","dosing"}}  -> {"error":{"kind":"usage","message":"the value of \"flow\" must be a string"}}
std::string RunBatchMembers(const std::vector<BatchMember>& members, char systemSeparator);

// Labelled Serbian lines, one per output, each ending with a newline:
//   "Potrebna količina hlora: 2,4 g/min\n..."
std::string RenderLines(const CalcResult& result);

// A failure as a person reads it: the Serbian label of the input it names,
// a colon, then the message with the closing full stop (WithClosingFullStop).
//   {"EConvertError", "'abc' is not a valid floating point value", "flow"}
//     -> "Potrošnja vode: 'abc' is not a valid floating point value."
//   {"EZeroDivide", "Floating point division by zero", ""} -> "Floating point division by zero."
std::string RenderFailure(const CalcFailure& failure);

}  // namespace zk::requests

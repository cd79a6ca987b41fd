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

namespace zk::cli {

enum class Mode { Generator, Dosing };

struct CalcRequest {
  Mode mode = Mode::Generator;
  DosingPageInputs inputs;  // the generator page uses the first five fields
  char separator = '.';
};

// Applies one option by its name without the leading dashes ("flow", "unit",
// "residual", "demand", "grade", "pump", "capacity", "efficiency",
// "separator"). Returns a one-line explanation for a usage error: an unknown
// name, a dosing option for the generator, an unknown unit, grade or pump, a
// capacity character the field refuses, a separator that is not one character.
//   ApplyOption(r, "unit", "m3/h") -> nullopt, r.inputs.flowUnit == 2
//   ApplyOption(r, "unit", "gal")  -> "unknown unit 'gal' (l/s, l/min, m3/h, m3/dan, 0-3 or none)"
//   ApplyOption(r, "capacity", "7") -> nullopt, customCapacity == "  7"
std::optional<std::string> ApplyOption(CalcRequest& request, std::string_view name, std::string_view value);

// The mode named by its word. Gives nothing for any other word.
//   ModeFromName("dosing") == Mode::Dosing;  ModeFromName("x") == nullopt
std::optional<Mode> ModeFromName(std::string_view name);

struct CalcFailure {
  std::string kind;     // failure class name, or "usage"
  std::string message;  // exactly as raised
};

struct CalcResult {
  std::vector<std::pair<PageOutput, std::string>> outputs;  // in the order produced
  std::optional<CalcFailure> failure;
};

// Runs the page calculation; a failure ends it with the outputs so far. Never throws.
CalcResult RunRequest(const CalcRequest& request);

// One JSON object on one line, outputs in order, then "error" if any:
//   {"chlorinePerMinute":"2,4",...,"generator":"250 g/h"}
//   {"chlorinePerMinute":"2,4",...,"error":{"kind":"EZeroDivide","message":"Floating point division by zero"}}
std::string RenderJson(const CalcResult& result);

// Labelled Serbian lines, one per output, each ending with a newline:
//   "Potrebna količina hlora: 2,4 g/min\n..."
std::string RenderLines(const CalcResult& result);

}  // namespace zk::cli

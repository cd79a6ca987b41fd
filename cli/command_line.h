// The command line of zemitron-calc.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zk::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitCalculationFailed = 1;
inline constexpr int kExitUsage = 2;

// Runs zemitron-calc with `args` (without the program name):
//   generator|dosing|ct|operation|range [--name value | --name=value ...] [--json]
//   --batch [--separator C]      JSON Lines on `in`, one result line each
//   --help;  --version or -v: "zemitron-calc <version>"
// The calculations, their options and outputs are those of
// requests/request.h; a default with a decimal part is written with the
// separator in use ("0.50" under the full stop).
// `systemSeparator` is the separator of the user's regional settings, used
// unless --separator (or a batch line's "separator") says otherwise.
// Returns 0 on success, 1 when the calculation failed, 2 for a usage error
// (a one-line explanation on `err`).
//   {"generator"}                       -> 0, five labelled lines on `out`
//   {"dosing", "--pump", "none"}        -> 1, four lines, the failure on `err`
//   {"generator", "--unit", "gallons"}  -> 2
//   {"ct", "--ph", "9,5"}               -> 1, "pH vode: izvan opsega tabele (najviše 9,0)" on `err`
//   {"range"}                           -> 2 (no --min-flow)
int RunCommandLine(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                   char systemSeparator);

// One batch line: a JSON object with "mode" and option names as keys, all
// values strings. Answers one JSON object on one line; a bad line answers
// {"error":{"kind":"usage","message":...}}, a line that cannot be answered
// (memory exhausted) {"error":{"kind":"internal","message":...}}. Never throws.
//   {"mode":"generator"}  -> {"chlorinePerMinute":"2,4",...,"generator":"250 g/h"}
std::string RunBatchLine(const std::string& line, char systemSeparator);

}  // namespace zk::cli

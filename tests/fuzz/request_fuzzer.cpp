// Every calculation of the request protocol from arbitrary requests: the
// members of one batch line, as zemitron-calc and the web core receive them.
// Byte 0: the mode (generator, dosing, ct, operation, range, describe, or a
// word that is none); byte 1: the system separator; the rest: members as "key=value"
// separated by NUL bytes (a value may hold a line break), one without "="
// a member whose value is not a string.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "requests/request.h"
#include "tests/fuzz/fuzz_checks.h"

namespace {

using zk::fuzz::Check;

const char* const kModes[] = {"generator", "dosing", "ct", "operation", "range", "describe", "", "x"};
constexpr std::size_t kModeCount = sizeof kModes / sizeof kModes[0];

// The answer is one JSON object on one line: no control character stands in
// it raw, and it ends with "}".
void CheckOneLine(const std::string& answer) {
  Check(!answer.empty() && answer.front() == '{' && answer.back() == '}', "one JSON object", answer);
  for (char c : answer) Check(static_cast<unsigned char>(c) >= 0x20, "no raw control character", answer);
}

// A failure is the calculator's own and says what to change: never of kind
// "internal" (inputs this small exhaust nothing), and every failure but a
// request not understood names the input it came from. Texts in the answer
// are JSON strings, whose quotes are escaped, so the markers below stand
// only where the answer itself writes them.
void CheckFailureNamesItsInput(const std::string& answer) {
  const std::string marker = "\"error\":{\"kind\":\"";
  const std::size_t error = answer.find(marker);
  if (error == std::string::npos) return;
  const std::size_t start = error + marker.size();
  const std::string kind = answer.substr(start, answer.find('"', start) - start);
  Check(kind != "internal", "no internal failure", answer);
  if (kind != "usage") Check(answer.find(",\"field\":\"", start) != std::string::npos, "the failure names its input", answer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::vector<zk::requests::BatchMember> members;
  members.push_back({"mode", std::string(kModes[data[0] % kModeCount])});
  const char separator = (data[1] & 1) ? ',' : '.';
  std::string line;
  const auto take = [&members, &line] {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) {
      members.push_back({line, std::nullopt});
    } else {
      members.push_back({line.substr(0, eq), line.substr(eq + 1)});
    }
    line.clear();
  };
  for (std::size_t i = 2; i < size; ++i) {
    if (data[i] == 0) {
      take();
    } else {
      line += static_cast<char>(data[i]);
    }
  }
  if (!line.empty()) take();
  // Members come in key order, as a JSON object's do.
  std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.key < b.key; });

  const std::string first = zk::requests::RunBatchMembers(members, separator);
  CheckOneLine(first);
  CheckFailureNamesItsInput(first);
  Check(first == zk::requests::RunBatchMembers(members, separator), "the answer depends on the request alone", first);
  return 0;
}

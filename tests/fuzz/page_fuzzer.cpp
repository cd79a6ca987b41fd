// The two page calculations from arbitrary texts and item indexes.
// Byte 0: page (even generator, odd dosing); bytes 1-3: unit, grade and pump
// indexes (-2 .. 6); byte 4: separator; the rest: flow, residual, demand,
// capacity and efficiency texts separated by '\n'.
#include <cstdint>
#include <string>
#include <vector>

#include "core/page_calculations.h"
#include "numtext/number_text.h"
#include "tests/fuzz/fuzz_checks.h"

namespace {

using zk::fuzz::Check;

// The outputs delivered in order before any failure, and that failure's class name and message;
// kind stays empty when the page completes.
struct Outcome {
  std::vector<std::string> outputs;
  std::string kind, message;
};

// Outputs collected before a throw are kept, so their count shows how far the page got. Arithmetic
// failures must carry their exact message, and any other exception type escapes and aborts the
// run.
Outcome Run(bool dosing, const zk::DosingPageInputs& in, char sep) {
  Outcome out;
  const zk::OutputSink sink = [&out](zk::PageOutput, const std::string& text) { out.outputs.push_back(text); };
  try {
    if (dosing) {
      zk::CalculateDosingPage(in, sep, sink);
    } else {
      // The generator page takes only five of the dosing inputs; pump index, capacity and
      // efficiency play no part.
      zk::CalculateGeneratorPage({in.flow, in.flowUnit, in.residual, in.demand, in.grade}, sep, sink);
    }
  } catch (const zk::EConvertError& e) {
    out.kind = e.ClassName();
    out.message = e.Message();
  } catch (const zk::EMathError& e) {
    zk::fuzz::CheckMathMessage(e);
    out.kind = e.ClassName();
    out.message = e.Message();
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const bool dosing = data[0] & 1;
  // b % 9 gives 0 to 8, shifted to -2 to 6, so negative indexes are fed too; 255 % 9 = 3 gives 1.
  const auto index = [](std::uint8_t b) { return static_cast<int>(b % 9) - 2; };
  zk::DosingPageInputs in;
  in.flowUnit = index(data[1]);
  in.grade = index(data[2]);
  in.pumpIndex = index(data[3]);
  const char sep = (data[4] & 1) ? ',' : '.';
  std::vector<std::string> texts(5);
  std::size_t field = 0;
  // Each '\n' starts the next text; bytes after the fifth text are dropped, and texts never
  // reached stay empty.
  for (std::size_t i = 5; i < size && field < texts.size(); ++i) {
    if (data[i] == '\n') {
      ++field;
    } else {
      texts[field] += static_cast<char>(data[i]);
    }
  }
  in.flow = texts[0];
  in.residual = texts[1];
  in.demand = texts[2];
  in.customCapacity = texts[3];
  in.efficiency = texts[4];

  // Two runs on the same inputs catch any state carried from one calculation to the next.
  const Outcome first = Run(dosing, in, sep);
  const Outcome second = Run(dosing, in, sep);
  Check(first.outputs == second.outputs && first.kind == second.kind && first.message == second.message,
        "the result depends on the inputs alone");

  const std::size_t n = first.outputs.size();
  if (first.kind.empty()) {
    Check(n == (dosing ? 6u : 5u), "a calculation that succeeds delivers every output");
  } else if (first.kind == "EConvertError") {
    const std::string tail = "' is not a valid floating point value";
    // Requiring one byte beyond the tail keeps the leading quote from being one of the tail's own
    // characters.
    Check(first.message.size() >= tail.size() + 1 && first.message.front() == '\'' &&
              first.message.compare(first.message.size() - tail.size(), tail.size(), tail) == 0,
          "conversion message names the text", first.message);
    Check(n == 0 || (dosing && n == 4), "conversion fails before the outputs or after the quantities");
  } else if (first.kind == "EOverflow") {
    Check(n == 0 || (dosing && n == 4), "overflow only while storing a parsed input");
  } else {
    // Any other kind of failure, a division or invalid-operation fault, is allowed only on the
    // dosing page, after four or five outputs.
    Check(dosing && (n == 4 || n == 5), "division faults only in the pump sizing");
  }
  // Every quantity shown reads back with the page's separator.
  for (std::size_t i = 0; i < n && i < 4; ++i) {
    try {
      (void)zk::ParseQuantity(first.outputs[i], sep);
    } catch (const zk::EConvertError&) {
      zk::fuzz::Fail("displayed quantity re-parses", first.outputs[i]);
    }
  }
  return 0;
}

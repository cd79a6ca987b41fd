// The dosing range: the pumps of the peak flow at the lowest flow, against
// the lowest frequency their turndown allows.
#include "core/dosing_range.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "calculation_run.h"
#include "numtext/failures.h"

namespace zk {
namespace {

using namespace std::string_literals;
using Texts = std::vector<std::string>;

// Outputs in the documented order, each once.
CalculationRun Dose(const RangeInputs& in, char separator = ',') {
  int expected = 0;
  return RunCalculation<RangeOutput>([&](auto sink) { CalculateDosingRange(in, separator, sink); },
                                     [&](RangeOutput which) { EXPECT_EQ(static_cast<int>(which), expected++); });
}

// By hand: 1 mg/l at 40 l/s is 14,4 l/h of solution, 0,36 l/h per l/s.
TEST(DosingRange, ByHand) {
  const struct {
    void (*change)(RangeInputs&);
    Texts values;  // pairs, frequency at the peak, at the lowest flow, lowest allowed, within
  } cases[] = {
      // One pair of 15 l/h pumps at 96 %; 10 l/s: 3,6 l/h, 24 % against 100 ÷ 10.
      {[](RangeInputs& in) { in.minFlow = "10"s; }, {"1", "96 %", "24 %", "10 %", "yes"}},
      {[](RangeInputs& in) { in.minFlow = "6"s; }, {"1", "96 %", "14 %", "10 %", "yes"}},  // 14,4 truncated
      {[](RangeInputs& in) { in.minFlow = "4"s; }, {"1", "96 %", "9 %", "10 %", "no"}},    // 9,6 truncated
      {[](RangeInputs& in) {
         in.minFlow = "10"s;
         in.turndown = "4"s;
       },
       {"1", "96 %", "24 %", "25 %", "no"}},
      {[](RangeInputs& in) {
         in.minFlow = "10"s;
         in.turndown = "20"s;
       },
       {"1", "96 %", "24 %", "5 %", "yes"}},
      {[](RangeInputs& in) {
         in.minFlow = "40"s;
         in.turndown = "1"s;
       },
       {"1", "96 %", "96 %", "100 %", "no"}},
      // 14 l/s: 5,04 l/h, 33,6 %, shown as 33 %: the frequency as shown is
      // compared, so it falls short of 33,33… (1:3).
      {[](RangeInputs& in) {
         in.minFlow = "14"s;
         in.turndown = "3"s;
       },
       {"1", "96 %", "33 %", "33,3333333333333 %", "no"}},
      // Half efficiency: two pairs share the flow; the efficiency does not
      // enter the frequency itself. 3,6 ÷ 2 ÷ 15 = 12 %.
      {[](RangeInputs& in) {
         in.minFlow = "10"s;
         in.efficiency = "50"s;
       },
       {"2", "48 %", "12 %", "10 %", "yes"}},
      // Three pairs of 5 l/h pumps: 3,6 ÷ 3 ÷ 5 × 100 is 24 by hand, but the
      // extended 3,6 lies just below it, so 23 % (as the page's 95 % for 96).
      {[](RangeInputs& in) {
         in.minFlow = "10"s;
         in.pumpIndex = 1;
       },
       {"3", "95 %", "23 %", "10 %", "yes"}},
      // The custom capacity, and the lowest flow in m³/h as the peak flow.
      {[](RangeInputs& in) {
         in.pumpIndex = 5;
         in.customCapacity = " 20"s;
         in.flow = "144"s;
         in.flowUnit = 2;
         in.minFlow = "36"s;
       },
       {"1", "72 %", "18 %", "10 %", "yes"}},
      // 175 l/min is 1,05 l/h of solution, 7 % of 15 l/h: the volume as shown
      // (unrounded it lies just below 1,05 and gives 6 %).
      {[](RangeInputs& in) {
         in.flow = "2400"s;
         in.flowUnit = 1;
         in.minFlow = "175"s;
       },
       {"1", "96 %", "7 %", "10 %", "no"}},
      // A lowest flow above the peak flow is taken as given.
      {[](RangeInputs& in) { in.minFlow = "80"s; }, {"1", "96 %", "192 %", "10 %", "yes"}},
  };
  for (const auto& c : cases) {
    RangeInputs in;
    c.change(in);
    const CalculationRun run = Dose(in);
    EXPECT_EQ(run.failure, "") << in.minFlow;
    EXPECT_EQ(run.values, c.values) << in.minFlow << " 1:" << in.turndown;
  }
}

// The dosing page's failures come first, with their own rules; then the
// lowest flow and the turndown, each after what was delivered before it.
TEST(DosingRange, FailuresNameTheirInput) {
  const struct {
    void (*change)(RangeInputs&);
    std::size_t delivered;
    const char* failure;
    const char* field;
  } cases[] = {
      {[](RangeInputs& in) { in.pumpIndex = -1; }, 0, "EZeroDivide: Floating point division by zero", "pump"},
      {[](RangeInputs& in) { in.efficiency = "0"s; }, 0, "EZeroDivide: Floating point division by zero", "efficiency"},
      {[](RangeInputs& in) { in.flow = "-50"s; }, 1, "EZeroDivide: Floating point division by zero", "flow"},
      {[](RangeInputs& in) { in.minFlow = "abc"s; }, 2, "EConvertError: 'abc' is not a valid floating point value",
       "min-flow"},
      {[](RangeInputs& in) { in.minFlow = ""s; }, 2, "EConvertError: '' is not a valid floating point value",
       "min-flow"},
      {[](RangeInputs& in) { in.minFlow = "1E300"s; }, 2, "EInvalidOp: Invalid floating point operation", "min-flow"},
      {[](RangeInputs& in) { in.minFlow = "1E400"s; }, 2, "EOverflow: Floating point overflow", "min-flow"},
      {[](RangeInputs& in) { in.turndown = "x"s; }, 3, "EConvertError: 'x' is not a valid floating point value",
       "turndown"},
      {[](RangeInputs& in) { in.turndown = "0,99"s; }, 3,
       "ERangeError: Opseg regulacije pumpe (1:N): mora biti najmanje 1", "turndown"},
      {[](RangeInputs& in) { in.turndown = "0"s; }, 3, "ERangeError: Opseg regulacije pumpe (1:N): mora biti najmanje 1",
       "turndown"},
      {[](RangeInputs& in) { in.turndown = "-10"s; }, 3,
       "ERangeError: Opseg regulacije pumpe (1:N): mora biti najmanje 1", "turndown"},
  };
  for (const auto& c : cases) {
    RangeInputs in;
    in.minFlow = "10"s;
    c.change(in);
    const CalculationRun run = Dose(in);
    EXPECT_EQ(run.values.size(), c.delivered) << c.failure;
    EXPECT_EQ(run.failure, c.failure);
    EXPECT_EQ(run.field, c.field) << c.failure;
  }
}

}  // namespace
}  // namespace zk

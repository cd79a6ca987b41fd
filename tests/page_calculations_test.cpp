// The two page calculations from texts to texts: outputs in order, and what
// has been delivered when a step fails.
#include "core/page_calculations.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "numtext/failures.h"

namespace zk {
namespace {

struct PageRun {
  std::vector<std::string> outputs;
  std::string failure;  // "ClassName: message", empty on success
  std::string field;    // the input the failure names
};

template <typename Inputs, typename Calculate>
PageRun RunPage(const Inputs& in, char sep, Calculate calculate) {
  PageRun run;
  std::vector<PageOutput> order;
  try {
    calculate(in, sep, [&](PageOutput which, const std::string& text) {
      order.push_back(which);
      run.outputs.push_back(text);
    });
  } catch (const Exception& e) {
    run.failure = std::string(e.ClassName()) + ": " + e.Message();
    run.field = e.Field();
  }
  // Outputs come in display order, each once: the four quantities, then the
  // generator's class or the dosing page's count and frequency.
  const bool generator = !order.empty() && order.size() == 5 && order[4] == PageOutput::GeneratorClass;
  const std::vector<PageOutput> display =
      generator ? std::vector{PageOutput::ChlorinePerMinute, PageOutput::SolutionPerMinute, PageOutput::ChlorinePerHour,
                              PageOutput::SolutionPerHour, PageOutput::GeneratorClass}
                : std::vector{PageOutput::ChlorinePerMinute, PageOutput::SolutionPerMinute, PageOutput::ChlorinePerHour,
                              PageOutput::SolutionPerHour, PageOutput::PumpCount, PageOutput::WorkingFrequency};
  EXPECT_LE(order.size(), display.size());
  for (std::size_t i = 0; i < order.size() && i < display.size(); ++i) EXPECT_EQ(order[i], display[i]) << i;
  return run;
}

PageRun Generator(const GeneratorPageInputs& in, char sep = ',') { return RunPage(in, sep, CalculateGeneratorPage); }
PageRun Dosing(const DosingPageInputs& in, char sep = ',') { return RunPage(in, sep, CalculateDosingPage); }

using Texts = std::vector<std::string>;

TEST(GeneratorPage, DefaultsAndPlaceholder) {
  EXPECT_EQ(Generator({}).outputs, (Texts{"2,4", "240", "144", "14,4", "250 g/h"}));
  GeneratorPageInputs in;
  in.flow = "Protok vode";
  EXPECT_EQ(Generator(in).outputs, (Texts{"0", "0", "0", "0", "50 g/h"}));
  in.flowUnit = 2;
  in.flow = "250";
  in.residual = "0,80";
  in.demand = "1,20";
  EXPECT_EQ(Generator(in).outputs, (Texts{"8,33333333333333", "833,333333333333", "500", "50", "500 g/h"}));
}

TEST(GeneratorPage, FailsOnlyWhileParsingBeforeAnyOutput) {
  const struct {
    const char *flow, *residual, *demand, *failure, *field;
  } cases[] = {
      {"protok vode", "0,50", "0,50", "EConvertError: 'protok vode' is not a valid floating point value", "flow"},
      {"Protok vode ", "0,50", "0,50", "EConvertError: 'Protok vode ' is not a valid floating point value", "flow"},
      {"40", "", "0,50", "EConvertError: '' is not a valid floating point value", "residual"},
      {"40", "0,50", "abc", "EConvertError: 'abc' is not a valid floating point value", "demand"},
      {"1E400", "0,50", "0,50", "EOverflow: Floating point overflow", "flow"},
      {"40", "0,50", "-1E309", "EOverflow: Floating point overflow", "demand"},
      // Each text is read in turn: the first that fails is named.
      {"x", "y", "z", "EConvertError: 'x' is not a valid floating point value", "flow"},
  };
  for (const auto& c : cases) {
    GeneratorPageInputs in;
    in.flow = c.flow;
    in.residual = c.residual;
    in.demand = c.demand;
    const PageRun run = Generator(in);
    EXPECT_TRUE(run.outputs.empty()) << c.flow;
    EXPECT_EQ(run.failure, c.failure);
    EXPECT_EQ(run.field, c.field) << c.failure;
  }
  // A tiny input stored as a double becomes zero silently.
  GeneratorPageInputs tiny;
  tiny.flow = "1E-400";
  EXPECT_EQ(Generator(tiny).outputs, (Texts{"0", "0", "0", "0", "50 g/h"}));
}

TEST(GeneratorPage, SeparatorIsThePassedOne) {
  GeneratorPageInputs in;
  EXPECT_EQ(Generator(in, '.').failure, "EConvertError: '0,50' is not a valid floating point value");
  in.residual = in.demand = "0.50";
  EXPECT_EQ(Generator(in, '.').outputs, (Texts{"2.4", "240", "144", "14.4", "250 g/h"}));
  in.residual = in.demand = "0;50";
  EXPECT_EQ(Generator(in, ';').outputs, (Texts{"2;4", "240", "144", "14;4", "250 g/h"}));
}

TEST(DosingPage, Results) {
  const struct {
    int pump;
    const char* capacity;
    const char* efficiency;
    const char *count, *frequency;
  } cases[] = {
      {0, " 65", "100", "1", "96 %"}, {1, " 65", "100", "3", "95 %"}, {2, " 65", "100", "2", "72 %"},
      {3, " 65", "100", "6", "95 %"}, {4, " 65", "100", "1", "41 %"}, {5, " 65", "100", "1", "22 %"},
      {0, "abc", "80", "2", "48 %"},  // the custom text is read only for its own entry
  };
  for (const auto& c : cases) {
    DosingPageInputs in;
    in.pumpIndex = c.pump;
    in.customCapacity = c.capacity;
    in.efficiency = c.efficiency;
    const PageRun run = Dosing(in);
    EXPECT_EQ(run.outputs, (Texts{"2,4", "240", "144", "14,4", c.count, c.frequency})) << c.pump;
    EXPECT_EQ(run.failure, "");
  }
  DosingPageInputs placeholder;
  placeholder.flow = "Protok vode";
  EXPECT_EQ(Dosing(placeholder).outputs, (Texts{"0", "0", "0", "0", "1", "0 %"}));
}

TEST(DosingPage, FailurePointsLeaveEarlierOutputsDelivered) {
  const Texts quantities{"2,4", "240", "144", "14,4"};
  const struct {
    const char* flow;
    int pump;
    const char* capacity;
    const char* efficiency;
    std::size_t delivered;
    const char* failure;
    const char* field;
  } cases[] = {
      {"x", 0, " 65", "100", 0, "EConvertError: 'x' is not a valid floating point value", "flow"},
      {"40", 5, "   ", "100", 4, "EConvertError: '   ' is not a valid floating point value", "capacity"},
      {"40", 5, "  0", "100", 4, "EZeroDivide: Floating point division by zero", "capacity"},
      {"40", -1, " 65", "100", 4, "EZeroDivide: Floating point division by zero", "pump"},
      {"40", 9, " 65", "100", 4, "EZeroDivide: Floating point division by zero", "pump"},
      {"Protok vode", -1, " 65", "100", 4, "EInvalidOp: Invalid floating point operation", "pump"},
      {"40", 0, " 65", "0", 4, "EZeroDivide: Floating point division by zero", "efficiency"},
      // No pump and no efficiency: the efficiency is named first.
      {"40", -1, " 65", "0", 4, "EZeroDivide: Floating point division by zero", "efficiency"},
      {"40", 5, "  0", "-0", 4, "EZeroDivide: Floating point division by zero", "efficiency"},
      {"40", 0, " 65", "", 4, "EConvertError: '' is not a valid floating point value", "efficiency"},
      // Pumps needed beyond 64 bits: what is out of proportion is named.
      {"40", 0, " 65", "1E-300", 4, "EInvalidOp: Invalid floating point operation", "efficiency"},
      {"40", 5, "1-3", "100", 4, "EConvertError: '1-3' is not a valid floating point value", "capacity"},
      {"1E300", 0, " 65", "100", 4, "EInvalidOp: Invalid floating point operation", "flow"},
      {"1E300", 5, " 65", "100", 4, "EInvalidOp: Invalid floating point operation", "flow"},
      {"40", 0, " 65", "1E400", 4, "EOverflow: Floating point overflow", "efficiency"},
      // The custom capacity fails before the efficiency is read.
      {"40", 5, "abc", "", 4, "EConvertError: 'abc' is not a valid floating point value", "capacity"},
      // A negative need between -2D and -D: the count "0" is shown, then the
      // frequency divides by it; the negative input is named.
      {"-50", 0, " 65", "100", 5, "EZeroDivide: Floating point division by zero", "flow"},
      // Or a positive need with a negative efficiency or custom capacity:
      // that input is named.
      {"40", 0, " 65", "-50", 5, "EZeroDivide: Floating point division by zero", "efficiency"},
      {"40", 5, " -9", "100", 5, "EZeroDivide: Floating point division by zero", "capacity"},
      // A frequency beyond 64 bits comes only from the efficiency.
      {"1E20", 0, " 65", "1E20", 5, "EInvalidOp: Invalid floating point operation", "efficiency"},
  };
  for (const auto& c : cases) {
    DosingPageInputs in;
    in.flow = c.flow;
    in.pumpIndex = c.pump;
    in.customCapacity = c.capacity;
    in.efficiency = c.efficiency;
    in.residual = "0,50";
    const PageRun run = Dosing(in);
    EXPECT_EQ(run.outputs.size(), c.delivered) << c.flow << " " << c.pump << " " << c.efficiency;
    EXPECT_EQ(run.failure, c.failure) << c.flow << " " << c.pump << " " << c.efficiency;
    EXPECT_EQ(run.field, c.field) << c.flow << " " << c.pump << " " << c.efficiency;
  }
  // A negative dose with a positive flow: the first negative of residual
  // and demand is named.
  for (const auto& [residual, demand, field] : {std::tuple{"-1,5", "0,50", "residual"}, {"0,50", "-1,5", "demand"},
                                                {"-1", "-0,5", "residual"}}) {
    DosingPageInputs in;
    in.flow = "50";
    in.residual = residual;
    in.demand = demand;
    const PageRun run = Dosing(in);
    EXPECT_EQ(run.failure, "EZeroDivide: Floating point division by zero") << residual << " " << demand;
    EXPECT_EQ(run.field, field) << residual << " " << demand;
  }
  // Too many pumps from a dose no water has: the input out of its meaningful
  // range is named, not the flow that is fine.
  for (const auto& [flow, residual, demand, field] :
       {std::tuple{"40", "99999999999999999999999", "0,50", "residual"},
        {"40", "0,50", "99999999999999999999999", "demand"}, {"1E300", "0,50", "0,50", "flow"},
        {"40", "1E300", "1E300", "residual"}}) {
    DosingPageInputs in;
    in.flow = flow;
    in.residual = residual;
    in.demand = demand;
    const PageRun run = Dosing(in);
    EXPECT_EQ(run.failure, "EInvalidOp: Invalid floating point operation") << residual << " " << demand;
    EXPECT_EQ(run.field, field) << flow << " " << residual << " " << demand;
  }
  // The shown count for the negative case is "0".
  DosingPageInputs negative;
  negative.flow = "-50";
  EXPECT_EQ(Dosing(negative).outputs.back(), "0");
}

}  // namespace
}  // namespace zk

#include "core/page_calculations.h"

#include "core/dose.h"
#include "core/generator_ladder.h"
#include "core/pump_sizing.h"
#include "numtext/number_text.h"

namespace zk {
namespace {

// A field's number as the page holds it: parsed, then stored as a double.
double FieldValue(std::string_view text, char separator) { return StoreDouble(ParseQuantity(text, separator)); }

double FlowValue(std::string_view text, char separator) {
  if (TextEquals(text, FLOW_PLACEHOLDER_TEXT)) return 0;
  return FieldValue(text, separator);
}

// The four quantities and the solution volume per hour as it was shown.
struct Delivered {
  DoseQuantities values;
  std::string solutionPerHourShown;
};

// Steps shared by both pages: read the five inputs, deliver the four
// quantities in display order.
Delivered DeliverQuantities(const DoseFieldInputs& in, char separator, const OutputSink& deliver) {
  DoseInputs dose;
  dose.flow = FlowValue(in.flow, separator);
  dose.residual = FieldValue(in.residual, separator);
  dose.demand = FieldValue(in.demand, separator);
  dose.flowUnit = in.flowUnit;
  dose.grade = in.grade;
  Delivered out{ComputeDoseQuantities(dose), {}};
  deliver(PageOutput::ChlorinePerMinute, FormatQuantity(out.values.chlorinePerMinute, separator));
  deliver(PageOutput::SolutionPerMinute, FormatQuantity(out.values.solutionPerMinute, separator));
  deliver(PageOutput::ChlorinePerHour, FormatQuantity(out.values.chlorinePerHour, separator));
  out.solutionPerHourShown = FormatQuantity(out.values.solutionPerHour, separator);
  deliver(PageOutput::SolutionPerHour, out.solutionPerHourShown);
  return out;
}

}  // namespace

void CalculateGeneratorPage(const GeneratorPageInputs& in, char separator, const OutputSink& deliver) {
  const Delivered quantities = DeliverQuantities(in, separator, deliver);
  deliver(PageOutput::GeneratorClass, std::string(RecommendGeneratorCapacity(quantities.values.chlorinePerHour)));
}

void CalculateDosingPage(const DosingPageInputs& in, char separator, const OutputSink& deliver) {
  const std::string solutionShown = DeliverQuantities(in, separator, deliver).solutionPerHourShown;

  double custom = 0;
  if (in.pumpIndex == kCustomPumpIndex) custom = FieldValue(in.customCapacity, separator);
  const double capacity = PumpCapacity(in.pumpIndex, custom);
  const double efficiency = FieldValue(in.efficiency, separator);

  // The volume as displayed, read back from its text.
  const Extended q = ParseQuantity(solutionShown, separator);
  const DosingPlan plan = SizeDosingPumps(q, efficiency, capacity, [&deliver](std::int64_t count) {
    deliver(PageOutput::PumpCount, FormatCount(count));
  });
  deliver(PageOutput::WorkingFrequency, FormatCount(plan.workingFrequency) + " %");
}

}  // namespace zk

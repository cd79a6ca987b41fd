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

// Steps shared by both pages: read the five inputs, deliver the four
// quantities in display order. Returns the solution-per-hour text as shown.
template <typename Inputs>
std::string DeliverQuantities(const Inputs& in, char separator, const OutputSink& deliver, DoseQuantities& quantities) {
  DoseInputs dose;
  dose.flow = FlowValue(in.flow, separator);
  dose.residual = FieldValue(in.residual, separator);
  dose.demand = FieldValue(in.demand, separator);
  dose.flowUnit = in.flowUnit;
  dose.grade = in.grade;
  quantities = ComputeDoseQuantities(dose);
  deliver(PageOutput::ChlorinePerMinute, FormatQuantity(quantities.chlorinePerMinute, separator));
  deliver(PageOutput::SolutionPerMinute, FormatQuantity(quantities.solutionPerMinute, separator));
  deliver(PageOutput::ChlorinePerHour, FormatQuantity(quantities.chlorinePerHour, separator));
  std::string perHour = FormatQuantity(quantities.solutionPerHour, separator);
  deliver(PageOutput::SolutionPerHour, perHour);
  return perHour;
}

}  // namespace

void CalculateGeneratorPage(const GeneratorPageInputs& in, char separator, const OutputSink& deliver) {
  DoseQuantities quantities;
  DeliverQuantities(in, separator, deliver, quantities);
  deliver(PageOutput::GeneratorClass, std::string(RecommendGeneratorCapacity(quantities.chlorinePerHour)));
}

void CalculateDosingPage(const DosingPageInputs& in, char separator, const OutputSink& deliver) {
  DoseQuantities quantities;
  const std::string solutionShown = DeliverQuantities(in, separator, deliver, quantities);

  double custom = 0;
  if (in.pumpIndex == kCustomPumpIndex) custom = FieldValue(in.customCapacity, separator);
  const double capacity = PumpCapacity(in.pumpIndex, custom);
  const double efficiency = FieldValue(in.efficiency, separator);

  // The volume as displayed, read back from its text.
  const Extended q = ParseQuantity(solutionShown, separator);
  const std::string countShown = FormatCount(PumpCountFor(q, efficiency, capacity));
  deliver(PageOutput::PumpCount, countShown);

  // Volume and count read back again, as the page shows them.
  const Extended qShown = ParseQuantity(solutionShown, separator);
  const Extended countValue = ParseQuantity(countShown, separator);
  deliver(PageOutput::WorkingFrequency, FormatCount(WorkingFrequencyFor(qShown, countValue, capacity)) + " %");
}

}  // namespace zk

#include "core/page_calculations.h"

#include <utility>

#include "core/calculations.h"
#include "core/dose.h"
#include "core/generator_ladder.h"
#include "core/pump_sizing.h"
#include "numtext/failures.h"
#include "numtext/number_text.h"

namespace zk {
namespace {

// The four quantities and the solution volume per hour as it was shown, and
// the inputs as they were read.
struct Delivered {
  DoseQuantities values;
  std::string solutionPerHourShown;
  DoseInputs inputs;
};

// The input that a failure of pump sizing names (see the rules in the
// header): `countShown` tells whether the pump count had been delivered.
const char* PumpSizingField(const DoseInputs& dose, int pumpIndex, double capacity, double efficiency,
                            bool countShown, const Exception& failure) {
  if (countShown) {
    if (dynamic_cast<const EZeroDivide*>(&failure) == nullptr) return "efficiency";
    // No pump counted: the need and a pump's share of it have opposite signs.
    if (efficiency < 0) return "efficiency";
    if (pumpIndex == kCustomPumpIndex && capacity < 0) return "capacity";
    if (dose.flow < 0) return "flow";
    return dose.residual < 0 ? "residual" : "demand";
  }
  if (efficiency == 0) return "efficiency";
  if (capacity == 0) return pumpIndex == kCustomPumpIndex ? "capacity" : "pump";
  if (efficiency < 1) return "efficiency";
  if (pumpIndex == kCustomPumpIndex && capacity < 1) return "capacity";
  // Too many pumps: the input with a value no water has, if there is one.
  const std::pair<const char*, double> needs[] = {{"flow", dose.flow}, {"residual", dose.residual},
                                                  {"demand", dose.demand}};
  for (const auto& [field, value] : needs) {
    if (!InMeaningfulRange(*FindInput(Calculation::Dosing, field), value)) return field;
  }
  return "flow";
}

// Steps shared by both pages: read the five inputs, deliver the four
// quantities in display order.
Delivered DeliverQuantities(const DoseFieldInputs& in, char separator, const OutputSink& deliver) {
  const DoseInputs dose = ReadDoseInputs(in, separator, FlowFieldValue(in.flow, separator, "flow"));
  Delivered out{ComputeDoseQuantities(dose), {}, dose};
  deliver(PageOutput::ChlorinePerMinute, FormatQuantity(out.values.chlorinePerMinute, separator));
  deliver(PageOutput::SolutionPerMinute, FormatQuantity(out.values.solutionPerMinute, separator));
  deliver(PageOutput::ChlorinePerHour, FormatQuantity(out.values.chlorinePerHour, separator));
  out.solutionPerHourShown = FormatQuantity(out.values.solutionPerHour, separator);
  deliver(PageOutput::SolutionPerHour, out.solutionPerHourShown);
  return out;
}

}  // namespace

double ReadPumpCapacity(const DosingPageInputs& in, char separator) {
  const double custom = in.pumpIndex == kCustomPumpIndex ? FieldValue(in.customCapacity, separator, "capacity") : 0;
  return PumpCapacity(in.pumpIndex, custom);
}

DoseInputs ReadDoseInputs(const DoseFieldInputs& in, char separator, double flow) {
  DoseInputs dose;
  dose.flow = flow;
  dose.residual = FieldValue(in.residual, separator, "residual");
  dose.demand = FieldValue(in.demand, separator, "demand");
  dose.flowUnit = in.flowUnit;
  dose.grade = in.grade;
  return dose;
}

void CalculateGeneratorPage(const GeneratorPageInputs& in, char separator, const OutputSink& deliver) {
  const Delivered quantities = DeliverQuantities(in, separator, deliver);
  deliver(PageOutput::GeneratorClass, std::string(RecommendGeneratorCapacity(quantities.values.chlorinePerHour)));
}

void CalculateDosingPage(const DosingPageInputs& in, char separator, const OutputSink& deliver) {
  const Delivered quantities = DeliverQuantities(in, separator, deliver);

  const double capacity = ReadPumpCapacity(in, separator);
  const double efficiency = FieldValue(in.efficiency, separator, "efficiency");

  // The volume as displayed.
  const Extended q = AsShown(quantities.values.solutionPerHour);
  bool countShown = false;
  DosingPlan plan;
  try {
    plan = SizeDosingPumps(q, efficiency, capacity, [&deliver, &countShown](std::int64_t count) {
      countShown = true;
      deliver(PageOutput::PumpCount, FormatCount(count));
    });
  } catch (Exception& e) {
    if (e.Field().empty()) {
      e.SetField(PumpSizingField(quantities.inputs, in.pumpIndex, capacity, efficiency, countShown, e));
    }
    throw;
  }
  deliver(PageOutput::WorkingFrequency, FormatCount(plan.workingFrequency) + " %");
}

}  // namespace zk

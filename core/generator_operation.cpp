#include "core/generator_operation.h"

#include "core/dose.h"
#include "core/field_value.h"
#include "core/generator_ladder.h"
#include "core/page_calculations.h"
#include "numtext/failures.h"
#include "numtext/number_text.h"

namespace zk {

void CalculateOperation(const OperationInputs& in, char separator, const OperationSink& deliver) {
  const DoseInputs dose = ReadDoseInputs(in, separator, FlowFieldValue(in.flow, separator, "flow"));
  const double hours = FieldValue(in.hours, separator, "hours");
  if (!(hours >= 1 && hours <= 24)) throw RangeFailure("hours", "izvan opsega (od 1 do 24)");
  const double salt = FieldValue(in.salt, separator, "salt");
  const double energy = FieldValue(in.energy, separator, "energy");
  const double storageDays = FieldValue(in.storageDays, separator, "storage-days");
  const double saltDays = FieldValue(in.saltDays, separator, "salt-days");

  const DoseQuantities quantities = ComputeDoseQuantities(dose);
  const Extended chlorinePerDay = Div(Mul(quantities.chlorinePerHour, 24), 1000);
  const Extended production = Div(Mul(quantities.chlorinePerHour, 24), hours);
  const Extended saltPerDay = Mul(chlorinePerDay, salt);
  const Extended solutionPerDay = Mul(quantities.solutionPerHour, 24);
  deliver(OperationOutput::ChlorinePerDay, FormatQuantity(chlorinePerDay, separator));
  deliver(OperationOutput::RequiredProduction, FormatQuantity(production, separator));
  deliver(OperationOutput::GeneratorClass, std::string(RecommendGeneratorCapacity(production)));
  deliver(OperationOutput::SaltPerDay, FormatQuantity(saltPerDay, separator));
  deliver(OperationOutput::EnergyPerDay, FormatQuantity(Mul(chlorinePerDay, energy), separator));
  deliver(OperationOutput::SolutionPerDay, FormatQuantity(solutionPerDay, separator));
  deliver(OperationOutput::SolutionTank, FormatQuantity(Mul(solutionPerDay, storageDays), separator));
  deliver(OperationOutput::SaltStore, FormatQuantity(Mul(saltPerDay, saltDays), separator));
}

}  // namespace zk

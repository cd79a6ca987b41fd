#include "core/dosing_range.h"

#include <cstdint>

#include "core/dose.h"
#include "core/field_value.h"
#include "core/pump_sizing.h"
#include "numtext/failures.h"
#include "numtext/number_text.h"

namespace zk {

void CalculateDosingRange(const RangeInputs& in, char separator, const RangeSink& deliver) {
  std::string countShown;
  CalculateDosingPage(in, separator, [&](PageOutput which, const std::string& text) {
    if (which == PageOutput::PumpCount) {
      countShown = text;
      deliver(RangeOutput::PumpCount, text);
    } else if (which == PageOutput::WorkingFrequency) {
      deliver(RangeOutput::WorkingFrequency, text);
    }
  });

  // The dosing page has read these already, without failure.
  const DoseInputs dose = ReadDoseInputs(in, separator, FieldValue(in.minFlow, separator, "min-flow"));
  const double capacity = ReadPumpCapacity(in, separator);

  // The volume and the count as displayed.
  const Extended q = AsShown(ComputeDoseQuantities(dose).solutionPerHour);
  const Extended n = ParseQuantity(countShown, '.');
  std::int64_t minimum = 0;
  try {
    minimum = TruncateToCount(PumpLoadPercent(q, n, capacity));
  } catch (Exception& e) {
    e.SetField("min-flow");
    throw;
  }
  deliver(RangeOutput::MinimumFrequency, FormatCount(minimum) + " %");

  const double turndown = FieldValue(in.turndown, separator, "turndown");
  if (!(turndown >= 1)) throw RangeFailure("turndown", "mora biti najmanje 1");
  const Extended lowest = Div(100, turndown);
  deliver(RangeOutput::LowestAllowed, FormatQuantity(lowest, separator) + " %");
  deliver(RangeOutput::WithinRange, static_cast<Extended>(minimum) >= lowest);
}

}  // namespace zk

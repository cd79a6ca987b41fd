#include "core/pump_sizing.h"

#include <limits>

#include "numtext/failures.h"
#include "numtext/number_text.h"

namespace zk {

double PumpCapacity(int index, double custom) {
  if (index == kCustomPumpIndex) return custom;
  if (index < 0 || index >= kCustomPumpIndex) return 0;
  return PumpCatalogue[static_cast<std::size_t>(index)].capacity;
}

std::int64_t PumpCountFor(Extended q, double efficiency, double capacity) {
  const Extended d = Mul(Mul(efficiency, capacity), 0.01L);
  const std::int64_t whole = TruncateToCount(Div(q, d));
  // One pump more than the whole pumps needed. A count past the 64-bit range
  // would wrap to a negative number of pumps; it fails as the quotient would.
  if (whole == std::numeric_limits<std::int64_t>::max()) throw EInvalidOp();
  return whole + 1;
}

std::int64_t WorkingFrequencyFor(Extended q, Extended count, double capacity) {
  return TruncateToCount(Mul(Div(Div(q, count), capacity), 100));
}

DosingPlan SizeDosingPumps(Extended q, double efficiency, double capacity) {
  DosingPlan plan;
  plan.pumpCount = PumpCountFor(q, efficiency, capacity);
  // The count as displayed; FormatCount and ParseQuantity give it back exactly.
  const Extended shown = ParseQuantity(FormatCount(plan.pumpCount), '.');
  plan.workingFrequency = WorkingFrequencyFor(q, shown, capacity);
  return plan;
}

}  // namespace zk

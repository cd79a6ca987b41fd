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

Extended PumpLoadPercent(Extended q, Extended n, double capacity) { return Mul(Div(Div(q, n), capacity), 100); }

Extended PumpShare(double efficiency, double capacity) { return Mul(Mul(efficiency, capacity), kExtended0_01); }

DosingPlan SizeDosingPumps(Extended q, double efficiency, double capacity,
                           const std::function<void(std::int64_t)>& shown) {
  DosingPlan plan;
  const Extended d = PumpShare(efficiency, capacity);
  const std::int64_t whole = TruncateToCount(Div(q, d));
  // A count past the 64-bit range would wrap to a negative number of pumps;
  // it fails as the quotient would.
  if (whole == std::numeric_limits<std::int64_t>::max()) throw EInvalidOp();
  plan.pumpCount = whole + 1;
  if (shown) shown(plan.pumpCount);

  // The count as displayed; writing and reading it back gives it exactly.
  const Extended n = ParseQuantity(FormatCount(plan.pumpCount), '.');
  plan.workingFrequency = TruncateToCount(PumpLoadPercent(q, n, capacity));
  return plan;
}

}  // namespace zk

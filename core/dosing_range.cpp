#include "core/dosing_range.h"

#include <cstdint>

#include "core/calculations.h"
#include "core/dose.h"
#include "core/field_value.h"
#include "core/pump_sizing.h"
#include "numtext/failures.h"
#include "numtext/number_text.h"

namespace zk {
namespace {

double Read(const std::string& text, char separator, const char* field) {
  return FieldValueInRange(text, separator, Calculation::Range, field);
}

// The unit's word after a flow, " l/s"; nothing where no unit is chosen.
std::string UnitAfter(int unit) {
  const auto& choices = FindInput(Calculation::Range, "unit")->choices;
  const auto index = static_cast<std::size_t>(unit);
  return unit >= 0 && index < choices.size() ? " " + std::string(choices[index].word) : "";
}

// The per cent as written, read back: what a verdict is decided on.
Extended PercentShown(const std::string& written, char separator) {
  return ParseQuantity(std::string_view(written).substr(0, written.size() - 2), separator);
}

}  // namespace

void CalculateDosingRange(const RangeInputs& in, char separator, const RangeSink& deliver, const NoteSink& note) {
  // Every input of the range's own, in the order of the rules.
  const double flow = Read(in.flow, separator, "flow");
  const double minFlow = Read(in.minFlow, separator, "min-flow");
  if (minFlow > flow) {
    throw RangeFailure("min-flow",
                       "ne može biti veća od maksimalne časovne potrošnje (" + FormatQuantity(flow, separator) +
                           UnitAfter(in.flowUnit) + ")",
                       "range");
  }
  const double residual = Read(in.residual, separator, "residual");
  const double demand = Read(in.demand, separator, "demand");
  const bool minResidualGiven = !in.minResidual.empty();
  const bool minDemandGiven = !in.minDemand.empty();
  const double minResidual = minResidualGiven ? Read(in.minResidual, separator, "min-residual") : residual;
  const double minDemand = minDemandGiven ? Read(in.minDemand, separator, "min-demand") : demand;
  if (in.pumpIndex == kCustomPumpIndex) Read(in.customCapacity, separator, "capacity");
  const double efficiency = Read(in.efficiency, separator, "efficiency");
  const double turndown = Read(in.turndown, separator, "turndown");

  // The peak: the dosing page as it is.
  std::string countShown;
  CalculateDosingPage(in, separator, [&](PageOutput which, const std::string& text) {
    if (which == PageOutput::PumpCount) {
      countShown = text;
      deliver(RangeOutput::PumpCount, text);
    } else if (which == PageOutput::WorkingFrequency) {
      deliver(RangeOutput::WorkingFrequency, text);
    }
  });
  const std::int64_t peakPairs = TruncateToCount(ParseQuantity(countShown, '.'));

  // The lowest flow: the fewest pairs the classic count gives for its
  // solution, never more than run at the peak. The count is decided before
  // it is truncated, so that no quotient past 64 bits is ever counted.
  const DoseInputs lowDose{minFlow, minResidual, minDemand, in.flowUnit, in.grade};
  const Extended lowSolution = AsShown(ComputeDoseQuantities(lowDose).solutionPerHour);
  const double capacity = ReadPumpCapacity(in, separator);
  const Extended pumpsNeeded = Div(lowSolution, PumpShare(efficiency, capacity));
  const bool exceedsPeak = pumpsNeeded >= static_cast<Extended>(peakPairs);
  const std::int64_t lowPairs = exceedsPeak ? peakPairs : TruncateToCount(pumpsNeeded) + 1;

  const std::string minimum =
      FormatFixed(PumpLoadPercent(lowSolution, static_cast<Extended>(lowPairs), capacity), 1, separator,
                  FixedRounding::TowardZero) +
      " %";
  const std::string lowest = FormatFixed(Div(100, turndown), 1, separator, FixedRounding::AwayFromZero) + " %";
  deliver(RangeOutput::MinimumFrequency, minimum);
  deliver(RangeOutput::LowestAllowed, lowest);
  // Within the pump's range from its lowest flow to its nominal flow, as
  // both figures are written.
  const Extended minimumShown = PercentShown(minimum, separator);
  const bool beyondCapacity = minimumShown > 100;
  deliver(RangeOutput::WithinRange, minimumShown >= PercentShown(lowest, separator) && !beyondCapacity);
  deliver(RangeOutput::LowFlowPumps, FormatCount(lowPairs));
  // The turndown a pump needs: its nominal flow against its flow at the
  // lowest flow, as the pump's own 1:N is meant (100 ÷ the minimum as
  // written), so that 1:X within 1:N and the verdict always agree.
  const bool nothingDosed = minimumShown == 0;
  if (!nothingDosed && !beyondCapacity) {
    deliver(RangeOutput::RequiredTurndown,
            "1:" + FormatFixed(Div(100, minimumShown), 1, separator, FixedRounding::AwayFromZero));
  }

  if (!note) return;
  if (!minResidualGiven) {
    note({"min-residual-as-peak", "Rezidual hlora pri najmanjem protoku nije upisan: uzet je kao pri maksimalnom "
                                  "protoku, " + FormatQuantity(residual, separator) + " mg/l."});
  }
  if (!minDemandGiven) {
    note({"min-demand-as-peak", "Hlorna potreba pri najmanjem protoku nije upisana: uzeta je kao pri maksimalnom "
                                "protoku, " + FormatQuantity(demand, separator) + " mg/l."});
  }
  if (exceedsPeak) {
    note({"low-flow-exceeds-peak",
          "Pri najmanjem protoku potrebno je " + FormatQuantity(lowSolution, separator) +
              " l/h rastvora, više nego što svi parovi u radu pri maksimalnom protoku (" + countShown +
              ") doziraju pri projektovanom stepenu iskorišćenja; računato je sa njima, pa pumpe rade iznad "
              "njega: izaberite pumpe prema većoj dozi."});
  }
  if (beyondCapacity) {
    note({"low-flow-beyond-capacity",
          "Pri najmanjem protoku pumpe bi radile na " + minimum +
              " nominalnog protoka: ne mogu da doziraju potrebnu količinu, pa opseg regulacije nije izračunat; "
              "izaberite pumpe prema većoj dozi."});
  }
  if (nothingDosed) {
    note({"turndown-not-calculated",
          "Potreban opseg regulacije nije izračunat: pri najmanjem protoku pumpe ne doziraju (0 %)."});
  }
}

}  // namespace zk

/*
 * Converts a flow to litres per second, picks a hypochlorite volume factor and derives four dose
 * quantities from the chlorine mass flow M. Each quantity calls MassFlow again rather than sharing
 * one stored M. Unit conversions are rounded to double by StoreDouble, while everything from
 * residual plus demand onward stays in extended.
 */
#include "core/dose.h"

namespace zk {
namespace {

// M in mg/s. For example, residual 0.5 and demand 0.5 at 40 l/s gives (0.5 + 0.5) × 40 = 40.
ChlorineMassFlow MassFlow(double residual, double demand, double litresPerSecond) {
  const Extended sum = Add(residual, demand);
  return Mul(sum, litresPerSecond);
}

}  // namespace

double FlowToLitresPerSecond(double value, int unit) {
  switch (static_cast<FlowUnit>(unit)) {
    case FlowUnit::LitresPerSecond: return StoreDouble(Mul(value, 1));
    case FlowUnit::LitresPerMinute: return StoreDouble(Div(value, 60));
    case FlowUnit::CubicMetresPerHour: return StoreDouble(Div(value, kExtended3_6));
    case FlowUnit::CubicMetresPerDay: return StoreDouble(Div(value, kExtended86_4));
  }
  // Reached for an index outside the enum, such as -1 when no unit is selected, so the flow
  // becomes 0 and so do all four quantities.
  return 0;
}

double HypochloriteFactor(int grade) {
  switch (static_cast<HypochloriteGrade>(grade)) {
    case HypochloriteGrade::FourGrams: return 2.5;
    case HypochloriteGrade::TenGrams: return 1;
    case HypochloriteGrade::FourteenGrams: return 0.7143;
  }
  // An unknown grade falls back to the 10 g/l factor.
  return 1;
}

DoseQuantities ComputeDoseQuantities(const DoseInputs& in) {
  const double q = FlowToLitresPerSecond(in.flow, in.flowUnit);
  const double f = HypochloriteFactor(in.grade);
  DoseQuantities out;
  // Each quantity starts again from M; none is derived from another.
  out.chlorinePerMinute = Div(Mul(MassFlow(in.residual, in.demand, q), 60), 1000);
  out.solutionPerMinute = Mul(Mul(MassFlow(in.residual, in.demand, q), 6), f);
  out.chlorinePerHour = Mul(MassFlow(in.residual, in.demand, q), kExtended3_6);
  // With M = 40 and f = 1 this gives 40 × 360 ÷ 1000 = 14.4 l/h.
  out.solutionPerHour = Div(Mul(Mul(MassFlow(in.residual, in.demand, q), 360), f), 1000);
  return out;
}

}  // namespace zk

#include "core/disinfection_ct.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "core/dose.h"
#include "core/field_value.h"
#include "numtext/extended_exp.h"
#include "numtext/failures.h"
#include "numtext/number_text.h"

namespace zk {
namespace {

#include "core/ct_table_data.inc"

constexpr std::size_t kTemperatures = kGiardiaTemperatureCount;
constexpr std::size_t kPhs = kGiardiaPhCount;
constexpr std::size_t kResiduals = kGiardiaChlorineCount;
static_assert(kVirusTemperatureCount == kGiardiaTemperatureCount);

// The targets of the check: 3-log (99,9 %) inactivation of Giardia cysts
// and 4-log (99,99 %) of viruses, the logs Tables B-1 and B-2 are for
// (Equations 5-1 and 5-2 scale the ratio of CTs by them).
constexpr int kGiardiaLogs = 3;
constexpr int kVirusLogs = 4;
// Units: a diameter in mm is 1000 × its metres (a radius 2000 × them); a
// flow in l/s is 1000 × its m³/s, 60 s a minute.
constexpr int kMillimetresPerRadiusMetre = 2000;
constexpr int kLitresPerCubicMetre = 1000;
constexpr int kSecondsPerMinute = 60;
// The flow units of the classic unit group, by item index.
constexpr int kFlowUnitCount = 4;

// π, the extended value nearest it.
constexpr Extended kPi = ExtendedFromParts(0xC90FDAA22168C235ULL, -62);

// A table coordinate as a field stores it; a table value as the number text
// reads it (every value is a whole number, exact).
double Coordinate(std::string_view text) { return StoreDouble(ParseQuantity(text, '.')); }
Extended TableValue(const char* text) { return ParseQuantity(text, '.'); }

struct Tables {
  std::array<double, kTemperatures> temperature{};  // both tables
  std::array<double, kPhs> ph{};
  std::array<double, kResiduals> residual{};
  Extended giardia[kTemperatures][kPhs][kResiduals]{};
  std::array<Extended, kTemperatures> virus{};
};

const Tables& TheTables() {
  static const Tables tables = [] {
    Tables t;
    for (std::size_t i = 0; i < kTemperatures; ++i) {
      t.temperature[i] = Coordinate(kGiardiaTemperatures[i]);
      t.virus[i] = TableValue(kVirusCt4LogPh6To9[i]);
    }
    for (std::size_t j = 0; j < kPhs; ++j) t.ph[j] = Coordinate(kGiardiaPh[j]);
    for (std::size_t k = 0; k < kResiduals; ++k) t.residual[k] = Coordinate(kGiardiaChlorine[k]);
    for (std::size_t i = 0; i < kTemperatures; ++i) {
      for (std::size_t j = 0; j < kPhs; ++j) {
        for (std::size_t k = 0; k < kResiduals; ++k) t.giardia[i][j][k] = TableValue(kGiardiaCt3Log[i][j][k]);
      }
    }
    return t;
  }();
  return tables;
}

template <std::size_t N>
double Clamp(double x, const std::array<double, N>& axis) {
  return std::min(std::max(x, axis.front()), axis.back());
}

// The index of the last coordinate at or below x (x within the axis).
template <std::size_t N>
std::size_t AtOrBelow(double x, const std::array<double, N>& axis) {
  std::size_t i = 0;
  while (i + 1 < N && axis[i + 1] <= x) ++i;
  return i;
}

// The index of the first coordinate at or above x (x within the axis).
template <std::size_t N>
std::size_t AtOrAbove(double x, const std::array<double, N>& axis) {
  std::size_t i = 0;
  while (i + 1 < N && axis[i] < x) ++i;
  return i;
}

// The lower end of the segment that holds x: the last coordinate at or
// below x, but never the last one.
template <std::size_t N>
std::size_t Segment(double x, const std::array<double, N>& axis) {
  return std::min(AtOrBelow(x, axis), N - 2);
}

// Between (xa, a) and (xb, b) at x, as Appendix H writes it:
// (b − a) × (x − xa) ÷ (xb − xa) + a; a itself at x == xa.
Extended Interpolate(double x, double xa, double xb, Extended a, Extended b) {
  if (x == xa) return a;
  return Add(Div(Mul(Add(b, -a), Add(x, -xa)), Add(xb, -xa)), a);
}

// The manual's decimal texts read into extended.
Extended Coefficient(const char* text) { return ParseQuantity(text, '.'); }

Extended Regression(double t, double ph, double c) {
  const Extended credits = kGiardiaLogs;
  if (t < Coordinate("12.5")) {
    const Extended power =
        Add(Add(Add(Coefficient("2.46"), -Mul(Coefficient("0.073"), t)), Mul(Coefficient("0.125"), c)),
            Mul(Coefficient("0.389"), ph));
    return Mul(Mul(Coefficient("0.353"), credits), Add(Coefficient("12.006"), ExpExtended(power)));
  }
  const Extended power = Add(Add(Add(Coefficient("2.69"), -Mul(Coefficient("0.065"), t)), Mul(Coefficient("0.111"), c)),
                             Mul(Coefficient("0.361"), ph));
  return Mul(Mul(Coefficient("0.361"), credits), Add(Coefficient("-2.261"), ExpExtended(power)));
}

// A range failure of the check, its input labelled as the check labels it.
ERangeError Outside(const char* field, std::string_view what) { return RangeFailure(field, what, "ct"); }

// The ends of Table B-1 that no clamping covers.
void CheckResidual(double residual, char separator) {
  if (residual > TheTables().residual.back()) {
    throw Outside("residual",
                  "izvan opsega tabele (najviše " + WithSeparator(kGiardiaChlorine[kResiduals - 1], separator) + ")");
  }
}

void CheckPh(double ph, char separator) {
  if (ph > TheTables().ph.back()) {
    throw Outside("ph", "izvan opsega tabele (najviše " + WithSeparator(kGiardiaPh[kPhs - 1], separator) + ")");
  }
}

// A number that must lie above 0.
double Positive(std::string_view text, char separator, const char* field, const char* what) {
  const double value = FieldValue(text, separator, field);
  if (!(value > 0)) throw Outside(field, what);
  return value;
}

// Whether a log inactivation reaches its target as the number text shows
// it: the logs of a tank of exactly the smallest volume are 3 or 4 in their
// fifteen significant digits though binary arithmetic leaves them a few
// units below.
bool Reached(Extended logs, int target) { return AsShown(logs) >= target; }

}  // namespace

std::optional<CtMethod> CtMethodFromName(std::string_view name) {
  if (name == "conservative") return CtMethod::Conservative;
  if (name == "interpolation") return CtMethod::Interpolation;
  if (name == "regression") return CtMethod::Regression;
  return std::nullopt;
}

std::optional<std::string_view> BafflingFactorText(std::string_view condition) {
  // Table 4-2.
  if (condition == "unbaffled") return "0.1";
  if (condition == "poor") return "0.3";
  if (condition == "average") return "0.5";
  if (condition == "superior") return "0.7";
  if (condition == "plug") return "1.0";
  return std::nullopt;
}

Extended RequiredCtGiardia(const CtConditions& conditions, CtMethod method, char separator) {
  CheckResidual(conditions.residual, separator);
  CheckPh(conditions.ph, separator);
  const Tables& tables = TheTables();
  const double t = Clamp(conditions.temperature, tables.temperature);
  const double ph = Clamp(conditions.ph, tables.ph);
  const double c = Clamp(conditions.residual, tables.residual);

  switch (method) {
    case CtMethod::Conservative:
      return tables.giardia[AtOrBelow(t, tables.temperature)][AtOrAbove(ph, tables.ph)]
                           [AtOrAbove(c, tables.residual)];
    case CtMethod::Interpolation: {
      const std::size_t i = Segment(t, tables.temperature);
      const std::size_t j = Segment(ph, tables.ph);
      const std::size_t k = Segment(c, tables.residual);
      // In pH, then temperature, then residual, as Example H-2.
      const auto inPh = [&](std::size_t ti, std::size_t ck) {
        return Interpolate(ph, tables.ph[j], tables.ph[j + 1], tables.giardia[ti][j][ck],
                           tables.giardia[ti][j + 1][ck]);
      };
      const auto inTemperature = [&](std::size_t ck) {
        return Interpolate(t, tables.temperature[i], tables.temperature[i + 1], inPh(i, ck), inPh(i + 1, ck));
      };
      return Interpolate(c, tables.residual[k], tables.residual[k + 1], inTemperature(k), inTemperature(k + 1));
    }
    case CtMethod::Regression:
      return Regression(t, ph, c);
  }
  return 0;
}

Extended RequiredCtVirus(double temperature, CtMethod method) {
  const Tables& tables = TheTables();
  const double t = Clamp(temperature, tables.temperature);
  if (method == CtMethod::Conservative) return tables.virus[AtOrBelow(t, tables.temperature)];
  const std::size_t i = Segment(t, tables.temperature);
  return Interpolate(t, tables.temperature[i], tables.temperature[i + 1], tables.virus[i], tables.virus[i + 1]);
}

void CalculateCt(const CtInputs& in, char separator, const CtSink& deliver) {
  // The inputs, each read and checked in turn.
  const double flow = FlowFieldValue(in.flow, separator, "flow");
  if (in.flowUnit < 0 || in.flowUnit >= kFlowUnitCount) throw Outside("unit", "nije izabrana");
  // In m³/min; a flow too small to be a double in l/s is 0 too.
  const Extended q =
      Div(Mul(FlowToLitresPerSecond(flow, in.flowUnit), kSecondsPerMinute), kLitresPerCubicMetre);
  if (!(flow > 0) || !(q > 0)) throw Outside("flow", "mora biti veća od 0");
  Extended volume = 0;
  if (in.pipe) {
    const double length = Positive(in.length, separator, "length", "mora biti veća od 0");
    const double diameter = Positive(in.diameter, separator, "diameter", "mora biti veći od 0");
    const Extended radius = Div(diameter, kMillimetresPerRadiusMetre);  // m
    volume = Mul(Mul(kPi, Mul(radius, radius)), length);
  } else {
    volume = Positive(in.volume, separator, "volume", "mora biti veća od 0");
  }
  const auto condition = BafflingFactorText(in.baffling);
  const double baffling = condition ? Coordinate(*condition) : FieldValue(in.baffling, separator, "baffling");
  if (!(baffling > 0 && baffling <= 1)) throw Outside("baffling", "mora biti veći od 0 i najviše 1");
  CtConditions conditions;
  conditions.residual = FieldValue(in.residual, separator, "residual");
  if (conditions.residual < 0) throw Outside("residual", "ne može biti negativan");
  CheckResidual(conditions.residual, separator);
  conditions.temperature = FieldValue(in.temperature, separator, "temperature");
  conditions.ph = FieldValue(in.ph, separator, "ph");
  CheckPh(conditions.ph, separator);

  // The results, each rounded only for its text.
  const Extended contact = Mul(Div(volume, q), baffling);
  const Extended achieved = Mul(conditions.residual, contact);
  const Extended giardia = RequiredCtGiardia(conditions, in.method, separator);
  const Extended giardiaLogs = Mul(kGiardiaLogs, Div(achieved, giardia));
  const Extended virus = RequiredCtVirus(conditions.temperature, in.method);
  const Extended virusLogs = Mul(kVirusLogs, Div(achieved, virus));

  deliver(CtOutput::ContactMinutes, FormatFixed(contact, 1, separator));
  deliver(CtOutput::CtAchieved, FormatFixed(achieved, 1, separator));
  deliver(CtOutput::CtRequiredGiardia, FormatFixed(giardia, 1, separator));
  deliver(CtOutput::GiardiaLogs, FormatFixed(giardiaLogs, 2, separator));
  deliver(CtOutput::CtRequiredVirus, FormatFixed(virus, 1, separator));
  deliver(CtOutput::VirusLogs, FormatFixed(virusLogs, 2, separator));
  if (conditions.residual != 0) {
    const Extended needed = giardia > virus ? giardia : virus;
    deliver(CtOutput::MinimumVolume,
            FormatFixed(Div(Mul(Div(needed, conditions.residual), q), baffling), 1, separator));
  }
  deliver(CtOutput::GiardiaMet, Reached(giardiaLogs, kGiardiaLogs));
  deliver(CtOutput::VirusMet, Reached(virusLogs, kVirusLogs));
}

}  // namespace zk

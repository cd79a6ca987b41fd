#include "core/disinfection_ct.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <tuple>

#include "core/calculations.h"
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

constexpr std::size_t kChloramineCount = kChloramineTemperatureCount;

struct Tables {
  std::array<double, kTemperatures> temperature{};  // Tables B-1 and B-2
  std::array<double, kPhs> ph{};
  std::array<double, kResiduals> residual{};
  Extended giardia[kTemperatures][kPhs][kResiduals]{};
  std::array<Extended, kTemperatures> virus{};      // pH 6-9
  std::array<Extended, kTemperatures> virusPh10{};  // pH 10
  std::array<double, kChloramineCount> chloramineTemperature{};  // Tables B-7 and B-8
  std::array<Extended, kChloramineCount> chloramineGiardia{};
  std::array<Extended, kChloramineCount> chloramineVirus{};
};

const Tables& TheTables() {
  static const Tables tables = [] {
    Tables t;
    for (std::size_t i = 0; i < kTemperatures; ++i) {
      t.temperature[i] = Coordinate(kGiardiaTemperatures[i]);
      t.virus[i] = TableValue(kVirusCt4LogPh6To9[i]);
      t.virusPh10[i] = TableValue(kVirusCt4LogPh10[i]);
    }
    for (std::size_t i = 0; i < kChloramineCount; ++i) {
      t.chloramineTemperature[i] = Coordinate(kChloramineTemperatures[i]);
      t.chloramineGiardia[i] = TableValue(kChloramineGiardiaCt3Log[i]);
      t.chloramineVirus[i] = TableValue(kChloramineVirusCt4Log[i]);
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

// The free chlorine table's last pH and residual, and Table B-2's pH 10
// column: beyond them no table gives a CT.
double LastGiardiaPh() { return TheTables().ph.back(); }
double LastGiardiaResidual() { return TheTables().residual.back(); }
constexpr const char* kVirusLastPhText = "10";

// The US maximum residual disinfectant level of chlorine and of chloramines
// (as Cl2), mg/l: the Stage 1 Disinfectants and Disinfection Byproducts Rule.
constexpr const char* kMrdlText = "4.0";
// The WHO's rule for free chlorine (Guidelines for Drinking-water Quality):
// at least 0,5 mg/l after at least 30 min of contact at a pH below 8,0.
constexpr const char* kWhoResidualText = "0.5";
constexpr int kWhoMinutes = 30;
constexpr const char* kWhoPhBelowText = "8.0";
// Targets are taken to this many places (up: a target is never weakened),
// and the logs shown to them (down: never more credit than there is).
constexpr int kLogPlaces = 2;
constexpr int kRatioPlaces = 3;
constexpr int kFigurePlaces = 1;  // minutes, CT, volumes, lengths

// Where an input stands, for its failure: its segment and part, and the
// words the message adds in a plant of several segments or parts.
struct Place {
  int segment = 0;
  int part = 0;
  bool shown = false;  // the plant has several segments or parts
};

std::string PlaceWords(const Place& place) {
  if (!place.shown || place.segment == 0) return {};
  std::string words = " (segment " + std::to_string(place.segment);
  if (place.part != 0) words += ", deo " + std::to_string(place.part);
  return words + ")";
}

// A range failure of the check, its input labelled as the check labels it.
ERangeError Outside(const char* field, std::string_view what, const Place& place = {}) {
  std::string message(FieldLabel(field, "ct"));
  message += PlaceWords(place);
  message += ": ";
  message += what;
  ERangeError failure(std::move(message));
  failure.SetField(field);
  failure.SetPlace(place.segment, place.part);
  return failure;
}

// A field's number, a failure of it named with its place.
double Read(std::string_view text, char separator, const char* field, const Place& place) {
  try {
    return FieldValue(text, separator, field);
  } catch (Exception& e) {
    e.SetPlace(place.segment, place.part);
    throw;
  }
}

// A number within its meaningful range (core/calculations.h), else a range
// failure that names the range.
double Meaningful(std::string_view text, char separator, const char* field, const Place& place) {
  const double value = Read(text, separator, field, place);
  const InputDescription& input = *FindInput(Calculation::Ct, field);
  if (!InMeaningfulRange(input, value)) throw Outside(field, "izvan opsega (" + RangeText(input, separator) + ")", place);
  return value;
}

// A number that must lie above 0.
double Positive(std::string_view text, char separator, const char* field, const char* what, const Place& place) {
  const double value = Read(text, separator, field, place);
  if (!(value > 0)) throw Outside(field, what, place);
  return value;
}

std::string TableEnd(const char* text, char separator) {
  return "izvan opsega tabele (najviše " + WithSeparator(text, separator) + ")";
}

// The ends of Table B-1 that no clamping covers.
void CheckResidual(double residual, char separator, const Place& place = {}) {
  if (residual > LastGiardiaResidual()) throw Outside("residual", TableEnd(kGiardiaChlorine[kResiduals - 1], separator), place);
}

void CheckPh(double ph, char separator, const Place& place = {}) {
  if (ph > LastGiardiaPh()) throw Outside("ph", TableEnd(kGiardiaPh[kPhs - 1], separator), place);
}

// Logs as shown: down to 0,01 from their fifteen digits, read back.
Extended LogsAsShown(Extended logs) { return ParseQuantity(FormatFixed(logs, kLogPlaces, '.', FixedRounding::TowardZero), '.'); }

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

std::optional<Extended> RequiredCtVirusFreeChlorine(double temperature, double ph, CtMethod method) {
  const double lastColumn = Coordinate(kVirusLastPhText);
  if (ph > lastColumn) return std::nullopt;
  const Extended low = RequiredCtVirus(temperature, method);
  if (!(ph > LastGiardiaPh())) return low;
  // Above pH 9: the pH 10 column, read in temperature as the other.
  const Tables& tables = TheTables();
  const double t = Clamp(temperature, tables.temperature);
  Extended high = 0;
  if (method == CtMethod::Conservative) {
    high = tables.virusPh10[AtOrBelow(t, tables.temperature)];
    return high;
  }
  const std::size_t i = Segment(t, tables.temperature);
  high = Interpolate(t, tables.temperature[i], tables.temperature[i + 1], tables.virusPh10[i], tables.virusPh10[i + 1]);
  return Interpolate(ph, LastGiardiaPh(), lastColumn, low, high);
}

std::optional<Disinfectant> DisinfectantFromName(std::string_view name) {
  if (name == "chlorine") return Disinfectant::FreeChlorine;
  if (name == "chloramine") return Disinfectant::Chloramine;
  return std::nullopt;
}

Extended RequiredCtChloramine(double temperature, CtMethod method, bool giardia) {
  const Tables& tables = TheTables();
  const auto& axis = tables.chloramineTemperature;
  const auto& column = giardia ? tables.chloramineGiardia : tables.chloramineVirus;
  const double t = Clamp(temperature, axis);
  if (method == CtMethod::Conservative) return column[AtOrBelow(t, axis)];
  const std::size_t i = Segment(t, axis);
  return Interpolate(t, axis[i], axis[i + 1], column[i], column[i + 1]);
}

namespace {

// A segment as read: its texts resolved (the previous segment's where left
// out) and its numbers.
struct SegmentRead {
  Disinfectant disinfectant = Disinfectant::FreeChlorine;
  double residual = 0;
  double temperature = 0;
  double ph = 0;
  struct Part {
    bool pipe = false;
    Extended volume = 0;  // m³
    double diameter = 0;  // mm, a pipe's
    double baffling = 0;
  };
  std::vector<Part> parts;
};

// A target in logs: nothing when it is not required (0), else the logs
// taken up to 0,01; `given` the text the user typed or the preset's.
struct Target {
  std::optional<Extended> logs;
  bool roundedUp = false;
  std::string shown;  // the logs as the figures show them
};

Target ReadTarget(const std::optional<std::string>& given, std::string_view preset, const char* field,
                  char separator) {
  Target target;
  double value = 0;
  if (given && !given->empty()) {
    value = Meaningful(*given, separator, field, {});
  } else if (!preset.empty()) {
    value = Coordinate(preset);
  }
  if (value == 0) return target;
  const std::string up = FormatFixed(value, kLogPlaces, '.', FixedRounding::AwayFromZero);
  target.logs = ParseQuantity(up, '.');
  target.roundedUp = AsShown(value) != *target.logs;
  target.shown = FormatQuantity(*target.logs, separator);
  return target;
}

// The table coordinates a segment's CT required was read at, and its
// notes.
struct Lookup {
  std::optional<Extended> giardia;
  std::optional<Extended> virus;
  double temperatureUsed = 0;
  std::optional<double> phUsed;
  std::optional<double> residualUsed;
};

// The coordinate `method` enters a table at: the table's own (at or below,
// or at or above) for the conservative estimate, else the value clamped.
template <std::size_t N>
double Entered(double x, const std::array<double, N>& axis, CtMethod method, bool up) {
  const double clamped = Clamp(x, axis);
  if (method != CtMethod::Conservative) return clamped;
  return axis[up ? AtOrAbove(clamped, axis) : AtOrBelow(clamped, axis)];
}

Lookup LookUp(const SegmentRead& s, CtMethod method, bool giardiaComputable, bool virusComputable, char separator) {
  const Tables& tables = TheTables();
  Lookup out;
  if (s.disinfectant == Disinfectant::Chloramine) {
    // No regression for chloramines: linear in temperature.
    const CtMethod used = method == CtMethod::Regression ? CtMethod::Interpolation : method;
    out.giardia = RequiredCtChloramine(s.temperature, used, true);
    out.virus = RequiredCtChloramine(s.temperature, used, false);
    out.temperatureUsed = Entered(s.temperature, tables.chloramineTemperature, used, false);
    return out;
  }
  out.temperatureUsed = Entered(s.temperature, tables.temperature, method, false);
  if (giardiaComputable) {
    out.giardia = RequiredCtGiardia({s.temperature, s.ph, s.residual}, method, separator);
    out.phUsed = Entered(s.ph, tables.ph, method, true);
    out.residualUsed = Entered(s.residual, tables.residual, method, true);
  }
  if (virusComputable) out.virus = RequiredCtVirusFreeChlorine(s.temperature, s.ph, method);
  return out;
}

std::string Figure(Extended x, char separator, FixedRounding rounding = FixedRounding::HalfAwayFromZero) {
  return FormatFixed(x, kFigurePlaces, separator, rounding);
}

}  // namespace

CtResult CalculateCt(const CtInputs& in, char separator) {
  // The plant: the segments given, or one segment of one default tank.
  std::vector<CtSegmentInputs> segments = in.segments;
  if (segments.empty()) segments.emplace_back();
  if (segments.front().parts.empty()) segments.front().parts.emplace_back();
  const bool several = segments.size() > 1 || segments.front().parts.size() > 1;

  // The inputs, each read and checked in turn.
  const double flow = FlowFieldValue(in.flow, separator, "flow");
  if (in.flowUnit < 0 || in.flowUnit >= kFlowUnitCount) throw Outside("unit", "nije izabrana");
  // In m³/min; a flow too small to be a double in l/s is 0 too.
  const Extended q =
      Div(Mul(FlowToLitresPerSecond(flow, in.flowUnit), kSecondsPerMinute), kLitresPerCubicMetre);
  if (!(flow > 0) || !(q > 0)) throw Outside("flow", "mora biti veća od 0");
  const CtTargetPreset* preset = &kCtTargets[0];
  for (const CtTargetPreset& t : kCtTargets) {
    if (t.word == in.target) preset = &t;
  }
  const Target giardiaTarget = ReadTarget(in.giardiaLogs, preset->giardia, "giardia-logs", separator);
  const Target virusTarget = ReadTarget(in.virusLogs, preset->virus, "virus-logs", separator);

  std::vector<SegmentRead> read;
  std::string residualText = WithSeparator(FindInput(Calculation::Ct, "residual")->byDefault, separator);
  std::string temperatureText = WithSeparator(FindInput(Calculation::Ct, "temperature")->byDefault, separator);
  std::string phText = WithSeparator(FindInput(Calculation::Ct, "ph")->byDefault, separator);
  Disinfectant disinfectant = Disinfectant::FreeChlorine;
  for (std::size_t si = 0; si < segments.size(); ++si) {
    const CtSegmentInputs& given = segments[si];
    const int number = static_cast<int>(si) + 1;
    const Place place{number, 0, several};
    if (given.residual) residualText = *given.residual;
    if (given.temperature) temperatureText = *given.temperature;
    if (given.ph) phText = *given.ph;
    SegmentRead s;
    if (given.disinfectant) disinfectant = *given.disinfectant;
    s.disinfectant = disinfectant;
    s.residual = Read(residualText, separator, "residual", place);
    if (s.residual < 0) throw Outside("residual", "ne može biti negativan", place);
    s.residual = Meaningful(residualText, separator, "residual", place);
    s.temperature = Meaningful(temperatureText, separator, "temperature", place);
    s.ph = Meaningful(phText, separator, "ph", place);
    for (std::size_t pi = 0; pi < given.parts.size(); ++pi) {
      const CtPartInputs& part = given.parts[pi];
      const Place at{number, static_cast<int>(pi) + 1, several};
      SegmentRead::Part p;
      p.pipe = part.pipe;
      if (part.pipe) {
        const double length = Positive(part.length, separator, "length", "mora biti veća od 0", at);
        p.diameter = Positive(part.diameter, separator, "diameter", "mora biti veći od 0", at);
        const Extended radius = Div(p.diameter, kMillimetresPerRadiusMetre);  // m
        p.volume = Mul(Mul(kPi, Mul(radius, radius)), length);
      } else {
        p.volume = Positive(part.volume, separator, "volume", "mora biti veća od 0", at);
      }
      const std::string baffling =
          part.baffling.empty() ? std::string(FindInput(Calculation::Ct, "baffling", part.pipe ? "pipe" : "tank")->byDefault)
                                : part.baffling;
      const auto condition = BafflingFactorText(baffling);
      p.baffling = condition ? Coordinate(*condition) : Read(baffling, separator, "baffling", at);
      if (!(p.baffling > 0 && p.baffling <= 1)) throw Outside("baffling", "mora biti veći od 0 i najviše 1", at);
      s.parts.push_back(p);
    }
    read.push_back(std::move(s));
  }

  // Where a required target needs a table that ends before the input.
  CtResult result;
  bool giardiaComputable = true;
  bool virusComputable = true;
  for (std::size_t si = 0; si < read.size(); ++si) {
    const SegmentRead& s = read[si];
    const Place place{static_cast<int>(si) + 1, 0, several};
    if (s.disinfectant != Disinfectant::FreeChlorine) continue;
    if (s.ph > LastGiardiaPh() || s.residual > LastGiardiaResidual()) {
      if (giardiaTarget.logs) {
        CheckResidual(s.residual, separator, place);
        CheckPh(s.ph, separator, place);
      }
      giardiaComputable = false;
    }
    if (s.ph > Coordinate(kVirusLastPhText)) {
      if (virusTarget.logs) throw Outside("ph", TableEnd(kVirusLastPhText, separator), place);
      virusComputable = false;
    }
  }

  // Each segment's figures.
  const auto note = [&result](const char* code, int segment, std::string text) {
    result.notes.push_back({code, segment, std::move(text)});
  };
  Extended contactTotal = 0;
  Extended chlorineContact = 0;
  Extended giardiaRatios = 0;
  Extended virusRatios = 0;
  std::vector<Lookup> lookups;
  const double mrdl = Coordinate(kMrdlText);
  for (std::size_t si = 0; si < read.size(); ++si) {
    const SegmentRead& s = read[si];
    const int number = static_cast<int>(si) + 1;
    Extended contact = 0;
    for (const SegmentRead::Part& p : s.parts) contact = Add(contact, Mul(Div(p.volume, q), p.baffling));
    const Extended achieved = Mul(s.residual, contact);
    const Lookup lookup = LookUp(s, in.method, giardiaComputable, virusComputable, separator);
    CtSegmentResult out;
    out.disinfectant = s.disinfectant;
    out.contactMinutes = Figure(contact, separator);
    out.ctAchieved = Figure(achieved, separator);
    out.temperatureUsed = FormatQuantity(lookup.temperatureUsed, separator);
    // A table's own pH or residual as the table prints it ("1,0"); a value between them as it is.
    const auto coordinate = [&](double x) {
      return in.method == CtMethod::Conservative ? FormatFixed(x, kFigurePlaces, separator) : FormatQuantity(x, separator);
    };
    if (lookup.phUsed) out.phUsed = coordinate(*lookup.phUsed);
    if (lookup.residualUsed) out.residualUsed = coordinate(*lookup.residualUsed);
    if (lookup.giardia) {
      const Extended ratio = Div(achieved, *lookup.giardia);
      giardiaRatios = Add(giardiaRatios, ratio);
      out.ctRequiredGiardia = Figure(*lookup.giardia, separator);
      out.giardiaRatio = FormatFixed(ratio, kRatioPlaces, separator, FixedRounding::TowardZero);
    }
    if (lookup.virus) {
      const Extended ratio = Div(achieved, *lookup.virus);
      virusRatios = Add(virusRatios, ratio);
      out.ctRequiredVirus = Figure(*lookup.virus, separator);
      out.virusRatio = FormatFixed(ratio, kRatioPlaces, separator, FixedRounding::TowardZero);
    }
    result.segments.push_back(std::move(out));
    contactTotal = Add(contactTotal, contact);
    // The WHO rule is decided on the minutes as shown, so that the segments' figures add up to it.
    if (s.disinfectant == Disinfectant::FreeChlorine) {
      chlorineContact = Add(chlorineContact, ParseQuantity(Figure(contact, '.'), '.'));
    }
    lookups.push_back(lookup);

    // What the tables do not cover, said.
    const std::string where = read.size() > 1 ? " segmenta " + std::to_string(number) : "";
    const double lastTemperature = TheTables().temperature.back();
    if (s.temperature > lastTemperature) {
      note("temperature-above-table", number,
           "Temperatura vode" + where + " (" + FormatQuantity(s.temperature, separator) +
               " °C) je iznad tabela (najviše 25 °C): CT je uzet za 25 °C.");
    }
    if (s.disinfectant == Disinfectant::FreeChlorine && s.ph < TheTables().ph.front() && virusComputable) {
      note("virus-ph-below-table", number,
           "pH vode" + where + " (" + FormatQuantity(s.ph, separator) +
               ") je ispod tabele B-2 (pH od 6 do 9): CT za viruse je uzet iz kolone za pH od 6 do 9.");
    }
    if (s.disinfectant == Disinfectant::Chloramine) {
      if (s.ph < TheTables().ph.front() || s.ph > LastGiardiaPh()) {
        note("chloramine-ph-outside-table", number,
             "Tabela B-7 (hloramini) važi za pH od 6 do 9; pH vode" + where + " je " + FormatQuantity(s.ph, separator) +
                 ": CT je uzet iz nje, proverite ga sa nadležnim organom.");
      }
      if (in.method == CtMethod::Regression) {
        note("chloramine-no-regression", number,
             "Za hloramine priručnik ne daje regresiju: CT" + where + " je određen linearnom interpolacijom.");
      }
    }
    if (s.residual > mrdl) {
      note("residual-above-mrdl", number,
           "Rezidual" + where + " (" + FormatQuantity(s.residual, separator) +
               " mg/l) je iznad najvećeg dozvoljenog nivoa dezinfekcionog sredstva u SAD (MRDL, " +
               WithSeparator(kMrdlText, separator) + " mg/l).");
    }
    if (s.disinfectant == Disinfectant::FreeChlorine && !giardiaComputable &&
        (s.ph > LastGiardiaPh() || s.residual > LastGiardiaResidual())) {
      const bool ph = s.ph > LastGiardiaPh();
      note("giardia-not-computed", number,
           "Inaktivacija Giardia nije izračunata: " +
               (ph ? "pH vode" + where + " (" + FormatQuantity(s.ph, separator) + ") je iznad " +
                         WithSeparator(kGiardiaPh[kPhs - 1], separator)
                   : "rezidual" + where + " (" + FormatQuantity(s.residual, separator) + " mg/l) je iznad " +
                         WithSeparator(kGiardiaChlorine[kResiduals - 1], separator) + " mg/l") +
               ", gde se tabela B-1 završava; cilj za Giardia nije zadat.");
    }
    if (s.disinfectant == Disinfectant::FreeChlorine && virusComputable && s.ph > LastGiardiaPh() &&
        in.method != CtMethod::Conservative) {
      note("virus-ph-between-columns", number,
           "pH vode" + where + " (" + FormatQuantity(s.ph, separator) + ") je između kolona tabele B-2 za pH od 6 "
           "do 9 i za pH 10: CT za viruse je linearno interpolisan; priručnik za to ne daje pravilo, konzervativna "
           "procena uzima kolonu za pH 10.");
    }
    if (s.disinfectant == Disinfectant::FreeChlorine && !virusComputable && s.ph > Coordinate(kVirusLastPhText)) {
      note("virus-not-computed", number,
           "Inaktivacija virusa nije izračunata: tabela B-2 ne pokriva pH iznad 10" + where +
               "; cilj za viruse nije zadat.");
    }
  }

  // The plant's figures.
  result.onePart = !several;
  result.contactMinutes = Figure(contactTotal, separator);
  const bool oneSegment = read.size() == 1;
  if (oneSegment) result.ctAchieved = result.segments[0].ctAchieved;
  if (oneSegment) result.ctRequiredGiardia = result.segments[0].ctRequiredGiardia;
  if (oneSegment) result.ctRequiredVirus = result.segments[0].ctRequiredVirus;
  const Extended giardiaLogs = Mul(kGiardiaLogs, giardiaRatios);
  const Extended virusLogs = Mul(kVirusLogs, virusRatios);
  const auto shownLogs = [separator](Extended logs) {
    return FormatFixed(logs, kLogPlaces, separator, FixedRounding::TowardZero);
  };
  if (giardiaComputable) result.giardiaLogs = shownLogs(giardiaLogs);
  if (virusComputable) result.virusLogs = shownLogs(virusLogs);
  if (giardiaTarget.logs) result.giardiaMet = LogsAsShown(giardiaLogs) >= *giardiaTarget.logs;
  if (virusTarget.logs) result.virusMet = LogsAsShown(virusLogs) >= *virusTarget.logs;
  if (giardiaTarget.logs) result.giardiaTarget = giardiaTarget.shown;
  if (virusTarget.logs) result.virusTarget = virusTarget.shown;
  for (const auto& [target, what, given] : {std::tuple{&giardiaTarget, "Giardia", &in.giardiaLogs},
                                            std::tuple{&virusTarget, "virusa", &in.virusLogs}}) {
    if (target->roundedUp) {
      note("target-rounded-up", 0,
           std::string("Ciljna inaktivacija ") + what + " " + given->value_or("") + " log je uzeta kao " + target->shown +
               " log (na 0,01 naviše).");
    }
  }

  // The smallest volume of the last part of the last segment: the ratios of
  // everything else, and what each m³ of that part adds.
  const SegmentRead& last = read.back();
  const SegmentRead::Part& lastPart = last.parts.back();
  const Lookup& lastLookup = lookups.back();
  const Extended perCubicMetre = Div(Mul(last.residual, lastPart.baffling), q);  // CT per m³ of the part
  Extended needed = 0;  // m³
  bool possible = true;
  const auto need = [&](const Target& target, int credits, Extended ratios, const std::optional<Extended>& required) {
    if (!target.logs) return;
    const Extended own = Div(Mul(perCubicMetre, lastPart.volume), *required);
    const Extended others = Add(ratios, -own);
    const Extended missing = Add(Div(*target.logs, credits), -others);  // ratio still needed
    if (!(missing > 0)) return;
    if (!(perCubicMetre > 0)) {
      possible = false;
      return;
    }
    const Extended volume = Div(Mul(missing, *required), perCubicMetre);
    if (volume > needed) needed = volume;
  };
  need(giardiaTarget, kGiardiaLogs, giardiaRatios, lastLookup.giardia);
  need(virusTarget, kVirusLogs, virusRatios, lastLookup.virus);
  if (possible) {
    result.minimumVolume = Figure(needed, separator, FixedRounding::AwayFromZero);
    if (lastPart.pipe) {
      const Extended radius = Div(lastPart.diameter, kMillimetresPerRadiusMetre);
      result.minimumLength = Figure(Div(needed, Mul(kPi, Mul(radius, radius))), separator, FixedRounding::AwayFromZero);
    }
  } else {
    note("no-minimum-volume", static_cast<int>(read.size()),
         "Najmanja zapremina nije izračunata: sa rezidualom od 0 mg/l na izlazu poslednjeg segmenta nijedna zapremina "
         "ne daje potreban CT.");
  }

  // The WHO rule, for the free chlorine segments.
  bool anyChlorine = false;
  bool phBelow = true;
  double lastChlorineResidual = 0;
  for (const SegmentRead& s : read) {
    if (s.disinfectant != Disinfectant::FreeChlorine) continue;
    anyChlorine = true;
    lastChlorineResidual = s.residual;
    phBelow = phBelow && s.ph < Coordinate(kWhoPhBelowText);
  }
  if (anyChlorine) {
    result.whoMet = chlorineContact >= kWhoMinutes && lastChlorineResidual >= Coordinate(kWhoResidualText) &&
                    phBelow;
  }
  return result;
}

}  // namespace zk

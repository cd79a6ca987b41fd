#include "requests/request.h"

#include <array>
#include <exception>

#include "core/capacity_text.h"
#include "core/disinfection_ct.h"
#include "core/dosing_range.h"
#include "core/field_value.h"
#include "core/generator_operation.h"
#include "core/input_fields.h"
#include "core/page_calculations.h"
#include "numtext/failures.h"

namespace zk::requests {
namespace {

constexpr std::array<std::string_view, 4> kUnits = {"l/s", "l/min", "m3/h", "m3/dan"};
constexpr std::array<std::string_view, 3> kGrades = {"4 gr/l", "10 gr/l", "14 gr/l"};
constexpr std::array<std::string_view, 5> kModeNames = {"generator", "dosing", "ct", "operation", "range"};

// An item index given by its text or its number, or "none" when allowed.
std::optional<int> ItemIndex(std::string_view value, const std::string_view* names, int count, bool allowNone) {
  if (allowNone && value == "none") return -1;
  for (int i = 0; i < count; ++i) {
    if (names != nullptr && value == names[i]) return i;
    if (value.size() == 1 && value[0] == '0' + i) return i;
  }
  return std::nullopt;
}

// ---- The options ---------------------------------------------------------------

constexpr unsigned Bit(Mode mode) { return 1u << static_cast<unsigned>(mode); }
constexpr unsigned kEveryMode = Bit(Mode::Generator) | Bit(Mode::Dosing) | Bit(Mode::Ct) | Bit(Mode::Operation) |
                                Bit(Mode::Range);
constexpr unsigned kDoseModes = Bit(Mode::Generator) | Bit(Mode::Dosing) | Bit(Mode::Operation) | Bit(Mode::Range);
constexpr unsigned kPumpModes = Bit(Mode::Dosing) | Bit(Mode::Range);

// How an option's value is checked before it is taken.
enum class Check { Text, Unit, Grade, Pump, Capacity, Method, Baffling };

struct OptionEntry {
  std::string_view name;
  unsigned modes;
  Check check;
  bool hasDefault;
  std::string_view byDefault;  // a full stop stands for the separator in use
};

// Every option but "separator", with the calculations it belongs to.
constexpr OptionEntry kOptions[] = {
    {"flow", kEveryMode, Check::Text, true, "40"},
    {"unit", kEveryMode, Check::Unit, true, "l/s"},
    {"residual", kEveryMode, Check::Text, true, "0.50"},
    {"demand", kDoseModes, Check::Text, true, "0.50"},
    {"grade", kDoseModes, Check::Grade, true, "10 gr/l"},
    {"pump", kPumpModes, Check::Pump, true, "0"},
    {"capacity", kPumpModes, Check::Capacity, true, " 65"},
    {"efficiency", kPumpModes, Check::Text, true, "100"},
    {"volume", Bit(Mode::Ct), Check::Text, true, "100"},  // only without a pipe
    {"length", Bit(Mode::Ct), Check::Text, false, ""},
    {"diameter", Bit(Mode::Ct), Check::Text, false, ""},
    {"baffling", Bit(Mode::Ct), Check::Baffling, true, "0.3"},
    {"temperature", Bit(Mode::Ct), Check::Text, true, "10"},
    {"ph", Bit(Mode::Ct), Check::Text, true, "7.5"},
    {"method", Bit(Mode::Ct), Check::Method, true, "conservative"},
    {"hours", Bit(Mode::Operation), Check::Text, true, "24"},
    {"salt", Bit(Mode::Operation), Check::Text, true, "3.5"},
    {"energy", Bit(Mode::Operation), Check::Text, true, "5"},
    {"storage-days", Bit(Mode::Operation), Check::Text, true, "1"},
    {"salt-days", Bit(Mode::Operation), Check::Text, true, "30"},
    {"min-flow", Bit(Mode::Range), Check::Text, false, ""},
    {"turndown", Bit(Mode::Range), Check::Text, true, "10"},
};

const OptionEntry* FindOption(std::string_view name) {
  for (const OptionEntry& entry : kOptions) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

std::string DefaultText(const OptionEntry& entry, char separator) {
  std::string text(entry.byDefault);
  if (entry.check == Check::Text || entry.check == Check::Baffling) text = WithSeparator(text, separator);
  return text;
}

// A text of ASCII letters only: a word, not a number.
bool IsWord(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

// The option's text in the request, or its default when it was not given
// (a request made without BuildRequest), or "" for none.
std::string Option(const CalcRequest& request, std::string_view name) {
  if (auto it = request.options.find(name); it != request.options.end()) return it->second;
  const OptionEntry* entry = FindOption(name);
  return entry != nullptr && entry->hasDefault ? DefaultText(*entry, request.separator) : std::string();
}

int OptionIndex(const CalcRequest& request, std::string_view name, const std::string_view* names, int count) {
  return ItemIndex(Option(request, name), names, count, true).value_or(-1);
}

// ---- The inputs of each calculation ------------------------------------------------

void FillDose(const CalcRequest& request, DoseFieldInputs& in) {
  in.flow = Option(request, "flow");
  in.flowUnit = OptionIndex(request, "unit", kUnits.data(), 4);
  in.residual = Option(request, "residual");
  in.demand = Option(request, "demand");
  in.grade = OptionIndex(request, "grade", kGrades.data(), 3);
}

void FillPumps(const CalcRequest& request, DosingPageInputs& in) {
  FillDose(request, in);
  in.pumpIndex = OptionIndex(request, "pump", nullptr, 6);
  in.customCapacity = Option(request, "capacity");
  in.efficiency = Option(request, "efficiency");
}

CtInputs CtInputsOf(const CalcRequest& request) {
  CtInputs in;
  in.flow = Option(request, "flow");
  in.flowUnit = OptionIndex(request, "unit", kUnits.data(), 4);
  in.pipe = request.options.count("length") != 0;
  in.volume = Option(request, "volume");
  in.length = Option(request, "length");
  in.diameter = Option(request, "diameter");
  in.baffling = Option(request, "baffling");
  in.residual = Option(request, "residual");
  in.temperature = Option(request, "temperature");
  in.ph = Option(request, "ph");
  in.method = CtMethodFromName(Option(request, "method")).value_or(CtMethod::Conservative);
  return in;
}

// ---- The outputs ---------------------------------------------------------------

struct OutputLabel {
  const char* key;
  const char* label;
  const char* unit;
};

const OutputLabel& LabelOf(PageOutput output) {
  static const OutputLabel labels[] = {
      {"chlorinePerMinute", "Potrebna količina hlora", " g/min"},
      {"solutionPerMinute", "Potrebna količina NaOCl", " ml/min"},
      {"chlorinePerHour", "Potrebna količina hlora", " g/h"},
      {"solutionPerHour", "Potrebna količina NaOCl", " l/h"},
      {"generator", "Preporučen kapacitet ZEMITRON uređaja", ""},
      {"pumpCount", "Potreban broj parova dozirnih pumpi (radna + rezervna)", ""},
      {"workingFrequency", "Radna frekvencija dozirnih pumpi", ""},
  };
  return labels[static_cast<int>(output)];
}

const OutputLabel& LabelOf(CtOutput output) {
  static const OutputLabel labels[] = {
      {"contactMinutes", "Kontaktno vreme T10", " min"},
      {"ctAchieved", "Postignuti CT", " min·mg/l"},
      {"ctRequiredGiardia", "Potreban CT za 3-log inaktivaciju Giardia", " min·mg/l"},
      {"giardiaLogs", "Inaktivacija Giardia", " log"},
      {"ctRequiredVirus", "Potreban CT za 4-log inaktivaciju virusa", " min·mg/l"},
      {"virusLogs", "Inaktivacija virusa", " log"},
      {"minimumVolume", "Najmanja zapremina kontaktnog rezervoara", " m³"},
      {"giardiaMet", "3-log inaktivacija Giardia postignuta", ""},
      {"virusMet", "4-log inaktivacija virusa postignuta", ""},
  };
  return labels[static_cast<int>(output)];
}

const OutputLabel& LabelOf(OperationOutput output) {
  static const OutputLabel labels[] = {
      {"chlorinePerDay", "Hlor dnevno", " kg"},
      {"requiredProduction", "Potrebna proizvodnja hlora", " g/h"},
      {"generator", "Preporučen kapacitet ZEMITRON uređaja", ""},
      {"saltPerDay", "So dnevno", " kg"},
      {"energyPerDay", "Električna energija dnevno", " kWh"},
      {"solutionPerDay", "Rastvor NaOCl dnevno", " l"},
      {"solutionTank", "Rezervoar rastvora", " l"},
      {"saltStore", "Zaliha soli", " kg"},
  };
  return labels[static_cast<int>(output)];
}

const OutputLabel& LabelOf(RangeOutput output) {
  static const OutputLabel labels[] = {
      {"pumpCount", "Potreban broj parova dozirnih pumpi (radna + rezervna)", ""},
      {"workingFrequency", "Radna frekvencija dozirnih pumpi", ""},
      {"minimumFrequency", "Frekvencija pri najmanjem protoku", ""},
      {"lowestAllowed", "Najniža radna frekvencija pumpe (1:N)", ""},
      {"withinRange", "Pumpe doziraju i pri najmanjem protoku", ""},
  };
  return labels[static_cast<int>(output)];
}

constexpr const char* kNoMinimumVolume =
    "Najmanja zapremina kontaktnog rezervoara: nije izračunata, jer sa rezidualom hlora od 0 mg/l nijedna "
    "zapremina ne daje potreban CT";
constexpr const char* kTypicalFigures =
    "Napomena: podaci o potrošnji soli i električne energije su tipične vrednosti; zamenite ih podacima "
    "proizvođača uređaja.";

// A collector of one calculation's outputs into `result`.
template <typename Which>
auto Collect(CalcResult& result) {
  return [&result](Which which, const ResultValue& value) {
    const OutputLabel& label = LabelOf(which);
    result.outputs.push_back({label.key, label.label, label.unit, value});
  };
}

void AddNote(CalcResult& result, const char* line) { result.outputs.push_back({"", line, "", std::string()}); }

void Run(const CalcRequest& request, CalcResult& result) {
  const char separator = request.separator;
  switch (request.mode) {
    case Mode::Generator: {
      DoseFieldInputs in;
      FillDose(request, in);
      CalculateGeneratorPage(in, separator, Collect<PageOutput>(result));
      return;
    }
    case Mode::Dosing: {
      DosingPageInputs in;
      FillPumps(request, in);
      CalculateDosingPage(in, separator, Collect<PageOutput>(result));
      return;
    }
    case Mode::Ct: {
      bool volumeGiven = false;
      CalculateCt(CtInputsOf(request), separator, [&](CtOutput which, const ResultValue& value) {
        if (which == CtOutput::MinimumVolume) volumeGiven = true;
        if (which == CtOutput::GiardiaMet && !volumeGiven) AddNote(result, kNoMinimumVolume);
        Collect<CtOutput>(result)(which, value);
      });
      return;
    }
    case Mode::Operation: {
      OperationInputs in;
      FillDose(request, in);
      in.hours = Option(request, "hours");
      in.salt = Option(request, "salt");
      in.energy = Option(request, "energy");
      in.storageDays = Option(request, "storage-days");
      in.saltDays = Option(request, "salt-days");
      CalculateOperation(in, separator, Collect<OperationOutput>(result));
      AddNote(result, kTypicalFigures);
      return;
    }
    case Mode::Range: {
      RangeInputs in;
      FillPumps(request, in);
      in.minFlow = Option(request, "min-flow");
      in.turndown = Option(request, "turndown");
      CalculateDosingRange(in, separator, Collect<RangeOutput>(result));
      return;
    }
  }
}

void AppendJsonString(std::string& out, std::string_view text) {
  static const char hex[] = "0123456789abcdef";
  out += '"';
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

}  // namespace

std::string OneLine(std::string_view text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c != 0x7F) {
      out += ch;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::optional<Mode> ModeFromName(std::string_view name) {
  for (std::size_t i = 0; i < kModeNames.size(); ++i) {
    if (name == kModeNames[i]) return static_cast<Mode>(i);
  }
  return std::nullopt;
}

std::optional<std::string> ApplyOption(CalcRequest& request, std::string_view name, std::string_view value) {
  const std::string shown = OneLine(value);
  if (name == "separator") {
    if (value.size() != 1 || static_cast<unsigned char>(value[0]) > 0x7F) {
      return "the separator must be one ASCII character, not '" + shown + "'";
    }
    request.separator = value[0];
    return std::nullopt;
  }
  const OptionEntry* entry = FindOption(name);
  if (entry == nullptr) return "unknown option '--" + OneLine(name) + "'";
  if ((entry->modes & Bit(request.mode)) == 0) {
    if (request.mode == Mode::Generator && entry->modes == kPumpModes) {
      return "--" + std::string(name) + " applies to the dosing calculation only";
    }
    return "--" + std::string(name) + " does not apply to the " +
           std::string(kModeNames[static_cast<std::size_t>(request.mode)]) + " calculation";
  }
  std::string text(value);
  switch (entry->check) {
    case Check::Text: break;
    case Check::Unit:
      if (!ItemIndex(value, kUnits.data(), 4, true)) {
        return "unknown unit '" + shown + "' (l/s, l/min, m3/h, m3/dan, 0-3 or none)";
      }
      break;
    case Check::Grade:
      if (!ItemIndex(value, kGrades.data(), 3, false)) {
        return "unknown grade '" + shown + "' (4 gr/l, 10 gr/l, 14 gr/l or 0-2)";
      }
      break;
    case Check::Pump:
      if (!ItemIndex(value, nullptr, 6, true)) return "unknown pump '" + shown + "' (a list index 0-5 or none)";
      break;
    case Check::Capacity: {
      const auto fitted = FitCapacityText(value);
      if (!fitted) return "the capacity field takes only digits, blanks, + and -, not '" + shown + "'";
      text = *fitted;
      break;
    }
    case Check::Method:
      if (!CtMethodFromName(value)) {
        return "unknown method '" + shown + "' (conservative, interpolation or regression)";
      }
      break;
    case Check::Baffling:
      if (IsWord(value) && !BafflingFactorText(value)) {
        return "unknown baffling '" + shown +
               "' (unbaffled, poor, average, superior, plug, or a number above 0 and at most 1)";
      }
      break;
  }
  request.options[std::string(name)] = std::move(text);
  return std::nullopt;
}

CalcResult RunRequest(const CalcRequest& request) {
  CalcResult result;
  try {
    Run(request, result);
  } catch (const ERangeError& e) {
    result.failure = CalcFailure{"range", e.Message(), e.Field()};
  } catch (const Exception& e) {
    result.failure = CalcFailure{e.ClassName(), e.Message(), e.Field()};
  } catch (const std::exception& e) {
    result.failure = CalcFailure{"internal", e.what(), {}};
  }
  return result;
}

std::string RenderJson(const CalcResult& result) {
  std::string out = "{";
  bool first = true;
  auto key = [&](std::string_view name) {
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, name);
    out += ':';
  };
  for (const ResultItem& item : result.outputs) {
    if (item.key.empty()) continue;
    key(item.key);
    if (const bool* yes = std::get_if<bool>(&item.value)) {
      out += *yes ? "true" : "false";
    } else {
      AppendJsonString(out, std::get<std::string>(item.value));
    }
  }
  if (result.failure) {
    key("error");
    out += "{\"kind\":";
    AppendJsonString(out, result.failure->kind);
    out += ",\"message\":";
    AppendJsonString(out, result.failure->message);
    if (!result.failure->field.empty()) {
      out += ",\"field\":";
      AppendJsonString(out, result.failure->field);
    }
    out += '}';
  }
  out += '}';
  return out;
}

std::string RenderLines(const CalcResult& result) {
  std::string out;
  for (const ResultItem& item : result.outputs) {
    out += item.label;
    if (!item.key.empty()) {
      out += ": ";
      if (const bool* yes = std::get_if<bool>(&item.value)) {
        out += *yes ? "da" : "ne";
      } else {
        out += std::get<std::string>(item.value);
      }
      out += item.unit;
    }
    out += '\n';
  }
  return out;
}

std::optional<CalcFailure> BuildRequest(const std::string& mode,
                                        const std::vector<std::pair<std::string, std::string>>& options,
                                        char systemSeparator, CalcRequest& request) {
  const auto m = ModeFromName(mode);
  if (!m) {
    if (mode.empty())
      return CalcFailure{"usage", "no calculation named: generator, dosing, ct, operation or range", {}};
    return CalcFailure{"usage",
                       "unknown calculation '" + OneLine(mode) + "' (generator, dosing, ct, operation or range)", {}};
  }
  request.mode = *m;
  request.separator = systemSeparator;
  for (const auto& [name, value] : options) {
    if (auto error = ApplyOption(request, name, value)) {
      return CalcFailure{"usage", std::move(*error), FieldLabel(name).empty() ? std::string() : name};
    }
  }
  const auto given = [&request](std::string_view name) { return request.options.count(name) != 0; };
  if (request.mode == Mode::Ct) {
    if (given("volume") && given("length")) {
      return CalcFailure{"usage",
                         "--volume and --length exclude each other: a tank's volume, or a pipe's length and diameter",
                         "volume"};
    }
    if (given("length") && !given("diameter")) {
      return CalcFailure{"usage", "--length needs --diameter (the pipe's inner diameter, mm)", "diameter"};
    }
    if (given("diameter") && !given("length")) {
      return CalcFailure{"usage", "--diameter needs --length (the pipe's length, m)", "length"};
    }
  }
  if (request.mode == Mode::Range && !given("min-flow")) {
    return CalcFailure{"usage", "the range calculation needs --min-flow (the lowest hourly flow)", "min-flow"};
  }
  // A default is written with the separator in use, so that it always reads;
  // a text the user gave stays exactly as given.
  for (const OptionEntry& entry : kOptions) {
    if ((entry.modes & Bit(request.mode)) == 0 || !entry.hasDefault || given(entry.name)) continue;
    request.options.emplace(std::string(entry.name), DefaultText(entry, request.separator));
  }
  return std::nullopt;
}

std::string UsageJson(const std::string& message, const std::string& field) {
  CalcResult result;
  result.failure = CalcFailure{"usage", message, field};
  return RenderJson(result);
}

std::string InternalJson(const std::string& message) {
  CalcResult result;
  result.failure = CalcFailure{"internal", message, {}};
  return RenderJson(result);
}

std::string RenderFailure(const CalcFailure& failure, Mode mode) {
  const std::string_view label = FieldLabel(failure.field, kModeNames[static_cast<std::size_t>(mode)]);
  std::string out;
  if (!label.empty() && failure.kind != "range") {
    out += label;
    out += ": ";
  }
  out += WithClosingFullStop(failure.message);
  return out;
}

std::string RunBatchMembers(const std::vector<BatchMember>& members, char systemSeparator) {
  std::string mode;
  std::vector<std::pair<std::string, std::string>> options;
  for (const BatchMember& member : members) {
    if (!member.value) return UsageJson("the value of \"" + OneLine(member.key) + "\" must be a string");
    if (member.key == "mode") {
      mode = *member.value;
    } else {
      options.emplace_back(member.key, *member.value);
    }
  }
  CalcRequest request;
  if (auto usage = BuildRequest(mode, options, systemSeparator, request)) {
    CalcResult result;
    result.failure = std::move(usage);
    return RenderJson(result);
  }
  return RenderJson(RunRequest(request));
}

}  // namespace zk::requests

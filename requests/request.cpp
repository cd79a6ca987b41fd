#include "requests/request.h"

#include <array>

#include "core/capacity_text.h"
#include "core/input_fields.h"
#include "numtext/failures.h"

namespace zk::requests {
namespace {

constexpr std::array<std::string_view, 4> kUnits = {"l/s", "l/min", "m3/h", "m3/dan"};
constexpr std::array<std::string_view, 3> kGrades = {"4 gr/l", "10 gr/l", "14 gr/l"};

// An item index given by its text or its number, or "none" when allowed.
std::optional<int> ItemIndex(std::string_view value, const std::string_view* names, int count, bool allowNone) {
  if (allowNone && value == "none") return -1;
  for (int i = 0; i < count; ++i) {
    if (names != nullptr && value == names[i]) return i;
    if (value.size() == 1 && value[0] == '0' + i) return i;
  }
  return std::nullopt;
}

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
  if (name == "generator") return Mode::Generator;
  if (name == "dosing") return Mode::Dosing;
  return std::nullopt;
}

std::optional<std::string> ApplyOption(CalcRequest& request, std::string_view name, std::string_view value) {
  DosingPageInputs& in = request.inputs;
  const std::string shown = OneLine(value);
  if (name == "flow") {
    in.flow = value;
  } else if (name == "residual") {
    in.residual = value;
  } else if (name == "demand") {
    in.demand = value;
  } else if (name == "unit") {
    const auto index = ItemIndex(value, kUnits.data(), 4, true);
    if (!index) return "unknown unit '" + shown + "' (l/s, l/min, m3/h, m3/dan, 0-3 or none)";
    in.flowUnit = *index;
  } else if (name == "grade") {
    const auto index = ItemIndex(value, kGrades.data(), 3, false);
    if (!index) return "unknown grade '" + shown + "' (4 gr/l, 10 gr/l, 14 gr/l or 0-2)";
    in.grade = *index;
  } else if (name == "separator") {
    if (value.size() != 1 || static_cast<unsigned char>(value[0]) > 0x7F) {
      return "the separator must be one ASCII character, not '" + shown + "'";
    }
    request.separator = value[0];
  } else if (name == "pump" || name == "capacity" || name == "efficiency") {
    if (request.mode != Mode::Dosing) return "--" + std::string(name) + " applies to the dosing calculation only";
    if (name == "pump") {
      const auto index = ItemIndex(value, nullptr, 6, true);
      if (!index) return "unknown pump '" + shown + "' (a list index 0-5 or none)";
      in.pumpIndex = *index;
    } else if (name == "capacity") {
      const auto fitted = FitCapacityText(value);
      if (!fitted) return "the capacity field takes only digits, blanks, + and -, not '" + shown + "'";
      in.customCapacity = *fitted;
    } else {
      in.efficiency = value;
    }
  } else {
    return "unknown option '--" + OneLine(name) + "'";
  }
  return std::nullopt;
}

CalcResult RunRequest(const CalcRequest& request) {
  CalcResult result;
  const OutputSink collect = [&result](PageOutput which, const std::string& text) {
    result.outputs.emplace_back(which, text);
  };
  try {
    if (request.mode == Mode::Generator) {
      const GeneratorPageInputs& g = request.inputs;
      CalculateGeneratorPage(g, request.separator, collect);
    } else {
      CalculateDosingPage(request.inputs, request.separator, collect);
    }
  } catch (const Exception& e) {
    result.failure = CalcFailure{e.ClassName(), e.Message(), e.Field()};
  }
  return result;
}

std::string RenderJson(const CalcResult& result) {
  std::string out = "{";
  bool first = true;
  auto key = [&](const char* name) {
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, name);
    out += ':';
  };
  for (const auto& [which, text] : result.outputs) {
    key(LabelOf(which).key);
    AppendJsonString(out, text);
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
  for (const auto& [which, text] : result.outputs) {
    const OutputLabel& label = LabelOf(which);
    out += label.label;
    out += ": ";
    out += text;
    out += label.unit;
    out += '\n';
  }
  return out;
}

std::optional<CalcFailure> BuildRequest(const std::string& mode,
                                        const std::vector<std::pair<std::string, std::string>>& options,
                                        char systemSeparator, CalcRequest& request) {
  const auto m = ModeFromName(mode);
  if (!m) {
    if (mode.empty()) return CalcFailure{"usage", "no calculation named: generator or dosing", {}};
    return CalcFailure{"usage", "unknown calculation '" + OneLine(mode) + "' (generator or dosing)", {}};
  }
  request.mode = *m;
  request.separator = systemSeparator;
  bool residualGiven = false, demandGiven = false;
  for (const auto& [name, value] : options) {
    if (auto error = ApplyOption(request, name, value)) {
      return CalcFailure{"usage", std::move(*error), FieldLabel(name).empty() ? std::string() : name};
    }
    residualGiven = residualGiven || name == "residual";
    demandGiven = demandGiven || name == "demand";
  }
  // A default is written with the separator in use, so that it always reads;
  // a text the user gave stays exactly as given.
  const std::string half = std::string("0") + request.separator + "50";
  if (!residualGiven) request.inputs.residual = half;
  if (!demandGiven) request.inputs.demand = half;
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

std::string RenderFailure(const CalcFailure& failure) {
  const std::string_view label = FieldLabel(failure.field);
  std::string out;
  if (!label.empty()) {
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

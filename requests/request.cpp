/*
 * Builds a calculation request from a mode name and option texts, checking each option against the
 * calculations' input descriptions, then runs the calculation and renders the result as JSON or as
 * Serbian text lines. The usual path is BuildRequest, which fills a CalcRequest and hands the CT
 * check's plant to BuildPlant. RunRequest follows, turning the calculation's exceptions into a
 * CalcFailure, and then RenderJson or RenderLines. A result is a list of ResultItem, where an item
 * with an empty key is a text line that JSON leaves out. RunBatchMembers drives the whole path for
 * one batch line, and DescribeJson writes every description for the describe mode.
 */
#include "requests/request.h"

#include <array>
#include <cstddef>
#include <exception>
#include <span>
#include <vector>

#include "core/capacity_text.h"
#include "core/disinfection_ct.h"
#include "core/dosing_range.h"
#include "core/field_value.h"
#include "core/generator_operation.h"
#include "core/calculations.h"
#include "core/page_calculations.h"
#include "requests/plant.h"
#include "numtext/failures.h"

namespace zk::requests {
namespace {

// The calculation's word, as the descriptions name it.
std::string Word(Mode mode) { return std::string(Describe(mode).word); }

// ---- The options ---------------------------------------------------------------
//
// Every option is an input of the calculations' descriptions
// (core/calculations.h): which calculations take it, its default, its
// choices and how its text is checked all come from there.

// An item index given by one of the choices' words, by its index when the
// input allows it, or "none" when allowed (-1).
std::optional<int> ItemIndex(const InputDescription& input, std::string_view value) {
  // none gives -1, the same value OptionIndex uses for no item.
  if (input.noneAllowed && value == "none") return -1;
  const int count = static_cast<int>(input.choices.size());
  for (int i = 0; i < count; ++i) {
    if (value == input.choices[static_cast<std::size_t>(i)].word) return i;
    // The index form is a single digit, so only the first ten choices can be named by index; for
    // example "2" selects choice 2 when indexAllowed is set.
    if (input.indexAllowed && value.size() == 1 && value[0] == '0' + i) return i;
  }
  return std::nullopt;
}

// A text of ASCII letters only: a word, not a number.
bool IsWord(std::string_view text) {
  // An empty text is not a word, so CheckOption lets it past the word check.
  if (text.empty()) return false;
  for (char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

// "a, b or c"
std::string Alternatives(const std::vector<std::string>& items) {
  // One item is returned alone, two give "a or b", and none give an empty text.
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += i + 1 == items.size() ? " or " : ", ";
    out += items[i];
  }
  return out;
}

// What a choice input takes, in English: "l/s, l/min, m3/h, m3/dan, 0-3 or none".
std::string ChoicesTextOf(const InputDescription& input) {
  std::vector<std::string> items;
  const std::string last = std::to_string(input.choices.size() - 1);
  // A list whose first word is "0" is already indexed by number, so its words are not listed one
  // by one.
  const bool byIndex = !input.choices.empty() && input.choices[0].word == "0";
  if (byIndex) {
    items.push_back("a list index 0-" + last);
  } else {
    for (const ChoiceDescription& choice : input.choices) items.emplace_back(choice.word);
    if (input.indexAllowed) items.push_back("0-" + last);
  }
  // A number input that also has choices takes a number in its range as well.
  if (input.kind == InputKind::Number) items.push_back("a number " + EnglishRange(input));
  if (input.noneAllowed) items.emplace_back("none");
  return Alternatives(items);
}

// The option's text in the request, or its default when it was not given
// (a request made without BuildRequest), or "" for none.
std::string Option(const CalcRequest& request, std::string_view name) {
  if (auto it = request.options.find(name); it != request.options.end()) return it->second;
  const InputDescription* input = FindInput(request.mode, name);
  // A name the mode does not describe gives an empty text.
  return input != nullptr ? DefaultText(*input, request.separator) : std::string();
}

int OptionIndex(const CalcRequest& request, std::string_view name) {
  const InputDescription* input = FindInput(request.mode, name);
  // -1 for an unknown input and for a text that names no choice, just as for "none".
  return input != nullptr ? ItemIndex(*input, Option(request, name)).value_or(-1) : -1;
}

// ---- The inputs of each calculation ------------------------------------------------

void FillDose(const CalcRequest& request, DoseFieldInputs& in) {
  // Shared by the generator, dosing, operation and range calculations; Option supplies the
  // defaults.
  in.flow = Option(request, "flow");
  in.flowUnit = OptionIndex(request, "unit");
  in.residual = Option(request, "residual");
  in.demand = Option(request, "demand");
  in.grade = OptionIndex(request, "grade");
}

void FillPumps(const CalcRequest& request, DosingPageInputs& in) {
  // Dosing inputs extend the dose inputs, so the dose fields are filled first.
  FillDose(request, in);
  in.pumpIndex = OptionIndex(request, "pump");
  in.customCapacity = Option(request, "capacity");
  in.efficiency = Option(request, "efficiency");
}

// ---- The outputs ---------------------------------------------------------------

// The description of each output, by the calculation's own enum.
constexpr std::array<std::string_view, 7> kPageOutputKeys = {
    "chlorinePerMinute", "solutionPerMinute", "chlorinePerHour", "solutionPerHour",
    "generator",         "pumpCount",         "workingFrequency"};
// Fails the build if PageOutput gains a value without a key here.
static_assert(kPageOutputKeys.size() == static_cast<std::size_t>(PageOutput::WorkingFrequency) + 1);

// Generator and dosing share PageOutput, so their outputs are found by key in the mode's
// description rather than by position.
const OutputDescription& DescriptionOf(Mode mode, PageOutput output) {
  return *FindOutput(mode, kPageOutputKeys[static_cast<std::size_t>(output)]);
}
template <class Output>
const OutputDescription& DescriptionOf(Mode mode, Output output) {
  // The enum numbers the description's outputs (static_asserts in core/calculations.cpp).
  return Describe(mode).outputs[static_cast<std::size_t>(output)];
}

// A collector of one calculation's outputs into `result`.
template <typename Which>
auto Collect(Mode mode, CalcResult& result) {
  // The lambda holds result by reference, so the collector must not outlive it; a unit gets a
  // leading blank so that the lines join value and unit with a space.
  return [mode, &result](Which which, const ResultValue& value) {
    const OutputDescription& output = DescriptionOf(mode, which);
    result.outputs.push_back({std::string(output.key), std::string(output.label),
                              output.unit.empty() ? std::string() : " " + std::string(output.unit), value});
  };
}

// An item with an empty key is a line of text: RenderJson leaves it out, and RenderLines writes it
// after the figures and notes.
void AddNote(CalcResult& result, std::string line) { result.outputs.push_back({"", std::move(line), "", std::string()}); }

// A collector of a calculation's notes, written after its figures (JSON
// "notes", Serbian lines "Napomena: …").
auto CollectNotes(CalcResult& result) {
  // Holds result by reference, like the output collector.
  return [&result](const Note& note) { result.notes.push_back(note); };
}

void Calculate(const CalcRequest& request, CalcResult& result) {
  const char separator = request.separator;
  const Mode mode = request.mode;
  // There is no default branch: every Mode is listed, and each case returns once its figures are
  // collected.
  switch (mode) {
    case Mode::Generator: {
      DoseFieldInputs in;
      FillDose(request, in);
      CalculateGeneratorPage(in, separator, Collect<PageOutput>(mode, result));
      return;
    }
    case Mode::Dosing: {
      DosingPageInputs in;
      FillPumps(request, in);
      CalculateDosingPage(in, separator, Collect<PageOutput>(mode, result));
      return;
    }
    case Mode::Ct:
      // The CT check builds its inputs from the plant and turns its result into items in one step.
      AddCtFigures(CalculateCt(CtInputsOf(request), separator), result);
      return;
    case Mode::Operation: {
      OperationInputs in;
      FillDose(request, in);
      in.peakDay = Option(request, "peak-day");
      in.hours = Option(request, "hours");
      in.salt = Option(request, "salt");
      in.energy = Option(request, "energy");
      in.storageDays = Option(request, "storage-days");
      in.saltDays = Option(request, "salt-days");
      CalculateOperation(in, separator, Collect<OperationOutput>(mode, result), CollectNotes(result));
      return;
    }
    case Mode::Range: {
      RangeInputs in;
      FillPumps(request, in);
      in.minFlow = Option(request, "min-flow");
      in.minResidual = Option(request, "min-residual");
      in.minDemand = Option(request, "min-demand");
      in.turndown = Option(request, "turndown");
      CalculateDosingRange(in, separator, Collect<RangeOutput>(mode, result), CollectNotes(result));
      return;
    }
  }
}

// The calculation, then its remarks, which hold for every result of it.
void Run(const CalcRequest& request, CalcResult& result) {
  // Set before calculating, so that JSON still writes an empty notes array for a calculation that
  // takes notes but produced none.
  result.hasNotes = Describe(request.mode).notes;
  Calculate(request, result);
  // Remarks come after everything Calculate added.
  for (std::string_view remark : Describe(request.mode).remarks) AddNote(result, RemarkLine(remark));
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

// Keeps a quoted text on one line: newline, tab and return become their backslash escapes, other
// control bytes and DEL become \x and two upper-case hex digits (0x1B gives \x1B), and bytes from
// 0x80 are kept.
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

std::optional<Mode> ModeFromName(std::string_view name) { return CalculationFromWord(name); }

// Punctuation such as ',' or '.' passes, and so do letters other than e and E.
bool IsSeparatorAllowed(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u > 0x7F) return false;
  // A character that a number text can hold would change what a number reads as.
  return !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'e' || c == 'E' || c == ' ');
}

std::optional<std::string> CheckOption(Mode mode, std::string_view name, std::string_view value, std::string& fitted) {
  const std::string shown = OneLine(value);
  const InputDescription* input = FindInput(mode, name);
  if (input == nullptr) {
    bool known = false;
    // An option this mode does not know is looked up in every calculation, to tell a misspelling
    // from an option of another calculation.
    for (const CalculationDescription& c : Calculations()) known = known || FindInput(c.calculation, name) != nullptr;
    if (!known) return "unknown option '--" + OneLine(name) + "'";
    // The generator gets its own message for options that the dosing calculation takes.
    if (mode == Mode::Generator && FindInput(Mode::Dosing, name) != nullptr) {
      return "--" + std::string(name) + " applies to the dosing calculation only";
    }
    return "--" + std::string(name) + " does not apply to the " + Word(mode) + " calculation";
  }
  // fitted is the text as given, unless a capacity is reformatted below.
  fitted = std::string(value);
  if (input->kind == InputKind::Choice) {
    // A choice input must name a choice: by word, by index where allowed, or "none" where allowed.
    if (!ItemIndex(*input, value)) return "unknown " + std::string(name) + " '" + shown + "' (" + ChoicesTextOf(*input) + ")";
  } else if (!input->choices.empty()) {
    // A number, or a word that names one.
    if (IsWord(value) && !ItemIndex(*input, value)) {
      // Only a word must name a choice; a non-word text such as "12.5" gets no check here.
      return "unknown " + std::string(name) + " '" + shown + "' (" + ChoicesTextOf(*input) + ")";
    }
  } else if (input->positions == kCapacityPositions) {
    // The capacity field is recognised by its position count and is the only input whose text is
    // rewritten.
    const auto text = FitCapacityText(value);
    if (!text) return "the capacity field takes only digits, blanks, + and -, not '" + shown + "'";
    fitted = *text;
  }
  return std::nullopt;
}

std::optional<std::string> ApplyOption(CalcRequest& request, std::string_view name, std::string_view value) {
  // The separator is handled apart from the described inputs and is kept in the request itself,
  // not in options.
  if (name == "separator") {
    const std::string shown = OneLine(value);
    // For example "," passes both checks, ".." fails the length check and "5" fails the second
    // one.
    if (value.size() != 1 || static_cast<unsigned char>(value[0]) > 0x7F) {
      return "the separator must be one ASCII character, not '" + shown + "'";
    }
    if (!IsSeparatorAllowed(value[0])) {
      return "the separator must be a character that no number holds (not a digit, +, -, e, E or a blank), not '" +
             shown + "'";
    }
    request.separator = value[0];
    return std::nullopt;
  }
  std::string fitted;
  if (auto error = CheckOption(request.mode, name, value, fitted)) return error;
  // A later value of the same option replaces an earlier one.
  request.options[std::string(name)] = std::move(fitted);
  return std::nullopt;
}

CalcResult RunRequest(const CalcRequest& request) {
  CalcResult result;
  // Any exception from the calculation becomes a failure instead of leaving the call; outputs
  // collected before it stay in result.
  try {
    Run(request, result);
  } catch (const ERangeError& e) {
    // The range handler comes first, so a range error that is also an Exception keeps kind
    // "range".
    result.failure = CalcFailure{"range", e.Message(), e.Field(), e.Segment(), e.Part()};
  } catch (const Exception& e) {
    result.failure = CalcFailure{e.ClassName(), e.Message(), e.Field(), e.Segment(), e.Part()};
  } catch (const std::exception& e) {
    // Standard exceptions give kind "internal", with no field or place.
    result.failure = CalcFailure{"internal", e.what(), {}};
  }
  // Where the plant has several segments or parts, a person is told which.
  if (result.failure) {
    // placeShown is read by RenderFailure, which adds the segment and part to the message only
    // when it is set.
    bool several = request.segments.size() > 1;
    for (const SegmentOptions& segment : request.segments) several = several || segment.parts.size() > 1;
    result.failure->placeShown = several;
  }
  return result;
}

namespace {

void AppendJsonValue(std::string& out, const ResultValue& value) {
  // The value holds a bool, a string or nothing, and nothing is written as null.
  if (const bool* yes = std::get_if<bool>(&value)) {
    out += *yes ? "true" : "false";
  } else if (const std::string* text = std::get_if<std::string>(&value)) {
    AppendJsonString(out, *text);
  } else {
    out += "null";
  }
}

// The members of `items` (note lines left out), each after a comma but the
// first of the object unless `first` says one came before.
void AppendJsonItems(std::string& out, const std::vector<ResultItem>& items, bool& first) {
  for (const ResultItem& item : items) {
    // Keyless text lines have no JSON form.
    if (item.key.empty()) continue;
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, item.key);
    out += ':';
    // A list becomes an array of objects, each written by this same routine with its own first
    // flag.
    if (item.list) {
      out += '[';
      for (std::size_t i = 0; i < item.list->size(); ++i) {
        if (i > 0) out += ',';
        out += '{';
        bool inner = true;
        AppendJsonItems(out, (*item.list)[i], inner);
        out += '}';
      }
      out += ']';
    } else {
      AppendJsonValue(out, item.value);
    }
  }
}

// A value as the Serbian lines write it.
std::string LineValue(const ResultItem& item) {
  // Yes/no in Serbian, a text with its unit, or an empty value as the output's none text.
  if (const bool* yes = std::get_if<bool>(&item.value)) return *yes ? "da" : "ne";
  if (const std::string* text = std::get_if<std::string>(&item.value)) return *text + item.unit;
  return item.none;
}

void AppendLines(std::string& out, const std::vector<ResultItem>& items, const std::string& indent) {
  for (const ResultItem& item : items) {
    // A keyless item is a line of its own, such as a remark.
    if (item.key.empty()) {
      out += indent + item.label + (item.list ? "" : "") + '\n';
      continue;
    }
    // For each object of a list, its keyless heading ends with a colon and its fields are indented
    // by two blanks, as in "Segment 1 (…):" followed by "  label: value".
    if (item.list) {
      for (const ResultObject& object : *item.list) {
        for (const ResultItem& inner : object) {
          out += inner.key.empty() ? indent + inner.label + ":\n"
                                   : indent + "  " + inner.label + ": " + LineValue(inner) + '\n';
        }
      }
      continue;
    }
    // A plain figure is written as "label: value".
    out += indent + item.label + ": " + LineValue(item) + '\n';
  }
}

}  // namespace

std::string RenderJson(const CalcResult& result) {
  std::string out = "{";
  bool first = true;
  // first carries over from the outputs, so notes and error are joined to them with a comma.
  AppendJsonItems(out, result.outputs, first);
  const auto key = [&](std::string_view name) {
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, name);
    out += ':';
  };
  // Notes are written when the calculation takes them and did not fail, even as [], and whenever
  // there is any note.
  if ((result.hasNotes && !result.failure) || !result.notes.empty()) {
    key("notes");
    out += '[';
    for (std::size_t i = 0; i < result.notes.size(); ++i) {
      const Note& note = result.notes[i];
      out += i > 0 ? ",{\"code\":" : "{\"code\":";
      AppendJsonString(out, note.code);
      // A note's segment is written only when it is not 0.
      if (note.segment != 0) out += ",\"segment\":" + std::to_string(note.segment);
      out += ",\"text\":";
      AppendJsonString(out, note.text);
      out += '}';
    }
    out += ']';
  }
  // A failure is added beside whatever outputs were collected; field, segment and part are left
  // out when empty or 0.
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
    if (result.failure->segment != 0) out += ",\"segment\":" + std::to_string(result.failure->segment);
    if (result.failure->part != 0) out += ",\"part\":" + std::to_string(result.failure->part);
    out += '}';
  }
  out += '}';
  return out;
}

std::string RenderLines(const CalcResult& result) {
  // The figures, then the notes on them (whose texts name their segment
  // where there are several), then the remarks that hold for every result.
  std::string out;
  std::vector<ResultItem> figures;
  std::vector<ResultItem> remarks;
  // Keyless items (remarks and text lines) move after the calculation's notes; the segment list
  // has a key and stays with the figures.
  for (const ResultItem& item : result.outputs) (item.key.empty() ? remarks : figures).push_back(item);
  AppendLines(out, figures, "");
  for (const Note& note : result.notes) out += RemarkLine(note.text) + '\n';
  AppendLines(out, remarks, "");
  return out;
}

std::optional<CalcFailure> BuildRequest(const std::string& mode,
                                        const std::vector<std::pair<std::string, std::string>>& options,
                                        char systemSeparator, CalcRequest& request, PlantLayout layout) {
  const auto m = ModeFromName(mode);
  if (!m) {
    std::vector<std::string> words;
    for (const CalculationDescription& c : Calculations()) words.emplace_back(c.word);
    // An empty mode and an unknown one get different messages, both listing every calculation's
    // word.
    if (mode.empty()) return CalcFailure{"usage", "no calculation named: " + Alternatives(words), {}};
    return CalcFailure{"usage", "unknown calculation '" + OneLine(mode) + "' (" + Alternatives(words) + ")", {}};
  }
  request.mode = *m;
  // Set before the options, so a "separator" option can override the system's.
  request.separator = systemSeparator;
  if (request.mode == Mode::Ct) {
    // The CT check's plant goes through BuildPlant, which sends plant-level options to ApplyOption
    // itself.
    if (auto failure = BuildPlant(options, layout, request)) return failure;
  } else {
    // The first option refused stops the build, and later ones are not checked.
    for (const auto& [name, value] : options) {
      if (auto error = ApplyOption(request, name, value)) {
        return CalcFailure{"usage", std::move(*error), FieldLabel(name).empty() ? std::string() : name};
      }
    }
  }
  const auto given = [&request](std::string_view name) { return request.options.count(name) != 0; };
  // Required inputs are checked against what was given, before any default is added.
  for (const InputDescription& input : Describe(request.mode).inputs) {
    if (input.required && !given(input.option)) {
      return CalcFailure{"usage",
                         "the " + Word(request.mode) + " calculation needs --" + std::string(input.option) + " (" +
                             std::string(input.help) + ")",
                         std::string(input.option)};
    }
  }
  // A default is written with the separator in use, so that it always reads;
  // a text the user gave stays exactly as given. The CT check's segments and
  // parts take theirs in the check itself (a segment's from the one before).
  for (const InputDescription& input : Describe(request.mode).inputs) {
    // Inputs without a default, and those of segment or part scope, are skipped here.
    if (input.byDefault.empty() || given(input.option) || input.scope != InputScope::Calculation) continue;
    request.options.emplace(std::string(input.option), DefaultText(input, request.separator));
  }
  return std::nullopt;
}

// A failure-only result: hasNotes is false, so the JSON holds just the error object.
std::string UsageJson(const std::string& message, const std::string& field) {
  CalcResult result;
  result.failure = CalcFailure{"usage", message, field};
  return RenderJson(result);
}

// The same failure-only form, with kind "internal" and no field.
std::string InternalJson(const std::string& message) {
  CalcResult result;
  result.failure = CalcFailure{"internal", message, {}};
  return RenderJson(result);
}

std::string ChoicesText(const InputDescription& input) { return ChoicesTextOf(input); }

std::string RemarkLine(std::string_view remark) {
  std::string line = "Napomena: " + std::string(remark);
  // The first letter after the prefix is lowered when it is an ASCII capital, so "Values are…"
  // becomes "Napomena: values are…".
  char& first = line[std::string_view("Napomena: ").size()];
  if (first >= 'A' && first <= 'Z') first = static_cast<char>(first - 'A' + 'a');
  return line;
}



// For example, low "0" included with no high gives "at least 0", and low "0" included with high
// "14" excluded gives "at least 0 and below 14".
std::string EnglishRange(const InputDescription& input) {
  const std::string low(input.low.text);
  const std::string high(input.high.text);
  if (low.empty() && high.empty()) return {};
  if (high.empty()) return (input.low.included ? "at least " : "above ") + low;
  if (low.empty()) return (input.high.included ? "at most " : "below ") + high;
  if (input.low.included && input.high.included) return "from " + low + " to " + high;
  return (input.low.included ? "at least " : "above ") + low + (input.high.included ? " and at most " : " and below ") +
         high;
}

namespace {

// The names follow the Rounding enum's order, and the assert fails when a value is added without a
// name.
constexpr const char* kRoundingNames[] = {"significant", "fixed", "down", "up", "count", "percent", "class", "yes/no"};
static_assert(std::size(kRoundingNames) == static_cast<std::size_t>(Rounding::YesNo) + 1);
constexpr const char* kScopeNames[] = {"calculation", "segment", "part"};
static_assert(std::size(kScopeNames) == static_cast<std::size_t>(InputScope::Part) + 1);

// A JSON object written member by member.
class JsonObject {
 public:
  // Writes the opening brace at once and the closing one when destroyed, so members must be
  // written while the object lives, and each nested object needs its own scope.
  explicit JsonObject(std::string& out) : out_(out) { out_ += '{'; }
  ~JsonObject() { out_ += '}'; }
  // Not copyable, so a brace is never closed twice.
  JsonObject(const JsonObject&) = delete;
  JsonObject& operator=(const JsonObject&) = delete;
  // Writes the comma and the quoted key, then returns the string so the caller appends the value
  // right after.
  std::string& Key(std::string_view name) {
    if (!first_) out_ += ',';
    first_ = false;
    AppendJsonString(out_, name);
    out_ += ':';
    return out_;
  }
  void Text(std::string_view name, std::string_view value) { AppendJsonString(Key(name), value); }
  void Flag(std::string_view name, bool value) { Key(name) += value ? "true" : "false"; }
  void Number(std::string_view name, long long value) { Key(name) += std::to_string(value); }
  // An empty text is written as null rather than "", for example for an input without a default.
  void TextOrNull(std::string_view name, std::string_view value) {
    if (value.empty()) {
      Key(name) += "null";
    } else {
      Text(name, value);
    }
  }

 private:
  std::string& out_;
  bool first_ = true;
};

// write must append to the same string as out; it gets each item in order, with commas written
// between.
template <class Item, class Write>
void JsonArray(std::string& out, std::span<const Item> items, Write write) {
  out += '[';
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ',';
    write(items[i]);
  }
  out += ']';
}

void DescribeChoice(std::string& out, const ChoiceDescription& choice) {
  JsonObject c(out);
  c.Text("word", choice.word);
  c.Text("label", choice.label);
}

void DescribeInput(std::string& out, const InputDescription& input, char separator) {
  JsonObject o(out);
  o.Text("option", input.option);
  o.Text("label", input.label);
  o.Text("sub", input.sub);
  o.Text("unit", input.unit);
  o.Text("unitFrom", input.unitFrom);
  o.TextOrNull("default", DefaultText(input, separator));
  o.Text("kind", input.kind == InputKind::Choice ? "choice" : "number");
  // Key returns out, so the array follows its key directly in the same string.
  JsonArray(o.Key("choices"), input.choices, [&out](const ChoiceDescription& choice) { DescribeChoice(out, choice); });
  // "field" for inputs without choices, otherwise "list" or "radio" by the description's control.
  o.Text("control", input.choices.empty() ? "field" : input.control == ChoiceControl::List ? "list" : "radio");
  o.Flag("indexAllowed", input.indexAllowed);
  o.Flag("noneAllowed", input.noneAllowed);
  {
    JsonObject range(o.Key("range"));
    range.TextOrNull("low", WithSeparator(input.low.text, separator));
    range.Flag("lowIncluded", input.low.included);
    range.TextOrNull("high", WithSeparator(input.high.text, separator));
    range.Flag("highIncluded", input.high.included);
    range.Text("text", RangeText(input, separator));
    range.Flag("refused", input.refused);
  }
  o.Number("positions", input.positions);
  o.Text("placeholder", input.placeholder);
  o.TextOrNull("example", WithSeparator(input.example, separator));
  o.Text("onlyWith", input.onlyWith);
  o.Text("group", input.group);
  // The scope indexes kScopeNames, whose size the assert ties to the enum.
  o.Text("scope", kScopeNames[static_cast<std::size_t>(input.scope)]);
  o.Flag("required", input.required);
  o.Text("help", input.help);
  o.Text("shared", input.shared);
}

void DescribeOutput(std::string& out, const OutputDescription& output) {
  JsonObject o(out);
  o.Text("key", output.key);
  o.Text("label", output.label);
  o.Text("unit", output.unit);
  o.Text("rounding", kRoundingNames[static_cast<std::size_t>(output.rounding)]);
  o.Number("places", output.places);
  o.Flag("main", output.main);
  o.Text("note", output.note);
  o.Text("severalLabel", output.severalLabel);
  o.Text("noneText", output.noneText);
  o.Flag("decision", output.decision);
}

}  // namespace

std::string DescribeJson(char separator) {
  std::string out;
  {
    JsonObject top(out);
    JsonArray(top.Key("calculations"), Calculations(), [&out, separator](const CalculationDescription& c) {
      JsonObject o(out);
      o.Text("mode", c.word);
      o.Text("title", c.title);
      o.Text("hint", c.hint);
      o.Text("record", c.record);
      o.Text("summary", c.summary);
      JsonArray(o.Key("inputs"), c.inputs, [&out, separator](const InputDescription& input) {
        DescribeInput(out, input, separator);
      });
      JsonArray(o.Key("outputs"), c.outputs, [&out](const OutputDescription& output) { DescribeOutput(out, output); });
      JsonArray(o.Key("remarks"), c.remarks, [&out](std::string_view remark) { AppendJsonString(out, remark); });
      JsonArray(o.Key("groups"), c.groups, [&out](const ChoiceDescription& group) { DescribeChoice(out, group); });
      o.Text("groupLabel", c.groupLabel);
      JsonArray(o.Key("segmentOutputs"), c.segmentOutputs,
                [&out](const OutputDescription& output) { DescribeOutput(out, output); });
      o.Flag("notes", c.notes);
    });
    // messages is destroyed before top, so its brace closes first.
    JsonObject messages(top.Key("messages"));
    messages.Number("closingFullStopAbove", kClosingFullStopAbove);
  }
  return out;
}

std::string RenderFailure(const CalcFailure& failure, Mode mode) {
  const std::string_view label = FieldLabel(failure.field, Describe(mode).word);
  std::string out;
  // Range failures get no label prefix. A usage failure on a labelled field in segment 2, part 1,
  // with placeShown set, reads "label (segment 2, deo 1): message".
  if (!label.empty() && failure.kind != "range") {
    out += label;
    if (failure.segment != 0 && failure.placeShown) {
      out += " (segment " + std::to_string(failure.segment);
      if (failure.part != 0) out += ", deo " + std::to_string(failure.part);
      out += ")";
    }
    out += ": ";
  }
  out += WithClosingFullStop(failure.message);
  return out;
}

std::string RunBatchMembers(const std::vector<BatchMember>& members, char systemSeparator) {
  std::string mode;
  std::vector<std::pair<std::string, std::string>> options;
  for (const BatchMember& member : members) {
    // Only the CT check's "segments" is an array; every other value a text.
    if (!member.value || (member.json && member.key != "segments")) {
      return UsageJson("the value of \"" + OneLine(member.key) + "\" must be a string");
    }
    if (member.key == "segments" && !member.json) {
      return UsageJson("the value of \"segments\" must be an array of segments", "segments");
    }
    // A later mode member replaces an earlier one; every other member becomes an option, in order.
    if (member.key == "mode") {
      mode = *member.value;
    } else {
      options.emplace_back(member.key, *member.value);
    }
  }
  // The describe mode builds no request.
  if (mode == kDescribeMode) {
    // The descriptions take the separator their defaults are written with, and nothing else.
    CalcRequest probe;
    probe.separator = systemSeparator;
    for (const auto& [name, value] : options) {
      if (name != "separator") return UsageJson("the describe request takes only \"separator\", not \"" + OneLine(name) + "\"");
      // Only the separator is applied, to a probe request that starts with the system separator.
      if (auto error = ApplyOption(probe, name, value)) return UsageJson(*error);
    }
    return DescribeJson(probe.separator);
  }
  CalcRequest request;
  // BuildRequest's usage failure is rendered like a run's failure, and nothing is run.
  if (auto usage = BuildRequest(mode, options, systemSeparator, request)) {
    CalcResult result;
    result.failure = std::move(usage);
    return RenderJson(result);
  }
  return RenderJson(RunRequest(request));
}

}  // namespace zk::requests

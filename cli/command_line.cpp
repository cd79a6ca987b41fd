/*
 * Implements the zemitron-calc command line by turning its arguments into a mode, flags and an
 * ordered list of name/value options, and answering them in a fixed order. RunCommandLine first
 * tries the general or per-calculation help, then describe, then the version and then batch mode.
 * Otherwise it builds a request, runs it and writes labelled lines or one JSON line. The help
 * texts come from the calculation descriptions and are wrapped by HelpLine. Each batch line is
 * parsed with Qt's JSON reader, its members are flattened to strings, and it is handed to the
 * request layer. Usage errors end with exit code 2 and failed calculations with 1.
 */
#include "cli/command_line.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <algorithm>
#include <istream>
#include <ostream>

#include "core/calculations.h"
#include "requests/request.h"
#include "numtext/failures.h"

namespace zk::cli {
using requests::BatchMember;
using requests::CalcRequest;
using requests::CalcResult;
namespace {

// The options every calculation takes, with what they do.
constexpr std::pair<const char*, const char*> kCommonOptions[] = {
    {"--separator C", "decimal separator (default: the regional settings)"},
    {"--json", "one JSON object on one line"},
    {"--help", "this text; after a calculation's name, its options and outputs"},
};

// A blank that the help never breaks a line at (inside a default).
constexpr char kKeptBlank = '\x01';

// "  --name TEXT" padded to a column, then the text, wrapped at blanks to
// lines of at most 100 characters (UTF-8 bytes counted as characters but
// continuation bytes).
std::string HelpLine(const std::string& left, const std::string& text) {
  // The text column starts after 22 characters, counting the two-space indent, and no help line
  // runs past 100 columns.
  constexpr std::size_t kColumn = 22;
  constexpr std::size_t kWidth = 100;
  std::string out = "  " + left;
  // A left part shorter than the column is padded to it; "  --json" (8 characters) gets 14 blanks.
  // A left part of 22 characters or more is followed by a new line indented to the column, so the
  // text always starts at the column.
  out += out.size() < kColumn ? std::string(kColumn - out.size(), ' ') : "\n" + std::string(kColumn, ' ');
  std::size_t column = kColumn;
  std::size_t at = 0;
  // Words are split at single blanks, and each one is placed either on the current line or on a
  // new line indented to the column.
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    // The kept blanks are turned back into real blanks only after the split, so a bracketed
    // default such as "[10 gr/l]" is never broken across two lines.
    std::replace(word.begin(), word.end(), kKeptBlank, ' ');
    // The count skips UTF-8 continuation bytes (10xxxxxx), so a two-byte "č" takes one column and
    // Serbian labels wrap at their visible width.
    const auto width = static_cast<std::size_t>(
        std::count_if(word.begin(), word.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    // The first word on a line is never moved, so a word wider than the line is written whole
    // rather than looping. At column 90, a word of width 10 needs 90 + 1 + 10 = 101 > 100 columns,
    // so it goes to the next line.
    if (column > kColumn && column + 1 + width > kWidth) {
      out += "\n" + std::string(kColumn, ' ');
      column = kColumn;
    } else if (column > kColumn) {
      out += ' ';
      ++column;
    }
    out += word;
    column += width;
    // This steps past the blank. After the last word, end equals the text's size, so `at` passes
    // the end and the loop stops.
    at = end + 1;
  }
  return out + "\n";
}

std::string Help() {
  std::string out =
      "Usage: zemitron-calc CALCULATION [options] [--json]\n"
      "       zemitron-calc CALCULATION --help\n"
      "       zemitron-calc --batch [--separator C] < cases.jsonl\n"
      "       zemitron-calc describe\n"
      "       zemitron-calc --version | -v\n"
      "\n"
      "Runs the calculations of ZEMITRON KALKULATOR:\n";
  // Each calculation gets its own entry: its word with its summary, then a line listing its option
  // names.
  for (const zk::CalculationDescription& c : zk::Calculations()) {
    out += HelpLine(std::string(c.word), std::string(c.summary));
    std::vector<std::string_view> names;
    std::string options = "options:";
    for (const zk::InputDescription& input : c.inputs) {
      // Each option name is listed once, even when several inputs share it, such as the ct check's
      // two "baffling" inputs that differ only by group.
      if (std::find(names.begin(), names.end(), input.option) != names.end()) continue;
      names.push_back(input.option);
      options += " --" + std::string(input.option);
    }
    out += HelpLine("", options);
  }
  out +=
      "\n"
      "Each option takes the text a user would type into a field, exactly as given.\n"
      "Defaults with a decimal part are written with the separator in use\n"
      "(\"0,50\" under the comma, \"0.50\" under the full stop).\n"
      "zemitron-calc CALCULATION --help lists a calculation's options, defaults,\n"
      "ranges and outputs; zemitron-calc describe gives them all as JSON.\n"
      "\n";
  for (const auto& [left, text] : kCommonOptions) out += HelpLine(left, text);
  out += HelpLine("--batch", "JSON Lines in, one JSON result line per input line");
  out += HelpLine("--version, -v", "the name and version");
  out += "\nExit code: 0 success, 1 the calculation failed, 2 usage error.\n";
  return out;
}

// What an input takes, in the help's words.
std::string Takes(const zk::InputDescription& input) {
  // Choice inputs take a word. An input of another kind that still lists choices (a number or a
  // named condition) is shown as "B", and all others as "TEXT".
  if (input.kind == zk::InputKind::Choice) return "WORD";
  return input.choices.empty() ? "TEXT" : "B";
}

std::string CalculationHelp(zk::Calculation calculation, char separator) {
  const zk::CalculationDescription& c = zk::Describe(calculation);
  std::string out = "Usage: zemitron-calc " + std::string(c.word) + " [options] [--json]\n\n" + std::string(c.title) +
                    ": " + std::string(c.summary) + "\n\nOptions (default in brackets):\n";
  for (const zk::InputDescription& input : c.inputs) {
    std::string text(input.help);
    if (!input.choices.empty()) text += "; " + requests::ChoicesText(input);
    const std::string range = requests::EnglishRange(input);
    // A range is shown only for inputs without choices. Refused inputs say "must be" because a
    // value outside the range fails; the others only say "meaningful".
    if (!range.empty() && input.choices.empty()) {
      text += input.refused ? "; must be " : "; meaningful ";
      text += range;
    }
    if (input.required) {
      text += "; required";
    } else if (!input.byDefault.empty()) {
      // The default is written with the separator chosen for this help. Its blanks become
      // kKeptBlank so that HelpLine keeps "[ 65]" or "[10 gr/l]" whole.
      std::string shown = zk::DefaultText(input, separator);
      std::replace(shown.begin(), shown.end(), ' ', kKeptBlank);
      text += " [" + shown + "]";
    }
    // "segment: (group) text": appended in order, never prepended (GCC 12
    // at -O3 sees an overlapping copy in "literal" + std::string&&).
    std::string lead;
    if (input.scope == zk::InputScope::Segment) lead = "segment: ";
    if (input.scope == zk::InputScope::Part) lead = "part: ";
    if (!input.group.empty()) {
      lead += '(';
      lead += input.group;
      lead += ") ";
    }
    out += HelpLine("--" + std::string(input.option) + " " + Takes(input), lead + text);
  }
  for (const auto& [left, text] : kCommonOptions) out += HelpLine(left, text);
  // The --segment explanation is added only when some input belongs to a segment or a part rather
  // than to the whole calculation.
  const bool plant = std::any_of(c.inputs.begin(), c.inputs.end(),
                                 [](const zk::InputDescription& input) { return input.scope != zk::InputScope::Calculation; });
  if (plant) {
    out += HelpLine("--segment",
                    "starts the next segment of the plant (the part between two residual measurements); the "
                    "options before the first belong to the first. A segment's options (segment:) left out are "
                    "the previous segment's. --volume or --length starts the next part of the segment once its "
                    "part has one; a part's other options (part:) belong to the latest part. A plant of more "
                    "than one part gives each its --volume or --length. In a batch line: \"segments\", an array "
                    "of {\"disinfectant\", \"residual\", \"temperature\", \"ph\", \"parts\": [{\"volume\"} or "
                    "{\"length\", \"diameter\"}, with \"baffling\"]}.");
  }
  out += "\nOutputs (JSON key, Serbian label, unit):\n";
  for (const zk::OutputDescription& output : c.outputs) {
    std::string text(output.label);
    if (!output.unit.empty()) text += ", " + std::string(output.unit);
    out += HelpLine(std::string(output.key), text);
  }
  // Each remark is printed as its own paragraph after the outputs.
  for (std::string_view remark : c.remarks) out += "\n" + requests::RemarkLine(remark) + "\n";
  return out;
}

// The mode is the first argument that does not start with "--" (other than "-v"). The options keep
// their order and any repeats, because segments and parts are read by their position.
struct Parsed {
  std::string mode;
  std::vector<std::pair<std::string, std::string>> options;
  bool json = false;
  bool batch = false;
  bool help = false;
  bool version = false;
};

// Splits the arguments; an option that takes a value takes the next argument
// whatever it begins with, so "--flow -5" and "--residual ' 1'" work.
std::optional<std::string> Split(const std::vector<std::string>& args, Parsed& parsed) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-v") {
      parsed.version = true;
      continue;
    }
    // This tests whether "--" is a prefix. Any other argument is taken as the mode, or refused if
    // a mode was already given.
    if (arg.rfind("--", 0) != 0) {
      if (!parsed.mode.empty()) return "unexpected argument '" + requests::OneLine(arg) + "'";
      parsed.mode = arg;
      continue;
    }
    // For "--flow=40" the name is "flow" and the value "40". Without '=', eq is npos and the whole
    // body is the name.
    const std::string body = arg.substr(2);
    const std::size_t eq = body.find('=');
    const std::string name = body.substr(0, eq);
    if (name == "segment") {
      // The CT check's next segment: a place in the options, with no value.
      if (eq != std::string::npos) return std::string("--segment takes no value");
      // The marker is stored as an option with an empty value so that its place among the other
      // options is kept.
      parsed.options.emplace_back(name, std::string());
      continue;
    }
    if (name == "json" || name == "batch" || name == "help" || name == "version") {
      if (eq != std::string::npos) return "--" + name + " takes no value";
      (name == "json" ? parsed.json : name == "batch" ? parsed.batch : name == "help" ? parsed.help : parsed.version) =
          true;
      continue;
    }
    if (eq != std::string::npos) {
      parsed.options.emplace_back(name, body.substr(eq + 1));
    } else if (i + 1 < args.size()) {
      // The next argument is consumed as the value even if it begins with dashes, so "--flow
      // --json" gives the flow the text "--json".
      parsed.options.emplace_back(name, args[++i]);
    } else {
      return "--" + requests::OneLine(name) + " needs a value";
    }
  }
  return std::nullopt;
}

// A JSON value written again as text, its strings in UTF-8 as the rest of
// the line is read (a lone surrogate as "?"), so that the request protocol
// reads the same array the web core hands it.
std::string JsonText(const QJsonValue& value) {
  // Writes the value back as compact JSON. Object keys come in the order QJsonObject iterates
  // them, and nested arrays and objects are written by recursion.
  std::string out;
  const auto text = [&out](const QString& string) {
    const std::string utf8 = string.toStdString();
    out += '"';
    for (char c : utf8) {
      const auto u = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        out += '\\';
        out += c;
      } else if (u < 0x20) {
        static const char hex[] = "0123456789abcdef";
        out += "\\u00";
        out += hex[u >> 4];
        out += hex[u & 15];
      } else {
        out += c;
      }
    }
    out += '"';
  };
  if (value.isString()) {
    text(value.toString());
  } else if (value.isArray()) {
    out += '[';
    const QJsonArray array = value.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
      if (i > 0) out += ',';
      out += JsonText(array.at(i));
    }
    out += ']';
  } else if (value.isObject()) {
    out += '{';
    const QJsonObject object = value.toObject();
    bool first = true;
    for (auto it = object.begin(); it != object.end(); ++it) {
      if (!first) out += ',';
      first = false;
      text(it.key());
      out += ':';
      out += JsonText(it.value());
    }
    out += '}';
  } else if (value.isBool()) {
    out += value.toBool() ? "true" : "false";
  } else if (value.isDouble()) {
    out += "0";  // a number: refused as a value that is not a text, whatever it is
  } else {
    out += "null";
  }
  return out;
}

// The answer to one batch line (see RunBatchLine), which may throw what
// memory allocation throws.
std::string AnswerBatchLine(const std::string& line, char systemSeparator) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
  // A line that is not valid JSON is answered with a usage error that carries Qt's own error text,
  // and it is not run.
  if (error.error != QJsonParseError::NoError) return requests::UsageJson("bad JSON: " + error.errorString().toStdString());
  if (!doc.isObject()) return requests::UsageJson("a batch line must be a JSON object");
  // The object's members in key order (the last of equal keys counts).
  const QJsonObject object = doc.object();
  std::vector<BatchMember> members;
  for (auto it = object.begin(); it != object.end(); ++it) {
    // Numbers, booleans and null members keep no value here. Strings keep their text, and arrays
    // and objects keep their JSON text flagged as JSON.
    BatchMember member{it.key().toStdString(), std::nullopt};
    if (it.value().isString()) member.value = it.value().toString().toStdString();
    if (it.value().isArray() || it.value().isObject()) {
      member.value = JsonText(it.value());
      member.json = true;
    }
    members.push_back(std::move(member));
  }
  return requests::RunBatchMembers(members, systemSeparator);
}

}  // namespace

// Any std::exception from one line is turned into an internal-error JSON answer, so the batch goes
// on with the next line.
std::string RunBatchLine(const std::string& line, char systemSeparator) {
  try {
    return AnswerBatchLine(line, systemSeparator);
  } catch (const std::exception& e) {
    return requests::InternalJson(e.what());
  }
}

int RunCommandLine(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                   char systemSeparator) {
  // The branches below run in a fixed order: help, describe, version, batch, then a calculation. A
  // usage error from Split skips every one of them and is reported at the end.
  Parsed parsed;
  auto usage = Split(args, parsed);
  // Help without a mode prints the general help, whatever else was given.
  if (!usage && parsed.help) {
    if (parsed.mode.empty()) {
      out << Help();
      return kExitSuccess;
    }
    // For a calculation's help, only the --separator options are applied, to choose how the
    // defaults are written; the other options are ignored. A mode that names no calculation falls
    // through to the later branches.
    if (const auto calculation = zk::CalculationFromWord(parsed.mode)) {
      CalcRequest probe;
      probe.separator = systemSeparator;
      for (const auto& [name, value] : parsed.options) {
        if (name == "separator" && !(usage = requests::ApplyOption(probe, name, value))) continue;
      }
      if (!usage) {
        out << CalculationHelp(*calculation, probe.separator);
        return kExitSuccess;
      }
    }
  }
  // describe accepts only --separator. The first other option, or a bad separator, stops the loop
  // with a usage error.
  if (!usage && parsed.mode == requests::kDescribeMode) {
    CalcRequest probe;
    probe.separator = systemSeparator;
    for (const auto& [name, value] : parsed.options) {
      if (name != "separator") {
        usage = "describe takes only --separator, not --" + requests::OneLine(name);
      } else {
        usage = requests::ApplyOption(probe, name, value);
      }
      if (usage) break;
    }
    if (!usage) {
      out << requests::DescribeJson(probe.separator) << '\n';
      return kExitSuccess;
    }
  }
  // Version is checked after help and describe, so "describe --version" still prints the
  // description.
  if (!usage && parsed.version) {
    out << "zemitron-calc " << ZK_VERSION << '\n';
    return kExitSuccess;
  }
  if (!usage && parsed.batch) {
    // Batch mode refuses a mode word and --json, because each input line carries its own mode and
    // every answer is JSON.
    if (!parsed.mode.empty() || parsed.json) {
      usage = std::string("--batch takes only --separator");
    } else {
      char separator = systemSeparator;
      for (const auto& [name, value] : parsed.options) {
        // Each option gets a fresh probe, so the last valid --separator wins.
        CalcRequest probe;
        if (name != "separator") {
          usage = "--batch takes only --separator, not --" + requests::OneLine(name);
          break;
        }
        if ((usage = requests::ApplyOption(probe, name, value))) break;
        separator = probe.separator;
      }
      if (!usage) {
        std::string line;
        while (std::getline(in, line)) out << RunBatchLine(line, separator) << '\n' << std::flush;
        // Batch mode exits with 0 even when lines fail, because each failure is reported in that
        // line's JSON.
        return kExitSuccess;
      }
    }
  }
  CalcRequest request;
  std::optional<requests::CalcFailure> failure;
  if (usage) {
    failure = requests::CalcFailure{"usage", *usage, {}};
  } else {
    // The options are handed over in the order given, which decides which segment and part each
    // plant option belongs to.
    failure = requests::BuildRequest(parsed.mode, parsed.options, systemSeparator, request,
                                     requests::PlantLayout::InOrder);
  }
  if (failure) {
    // With --json a refused request is also written to `out` as a JSON error object, and the
    // message still goes to `err`.
    if (parsed.json) {
      CalcResult refused;
      refused.failure = *failure;
      out << requests::RenderJson(refused) << '\n';
    }
    err << "zemitron-calc: " << failure->message << " (see --help)\n";
    return kExitUsage;
  }

  const CalcResult result = requests::RunRequest(request);
  if (parsed.json) {
    out << requests::RenderJson(result) << '\n';
  } else {
    out << requests::RenderLines(result);
    // Without --json, the outputs produced before a failure are printed, and the failure follows
    // on `err`.
    if (result.failure) err << requests::RenderFailure(*result.failure, request.mode) << '\n';
  }
  return result.failure ? kExitCalculationFailed : kExitSuccess;
}

}  // namespace zk::cli

#include "cli/command_line.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <istream>
#include <ostream>

#include "requests/request.h"
#include "numtext/failures.h"

namespace zk::cli {
using requests::BatchMember;
using requests::CalcRequest;
using requests::CalcResult;
namespace {

const char kHelp[] =
    "Usage: zemitron-calc generator|dosing|ct|operation|range [options] [--json]\n"
    "       zemitron-calc --batch [--separator C] < cases.jsonl\n"
    "       zemitron-calc --version | -v\n"
    "\n"
    "Runs the calculations of ZEMITRON KALKULATOR:\n"
    "  generator   dose quantities and the ZEMITRON generator class (the window's page)\n"
    "  dosing      dose quantities, pairs of dosing pumps, working frequency (the window's page)\n"
    "  ct          disinfection check with free chlorine: contact time T10, CT achieved\n"
    "              and required (US EPA tables), log inactivation of Giardia and viruses\n"
    "  operation   running a generator: chlorine, production, salt, energy, tanks\n"
    "  range       whether the dosing pumps still dose at the lowest flow\n"
    "\n"
    "Each option takes the text a user would type into a field, exactly as given.\n"
    "Defaults with a decimal part are written with the separator in use\n"
    "(\"0,50\" under the comma, \"0.50\" under the full stop).\n"
    "\n"
    "  --flow TEXT         water flow (\"40\"; \"Protok vode\" counts as 0); ct and range:\n"
    "                      the peak hourly flow\n"
    "  --unit U            l/s, l/min, m3/h, m3/dan, 0-3 or none (l/s)\n"
    "  --residual TEXT     free-chlorine residual, mg/l (0,50); ct: at the tank's outlet\n"
    "  --demand TEXT       chlorine demand, mg/l (0,50); not ct\n"
    "  --grade G           4 gr/l, 10 gr/l, 14 gr/l or 0-2 (10 gr/l); not ct\n"
    "  --pump N            dosing, range: pump list index 0-5 or none (0)\n"
    "  --capacity TEXT     dosing, range: custom capacity field, three positions (\" 65\")\n"
    "  --efficiency TEXT   dosing, range: design efficiency, % (100)\n"
    "  --volume TEXT       ct: contact tank volume, m3 (100)\n"
    "  --length TEXT       ct: a pipe's length, m, in place of --volume; needs --diameter\n"
    "  --diameter TEXT     ct: the pipe's inner diameter, mm\n"
    "  --baffling B        ct: baffling factor above 0 and at most 1, or unbaffled, poor,\n"
    "                      average, superior, plug (0,3)\n"
    "  --temperature TEXT  ct: water temperature, degrees C (10)\n"
    "  --ph TEXT           ct: pH of the water (7,5)\n"
    "  --method M          ct: conservative, interpolation or regression (conservative)\n"
    "  --hours TEXT        operation: operating hours a day, 1-24 (24)\n"
    "  --salt TEXT         operation: kg of salt per kg of chlorine (3,5; typical)\n"
    "  --energy TEXT       operation: kWh per kg of chlorine (5; typical)\n"
    "  --storage-days TEXT operation: days of solution the tank holds (1)\n"
    "  --salt-days TEXT    operation: days of salt in store (30)\n"
    "  --min-flow TEXT     range: the lowest hourly flow, same unit (required)\n"
    "  --turndown TEXT     range: the pump's turndown N of 1:N (10)\n"
    "  --separator C       decimal separator (default: the regional settings)\n"
    "  --json              one JSON object on one line\n"
    "  --batch             JSON Lines in, one JSON result line per input line\n"
    "  --version, -v       the name and version\n"
    "  --help              this text\n"
    "\n"
    "Salt and energy are typical figures: replace them with the generator maker's.\n"
    "Exit code: 0 success, 1 the calculation failed, 2 usage error.\n";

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
    if (arg.rfind("--", 0) != 0) {
      if (!parsed.mode.empty()) return "unexpected argument '" + requests::OneLine(arg) + "'";
      parsed.mode = arg;
      continue;
    }
    const std::string body = arg.substr(2);
    const std::size_t eq = body.find('=');
    const std::string name = body.substr(0, eq);
    if (name == "json" || name == "batch" || name == "help" || name == "version") {
      if (eq != std::string::npos) return "--" + name + " takes no value";
      (name == "json" ? parsed.json : name == "batch" ? parsed.batch : name == "help" ? parsed.help : parsed.version) =
          true;
      continue;
    }
    if (eq != std::string::npos) {
      parsed.options.emplace_back(name, body.substr(eq + 1));
    } else if (i + 1 < args.size()) {
      parsed.options.emplace_back(name, args[++i]);
    } else {
      return "--" + requests::OneLine(name) + " needs a value";
    }
  }
  return std::nullopt;
}

// The answer to one batch line (see RunBatchLine), which may throw what
// memory allocation throws.
std::string AnswerBatchLine(const std::string& line, char systemSeparator) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
  if (error.error != QJsonParseError::NoError) return requests::UsageJson("bad JSON: " + error.errorString().toStdString());
  if (!doc.isObject()) return requests::UsageJson("a batch line must be a JSON object");
  // The object's members in key order (the last of equal keys counts).
  const QJsonObject object = doc.object();
  std::vector<BatchMember> members;
  for (auto it = object.begin(); it != object.end(); ++it) {
    BatchMember member{it.key().toStdString(), std::nullopt};
    if (it.value().isString()) member.value = it.value().toString().toStdString();
    members.push_back(std::move(member));
  }
  return requests::RunBatchMembers(members, systemSeparator);
}

}  // namespace

std::string RunBatchLine(const std::string& line, char systemSeparator) {
  try {
    return AnswerBatchLine(line, systemSeparator);
  } catch (const std::exception& e) {
    return requests::InternalJson(e.what());
  }
}

int RunCommandLine(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                   char systemSeparator) {
  Parsed parsed;
  auto usage = Split(args, parsed);
  if (!usage && parsed.help) {
    out << kHelp;
    return kExitSuccess;
  }
  if (!usage && parsed.version) {
    out << "zemitron-calc " << ZK_VERSION << '\n';
    return kExitSuccess;
  }
  if (!usage && parsed.batch) {
    if (!parsed.mode.empty() || parsed.json) {
      usage = std::string("--batch takes only --separator");
    } else {
      char separator = systemSeparator;
      for (const auto& [name, value] : parsed.options) {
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
        return kExitSuccess;
      }
    }
  }
  CalcRequest request;
  std::optional<requests::CalcFailure> failure;
  if (usage) {
    failure = requests::CalcFailure{"usage", *usage, {}};
  } else {
    failure = requests::BuildRequest(parsed.mode, parsed.options, systemSeparator, request);
  }
  if (failure) {
    if (parsed.json) out << requests::UsageJson(failure->message, failure->field) << '\n';
    err << "zemitron-calc: " << failure->message << " (see --help)\n";
    return kExitUsage;
  }

  const CalcResult result = requests::RunRequest(request);
  if (parsed.json) {
    out << requests::RenderJson(result) << '\n';
  } else {
    out << requests::RenderLines(result);
    if (result.failure) err << requests::RenderFailure(*result.failure, request.mode) << '\n';
  }
  return result.failure ? kExitCalculationFailed : kExitSuccess;
}

}  // namespace zk::cli

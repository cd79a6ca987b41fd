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
    "Usage: zemitron-calc generator|dosing [options] [--json]\n"
    "       zemitron-calc --batch [--separator C] < cases.jsonl\n"
    "       zemitron-calc --version | -v\n"
    "\n"
    "Runs the calculations of ZEMITRON KALKULATOR. Each option takes the text a\n"
    "user would type into the window's field, exactly as given; its default is\n"
    "the window's. The residual and demand default to 0,50 written with the\n"
    "decimal separator in use (\"0.50\" where it is the full stop).\n"
    "\n"
    "  --flow TEXT         water flow (\"40\"; \"Protok vode\" counts as 0)\n"
    "  --unit U            l/s, l/min, m3/h, m3/dan, 0-3 or none (l/s)\n"
    "  --residual TEXT     required free-chlorine residual, mg/l (0,50)\n"
    "  --demand TEXT       chlorine demand, mg/l (0,50)\n"
    "  --grade G           4 gr/l, 10 gr/l, 14 gr/l or 0-2 (10 gr/l)\n"
    "  --pump N            dosing: pump list index 0-5 or none (0)\n"
    "  --capacity TEXT     dosing: custom capacity field, three positions (\" 65\")\n"
    "  --efficiency TEXT   dosing: design efficiency, % (\"100\")\n"
    "  --separator C       decimal separator (default: the regional settings)\n"
    "  --json              one JSON object on one line\n"
    "  --batch             JSON Lines in, one JSON result line per input line\n"
    "  --version, -v       the name and version\n"
    "  --help              this text\n"
    "\n"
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
    if (result.failure) err << requests::RenderFailure(*result.failure) << '\n';
  }
  return result.failure ? kExitCalculationFailed : kExitSuccess;
}

}  // namespace zk::cli

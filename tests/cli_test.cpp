// zemitron-calc: options, output forms, exit codes and the batch mode.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace zk::cli {
namespace {

struct Outcome {
  int code;
  std::string out, err;
};

Outcome Calc(const std::vector<std::string>& args, const std::string& input = "", char systemSeparator = ',') {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int code = RunCommandLine(args, in, out, err, systemSeparator);
  return {code, out.str(), err.str()};
}

TEST(Cli, DefaultsInSerbianLines) {
  const Outcome g = Calc({"generator"});
  EXPECT_EQ(g.code, 0);
  EXPECT_EQ(g.out,
            "Potrebna količina hlora: 2,4 g/min\n"
            "Potrebna količina NaOCl: 240 ml/min\n"
            "Potrebna količina hlora: 144 g/h\n"
            "Potrebna količina NaOCl: 14,4 l/h\n"
            "Preporučen kapacitet ZEMITRON uređaja: 250 g/h\n");
  EXPECT_EQ(g.err, "");
  const Outcome d = Calc({"dosing"});
  EXPECT_EQ(d.code, 0);
  // The count is of pairs, a working and a standby pump each.
  EXPECT_NE(d.out.find("Potreban broj parova dozirnih pumpi (radna + rezervna): 1\n"
                       "Radna frekvencija dozirnih pumpi: 96 %\n"),
            std::string::npos);
}

TEST(Cli, JsonKeepsTheOrderOfProduction) {
  EXPECT_EQ(Calc({"generator", "--json"}).out,
            "{\"chlorinePerMinute\":\"2,4\",\"solutionPerMinute\":\"240\",\"chlorinePerHour\":\"144\","
            "\"solutionPerHour\":\"14,4\",\"generator\":\"250 g/h\"}\n");
  const Outcome failed = Calc({"dosing", "--pump", "none", "--json"});
  EXPECT_EQ(failed.code, 1);
  EXPECT_EQ(failed.out,
            "{\"chlorinePerMinute\":\"2,4\",\"solutionPerMinute\":\"240\",\"chlorinePerHour\":\"144\","
            "\"solutionPerHour\":\"14,4\",\"error\":{\"kind\":\"EZeroDivide\","
            "\"message\":\"Floating point division by zero\",\"field\":\"pump\"}}\n");
  // A usage error names the option when it is an input; an unknown one is none.
  EXPECT_EQ(Calc({"dosing", "--pump", "9", "--json"}).out,
            "{\"error\":{\"kind\":\"usage\",\"message\":\"unknown pump '9' (a list index 0-5 or none)\","
            "\"field\":\"pump\"}}\n");
  EXPECT_EQ(Calc({"dosing", "--colour", "red", "--json"}).out,
            "{\"error\":{\"kind\":\"usage\",\"message\":\"unknown option '--colour'\"}}\n");
}

TEST(Cli, FailureGoesToStandardErrorWithItsFieldAndTheFullStopRule) {
  const Outcome o = Calc({"generator", "--residual", "abc"});
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "Zahtevani rezidual hlora (mg/l): 'abc' is not a valid floating point value.\n");
  const Outcome d = Calc({"dosing", "--pump=5", "--capacity", "  0"});
  EXPECT_EQ(d.code, 1);
  EXPECT_EQ(d.err, "Kapacitet pumpe (l/h): Floating point division by zero.\n");
  EXPECT_EQ(std::count(d.out.begin(), d.out.end(), '\n'), 4);
}

TEST(Cli, ValuesBeginningWithBlankOrMinus) {
  EXPECT_EQ(Calc({"generator", "--flow", "-40", "--json"}).out.substr(0, 32), "{\"chlorinePerMinute\":\"-2,4\",\"sol");
  EXPECT_EQ(Calc({"generator", "--flow=-40", "--json"}).out.substr(0, 32), "{\"chlorinePerMinute\":\"-2,4\",\"sol");
  EXPECT_EQ(Calc({"generator", "--flow", " 40 ", "--json"}).code, 0);
  // " -5" in the capacity field: a negative capacity, a negative count.
  EXPECT_NE(Calc({"dosing", "--capacity", "-5", "--pump", "5"}).out.find("(radna + rezervna): -1\n"), std::string::npos);
}

TEST(Cli, OptionsAsTheWindowTakesThem) {
  const struct {
    std::vector<std::string> args;
    const char* json;
  } cases[] = {
      {{"generator", "--unit", "m3/h", "--flow", "250", "--residual", "0,80", "--demand", "1,20"},
       R"({"chlorinePerMinute":"8,33333333333333","solutionPerMinute":"833,333333333333","chlorinePerHour":"500","solutionPerHour":"50","generator":"500 g/h"})"},
      {{"generator", "--unit", "none"},
       R"({"chlorinePerMinute":"0","solutionPerMinute":"0","chlorinePerHour":"0","solutionPerHour":"0","generator":"50 g/h"})"},
      {{"generator", "--grade", "14 gr/l"},
       R"({"chlorinePerMinute":"2,4","solutionPerMinute":"171,432","chlorinePerHour":"144","solutionPerHour":"10,28592","generator":"250 g/h"})"},
      {{"dosing", "--pump", "1"},
       R"({"chlorinePerMinute":"2,4","solutionPerMinute":"240","chlorinePerHour":"144","solutionPerHour":"14,4","pumpCount":"3","workingFrequency":"95 %"})"},
      {{"dosing", "--pump", "5", "--capacity", "65"},
       R"({"chlorinePerMinute":"2,4","solutionPerMinute":"240","chlorinePerHour":"144","solutionPerHour":"14,4","pumpCount":"1","workingFrequency":"22 %"})"},
      {{"dosing", "--unit", "2", "--grade", "0", "--separator", ".", "--residual", "1", "--demand", "1", "--flow",
        "72"},
       R"({"chlorinePerMinute":"2.4","solutionPerMinute":"600","chlorinePerHour":"144","solutionPerHour":"36","pumpCount":"3","workingFrequency":"80 %"})"},
  };
  for (const auto& c : cases) {
    auto args = c.args;
    args.push_back("--json");
    EXPECT_EQ(Calc(args).out, std::string(c.json) + "\n") << args[2];
  }
}

// The residual and demand default to 0,50 written with the separator in use,
// so that a script in the C locale works without options; a text the user
// gives is taken exactly as given.
TEST(Cli, DefaultsFollowTheSeparatorGivenTextsDoNot) {
  const struct {
    std::vector<std::string> args;
    char system;
    int code;
    const char* firstLine;  // of standard output, or of standard error on failure
  } cases[] = {
      {{"generator"}, '.', 0, "Potrebna količina hlora: 2.4 g/min"},
      {{"generator"}, ',', 0, "Potrebna količina hlora: 2,4 g/min"},
      {{"generator", "--separator", ","}, '.', 0, "Potrebna količina hlora: 2,4 g/min"},
      {{"generator", "--separator=."}, ',', 0, "Potrebna količina hlora: 2.4 g/min"},
      {{"dosing", "--flow", "100"}, '.', 0, "Potrebna količina hlora: 6 g/min"},
      {{"generator", "--residual", "0,50"}, '.', 1,
       "Zahtevani rezidual hlora (mg/l): '0,50' is not a valid floating point value."},
      {{"generator", "--demand", "0.50"}, ',', 1, "Hlorna potreba (mg/l): '0.50' is not a valid floating point value."},
      {{"generator", "--residual", "1.5", "--separator", "."}, ',', 0, "Potrebna količina hlora: 4.8 g/min"},
  };
  for (const auto& c : cases) {
    const Outcome o = Calc(c.args, "", c.system);
    EXPECT_EQ(o.code, c.code) << c.args.back();
    const std::string& text = c.code == 0 ? o.out : o.err;
    EXPECT_EQ(text.substr(0, text.find('\n')), c.firstLine) << c.args.back();
  }
  // The batch form takes the same defaults.
  EXPECT_NE(Calc({"--batch", "--separator", "."}, "{\"mode\":\"generator\"}\n").out.find("\"2.4\""),
            std::string::npos);
}

TEST(Cli, VersionAndHelp) {
  for (const char* flag : {"--version", "-v"}) {
    const Outcome o = Calc({flag});
    EXPECT_EQ(o.code, 0) << flag;
    EXPECT_EQ(o.out, std::string("zemitron-calc ") + ZK_VERSION + "\n") << flag;
    EXPECT_EQ(o.err, "") << flag;
  }
  EXPECT_EQ(Calc({"--version=1"}).code, 2);
  const Outcome help = Calc({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--version"), std::string::npos);
}

TEST(Cli, UsageErrorsExitTwo) {
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"generatr"},
      {"generator", "--unit", "gallons"},
      {"generator", "--unit", "4"},
      {"generator", "--grade", "12 gr/l"},
      {"generator", "--pump", "1"},
      {"dosing", "--pump", "6"},
      {"dosing", "--capacity", "6a"},
      {"generator", "--colour", "red"},
      {"generator", "--flow"},
      {"generator", "--separator", ",,"},
      {"generator", "dosing"},
      {"generator", "--json=yes"},
      // Quoted texts stay on the one line of the explanation.
      {"generator", "--unit", "l/s\nm3/h"},
      {"gene\nrator"},
      {"generator", "--col\nour", "red"},
      {"generator", "x\ny"},
      {"--batch", "--fl\now=1"},
  };
  for (const auto& args : bad) {
    const Outcome o = Calc(args);
    EXPECT_EQ(o.code, 2) << (args.empty() ? "" : args.back());
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  }
  EXPECT_EQ(Calc({"generator", "--unit", "l/s\n\x01"}).err,
            "zemitron-calc: unknown unit 'l/s\\n\\x01' (l/s, l/min, m3/h, m3/dan, 0-3 or none) (see --help)\n");
  // The separator is one byte of the number text: a letter outside ASCII is
  // refused for what it is, not for its length.
  EXPECT_EQ(Calc({"generator", "--separator", "ž"}).err,
            "zemitron-calc: the separator must be one ASCII character, not 'ž' (see --help)\n");
  EXPECT_EQ(Calc({"--help"}).code, 0);
}

TEST(Cli, BatchAnswersEveryLine) {
  const std::string input =
      "{\"mode\":\"generator\"}\n"
      "{\"mode\":\"dosing\",\"pump\":\"none\"}\n"
      "not json\n"
      "{\"mode\":\"dosing\",\"unit\":\"gallons\"}\n"
      "{\"mode\":\"generator\",\"flow\":5}\n"
      "{\"mode\":\"generator\",\"separator\":\".\",\"residual\":\"0.5\",\"demand\":\"0.5\"}\n";
  const Outcome o = Calc({"--batch"}, input);
  EXPECT_EQ(o.code, 0);
  std::istringstream lines(o.out);
  std::vector<std::string> got;
  for (std::string line; std::getline(lines, line);) got.push_back(line);
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[0].substr(got[0].size() - 22), "\"generator\":\"250 g/h\"}");
  EXPECT_NE(got[1].find("\"error\":{\"kind\":\"EZeroDivide\""), std::string::npos);
  for (int i : {2, 3, 4}) EXPECT_NE(got[i].find("{\"error\":{\"kind\":\"usage\",\"message\":"), std::string::npos) << i;
  EXPECT_NE(got[5].find("\"chlorinePerMinute\":\"2.4\""), std::string::npos);
  EXPECT_NE(Calc({"--batch", "--separator", "."}, "{\"mode\":\"generator\",\"residual\":\"0,50\"}\n")
                .out.find("'0,50' is not"),
            std::string::npos);
  EXPECT_EQ(Calc({"--batch", "generator"}).code, 2);
}

}  // namespace
}  // namespace zk::cli

// zemitron-calc: options, output forms, exit codes and the batch mode.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "core/calculations.h"

namespace zk::cli {
namespace {

// The exit code RunCommandLine returned, with everything it wrote to standard output and standard
// error, kept as whole texts so a test can compare them exactly.
struct Outcome {
  int code;
  std::string out, err;
};

// Runs the command line once in memory. input becomes standard input, which only --batch reads,
// and systemSeparator is the decimal separator the run takes as the system's: ',' unless a test
// passes '.'.
Outcome Calc(const std::vector<std::string>& args, const std::string& input = "", char systemSeparator = ',') {
  std::istringstream in(input);
  std::ostringstream out, err;
  // Exit codes across these tests: 0 for an answer, 1 when a calculation fails on its inputs, 2
  // for a usage error. A batch exits 0 even when some of its lines fail.
  const int code = RunCommandLine(args, in, out, err, systemSeparator);
  return {code, out.str(), err.str()};
}

// The defaults worked through: 40 l/s at 0,50 + 0,50 mg/l is 40 mg/s, so 2,4 g/min and 144 g/h of
// chlorine. 240 ml/min of NaOCl is 14,4 l/h, and 250 g/h is the generator offered for 144 g/h.
TEST(Cli, DefaultsInSerbianLines) {
  const Outcome g = Calc({"generator"});
  EXPECT_EQ(g.code, 0);
  EXPECT_EQ(g.out,
            "Potrebna količina hlora: 2,4 g/min\n"
            "Potrebna količina NaOCl: 240 ml/min\n"
            "Potrebna količina hlora: 144 g/h\n"
            "Potrebna količina NaOCl: 14,4 l/h\n"
            "Preporučen kapacitet ZEMITRON uređaja: 250 g/h\n");
  // A run that succeeds writes nothing to standard error.
  EXPECT_EQ(g.err, "");
  // The dosing calculation repeats the generator's four figures first. Its 96 % is 14,4 l/h of
  // solution on the 15 l/h that a later case names for the default pump.
  const Outcome d = Calc({"dosing"});
  EXPECT_EQ(d.code, 0);
  // The count is of pairs, a working and a standby pump each.
  EXPECT_NE(d.out.find("Potreban broj parova dozirnih pumpi (radna + rezervna): 1\n"
                       "Radna frekvencija dozirnih pumpi: 96 %\n"),
            std::string::npos);
}

// JSON keys come in the order the values were delivered. Numbers stay texts written with the
// separator in use.
TEST(Cli, JsonKeepsTheOrderOfProduction) {
  EXPECT_EQ(Calc({"generator", "--json"}).out,
            "{\"chlorinePerMinute\":\"2,4\",\"solutionPerMinute\":\"240\",\"chlorinePerHour\":\"144\","
            "\"solutionPerHour\":\"14,4\",\"generator\":\"250 g/h\"}\n");
  // With pump "none" the four values delivered before the division by zero stay in the object. The
  // failure follows them as "error", carrying the exception's kind, its message and the option of
  // the input; the exit code is 1.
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
  // An unknown option is not an input, so its error object carries no field key.
  EXPECT_EQ(Calc({"dosing", "--colour", "red", "--json"}).out,
            "{\"error\":{\"kind\":\"usage\",\"message\":\"unknown option '--colour'\"}}\n");
}

// In text form a failure goes to standard error. It opens with the Serbian label of the input, not
// the option, and ends with a full stop.
TEST(Cli, FailureGoesToStandardErrorWithItsFieldAndTheFullStopRule) {
  // The residual cannot be read, so nothing is delivered and standard output stays empty.
  const Outcome o = Calc({"generator", "--residual", "abc"});
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "Zahtevani rezidual hlora (mg/l): 'abc' is not a valid floating point value.\n");
  // "--pump=5" is the joined form of an option. "  0" with leading blanks reads as a capacity of
  // zero, so the division fails only after the chlorine and solution figures.
  const Outcome d = Calc({"dosing", "--pump=5", "--capacity", "  0"});
  EXPECT_EQ(d.code, 1);
  EXPECT_EQ(d.err, "Kapacitet pumpe (l/h): Floating point division by zero.\n");
  // Four newlines: exactly the generator's four figures were written before the failure stopped
  // the run.
  EXPECT_EQ(std::count(d.out.begin(), d.out.end(), '\n'), 4);
}

// A value beginning with '-' is taken as the option's value, not as another option, in both the
// separate and the joined form. -40 l/s gives -2,4 g/min.
TEST(Cli, ValuesBeginningWithBlankOrMinus) {
  EXPECT_EQ(Calc({"generator", "--flow", "-40", "--json"}).out.substr(0, 32), "{\"chlorinePerMinute\":\"-2,4\",\"sol");
  EXPECT_EQ(Calc({"generator", "--flow=-40", "--json"}).out.substr(0, 32), "{\"chlorinePerMinute\":\"-2,4\",\"sol");
  // Blanks around a number are accepted.
  EXPECT_EQ(Calc({"generator", "--flow", " 40 ", "--json"}).code, 0);
  // " -5" in the capacity field: a negative capacity, a negative count.
  EXPECT_NE(Calc({"dosing", "--capacity", "-5", "--pump", "5"}).out.find("(radna + rezervna): -1\n"), std::string::npos);
}

// Each case sets options by word or by list index, the way the window's lists offer them, and
// compares the whole JSON answer.
TEST(Cli, OptionsAsTheWindowTakesThem) {
  // 250 m³/h at 0,80 + 1,20 = 2 mg/l is 500 g/h and 500 ÷ 60 = 8,333… g/min, with 500 g/h offered.
  // Unit "none" gives zeros and the smallest generator, 50 g/h.
  const struct {
    // Unit index 2 with flow 72 reads as m3/h: 72 m³/h is 20 l/s, and at 1 + 1 mg/l that is again
    // 2,4 g/min, written "2.4" under --separator '.'.
    std::vector<std::string> args;
    // Pump 5 with capacity 65 l/h: 14,4 ÷ 65 = 22,2 %, written as a whole 22 %.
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
  // Each case runs with --json appended. args[2], the first option's value, labels the case that
  // fails.
  for (const auto& c : cases) {
    auto args = c.args;
    args.push_back("--json");
    // The answer is one line, so the expected JSON gets its newline here.
    EXPECT_EQ(Calc(args).out, std::string(c.json) + "\n") << args[2];
  }
}

// The residual and demand default to 0,50 written with the separator in use,
// so that a script in the C locale works without options; a text the user
// gives is taken exactly as given.
TEST(Cli, DefaultsFollowTheSeparatorGivenTextsDoNot) {
  // system is passed as the system's separator, code is the exit expected, and only the first line
  // of the relevant stream is compared.
  const struct {
    std::vector<std::string> args;
    // flow 100 under '.' is 100 mg/s at 1 mg/l, 6 g/min. A residual of 1.5 plus the default demand
    // of 0.5 is 2 mg/l, and 40 × 2 = 80 mg/s is 4.8 g/min.
    char system;
    // Code 1 marks a given text written with the other separator: it fails to read instead of
    // being converted.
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
  // The last argument labels a failing case, which is the given text where one is given.
  for (const auto& c : cases) {
    const Outcome o = Calc(c.args, "", c.system);
    EXPECT_EQ(o.code, c.code) << c.args.back();
    // A failure's first line is on standard error, an answer's on standard output.
    const std::string& text = c.code == 0 ? o.out : o.err;
    // find gives npos when there is no newline, and substr then keeps the whole text.
    EXPECT_EQ(text.substr(0, text.find('\n')), c.firstLine) << c.args.back();
  }
  // The batch form takes the same defaults.
  EXPECT_NE(Calc({"--batch", "--separator", "."}, "{\"mode\":\"generator\"}\n").out.find("\"2.4\""),
            std::string::npos);
}

// Both spellings print the program's name and ZK_VERSION on one line, exit 0 and leave standard
// error empty.
TEST(Cli, VersionAndHelp) {
  for (const char* flag : {"--version", "-v"}) {
    const Outcome o = Calc({flag});
    EXPECT_EQ(o.code, 0) << flag;
    EXPECT_EQ(o.out, std::string("zemitron-calc ") + ZK_VERSION + "\n") << flag;
    EXPECT_EQ(o.err, "") << flag;
  }
  // --version takes no value, so its joined form is a usage error.
  EXPECT_EQ(Calc({"--version=1"}).code, 2);
  const Outcome help = Calc({"--help"});
  // Help is an answer, not a usage error, and it names --version.
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--version"), std::string::npos);
}

// Every argument list here must exit 2 with exactly one line on standard error.
TEST(Cli, UsageErrorsExitTwo) {
  // Among them: pump 6 is past 0-5, unit 4 is past 0-3, --pump does not apply to the generator,
  // --flow has no value, and a second calculation word is refused.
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
    // An empty argument list gets an empty label.
    EXPECT_EQ(o.code, 2) << (args.empty() ? "" : args.back());
    // One newline in total proves that a newline inside an argument was escaped, not written.
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  }
  // The escaping shown: a newline becomes \n and a control byte \x01 inside the quotes, and each
  // usage line ends with " (see --help)".
  EXPECT_EQ(Calc({"generator", "--unit", "l/s\n\x01"}).err,
            "zemitron-calc: unknown unit 'l/s\\n\\x01' (l/s, l/min, m3/h, m3/dan, 0-3 or none) (see --help)\n");
  // The separator is one byte of the number text: a letter outside ASCII is
  // refused for what it is, not for its length.
  EXPECT_EQ(Calc({"generator", "--separator", "ž"}).err,
            "zemitron-calc: the separator must be one ASCII character, not 'ž' (see --help)\n");
  // A character a number can hold would change what numbers read as ("1E5"
  // read as 1,5 under E): refused, on the command line and in a batch.
  for (const char* separator : {"E", "e", "5", "0", "+", "-", " "}) {
    // With 'E' as the separator, 1E5 would read as 1,5. Each such character is refused outright,
    // before any number is read.
    const Outcome o = Calc({"generator", "--separator", separator, "--flow", "1E5"});
    EXPECT_EQ(o.code, 2) << separator;
    EXPECT_NE(o.err.find("that no number holds"), std::string::npos) << separator;
    // The same refusal applies to --separator before a batch (exit 2) and to a "separator" key
    // inside a batch line, which answers with a usage error line.
    EXPECT_EQ(Calc({"--batch", "--separator", separator}).code, 2) << separator;
    EXPECT_NE(Calc({"--batch"}, std::string("{\"mode\":\"generator\",\"separator\":\"") + separator + "\"}\n")
                  .out.find("\"kind\":\"usage\""),
              std::string::npos)
        << separator;
  }
  // Separators that no number holds are accepted, ';' and '_' among them.
  for (const char* separator : {",", ".", ";", "_"}) EXPECT_EQ(Calc({"generator", "--separator", separator}).code, 0);
  EXPECT_EQ(Calc({"--help"}).code, 0);
}

// Six input lines, each answered on its own output line in order.
TEST(Cli, BatchAnswersEveryLine) {
  // The lines: a plain generator; a division by zero; text that is not JSON; an unknown unit; a
  // number where texts are expected; and a line with its own separator and texts to match it.
  const std::string input =
      "{\"mode\":\"generator\"}\n"
      "{\"mode\":\"dosing\",\"pump\":\"none\"}\n"
      "not json\n"
      "{\"mode\":\"dosing\",\"unit\":\"gallons\"}\n"
      "{\"mode\":\"generator\",\"flow\":5}\n"
      "{\"mode\":\"generator\",\"separator\":\".\",\"residual\":\"0.5\",\"demand\":\"0.5\"}\n";
  const Outcome o = Calc({"--batch"}, input);
  // The batch itself succeeds even though four of its lines fail.
  EXPECT_EQ(o.code, 0);
  std::istringstream lines(o.out);
  std::vector<std::string> got;
  for (std::string line; std::getline(lines, line);) got.push_back(line);
  // Every input line is answered, so six in must give six out.
  ASSERT_EQ(got.size(), 6u);
  // The last 22 characters of the first line: the generator key closes the answer.
  EXPECT_EQ(got[0].substr(got[0].size() - 22), "\"generator\":\"250 g/h\"}");
  EXPECT_NE(got[1].find("\"error\":{\"kind\":\"EZeroDivide\""), std::string::npos);
  // Malformed JSON, an unknown unit and a numeric value all come back as usage errors, not as
  // calculation failures.
  for (int i : {2, 3, 4}) EXPECT_NE(got[i].find("{\"error\":{\"kind\":\"usage\",\"message\":"), std::string::npos) << i;
  // The line's own separator governs its answer: "2.4".
  EXPECT_NE(got[5].find("\"chlorinePerMinute\":\"2.4\""), std::string::npos);
  // A given text with the wrong separator is refused in a batch just as on the command line.
  EXPECT_NE(Calc({"--batch", "--separator", "."}, "{\"mode\":\"generator\",\"residual\":\"0,50\"}\n")
                .out.find("'0,50' is not"),
            std::string::npos);
  // --batch takes no calculation word; each line names its mode.
  EXPECT_EQ(Calc({"--batch", "generator"}).code, 2);
}

// ---- ct, operation, range ------------------------------------------------------------

// The note that comes with every generator's operation.
constexpr const char* kVentilation =
    "Uz hlor uređaj izdvaja i vodonik, najmanje jedan mol na mol hlora (više kad iskorišćenje struje nije 100 %). Vazduh za provetravanje drži ga na 1 % zapremine, "
    "četvrtini donje granice eksplozivnosti (4 %); ventilaciju prostorije projektujte prema podacima proizvođača "
    "uređaja i lokalnim propisima.";

// The full text answers of ct, operation and range, labels and units included.
TEST(CliEngineering, SerbianLinesWithUnits) {
  // ct worked: T10 12,5 min at 0,5 mg/l is 6,25, shown 6,3. Giardia: 6,25 ÷ 128 = 0,0488, shown
  // 0,048, and × 3 = 0,146, shown 0,14, both rounded down. Virus: 6,25 ÷ 6 = 1,0417, then 4,167,
  // shown 1,041 and 4,16. The smallest volume needs 128 ÷ 6,25 = 20,48 times the CT.
  const struct {
    // operation worked: 144 g/h × 24 = 3,456 kg. At 3,5 kg of salt per kg that is 12,096 kg, and
    // 30 days of it is 362,88 kg. At 5 kWh per kg it is 17,28 kWh and 0,72 kW. Hydrogen is 144 ÷
    // 70,9 g/mol × 22,414 l ≈ 45,5 l/h, and air at 99 times that keeps it at 1 %.
    std::vector<std::string> args;
    // 8 h a day on a peak day of 1,25: 3456 ÷ 8 × 1,25 = 540 g/h and 2,7 kW. The tank holds 16 h ×
    // 14,4 × 1,25 = 288 l, more than 0,5 × 345,6 × 1,25 = 216 l; salt and energy stay on the
    // average day.
    const char* lines;
  } cases[] = {
      {{"ct"},
       "Kontaktno vreme T10: 12,5 min\n"
       "Postignuti CT: 6,3 min·mg/l\n"
       "Potreban CT za 3-log inaktivaciju Giardia: 128,0 min·mg/l\n"
       "Inaktivacija Giardia: 0,14 log\n"
       "Potreban CT za 4-log inaktivaciju virusa: 6,0 min·mg/l\n"
       "Inaktivacija virusa: 4,16 log\n"
       "Najmanja zapremina kontaktnog rezervoara: 2048,0 m³\n"
       "Ciljna inaktivacija Giardia postignuta: ne\n"
       "Ciljna inaktivacija virusa postignuta: da\n"
       "Ciljna inaktivacija Giardia: 3 log\n"
       "Ciljna inaktivacija virusa: 4 log\n"
       "SZO (≥ 0,5 mg/l slobodnog hlora posle ≥ 30 min, pH < 8): ne\n"
       "Segment 1 (slobodni hlor):\n"
       "  Kontaktno vreme T10: 12,5 min\n"
       "  Postignuti CT: 6,3 min·mg/l\n"
       "  Potreban CT za 3-log inaktivaciju Giardia: 128,0 min·mg/l\n"
       "  Potreban CT za 4-log inaktivaciju virusa: 6,0 min·mg/l\n"
       "  Odnos inaktivacije Giardia (CT / potreban CT): 0,048\n"
       "  Odnos inaktivacije virusa (CT / potreban CT): 1,041\n"
       "  Temperatura za koju je određen CT: 10 °C\n"
       "  pH za koji je određen CT (tabela B-1): 7,5\n"
       "  Rezidual za koji je određen CT (tabela B-1): 0,6 mg/l\n"
       "Napomena: najmanja zapremina je zapremina poslednjeg dela poslednjeg segmenta koja, kad je sve ostalo "
       "nepromenjeno, daje ciljnu inaktivaciju; zaokružena je naviše, a inaktivacije i odnosi naniže.\n"
       "Napomena: proračun je urađen po priručniku US EPA 815-R-20-003 (2020): tabele B-1 i B-2 (slobodni hlor), "
       "B-7 i B-8 (hloramini), jednačine 5-3 i 5-4, ciljevi iz tabele 1-2 (za podzemnu vodu: 4-log virusa po "
       "pravilu US EPA o podzemnim vodama, 40 CFR 141.403).\n"},
      {{"operation"},
       "Hlor dnevno: 3,456 kg\n"
       "Potrebna proizvodnja hlora: 144 g/h\n"
       "Preporučen kapacitet ZEMITRON uređaja: 250 g/h\n"
       "So dnevno: 12,096 kg\n"
       "Električna energija dnevno: 17,28 kWh\n"
       "Rastvor NaOCl dnevno: 345,6 l\n"
       "Rezervoar rastvora: 345,6 l\n"
       "Zaliha soli: 362,88 kg\n"
       "Električna snaga pri potrebnoj proizvodnji: 0,72 kW\n"
       "Izdvojeni vodonik (0 °C, 101,325 kPa): 0,0455196457281471 m³/h\n"
       "Vazduh za provetravanje do 1 % vodonika: 4,50644492708657 m³/h\n"
       "Napomena: uz hlor uređaj izdvaja i vodonik, najmanje jedan mol na mol hlora (više kad iskorišćenje struje nije 100 %). Vazduh za provetravanje drži ga na 1 % "
       "zapremine, četvrtini donje granice eksplozivnosti (4 %); ventilaciju prostorije projektujte prema podacima "
       "proizvođača uređaja i lokalnim propisima.\n"
       "Napomena: podaci o potrošnji soli i električne energije su tipične vrednosti; zamenite ih podacima "
       "proizvođača uređaja.\n"},
      // The tank holds the hours the generator is off, and says so.
      {{"operation", "--hours", "8", "--storage-days", "0,5", "--peak-day", "1,25"},
       "Hlor dnevno: 3,456 kg\n"
       "Potrebna proizvodnja hlora: 540 g/h\n"
       "Preporučen kapacitet ZEMITRON uređaja: 1000 g/h\n"
       "So dnevno: 12,096 kg\n"
       "Električna energija dnevno: 17,28 kWh\n"
       "Rastvor NaOCl dnevno: 345,6 l\n"
       "Rezervoar rastvora: 288 l\n"
       "Zaliha soli: 362,88 kg\n"
       "Električna snaga pri potrebnoj proizvodnji: 2,7 kW\n"
       "Izdvojeni vodonik (0 °C, 101,325 kPa): 0,170698671480552 m³/h\n"
       "Vazduh za provetravanje do 1 % vodonika: 16,8991684765746 m³/h\n"
       "Napomena: rezervoar rastvora određuju sati kada uređaj ne radi: za 16 h dana najveće potrošnje dozira se "
       "288 l rastvora, više od zalihe rastvora (216 l).\n"
       "Napomena: uz hlor uređaj izdvaja i vodonik, najmanje jedan mol na mol hlora (više kad iskorišćenje struje nije 100 %). Vazduh za provetravanje drži ga na 1 % "
       "zapremine, četvrtini donje granice eksplozivnosti (4 %); ventilaciju prostorije projektujte prema podacima "
       "proizvođača uređaja i lokalnim propisima.\n"
       "Napomena: podaci o potrošnji soli i električne energije su tipične vrednosti; zamenite ih podacima "
       "proizvođača uređaja.\n"},
      {{"range", "--min-flow", "10"},
       "Potreban broj parova dozirnih pumpi (radna + rezervna): 1\n"
       "Radna frekvencija dozirnih pumpi: 96 %\n"
       "Frekvencija pri najmanjem protoku: 24,0 %\n"
       "Najniža radna frekvencija pumpe (1:N): 10,0 %\n"
       "Pumpe doziraju i pri najmanjem protoku: da\n"
       "Broj parova (radna + rezervna) u radu pri najmanjem protoku: 1\n"
       "Potreban opseg regulacije pumpe: 1:4,2\n"
       "Napomena: rezidual hlora pri najmanjem protoku nije upisan: uzet je kao pri maksimalnom protoku, 0,5 mg/l.\n"
       "Napomena: hlorna potreba pri najmanjem protoku nije upisana: uzeta je kao pri maksimalnom protoku, "
       "0,5 mg/l.\n"},
      {{"range", "--min-flow=4", "--min-residual", "0,25", "--min-demand=0,35"},
       "Potreban broj parova dozirnih pumpi (radna + rezervna): 1\n"
       "Radna frekvencija dozirnih pumpi: 96 %\n"
       "Frekvencija pri najmanjem protoku: 5,7 %\n"
       "Najniža radna frekvencija pumpe (1:N): 10,0 %\n"
       "Pumpe doziraju i pri najmanjem protoku: ne\n"
       "Broj parova (radna + rezervna) u radu pri najmanjem protoku: 1\n"
       "Potreban opseg regulacije pumpe: 1:17,6\n"},
      {{"range", "--min-flow", "0"},
       "Potreban broj parova dozirnih pumpi (radna + rezervna): 1\n"
       "Radna frekvencija dozirnih pumpi: 96 %\n"
       "Frekvencija pri najmanjem protoku: 0,0 %\n"
       "Najniža radna frekvencija pumpe (1:N): 10,0 %\n"
       "Pumpe doziraju i pri najmanjem protoku: ne\n"
       "Broj parova (radna + rezervna) u radu pri najmanjem protoku: 1\n"
       "Napomena: rezidual hlora pri najmanjem protoku nije upisan: uzet je kao pri maksimalnom protoku, 0,5 mg/l.\n"
       "Napomena: hlorna potreba pri najmanjem protoku nije upisana: uzeta je kao pri maksimalnom protoku, "
       "0,5 mg/l.\n"
       "Napomena: potreban opseg regulacije nije izračunat: pri najmanjem protoku pumpe ne doziraju (0 %).\n"},
  };
  // range worked: 10 l/s at 1 mg/l is 3,6 l/h, 24,0 % of 15 l/h, and 100 ÷ 24 = 4,17 is shown as
  // 1:4,2. At 4 l/s and 0,6 mg/l it is 0,864 l/h, 5,76 % shown 5,7, below the 10,0 % floor. At 0
  // l/s no turndown is given.
  for (const auto& c : cases) {
    const Outcome o = Calc(c.args);
    // The last argument labels the case.
    EXPECT_EQ(o.code, 0) << c.args.back();
    EXPECT_EQ(o.out, c.lines);
    EXPECT_EQ(o.err, "") << c.args.back();
  }
}

// JSON: the keys in order, numbers as texts, yes/no as JSON booleans; the
// smallest volume left out without residual.
TEST(CliEngineering, JsonKeysInOrderWithBooleans) {
  // Residual 0: CT 0 against the 0,4 mg/l row's 125,0, and no minimumVolume key. The plug-flow
  // case reaches 149 ÷ 149 = exactly 3 logs and the WHO condition.
  const struct {
    // Pipe: π × 0,1² × 1000 = 31,4 m³, and at 0,6 m³/min that is 52,4 min. Its smallest length is
    // 1000 × 128 ÷ 26,18 ≈ 4889 m, and 31,4 × 4,889 ≈ 153,6 m³ is the smallest volume.
    std::vector<std::string> args;
    // operation: 3456 ÷ 8 = 432 g/h and 2,16 kW; salt 3 × 3,456 = 10,368 kg, and 30 days is 311,04
    // kg; tank 2 × 345,6 = 691,2 l. range: turndown 4 sets the floor at 25,0 %, above 24,0 %, so
    // withinRange is false.
    const char* json;
  } cases[] = {
      {{"ct"},
       R"j({"contactMinutes":"12,5","ctAchieved":"6,3","ctRequiredGiardia":"128,0","giardiaLogs":"0,14","ctRequiredVirus":"6,0","virusLogs":"4,16","minimumVolume":"2048,0","giardiaMet":false,"virusMet":true,"giardiaTarget":"3","virusTarget":"4","whoMet":false,"segments":[{"contactMinutes":"12,5","ctAchieved":"6,3","ctRequiredGiardia":"128,0","ctRequiredVirus":"6,0","giardiaRatio":"0,048","virusRatio":"1,041","temperatureUsed":"10","phUsed":"7,5","residualUsed":"0,6"}],"notes":[]})j"},
      // Without residual there is no CT to reach: no smallest volume, and a note says why.
      {{"ct", "--residual", "0"},
       R"j({"contactMinutes":"12,5","ctAchieved":"0,0","ctRequiredGiardia":"125,0","giardiaLogs":"0,00","ctRequiredVirus":"6,0","virusLogs":"0,00","giardiaMet":false,"virusMet":false,"giardiaTarget":"3","virusTarget":"4","whoMet":false,"segments":[{"contactMinutes":"12,5","ctAchieved":"0,0","ctRequiredGiardia":"125,0","ctRequiredVirus":"6,0","giardiaRatio":"0,000","virusRatio":"0,000","temperatureUsed":"10","phUsed":"7,5","residualUsed":"0,4"}],"notes":[{"code":"no-minimum-volume","segment":1,"text":"Najmanja zapremina nije izračunata: sa rezidualom od 0 mg/l na izlazu poslednjeg segmenta nijedna zapremina ne daje potreban CT."}]})j"},
      // 50 l/s through 447 m³ in plug flow: T10 149 min, exactly 3 logs at 5 °C, pH 7, 1 mg/l.
      {{"ct", "--flow", "50", "--volume", "447", "--baffling", "plug", "--temperature", "5", "--ph", "7", "--residual",
        "1"},
       R"j({"contactMinutes":"149,0","ctAchieved":"149,0","ctRequiredGiardia":"149,0","giardiaLogs":"3,00","ctRequiredVirus":"8,0","virusLogs":"74,50","minimumVolume":"447,0","giardiaMet":true,"virusMet":true,"giardiaTarget":"3","virusTarget":"4","whoMet":true,"segments":[{"contactMinutes":"149,0","ctAchieved":"149,0","ctRequiredGiardia":"149,0","ctRequiredVirus":"8,0","giardiaRatio":"1,000","virusRatio":"18,625","temperatureUsed":"5","phUsed":"7,0","residualUsed":"1,0"}],"notes":[]})j"},
      // A pipe of 1000 m and 200 mm at 10 l/s: 31,4 m³, 52,4 min in plug flow, its own default; its
      // smallest length too.
      {{"ct", "--flow", "10", "--length", "1000", "--diameter", "200"},
       R"j({"contactMinutes":"52,4","ctAchieved":"26,2","ctRequiredGiardia":"128,0","giardiaLogs":"0,61","ctRequiredVirus":"6,0","virusLogs":"17,45","minimumVolume":"153,6","giardiaMet":false,"virusMet":true,"minimumLength":"4889,3","giardiaTarget":"3","virusTarget":"4","whoMet":true,"segments":[{"contactMinutes":"52,4","ctAchieved":"26,2","ctRequiredGiardia":"128,0","ctRequiredVirus":"6,0","giardiaRatio":"0,204","virusRatio":"4,363","temperatureUsed":"10","phUsed":"7,5","residualUsed":"0,6"}],"notes":[]})j"},
      {{"operation", "--hours", "8", "--salt", "3", "--storage-days", "2"},
       R"j({"chlorinePerDay":"3,456","requiredProduction":"432","generator":"500 g/h","saltPerDay":"10,368","energyPerDay":"17,28","solutionPerDay":"345,6","solutionTank":"691,2","saltStore":"311,04","power":"2,16","hydrogen":"0,136558937184441","ventAir":"13,5193347812597","notes":[{"code":"ventilation","text":"VENT"}]})j"},
      {{"range", "--min-flow", "10", "--turndown", "4", "--min-residual", "0,5", "--min-demand", "0,5"},
       R"j({"pumpCount":"1","workingFrequency":"96 %","minimumFrequency":"24,0 %","lowestAllowed":"25,0 %","withinRange":false,"lowFlowPumps":"1","requiredTurndown":"1:4,2","notes":[]})j"},
      {{"range", "--pump", "1", "--min-flow", "10", "--min-demand", "0,5"},
       R"j({"pumpCount":"3","workingFrequency":"95 %","minimumFrequency":"72,0 %","lowestAllowed":"10,0 %","withinRange":true,"lowFlowPumps":"1","requiredTurndown":"1:1,4","notes":[{"code":"min-residual-as-peak","text":"Rezidual hlora pri najmanjem protoku nije upisan: uzet je kao pri maksimalnom protoku, 0,5 mg/l."}]})j"},
  };
  for (const auto& c : cases) {
    auto args = c.args;
    args.push_back("--json");
    const Outcome o = Calc(args);
    // args[1] is the first option, which labels the case.
    EXPECT_EQ(o.code, 0) << args[1];
    std::string json = c.json;
    // The ventilation note is long, so the expected JSON writes VENT; the first VENT is swapped
    // for the full text before comparing.
    if (const auto at = json.find("VENT"); at != std::string::npos) json.replace(at, 4, kVentilation);
    EXPECT_EQ(o.out, json + "\n");
  }
}

// Answers that misled a designer once, each as it stands now: a lowest
// flow above the peak or a negative figure calculated with; every pair
// kept running at the lowest flow; a frequency truncated to a whole per
// cent from its binary value against 100 ÷ N unrounded; the peak's dose
// held at the lowest flow; a generator sized on the average day whose
// tank does not bridge the hours it is off, with no power and no hydrogen.
TEST(CliEngineering, AnswersThatMisledOnce) {
  // 200 l/s is 720 g/h, so 72 l/h of solution; 72 ÷ 2,5 = 28,8, hence 29 pairs at 72 ÷ 72,5 = 99,3
  // %, shown 99. At 20 l/s, 7,2 l/h needs 3 pairs at 7,2 ÷ 7,5 = 96,0 %.
  const struct {
    // With both flows negative, the error names flow, the peak, rather than min-flow.
    std::vector<std::string> args;
    // Floors: 100 ÷ 4,2 = 23,81 is shown 23,9 and 100 ÷ 3 = 33,33 is shown 33,4, both rounded up.
    // 24,0 clears the first floor and misses the second.
    const char* json;  // notes left out
  } cases[] = {
      {{"range", "--min-flow", "60"},
       R"j({"error":{"kind":"range","message":"Najmanja časovna potrošnja vode: ne može biti veća od maksimalne časovne potrošnje (40 l/s)","field":"min-flow"}})j"},
      {{"range", "--min-flow", "-5"},
       R"j({"error":{"kind":"range","message":"Najmanja časovna potrošnja vode: mora biti najmanje 0","field":"min-flow"}})j"},
      {{"range", "--flow", "-40", "--min-flow", "-50"},
       R"j({"error":{"kind":"range","message":"Potrošnja vode: mora biti najmanje 0","field":"flow"}})j"},
      {{"operation", "--storage-days", "-1"},
       R"j({"error":{"kind":"range","message":"Zaliha rastvora (dana): mora biti najmanje 0","field":"storage-days"}})j"},
      {{"operation", "--salt", "-3,5"},
       R"j({"error":{"kind":"range","message":"Potrošnja soli (kg po kg hlora): mora biti najmanje 0","field":"salt"}})j"},
      // 29 pairs of 2,5 l/h at the peak; at 20 l/s three of them run, at 96 %.
      {{"range", "--flow", "200", "--min-flow", "20", "--pump", "3"},
       R"j({"pumpCount":"29","workingFrequency":"99 %","minimumFrequency":"96,0 %","lowestAllowed":"10,0 %","withinRange":true,"lowFlowPumps":"3","requiredTurndown":"1:1,1"})j"},
      // 3,6 ÷ 3 ÷ 5 = 24 % by hand, at least 100 ÷ 4,2 = 23,8… (23,9 %).
      {{"range", "--pump", "1", "--efficiency", "30", "--min-flow", "10", "--turndown", "4,2"},
       R"j({"pumpCount":"10","workingFrequency":"28 %","minimumFrequency":"24,0 %","lowestAllowed":"23,9 %","withinRange":true,"lowFlowPumps":"3","requiredTurndown":"1:4,2"})j"},
      {{"range", "--pump", "1", "--min-flow", "10", "--turndown", "4,2"},
       R"j({"pumpCount":"3","workingFrequency":"95 %","minimumFrequency":"72,0 %","lowestAllowed":"23,9 %","withinRange":true,"lowFlowPumps":"1","requiredTurndown":"1:1,4"})j"},
      {{"range", "--min-flow", "10", "--turndown", "3"},
       R"j({"pumpCount":"1","workingFrequency":"96 %","minimumFrequency":"24,0 %","lowestAllowed":"33,4 %","withinRange":false,"lowFlowPumps":"1","requiredTurndown":"1:4,2"})j"},
      // 0,5 mg/l at 10 l/s: 1,8 l/h, 12 % of 15 l/h; 14,4 ÷ 1,8 = 1:8.
      {{"range", "--min-flow", "10", "--min-residual", "0,2", "--min-demand", "0,3"},
       R"j({"pumpCount":"1","workingFrequency":"96 %","minimumFrequency":"12,0 %","lowestAllowed":"10,0 %","withinRange":true,"lowFlowPumps":"1","requiredTurndown":"1:8,4"})j"},
      // 16 hours off × 14,4 l/h = 230,4 l, more than half a day's 345,6 l.
      {{"operation", "--hours", "8", "--storage-days", "0,5"},
       R"j({"chlorinePerDay":"3,456","requiredProduction":"432","generator":"500 g/h","saltPerDay":"12,096","energyPerDay":"17,28","solutionPerDay":"345,6","solutionTank":"230,4","saltStore":"362,88","power":"2,16","hydrogen":"0,136558937184441","ventAir":"13,5193347812597"})j"},
      // The peak day 1,5 times the average: 216 g/h, a tank of 518,4 l.
      {{"operation", "--peak-day", "1,5"},
       R"j({"chlorinePerDay":"3,456","requiredProduction":"216","generator":"250 g/h","saltPerDay":"12,096","energyPerDay":"17,28","solutionPerDay":"345,6","solutionTank":"518,4","saltStore":"362,88","power":"1,08","hydrogen":"0,0682794685922207","ventAir":"6,75966739062985"})j"},
  };
  // Peak day 1,5: 144 × 1,5 = 216 g/h with 250 g/h offered, and a tank of 345,6 × 1,5 = 518,4 l.
  for (const auto& c : cases) {
    auto args = c.args;
    args.push_back("--json");
    std::string out = Calc(args).out;
    // Removes from the notes key through the last "]}" that closes the notes array. The object's
    // own closing brace stays, so the rest compares whole.
    if (const auto notes = out.find(",\"notes\":["); notes != std::string::npos) {
      out.erase(notes, out.rfind("]}") + 1 - notes);
    }
    // The expected JSON carries no notes, so only the figures and errors are checked.
    EXPECT_EQ(out, std::string(c.json) + "\n") << c.args.back();
  }
}

// The manual's Appendix H examples, 6 °C, pH 6,7, 0,9 mg/l, by each method.
TEST(CliEngineering, TheManualsExamples) {
  // The three methods read the same conditions off the tables differently: 149,0, 126,5 and 134,0
  // for Giardia.
  for (const auto& [method, giardia] : {std::pair{"conservative", "149,0"}, {"interpolation", "126,5"},
                                        {"regression", "134,0"}}) {
    // The given texts use ',' to match the default system separator.
    const Outcome o = Calc({"ct", "--method", method, "--temperature", "6", "--ph", "6,7", "--residual", "0,9"});
    EXPECT_EQ(o.code, 0) << method;
    EXPECT_NE(o.out.find(std::string("Potreban CT za 3-log inaktivaciju Giardia: ") + giardia + " min·mg/l\n"),
              std::string::npos)
        << o.out;
  }
}

// Defaults with a decimal part follow the separator in use; given texts do not.
TEST(CliEngineering, DefaultsFollowTheSeparator) {
  // Under each system separator, every calculation whose defaults have decimals must run with no
  // options.
  for (const char system : {',', '.'}) {
    for (const char* mode : {"ct", "operation"}) {
      const Outcome o = Calc({mode}, "", system);
      EXPECT_EQ(o.code, 0) << mode << " " << system;
    }
    // range requires --min-flow, so it runs with one.
    EXPECT_EQ(Calc({"range", "--min-flow", "10"}, "", system).code, 0) << system;
  }
  // The default 3,456 kg is written "3.456" under '.'.
  EXPECT_EQ(Calc({"operation", "--json"}, "", '.').out.substr(0, 28), "{\"chlorinePerDay\":\"3.456\",\"r");
  // A text the user gives is not converted: "7,5" under '.' fails with exit 1 on standard error.
  const Outcome given = Calc({"ct", "--ph", "7,5"}, "", '.');
  EXPECT_EQ(given.code, 1);
  EXPECT_EQ(given.err, "pH vode: '7,5' is not a valid floating point value.\n");
  // In a plant of several segments, the text says which.
  EXPECT_EQ(Calc({"ct", "--volume", "5", "--segment", "--volume", "5", "--ph", "7,5"}, "", '.').err,
            "pH vode (segment 2): '7,5' is not a valid floating point value.\n");
}

// An input outside the range a calculation covers: exit 1, the Serbian
// message naming the input once; JSON kind "range" with its field.
TEST(CliEngineering, RangeFailures) {
  // Each case is checked twice: as text on standard error, and as JSON on standard output with
  // kind "range" or the failure's own kind.
  const struct {
    std::vector<std::string> args;
    // In these cases the text form ends with a full stop unless the message ends in ')'.
    const char *err, *json;
  } cases[] = {
      {{"ct", "--ph", "9,5"}, "pH vode: izvan opsega tabele (najviše 9,0)\n",
       R"j({"error":{"kind":"range","message":"pH vode: izvan opsega tabele (najviše 9,0)","field":"ph","segment":1}})j"},
      {{"ct", "--residual", "3,5"}, "Rezidual na izlazu segmenta (mg/l): izvan opsega tabele (najviše 3,0)\n",
       R"j({"error":{"kind":"range","message":"Rezidual na izlazu segmenta (mg/l): izvan opsega tabele (najviše 3,0)","field":"residual","segment":1}})j"},
      {{"ct", "--flow", "0"}, "Potrošnja vode: mora biti veća od 0.\n",
       R"j({"error":{"kind":"range","message":"Potrošnja vode: mora biti veća od 0","field":"flow"}})j"},
      {{"ct", "--unit", "none"}, "Jedinica mere protoka (J/M): nije izabrana.\n",
       R"j({"error":{"kind":"range","message":"Jedinica mere protoka (J/M): nije izabrana","field":"unit"}})j"},
      {{"ct", "--baffling", "1,5"}, "Faktor pregrađenosti (T10/T): mora biti veći od 0 i najviše 1.\n",
       R"j({"error":{"kind":"range","message":"Faktor pregrađenosti (T10/T): mora biti veći od 0 i najviše 1","field":"baffling","segment":1,"part":1}})j"},
      {{"ct", "--volume", "5", "--volume", "0"},
       "Zapremina rezervoara (m³) (segment 1, deo 2): mora biti veća od 0.\n",
       R"j({"error":{"kind":"range","message":"Zapremina rezervoara (m³) (segment 1, deo 2): mora biti veća od 0","field":"volume","segment":1,"part":2}})j"},
      {{"operation", "--hours", "25"}, "Rad uređaja (h dnevno): izvan opsega (od 1 do 24)\n",
       R"j({"error":{"kind":"range","message":"Rad uređaja (h dnevno): izvan opsega (od 1 do 24)","field":"hours"}})j"},
      {{"operation", "--peak-day", "0,8"}, "Koeficijent dnevne neravnomernosti: mora biti najmanje 1.\n",
       R"j({"error":{"kind":"range","message":"Koeficijent dnevne neravnomernosti: mora biti najmanje 1","field":"peak-day"}})j"},
      // Checked before anything is delivered.
      {{"range", "--min-flow", "10", "--turndown", "0,5"}, "Opseg regulacije pumpe (1:N): mora biti najmanje 1.\n",
       R"j({"error":{"kind":"range","message":"Opseg regulacije pumpe (1:N): mora biti najmanje 1","field":"turndown"}})j"},
      {{"range", "--min-flow", "10", "--min-demand", "-0,2"},
       "Hlorna potreba pri najmanjem protoku (mg/l): mora biti od 0 do 100.\n",
       R"j({"error":{"kind":"range","message":"Hlorna potreba pri najmanjem protoku (mg/l): mora biti od 0 do 100","field":"min-demand"}})j"},
      // Other failures keep their kind, named by their input's label.
      {{"range", "--min-flow", "x"}, "Najmanja časovna potrošnja vode: 'x' is not a valid floating point value.\n",
       R"j({"error":{"kind":"EConvertError","message":"'x' is not a valid floating point value","field":"min-flow"}})j"},
      {{"range", "--min-flow", "10", "--pump", "none"}, "Tip dozirne pumpe: Floating point division by zero.\n",
       R"j({"error":{"kind":"EZeroDivide","message":"Floating point division by zero","field":"pump"}})j"},
      {{"ct", "--temperature", ""}, "Temperatura vode (°C): '' is not a valid floating point value.\n",
       R"j({"error":{"kind":"EConvertError","message":"'' is not a valid floating point value","field":"temperature","segment":1}})j"},
      // The check's residual is the disinfectant measured at a segment's
      // outlet, and is named so; the classic calculations' is the residual required.
      {{"ct", "--residual", "x"}, "Rezidual na izlazu segmenta (mg/l): 'x' is not a valid floating point value.\n",
       R"j({"error":{"kind":"EConvertError","message":"'x' is not a valid floating point value","field":"residual","segment":1}})j"},
      {{"operation", "--residual", "x"}, "Zahtevani rezidual hlora (mg/l): 'x' is not a valid floating point value.\n",
       R"j({"error":{"kind":"EConvertError","message":"'x' is not a valid floating point value","field":"residual"}})j"},
  };
  for (const auto& c : cases) {
    const Outcome text = Calc(c.args);
    // Both forms exit 1.
    EXPECT_EQ(text.code, 1) << c.err;
    EXPECT_EQ(text.err, c.err);
    auto args = c.args;
    args.push_back("--json");
    const Outcome json = Calc(args);
    EXPECT_EQ(json.code, 1) << c.err;
    // The JSON carries segment and part only where the input belongs to one.
    EXPECT_EQ(json.out, std::string(c.json) + "\n");
  }
  // With the full stop the limit is written with it.
  EXPECT_EQ(Calc({"ct", "--ph", "9.5"}, "", '.').err, "pH vode: izvan opsega tabele (najviše 9.0)\n");
}

// Each case is checked in text and JSON form, both exiting 2.
TEST(CliEngineering, UsageErrors) {
  const struct {
    std::vector<std::string> args;
    const char *message, *field;
    // Appended verbatim after the field, so an empty place adds nothing.
    const char* place = "";  // the JSON's segment and part
  } cases[] = {
      {{"ct", "--volume", "50", "--segment", "--ph", "8"}, "segment 2 has no part: give --volume or --length", "volume",
       ",\"segment\":2"},
      // A plant of more than one part says what each part is: nothing is assumed.
      {{"ct", "--segment", "--volume", "5"}, "segment 1 has no part: give --volume or --length", "volume",
       ",\"segment\":1"},
      {{"ct", "--volume", "5", "--segment", "--baffling", "poor", "--segment", "--volume", "5"},
       "part 1 of segment 2 is neither a tank nor a pipe: give --volume or --length", "volume",
       ",\"segment\":2,\"part\":1"},
      {{"ct", "--length", "100"}, "--length needs --diameter (the pipe's inner diameter, mm)", "diameter",
       ",\"segment\":1,\"part\":1"},
      {{"ct", "--diameter", "200"}, "--diameter needs --length (the pipe's length, m)", "length",
       ",\"segment\":1,\"part\":1"},
      {{"ct", "--volume", "5", "--length", "100", "--segment", "--diameter", "200"},
       "--length needs --diameter (the pipe's inner diameter, mm)", "diameter", ",\"segment\":1,\"part\":2"},
      {{"range"}, "the range calculation needs --min-flow (the lowest hourly flow, in the unit of the flow)", "min-flow"},
      {{"range", "--pump", "1"}, "the range calculation needs --min-flow (the lowest hourly flow, in the unit of the flow)", "min-flow"},
      {{"ct", "--method", "best"}, "unknown method 'best' (conservative, interpolation or regression)", "method"},
      {{"ct", "--method", ""}, "unknown method '' (conservative, interpolation or regression)", "method"},
      {{"ct", "--baffling", "good"},
       "unknown baffling 'good' (unbaffled, poor, average, superior, plug or a number above 0 and at most 1)",
       "baffling", ",\"segment\":1,\"part\":1"},
      {{"ct", "--disinfectant", "ozone"}, "unknown disinfectant 'ozone' (chlorine or chloramine)", "disinfectant",
       ",\"segment\":1"},
      {{"ct", "--target", "river"},
       "unknown target 'river' (unfiltered, conventional, direct, slow-sand, diatomaceous or groundwater)", "target"},
      {{"ct", "--pump", "1"}, "--pump does not apply to the ct calculation", "pump"},
      {{"ct", "--demand", "1"}, "--demand does not apply to the ct calculation", "demand"},
      {{"ct", "--grade", "0"}, "--grade does not apply to the ct calculation", "grade"},
      {{"operation", "--volume", "1"}, "--volume does not apply to the operation calculation", "volume"},
      {{"operation", "--efficiency", "80"}, "--efficiency does not apply to the operation calculation", "efficiency"},
      {{"range", "--min-flow", "1", "--hours", "8"}, "--hours does not apply to the range calculation", "hours"},
      {{"dosing", "--min-flow", "1"}, "--min-flow does not apply to the dosing calculation", "min-flow"},
      {{"generator", "--turndown", "5"}, "--turndown does not apply to the generator calculation", "turndown"},
      {{"generator", "--ph", "7"}, "--ph does not apply to the generator calculation", "ph"},
      {{"ct", "--unit", "gal"}, "unknown unit 'gal' (l/s, l/min, m3/h, m3/dan, 0-3 or none)", "unit"},
      {{"range", "--min-flow", "1", "--capacity", "6a"},
       "the capacity field takes only digits, blanks, + and -, not '6a'", "capacity"},
      {{"ct", "--salinity", "1"}, "unknown option '--salinity'", ""},
      {{"cts"}, "unknown calculation 'cts' (generator, dosing, ct, operation or range)", ""},
      {{}, "no calculation named: generator, dosing, ct, operation or range", ""},
  };
  // The text form wraps the message as "zemitron-calc: … (see --help)" on standard error.
  for (const auto& c : cases) {
    const Outcome text = Calc(c.args);
    EXPECT_EQ(text.code, 2) << c.message;
    EXPECT_EQ(text.err, std::string("zemitron-calc: ") + c.message + " (see --help)\n");
    auto args = c.args;
    args.push_back("--json");
    const Outcome json = Calc(args);
    EXPECT_EQ(json.code, 2) << c.message;
    // An empty field means the error names no input, so no field key is written.
    const std::string field = *c.field ? std::string(",\"field\":\"") + c.field + "\"" : "";
    EXPECT_EQ(json.out, "{\"error\":{\"kind\":\"usage\",\"message\":\"" + std::string(c.message) + "\"" + field +
                            c.place + "}}\n");
  }
  // --segment only opens a new segment, so it takes no value.
  EXPECT_EQ(Calc({"ct", "--segment=1"}).err, "zemitron-calc: --segment takes no value (see --help)\n");
  // A pipe with both of its options, and each option of a calculation, is no usage error.
  EXPECT_EQ(Calc({"ct", "--length", "100", "--diameter", "200"}).code, 0);
  EXPECT_EQ(Calc({"ct", "--volume", "100", "--baffling", "superior", "--method", "regression", "--temperature", "5",
                  "--ph", "7"})
                .code,
            0);
  // A grade written "4 gr/l" and a peak day "1,3" are accepted by operation.
  EXPECT_EQ(Calc({"operation", "--hours", "12", "--salt", "3", "--energy", "4", "--storage-days", "2", "--salt-days",
                  "10", "--grade", "4 gr/l", "--peak-day", "1,3"})
                .code,
            0);
  EXPECT_EQ(Calc({"range", "--min-flow", "10", "--min-residual", "0,3", "--min-demand", "0,2"}).code, 0);
}

// A batch answers each of its lines, here a range, a usage error, a range failure under '.', an
// operation and a refused part, and it still exits 0.
TEST(CliEngineering, BatchAnswersTheNewCalculations) {
  // In a batch line, one part with both volume and length is refused; on the command line,
  // --length after --volume opens a new part instead.
  const std::string input =
      "{\"mode\":\"range\",\"min-flow\":\"10\",\"min-residual\":\"0,5\",\"min-demand\":\"0,5\"}\n"
      "{\"mode\":\"range\"}\n"
      "{\"mode\":\"ct\",\"ph\":\"9.5\",\"separator\":\".\"}\n"
      "{\"mode\":\"operation\",\"hours\":\"12\"}\n"
      "{\"mode\":\"ct\",\"length\":\"100\",\"diameter\":\"150\",\"volume\":\"1\"}\n";
  const Outcome o = Calc({"--batch"}, input);
  EXPECT_EQ(o.code, 0);
  // Operation at 12 h: 3456 ÷ 12 = 288 g/h, 500 g/h offered, 1,44 kW.
  EXPECT_EQ(
      o.out,
      "{\"pumpCount\":\"1\",\"workingFrequency\":\"96 %\",\"minimumFrequency\":\"24,0 %\",\"lowestAllowed\":\"10,0 %\","
      "\"withinRange\":true,\"lowFlowPumps\":\"1\",\"requiredTurndown\":\"1:4,2\",\"notes\":[]}\n"
      "{\"error\":{\"kind\":\"usage\",\"message\":\"the range calculation needs --min-flow (the lowest hourly "
      "flow, in the unit of the flow)\",\"field\":\"min-flow\"}}\n"
      "{\"error\":{\"kind\":\"range\",\"message\":\"pH vode: izvan opsega tabele (najviše 9.0)\",\"field\":\"ph\",\"segment\":1}}\n"
      "{\"chlorinePerDay\":\"3,456\",\"requiredProduction\":\"288\",\"generator\":\"500 g/h\",\"saltPerDay\":"
      "\"12,096\",\"energyPerDay\":\"17,28\",\"solutionPerDay\":\"345,6\",\"solutionTank\":\"345,6\",\"saltStore\":"
      "\"362,88\",\"power\":\"1,44\",\"hydrogen\":\"0,0910392914562942\",\"ventAir\":\"9,01288985417313\","
      "\"notes\":[{\"code\":\"ventilation\",\"text\":\"" + std::string(kVentilation) + "\"}]}\n"
      "{\"error\":{\"kind\":\"usage\",\"message\":\"--volume and --length exclude each other: a tank's volume, or a "
      "pipe's length and diameter\",\"field\":\"volume\",\"segment\":1,\"part\":1}}\n");
}

// A plant of segments: a batch line's "segments" array and the command
// line's options in order describe the same plant and get the same answer;
// what is not a plant is a usage error that says where.
TEST(CliEngineering, SegmentsFromABatchLineAndFromTheCommandLine) {
  // A first segment of chlorine with a tank and then a pipe, and a second segment of chloramine
  // with one tank.
  const std::string plant =
      R"x({"mode":"ct","flow":"50","target":"conventional","segments":[)x"
      R"x({"residual":"1,2","temperature":"5","ph":"7","parts":[{"volume":"100"},{"length":"500","diameter":"300"}]},)x"
      R"x({"disinfectant":"chloramine","residual":"0,8","parts":[{"volume":"400","baffling":"average"}]}]})x";
  const Outcome batch = Calc({"--batch"}, plant + "\n");
  // The same plant on the command line: --volume and --length each open a part, and --segment
  // starts the next segment.
  const Outcome line = Calc({"ct", "--flow", "50", "--target", "conventional", "--residual", "1,2", "--temperature",
                             "5", "--ph", "7", "--volume", "100", "--length", "500", "--diameter", "300", "--segment",
                             "--disinfectant", "chloramine", "--residual", "0,8", "--volume", "400", "--baffling",
                             "average", "--json"});
  EXPECT_EQ(line.code, 0) << line.err;
  // Both routes must give identical JSON.
  EXPECT_EQ(batch.out, line.out);
  EXPECT_NE(line.out.find("\"segments\":[{"), std::string::npos);
  // No ctAchieved key comes before the segments array.
  EXPECT_GT(line.out.find("\"ctAchieved\""), line.out.find("\"segments\""));  // a plant's CT is its segments'
  // The second segment took the first one's temperature and pH: 5 °C in Table B-7.
  EXPECT_NE(line.out.find("\"ctRequiredGiardia\":\"2200,0\""), std::string::npos) << line.out;

  // Each refused plant comes back as one usage or range error line, with segment and part where
  // they apply.
  const struct {
    const char* line;
    const char* answer;
  } refused[] = {
      {R"x({"mode":"ct","segments":[]})x",
       R"x({"error":{"kind":"usage","message":"\"segments\" must be an array of segments, each an object of texts with \"parts\", an array of objects of texts"}})x"},
      {R"x({"mode":"ct","segments":"1"})x",
       R"x({"error":{"kind":"usage","message":"the value of \"segments\" must be an array of segments","field":"segments"}})x"},
      {R"x({"mode":"ct","segments":[{"parts":[{"volume":5}]}]})x",
       R"x({"error":{"kind":"usage","message":"the value of \"volume\" must be a string","field":"volume","segment":1,"part":1}})x"},
      {R"x({"mode":"ct","segments":[{"parts":[{"volume":"5"}]},{"ph":"7"}]})x",
       R"x({"error":{"kind":"usage","message":"segment 2 has no part: give --volume or --length","field":"volume","segment":2}})x"},
      {R"x({"mode":"ct","segments":[{"colour":"red","parts":[{"volume":"5"}]}]})x",
       R"x({"error":{"kind":"usage","message":"unknown key \"colour\" in segment 1 (disinfectant, residual, temperature, ph, parts)","segment":1}})x"},
      {R"x({"mode":"ct","ph":"7","segments":[{"parts":[{"volume":"5"}]}]})x",
       R"x({"error":{"kind":"usage","message":"\"ph\" belongs in a segment of \"segments\" when they are given","field":"ph"}})x"},
      {R"x({"mode":"dosing","segments":[]})x", R"x({"error":{"kind":"usage","message":"unknown option '--segments'"}})x"},
      {R"x({"mode":"ct","segments":[{"parts":[{"length":"5"}]},{"parts":[{"volume":"0"}]},{"parts":[{"volume":"1"}]}]})x",
       R"x({"error":{"kind":"usage","message":"--length needs --diameter (the pipe's inner diameter, mm)","field":"diameter","segment":1,"part":1}})x"},
      {R"x({"mode":"ct","segments":[{"parts":[{"volume":"5"}]},{"parts":[{"volume":"0"}]}]})x",
       R"x({"error":{"kind":"range","message":"Zapremina rezervoara (m³) (segment 2, deo 1): mora biti veća od 0","field":"volume","segment":2,"part":1}})x"},
  };
  // Each line runs as its own batch, and its single output line must match exactly.
  for (const auto& c : refused) EXPECT_EQ(Calc({"--batch"}, std::string(c.line) + "\n").out, std::string(c.answer) + "\n");
}

// The help is made from the calculations' descriptions: every calculation
// and option is named, and each calculation's own help gives each input with
// its default (written with the separator), its choices, and each output.
TEST(CliEngineering, HelpNamesEveryCalculationOptionAndOutput) {
  // The general help must name each calculation word with blanks around it.
  const std::string help = Calc({"--help"}).out;
  for (const CalculationDescription& c : Calculations()) {
    EXPECT_NE(help.find("  " + std::string(c.word) + " "), std::string::npos) << c.word;
    // Each calculation's own help is taken under ',' so its defaults can be compared with
    // DefaultText(input, ',').
    const std::string own = Calc({std::string(c.word), "--help", "--separator", ","}).out;
    EXPECT_NE(own.find(c.title), std::string::npos) << c.word;
    for (const InputDescription& input : c.inputs) {
      const std::string option = "--" + std::string(input.option);
      EXPECT_NE(help.find(option), std::string::npos) << option;
      EXPECT_NE(own.find("  " + option + " "), std::string::npos) << c.word << option;
      // Inputs with an empty default show no bracketed default, so they are skipped here.
      if (!input.byDefault.empty()) {
        const std::string shown = DefaultText(input, ',');
        EXPECT_NE(own.find("[" + shown + "]"), std::string::npos) << c.word << option;
      }
      for (const ChoiceDescription& choice : input.choices) {
        // One-character choice words, such as list indices, would match almost anywhere, so only
        // longer ones are checked.
        if (choice.word.size() > 1) {
          EXPECT_NE(own.find(choice.word), std::string::npos) << choice.word;
        }
      }
    }
    for (const OutputDescription& output : c.outputs) {
      // Each output key must appear on its own, indented by two blanks.
      EXPECT_NE(own.find("  " + std::string(output.key) + " "), std::string::npos) << output.key;
    }
  }
  // operation's help says its salt and energy figures are typical.
  EXPECT_NE(Calc({"operation", "--help"}).out.find("typical"), std::string::npos);
}

}  // namespace
}  // namespace zk::cli

// The disinfection check: the tables read as the manual reads them (its
// worked examples H-1, H-2 and H-3 among the cases), the clamping at the
// tables' edges, the contact time, the log inactivations, and the failures
// with the input they name.
#include "core/disinfection_ct.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "core/field_value.h"
#include "calculation_run.h"
#include "core/calculations.h"
#include "numtext/failures.h"
#include "numtext/number_text.h"

namespace zk {
namespace {

// One tank or pipe, as the check took it before it knew segments: the
// cases below were written for it, and a plant of one part still answers
// them so.
struct Tank {
  std::string flow = "40";
  int flowUnit = 0;
  std::string volume = "100";
  bool pipe = false;
  std::string length;
  std::string diameter;
  std::string baffling = "0,3";
  std::string residual = "0,50";
  std::string temperature = "10";
  std::string ph = "7,5";
  CtMethod method = CtMethod::Conservative;
};

CtInputs Plant(const Tank& tank) {
  CtInputs in;
  in.flow = tank.flow;
  in.flowUnit = tank.flowUnit;
  in.method = tank.method;
  CtSegmentInputs segment;
  segment.residual = tank.residual;
  segment.temperature = tank.temperature;
  segment.ph = tank.ph;
  segment.parts.push_back({tank.pipe, tank.volume, tank.length, tank.diameter, tank.baffling});
  in.segments.push_back(segment);
  return in;
}

// A run of the check: the figures of a plant of one part in the order the
// request writes them (those that are there), the verdicts as "yes", "no" or
// "-" (not required), or the failure with its input.
struct CtRun : CalculationRun {
  CtResult figures;
  int segment = 0;
  int part = 0;
};

CtRun RunPlant(const CtInputs& in, char separator = ',') {
  CtRun run;
  try {
    run.figures = CalculateCt(in, separator);
    const CtResult& f = run.figures;
    const auto text = [&run](const std::optional<std::string>& value) {
      if (value) run.values.push_back(*value);
    };
    const auto answer = [&run](const std::optional<bool>& met) {
      run.values.push_back(!met ? "-" : *met ? "yes" : "no");
    };
    run.values.push_back(f.contactMinutes);
    text(f.ctAchieved);
    text(f.ctRequiredGiardia);
    text(f.giardiaLogs);
    text(f.ctRequiredVirus);
    text(f.virusLogs);
    text(f.minimumVolume);
    answer(f.giardiaMet);
    answer(f.virusMet);
  } catch (const Exception& e) {
    run.failure = std::string(e.ClassName()) + ": " + e.Message();
    run.field = e.Field();
    run.segment = e.Segment();
    run.part = e.Part();
  }
  return run;
}

CtRun Check(const Tank& tank, char separator = ',') { return RunPlant(Plant(tank), separator); }

// The inputs of the manual's Appendix H examples: 6 °C, pH 6,7, 0,9 mg/l.
Tank AppendixH(CtMethod method) {
  Tank in;
  in.temperature = "6";
  in.ph = "6,7";
  in.residual = "0,9";
  in.method = method;
  return in;
}

using namespace std::string_literals;
using Texts = std::vector<std::string>;

// The worked examples through the whole calculation: the CT required for
// Giardia is the third output. 40 l/s through 100 m³ at 0,3 gives T10 12,5.
TEST(CtCheck, TheManualsWorkedExamples) {
  const struct {
    CtMethod method;
    const char* giardia;  // the manual's answer
    const char* virus;
  } cases[] = {
      {CtMethod::Conservative, "149,0", "8,0"},   // H-1: 5 °C, pH 7,0, 1,0 mg/l
      {CtMethod::Interpolation, "126,5", "7,6"},  // H-2
      {CtMethod::Regression, "134,0", "7,6"},     // H-3
  };
  for (const auto& c : cases) {
    const CtRun run = Check(AppendixH(c.method));
    ASSERT_EQ(run.failure, "");
    EXPECT_EQ(run.values[2], c.giardia) << static_cast<int>(c.method);
    EXPECT_EQ(run.values[4], c.virus) << static_cast<int>(c.method);
  }
  // Unrounded: the interpolation 126,52 (the manual rounds its steps and
  // still prints 126,5), the regression 133,997.
  const CtConditions h{6, 6.7, 0.9};
  EXPECT_EQ(FormatQuantity(RequiredCtGiardia(h, CtMethod::Conservative, ','), ','), "149");
  EXPECT_EQ(FormatFixed(RequiredCtGiardia(h, CtMethod::Interpolation, ','), 2, ','), "126,52");
  EXPECT_EQ(FormatFixed(RequiredCtGiardia(h, CtMethod::Regression, ','), 3, ','), "133,997");
}

std::string Giardia(double temperature, double ph, double residual, CtMethod method, int decimals) {
  return FormatFixed(RequiredCtGiardia({temperature, ph, residual}, method, ','), decimals, ',');
}

// Conservative: the temperature down, the pH and the residual up to table
// values; a value on the table is its own row or column.
TEST(CtCheck, ConservativeReadsTheNextSaferCell) {
  const struct {
    double temperature, ph, residual;
    const char* ct;
  } cases[] = {
      {6, 6.7, 0.9, "149"},     // H-1: 5 °C, pH 7,0, 1,0
      {0.5, 6.0, 0.8, "145"},   // Example 5-1
      {10, 7.5, 1.0, "134"},    // on the table
      {12, 7.1, 1.05, "137"},   // 10 °C, pH 7,5, 1,2
      {24.9, 8.9, 2.95, "146"},  // 20 °C, pH 9,0, 3,0
      {25, 9.0, 3.0, "97"},     // the last cell
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Giardia(c.temperature, c.ph, c.residual, CtMethod::Conservative, 0), c.ct)
        << c.temperature << " °C, pH " << c.ph << ", " << c.residual << " mg/l";
  }
}

// Interpolation in pH, then temperature, then residual: the manual's steps
// of Example H-2 one by one, and table values exactly at table coordinates.
TEST(CtCheck, InterpolationFollowsExampleH2StepByStep) {
  const struct {
    double temperature, ph, residual;
    const char* ct;
  } cases[] = {
      {5, 6.7, 0.8, "131,60"},   // step 1: 122 + (146 − 122) × 0,2 ÷ 0,5
      {10, 6.7, 0.8, "99,20"},   // step 2: 92 + (110 − 92) × 0,2 ÷ 0,5
      {6, 6.7, 0.8, "125,12"},   // step 3: 131,6 + (99,2 − 131,6) × 1 ÷ 5
      {6, 6.7, 1.0, "127,92"},   // step 4
      {6, 6.7, 0.9, "126,52"},   // step 5 (the manual, rounding each step, prints 126,5)
      {10, 7.5, 1.0, "134,00"},  // a table cell
      {25, 9.0, 3.0, "97,00"},   // the last cell
      {22.5, 6.0, 0.4, "30,00"},  // halfway between 36 (20 °C) and 24 (25 °C)
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Giardia(c.temperature, c.ph, c.residual, CtMethod::Interpolation, 2), c.ct)
        << c.temperature << " °C, pH " << c.ph << ", " << c.residual << " mg/l";
  }
}

// Smith et al. as Appendix H gives it, with its switch at 12,5 °C (the two
// branches do not meet there).
TEST(CtCheck, RegressionBothBranches) {
  const struct {
    double temperature, ph, residual;
    const char* ct;
  } cases[] = {
      {6, 6.7, 0.9, "133,997"},  // H-3, printed as 134
      {12.4, 7, 1, "99,213"},    // 1,059 × (12,006 + e^(2,46 − 0,9052 + 0,125 + 2,723))
      {12.5, 7, 1, "96,563"},    // 1,083 × (−2,261 + e^(2,69 − 0,8125 + 0,111 + 2,527))
      {20, 7, 1, "58,360"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Giardia(c.temperature, c.ph, c.residual, CtMethod::Regression, 3), c.ct)
        << c.temperature << " °C, pH " << c.ph << ", " << c.residual << " mg/l";
  }
}

// Below the first temperature, pH and residual, and above the last
// temperature, every method reads the table's edge: the inputs are clamped
// first (0,5-25 °C, pH from 6,0, residual from 0,4 mg/l).
TEST(CtCheck, InputsAreClampedToTheTablesEdges) {
  const struct {
    double temperature, ph, residual;
    const char *conservative, *interpolation, *regression;
  } cases[] = {
      {0, 5.5, 0.2, "137,000", "137,000", "142,363"},     // as 0,5 °C, pH 6,0, 0,4 mg/l
      {-5, 2, 0, "137,000", "137,000", "142,363"},        // the same
      {30, 6.0, 0.4, "24,000", "24,000", "26,201"},       // as 25 °C
      {100, 9.0, 3.0, "97,000", "97,000", "110,478"},     // as 25 °C, pH 9,0, 3,0 mg/l
      {0.5, 9.0, 3.0, "552,000", "552,000", "589,128"},   // the largest cell, not clamped
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Giardia(c.temperature, c.ph, c.residual, CtMethod::Conservative, 3), c.conservative) << c.temperature;
    EXPECT_EQ(Giardia(c.temperature, c.ph, c.residual, CtMethod::Interpolation, 3), c.interpolation) << c.temperature;
    EXPECT_EQ(Giardia(c.temperature, c.ph, c.residual, CtMethod::Regression, 3), c.regression) << c.temperature;
  }
}

// Table B-2, pH 6-9: down to a table temperature, or linear in temperature
// (interpolation and regression alike), clamped to 0,5-25 °C.
TEST(CtCheck, VirusTable) {
  const struct {
    double temperature;
    const char *conservative, *linear;
  } cases[] = {
      {6, "8,0", "7,6"},     // 8 + (6 − 8) × 1 ÷ 5
      {12.5, "6,0", "5,0"},  // between 6 (10 °C) and 4 (15 °C)
      {22.5, "3,0", "2,5"},
      {0.5, "12,0", "12,0"},
      {0, "12,0", "12,0"},
      {30, "2,0", "2,0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFixed(RequiredCtVirus(c.temperature, CtMethod::Conservative), 1, ','), c.conservative);
    EXPECT_EQ(FormatFixed(RequiredCtVirus(c.temperature, CtMethod::Interpolation), 1, ','), c.linear);
    EXPECT_EQ(FormatFixed(RequiredCtVirus(c.temperature, CtMethod::Regression), 1, ','), c.linear);
  }
}

// A typed "6,5" or "0,8" is that column or row exactly, whatever the
// separator: 5 °C, pH 6,5, 0,8 mg/l is 122 by every table method; a hair
// above pH 6,5 is the next column for the conservative estimate.
TEST(CtCheck, TypedCoordinatesSelectTheirRowExactly) {
  for (const auto& [ph, residual, separator] :
       {std::tuple{"6,5", "0,8", ','}, {"6.5", "0.8", '.'}, {"6,50", "0,80", ','}, {"65E-1", "8E-1", '.'}}) {
    for (CtMethod method : {CtMethod::Conservative, CtMethod::Interpolation}) {
      Tank in;
      in.temperature = "5"s;
      in.ph = ph;
      in.residual = residual;
      in.baffling = separator == ',' ? "0,3" : "0.3";
      in.method = method;
      const CtRun run = Check(in, separator);
      ASSERT_EQ(run.failure, "") << ph;
      EXPECT_EQ(run.values[2], separator == ',' ? "122,0" : "122.0") << ph << " " << static_cast<int>(method);
    }
  }
  Tank above;
  above.temperature = "5"s;
  above.ph = "6,5000001";
  above.residual = "0,8";
  EXPECT_EQ(Check(above).values[2], "146,0");  // 5 °C, pH 7,0, 0,8 mg/l
}

// At every cell of Table B-1, typed as a user types its coordinates, the
// interpolation is the cell itself to the last bit, as is the conservative
// estimate: a coordinate that differed from the typed number by a unit in
// its last place would move the interpolation off the cell.
TEST(CtCheck, EveryCellReadsExactlyAtItsTypedCoordinates) {
  const char* temperatures[] = {"0,5", "5", "10", "15", "20", "25"};
  const char* phs[] = {"6", "6,5", "7", "7,5", "8", "8,5", "9"};
  const char* residuals[] = {"0,4", "0,6", "0,8", "1",   "1,2", "1,4", "1,6",
                             "1,8", "2",   "2,2", "2,4", "2,6", "2,8", "3"};
  int cells = 0;
  for (const char* t : temperatures) {
    for (const char* ph : phs) {
      for (const char* c : residuals) {
        const CtConditions at{FieldValue(t, ',', "temperature"), FieldValue(ph, ',', "ph"),
                              FieldValue(c, ',', "residual")};
        const Extended cell = RequiredCtGiardia(at, CtMethod::Conservative, ',');
        ASSERT_EQ(RequiredCtGiardia(at, CtMethod::Interpolation, ','), cell) << t << " °C, pH " << ph << ", " << c;
        ASSERT_EQ(cell, Trunc(cell)) << t << " °C, pH " << ph << ", " << c;  // the table's whole numbers
        ++cells;
      }
    }
  }
  EXPECT_EQ(cells, 588);
  EXPECT_EQ(RequiredCtGiardia({FieldValue("0,5", ',', "t"), FieldValue("6,5", ',', "ph"), FieldValue("0,6", ',', "c")},
                              CtMethod::Interpolation, ','),
            168);  // Table B-1's value where its excerpts print 169
}

// T10 = V ÷ Q × BF with Q in m³/min, from each unit; a pipe's volume is
// π (d/2000)² L; the conditions of Table 4-2 by their words.
TEST(CtCheck, ContactTimeFromEachUnitAndAPipe) {
  const struct {
    const char* flow;
    int unit;
    const char* volume;  // nullptr: the pipe of 1000 m and 200 mm
    const char* baffling;
    const char *minutes, *achieved;  // the residual is 0,50 mg/l
  } cases[] = {
      {"50", 0, "447", "plug", "149,0", "74,5"},        // Q = 3 m³/min
      {"3000", 1, "30", "unbaffled", "1,0", "0,5"},     // 3000 l/min
      {"180", 2, "300", "average", "50,0", "25,0"},     // 180 m³/h
      {"4320", 3, "210", "superior", "49,0", "24,5"},   // 4320 m³/dan
      // 0,3 is stored just below it: C × T10 is 22,3499…9 in binary, 22,35 in
      // the fifteen digits the number text shows, and rounds as 22,35 does.
      {"50", 0, "447", "poor", "44,7", "22,4"},
      {"50", 0, "447", "0,25", "37,3", "18,6"},         // 37,25 away from zero; 18,625 too
      {"50", 0, "447", "1", "149,0", "74,5"},
      {"10", 0, nullptr, "plug", "52,4", "26,2"},       // 31,4159 m³ ÷ 0,6 m³/min
  };
  for (const auto& c : cases) {
    Tank in;
    in.flow = c.flow;
    in.flowUnit = c.unit;
    in.baffling = c.baffling;
    if (c.volume != nullptr) {
      in.volume = c.volume;
    } else {
      in.pipe = true;
      in.length = "1000";
      in.diameter = "200";
      in.volume = "not read";
    }
    const CtRun run = Check(in);
    ASSERT_EQ(run.failure, "") << c.flow << " " << c.baffling;
    EXPECT_EQ(run.values[0], c.minutes) << c.flow << " " << c.baffling;
    EXPECT_EQ(run.values[1], c.achieved) << c.flow << " " << c.baffling;
  }
}

// 50 l/s through 447 m³ in plug flow is T10 = 149 min; at 5 °C, pH 7,0
// that is exactly the CT of 3-log Giardia with 1 mg/l (conservative). Logs
// are shown down to 0,01 and the smallest volume up to 0,1 m³, each from its
// fifteen digits, so that neither promises more than there is.
TEST(CtCheck, LogsMetAndTheSmallestVolume) {
  const struct {
    const char* residual;
    Texts values;
  } cases[] = {
      // 3 × 149 ÷ 149 is 3: met; the smallest volume is the one given.
      {"1", {"149,0", "149,0", "149,0", "3,00", "8,0", "74,50", "447,0", "yes", "yes"}},
      // 0,99 reads the 1,0 row as well: 2,97 logs, not met; 4 × 147,51 ÷ 8 =
      // 73,755 shown down; 447 ÷ 0,99 = 451,51… shown up.
      {"0,99", {"149,0", "147,5", "149,0", "2,97", "8,0", "73,75", "451,6", "no", "yes"}},
      // 2 mg/l: 298 against 165 (the 2,0 row): 5,418… logs; 165 ÷ 2 × 3 m³/min.
      {"2", {"149,0", "298,0", "165,0", "5,41", "8,0", "149,00", "247,5", "yes", "yes"}},
      // No residual: no CT, no volume can give it (a note says so).
      {"0", {"149,0", "0,0", "139,0", "0,00", "8,0", "0,00", "no", "no"}},
  };
  for (const auto& c : cases) {
    Tank in;
    in.flow = "50";
    in.volume = "447";
    in.baffling = "plug";
    in.temperature = "5";
    in.ph = "7";
    in.residual = c.residual;
    const CtRun run = Check(in);
    EXPECT_EQ(run.failure, "") << c.residual;
    EXPECT_EQ(run.values, c.values) << c.residual;
  }
  Tank zero;
  zero.residual = "0";
  const CtRun run = Check(zero);
  EXPECT_FALSE(run.figures.minimumVolume);
  ASSERT_EQ(run.figures.notes.size(), 1u);
  EXPECT_EQ(run.figures.notes[0].code, "no-minimum-volume");
}

TEST(CtCheck, DefaultsAsDocumented) {
  const CtRun run = Check(Tank{});
  EXPECT_EQ(run.values, (Texts{"12,5", "6,3", "128,0", "0,14", "6,0", "4,16", "2048,0", "no", "yes"}));
  EXPECT_EQ(RunPlant(CtInputs{}).values, run.values);  // no segment given: one tank of 100 m³, poorly baffled
  EXPECT_EQ(run.figures.giardiaTarget, "3");
  EXPECT_EQ(run.figures.virusTarget, "4");
  EXPECT_EQ(run.figures.whoMet, false);  // 12,5 min
}

// The figures never contradict their verdict: a tank of the smallest volume
// shown meets the target it was sized for, though 2,4 m³/min and 0,3 leave
// its logs a few units below 3 or 4 in binary; a tank 0,1 m³ smaller shows
// logs below the target and is not met. Once "3,00" stood beside "ne" for
// 2047,9 m³ (2,99985 logs rounded up), and "853,3" was offered as the
// smallest volume where it gave 2,9996 logs.
TEST(CtCheck, TheSmallestVolumeMeetsItsTarget) {
  const struct {
    const char* flow;
    const char* volume;
    const char* baffling;
    const char* residual;
    const char* logs;  // Giardia, virus
    const char* met;
  } cases[] = {
      {"40", "2048", "0,3", "0,50", "3,00 85,33", "yes yes"},   // the defaults' smallest volume: CT 128 of 128
      {"40", "2047,9", "0,3", "0,50", "2,99 85,32", "no yes"},  // 2,99985…
      {"40", "96", "0,3", "0,50", "0,14 4,00", "no yes"},       // CT 6 of 6 for viruses
      {"40", "95,99", "0,3", "0,50", "0,14 3,99", "no no"},     // once "4,00" and "ne"
      {"40", "96", "plug", "0,15", "0,14 4,00", "no yes"},      // 0,15 × 40 min, the same CT
      {"40", "96", "0,3", "0,15", "0,04 1,20", "no no"},
      {"20", "853,4", "0,3", "0,6", "3,00 85,34", "yes yes"},   // the smallest volume of 20 l/s at 0,6 mg/l
      {"20", "853,3", "0,3", "0,6", "2,99 85,33", "no yes"},    // once "128,0 = 128,0, 3,00 log, ne"
  };
  for (const auto& c : cases) {
    Tank in;
    in.flow = c.flow;
    in.volume = c.volume;
    in.baffling = c.baffling;
    in.residual = c.residual;
    const CtRun run = Check(in);
    ASSERT_EQ(run.failure, "") << c.volume;
    EXPECT_EQ(run.values[3] + " " + run.values[5], c.logs) << c.volume;
    EXPECT_EQ(run.values[7] + " " + run.values[8], c.met) << c.volume;
  }
  Tank twenty;
  twenty.flow = "20";
  twenty.residual = "0,6";
  EXPECT_EQ(Check(twenty).figures.minimumVolume, "853,4");
}

// Each input is read and checked in turn; the first that fails is named,
// with its segment and part, before anything is computed.
TEST(CtCheck, FailuresNameTheirInput) {
  const struct {
    void (*change)(Tank&);
    const char* failure;
    const char* field;
  } cases[] = {
      {[](Tank& in) { in.flow = "abc"; }, "EConvertError: 'abc' is not a valid floating point value", "flow"},
      {[](Tank& in) { in.flow = "0"; }, "ERangeError: Potrošnja vode: mora biti veća od 0", "flow"},
      {[](Tank& in) { in.flow = "-5"; }, "ERangeError: Potrošnja vode: mora biti veća od 0", "flow"},
      {[](Tank& in) { in.flow = "Protok vode"; }, "ERangeError: Potrošnja vode: mora biti veća od 0", "flow"},
      // Above 0 as typed, 0 once in l/s: refused as 0, not divided by.
      {[](Tank& in) {
         in.flow = "1E-323";
         in.flowUnit = 1;
       },
       "ERangeError: Potrošnja vode: mora biti veća od 0", "flow"},
      {[](Tank& in) { in.flowUnit = -1; }, "ERangeError: Jedinica mere protoka (J/M): nije izabrana", "unit"},
      {[](Tank& in) { in.flowUnit = 4; }, "ERangeError: Jedinica mere protoka (J/M): nije izabrana", "unit"},
      {[](Tank& in) {
         in.flowUnit = -1;
         in.flow = "x";
       },
       "EConvertError: 'x' is not a valid floating point value", "flow"},
      {[](Tank& in) { in.volume = "0"; }, "ERangeError: Zapremina rezervoara (m³): mora biti veća od 0", "volume"},
      {[](Tank& in) { in.volume = "1E400"; }, "EOverflow: Floating point overflow", "volume"},
      {[](Tank& in) {
         in.pipe = true;
         in.diameter = "200";
       },
       "EConvertError: '' is not a valid floating point value", "length"},
      {[](Tank& in) {
         in.pipe = true;
         in.length = "0";
         in.diameter = "200";
       },
       "ERangeError: Dužina cevovoda (m): mora biti veća od 0", "length"},
      {[](Tank& in) {
         in.pipe = true;
         in.length = "10";
         in.diameter = "-1";
       },
       "ERangeError: Unutrašnji prečnik cevovoda (mm): mora biti veći od 0", "diameter"},
      {[](Tank& in) { in.baffling = "0"; },
       "ERangeError: Faktor pregrađenosti (T10/T): mora biti veći od 0 i najviše 1", "baffling"},
      {[](Tank& in) { in.baffling = "1,01"; },
       "ERangeError: Faktor pregrađenosti (T10/T): mora biti veći od 0 i najviše 1", "baffling"},
      {[](Tank& in) { in.baffling = "good"; }, "EConvertError: 'good' is not a valid floating point value",
       "baffling"},
      {[](Tank& in) { in.residual = "-0,1"; },
       "ERangeError: Rezidual na izlazu segmenta (mg/l): ne može biti negativan", "residual"},
      {[](Tank& in) { in.residual = "3,01"; },
       "ERangeError: Rezidual na izlazu segmenta (mg/l): izvan opsega tabele (najviše 3,0)", "residual"},
      {[](Tank& in) { in.residual = "100,5"; },
       "ERangeError: Rezidual na izlazu segmenta (mg/l): izvan opsega (od 0 do 100)", "residual"},
      {[](Tank& in) { in.temperature = "x"; }, "EConvertError: 'x' is not a valid floating point value",
       "temperature"},
      // What no water is: refused, never clamped to a table's edge.
      {[](Tank& in) { in.temperature = "-0,1"; }, "ERangeError: Temperatura vode (°C): izvan opsega (od 0 do 50)",
       "temperature"},
      {[](Tank& in) { in.temperature = "1E23"; }, "ERangeError: Temperatura vode (°C): izvan opsega (od 0 do 50)",
       "temperature"},
      {[](Tank& in) { in.ph = "-5"; }, "ERangeError: pH vode: izvan opsega (od 0 do 14)", "ph"},
      {[](Tank& in) { in.ph = "14,1"; }, "ERangeError: pH vode: izvan opsega (od 0 do 14)", "ph"},
      {[](Tank& in) { in.ph = "9,01"; }, "ERangeError: pH vode: izvan opsega tabele (najviše 9,0)", "ph"},
      {[](Tank& in) { in.ph = ""; }, "EConvertError: '' is not a valid floating point value", "ph"},
      // The first of two failing inputs is named.
      {[](Tank& in) {
         in.residual = "5";
         in.ph = "10";
       },
       "ERangeError: Rezidual na izlazu segmenta (mg/l): izvan opsega tabele (najviše 3,0)", "residual"},
  };
  for (const auto& c : cases) {
    Tank in;
    c.change(in);
    const CtRun run = Check(in);
    EXPECT_TRUE(run.values.empty()) << c.failure;
    EXPECT_EQ(run.failure, c.failure);
    EXPECT_EQ(run.field, c.field) << c.failure;
    const bool whole = run.field == "flow" || run.field == "unit";
    const bool part = run.field == "volume" || run.field == "length" || run.field == "diameter" ||
                      run.field == "baffling";
    EXPECT_EQ(run.segment, whole ? 0 : 1) << c.failure;
    EXPECT_EQ(run.part, part ? 1 : 0) << c.failure;
  }
  // The last row and column themselves, and any temperature of water, are inside.
  for (const auto& [residual, ph, temperature] :
       {std::tuple{"3", "9", "10"}, {"3,0", "9,0", "0"}, {"0", "2", "50"}, {"0", "0", "25"}}) {
    Tank in;
    in.residual = residual;
    in.ph = ph;
    in.temperature = temperature;
    EXPECT_EQ(Check(in).failure, "") << residual << " " << ph << " " << temperature;
  }
  // The limit is written with the separator in use.
  Tank point;
  point.baffling = "0.3";
  point.residual = "0.5";
  point.ph = "9.5";
  EXPECT_EQ(Check(point, '.').failure, "ERangeError: pH vode: izvan opsega tabele (najviše 9.0)");
  // The table reading fails the same way for any caller.
  try {
    RequiredCtGiardia({10, 7, 3.5}, CtMethod::Regression, ',');
    ADD_FAILURE() << "a residual beyond the table was read";
  } catch (const ERangeError& e) {
    EXPECT_EQ(e.Field(), "residual");
  }
}

TEST(CtCheck, WordsOfTheTables) {
  EXPECT_EQ(CtMethodFromName("conservative"), CtMethod::Conservative);
  EXPECT_EQ(CtMethodFromName("interpolation"), CtMethod::Interpolation);
  EXPECT_EQ(CtMethodFromName("regression"), CtMethod::Regression);
  EXPECT_EQ(CtMethodFromName("Regression"), std::nullopt);
  const struct {
    const char* word;
    const char* factor;
  } conditions[] = {{"unbaffled", "0.1"}, {"poor", "0.3"}, {"average", "0.5"}, {"superior", "0.7"}, {"plug", "1.0"}};
  for (const auto& c : conditions) EXPECT_EQ(BafflingFactorText(c.word), c.factor);
  EXPECT_EQ(BafflingFactorText("perfect"), std::nullopt);
  EXPECT_EQ(BafflingFactorText(""), std::nullopt);
}

}  // namespace
}  // namespace zk

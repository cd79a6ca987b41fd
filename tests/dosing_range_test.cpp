// The dosing range: the pairs of the peak flow, those that run at the
// lowest flow with its own dose, their frequency against the lowest their
// turndown allows, decided on the figures as shown, and the inputs refused.
#include "core/dosing_range.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <variant>
#include <vector>

#include "calculation_run.h"
#include "numtext/failures.h"
#include "numtext/number_text.h"

namespace zk {
namespace {

using namespace std::string_literals;
using Texts = std::vector<std::string>;

// Outputs in the documented order, each once.
CalculationRun Dose(const RangeInputs& in, char separator = ',') {
  int expected = 0;
  return RunCalculation<RangeOutput>(
      [&](auto sink, const NoteSink& note) { CalculateDosingRange(in, separator, sink, note); },
      [&](RangeOutput which) { EXPECT_EQ(static_cast<int>(which), expected++); });
}

// By hand: 1 mg/l at 40 l/s is 14,4 l/h of solution, 0,36 l/h per l/s; a
// pair runs trunc(S ÷ (E × C ÷ 100)) + 1 working pumps.
TEST(DosingRange, ByHand) {
  const struct {
    void (*change)(RangeInputs&);
    // pairs, frequency at the peak, at the lowest flow, lowest allowed, within, pairs running then, turndown
    Texts values;
    Texts notes;  // beyond the two that say the lowest flow's dose is the peak's
  } cases[] = {
      // One pair of 15 l/h pumps at 96 %; 10 l/s: 3,6 l/h, 24 % against 100 ÷ 10; a pump of 15 l/h at 3,6 l/h
      // needs 100 ÷ 24 = 4,17, up to 1:4,2.
      {[](RangeInputs& in) { in.minFlow = "10"s; }, {"1", "96 %", "24,0 %", "10,0 %", "yes", "1", "1:4,2"}, {}},
      // 2,16 l/h is 14,4 %; 100 ÷ 14,4 = 6,94, up to 1:7,0.
      {[](RangeInputs& in) { in.minFlow = "6"s; }, {"1", "96 %", "14,4 %", "10,0 %", "yes", "1", "1:7,0"}, {}},
      // 1,44 l/h is 9,6 %, short of 10 %.
      {[](RangeInputs& in) { in.minFlow = "4"s; }, {"1", "96 %", "9,6 %", "10,0 %", "no", "1", "1:10,5"}, {}},
      {[](RangeInputs& in) {
         in.minFlow = "10"s;
         in.turndown = "4"s;
       },
       {"1", "96 %", "24,0 %", "25,0 %", "no", "1", "1:4,2"}, {}},
      // 1:3 allows 33,33…, written up to 33,4 %.
      {[](RangeInputs& in) {
         in.minFlow = "10"s;
         in.turndown = "3"s;
       },
       {"1", "96 %", "24,0 %", "33,4 %", "no", "1", "1:4,2"}, {}},
      {[](RangeInputs& in) {
         in.minFlow = "40"s;
         in.turndown = "1"s;
       },
       {"1", "96 %", "96,0 %", "100,0 %", "no", "1", "1:1,1"}, {}},
      // Pumps of 2,5 l/h at 200 l/s: 72 l/h needs 29 pairs; at 20 l/s 7,2 l/h needs 3 of them, each at
      // 96 %, and the other 26 are switched off. (72 ÷ 29) ÷ (7,2 ÷ 3) = 1,034… up to 1:1,1.
      {[](RangeInputs& in) {
         in.flow = "200"s;
         in.minFlow = "20"s;
         in.pumpIndex = 3;
       },
       {"29", "99 %", "96,0 %", "10,0 %", "yes", "3", "1:1,1"}, {}},
      // Pumps of 5 l/h at 30 %: 1,5 l/h a pump. The peak's 14,4 l/h needs 10 pairs (28,8 %, 28 % as the
      // dosing page truncates it); 3,6 l/h needs 3, at 3,6 ÷ 3 ÷ 5 = 24 % by hand, which the binary value
      // lies just below: written from its fifteen digits, 24,0 %, at least 100 ÷ 4,2 = 23,8… written up to
      // 23,9 %. (100 ÷ 24 = 1:4,2.)
      {[](RangeInputs& in) {
         in.minFlow = "10"s;
         in.pumpIndex = 1;
         in.efficiency = "30"s;
         in.turndown = "4,2"s;
       },
       {"10", "28 %", "24,0 %", "23,9 %", "yes", "3", "1:4,2"}, {}},
      // Three pairs of 5 l/h at the peak (95 % for 96 by the binary 14,4); one runs at 10 l/s, at 72 %.
      {[](RangeInputs& in) {
         in.minFlow = "10"s;
         in.pumpIndex = 1;
         in.turndown = "4,2"s;
       },
       {"3", "95 %", "72,0 %", "23,9 %", "yes", "1", "1:1,4"}, {}},
      // Half efficiency: two pairs at the peak; at 10 l/s one runs at 3,6 ÷ 15 = 24 %.
      {[](RangeInputs& in) {
         in.minFlow = "10"s;
         in.efficiency = "50"s;
       },
       {"2", "48 %", "24,0 %", "10,0 %", "yes", "1", "1:4,2"}, {}},
      // The custom capacity, and the lowest flow in m³/h as the peak flow.
      {[](RangeInputs& in) {
         in.pumpIndex = 5;
         in.customCapacity = " 20"s;
         in.flow = "144"s;
         in.flowUnit = 2;
         in.minFlow = "36"s;
       },
       {"1", "72 %", "18,0 %", "10,0 %", "yes", "1", "1:5,6"}, {}},
      // 175 l/min is 1,05 l/h of solution, 7 % of 15 l/h: the volume as shown.
      {[](RangeInputs& in) {
         in.flow = "2400"s;
         in.flowUnit = 1;
         in.minFlow = "175"s;
       },
       {"1", "96 %", "7,0 %", "10,0 %", "no", "1", "1:14,3"}, {}},
      // A dose of its own at the lowest flow: 20 l/s with 1,5 + 0,5 mg/l is 14,4 l/h, as much as the peak's.
      {[](RangeInputs& in) {
         in.minFlow = "20"s;
         in.minResidual = "1,5"s;
       },
       {"1", "96 %", "96,0 %", "10,0 %", "yes", "1", "1:1,1"}, {}},
      // A dose at the lowest flow that needs more than the peak's pairs: 40 l/s with 2 + 0,5 mg/l is 36 l/h,
      // all on the one pair, at 240 %; no pump doses that: not within range,
      // no turndown, and a note.
      {[](RangeInputs& in) {
         in.minFlow = "40"s;
         in.minResidual = "2"s;
       },
       {"1", "96 %", "240,0 %", "10,0 %", "no", "1"}, {"low-flow-exceeds-peak", "low-flow-beyond-capacity"}},
      // Nothing dosed at the lowest flow: no turndown to tell.
      {[](RangeInputs& in) { in.minFlow = "0"s; }, {"1", "96 %", "0,0 %", "10,0 %", "no", "1"},
       {"turndown-not-calculated"}},
      {[](RangeInputs& in) {
         in.minFlow = "10"s;
         in.minResidual = "0"s;
         in.minDemand = "0"s;
       },
       {"1", "96 %", "0,0 %", "10,0 %", "no", "1"}, {"turndown-not-calculated"}},
  };
  for (const auto& c : cases) {
    RangeInputs in;
    c.change(in);
    const CalculationRun run = Dose(in);
    EXPECT_EQ(run.failure, "") << in.minFlow;
    EXPECT_EQ(run.values, c.values) << in.minFlow << " 1:" << in.turndown;
    Texts notes;
    if (in.minResidual.empty()) notes.push_back("min-residual-as-peak");
    if (in.minDemand.empty()) notes.push_back("min-demand-as-peak");
    notes.insert(notes.end(), c.notes.begin(), c.notes.end());
    EXPECT_EQ(run.notes, notes) << in.minFlow;
  }
}

// The notes name what was taken, with the separator in use.
TEST(DosingRange, NotesInWords) {
  RangeInputs in;
  in.minFlow = "40"s;
  in.demand = "0,25"s;
  in.minResidual = "2"s;
  EXPECT_EQ(Dose(in).texts,
            (Texts{"Hlorna potreba pri najmanjem protoku nije upisana: uzeta je kao pri maksimalnom protoku, 0,25 mg/l.",
                   "Pri najmanjem protoku potrebno je 32,4 l/h rastvora, više nego što svi parovi u radu pri "
                   "maksimalnom protoku (1) doziraju pri projektovanom stepenu iskorišćenja; računato je sa njima, pa "
                   "pumpe rade iznad njega: izaberite pumpe prema većoj dozi.",
                  "Pri najmanjem protoku pumpe bi radile na 216,0 % nominalnog protoka: ne mogu da doziraju potrebnu "
                  "količinu, pa opseg regulacije nije izračunat; izaberite pumpe prema većoj dozi."}));
  in.minFlow = "0"s;
  in.minResidual = ""s;
  in.minDemand = "1"s;
  EXPECT_EQ(Dose(in).texts,
            (Texts{"Rezidual hlora pri najmanjem protoku nije upisan: uzet je kao pri maksimalnom protoku, 0,5 mg/l.",
                   "Potreban opseg regulacije nije izračunat: pri najmanjem protoku pumpe ne doziraju (0 %)."}));
}

// Every input of the range's own is checked before anything is delivered;
// then the dosing page's failures, with their own rules.
TEST(DosingRange, FailuresNameTheirInput) {
  const struct {
    void (*change)(RangeInputs&);
    std::size_t delivered;
    const char* failure;
    const char* field;
  } cases[] = {
      {[](RangeInputs& in) { in.flow = "-50"s; }, 0, "ERangeError: Potrošnja vode: mora biti najmanje 0", "flow"},
      {[](RangeInputs& in) { in.minFlow = "abc"s; }, 0, "EConvertError: 'abc' is not a valid floating point value",
       "min-flow"},
      {[](RangeInputs& in) { in.minFlow = ""s; }, 0, "EConvertError: '' is not a valid floating point value",
       "min-flow"},
      {[](RangeInputs& in) { in.minFlow = "-1"s; }, 0,
       "ERangeError: Najmanja časovna potrošnja vode: mora biti najmanje 0", "min-flow"},
      {[](RangeInputs& in) { in.minFlow = "60"s; }, 0,
       "ERangeError: Najmanja časovna potrošnja vode: ne može biti veća od maksimalne časovne potrošnje (40 l/s)",
       "min-flow"},
      {[](RangeInputs& in) {
         in.minFlow = "40,5"s;
         in.flowUnit = 2;
       },
       0,
       "ERangeError: Najmanja časovna potrošnja vode: ne može biti veća od maksimalne časovne potrošnje (40 m3/h)",
       "min-flow"},
      {[](RangeInputs& in) { in.minFlow = "1E300"s; }, 0,
       "ERangeError: Najmanja časovna potrošnja vode: ne može biti veća od maksimalne časovne potrošnje (40 l/s)",
       "min-flow"},
      {[](RangeInputs& in) { in.minFlow = "1E400"s; }, 0, "EOverflow: Floating point overflow", "min-flow"},
      {[](RangeInputs& in) { in.residual = "-0,5"s; }, 0,
       "ERangeError: Zahtevani rezidual hlora (mg/l): mora biti od 0 do 100", "residual"},
      {[](RangeInputs& in) { in.demand = "101"s; }, 0, "ERangeError: Hlorna potreba (mg/l): mora biti od 0 do 100",
       "demand"},
      {[](RangeInputs& in) { in.minResidual = "-1"s; }, 0,
       "ERangeError: Rezidual hlora pri najmanjem protoku (mg/l): mora biti od 0 do 100", "min-residual"},
      {[](RangeInputs& in) { in.minDemand = "x"s; }, 0, "EConvertError: 'x' is not a valid floating point value",
       "min-demand"},
      {[](RangeInputs& in) {
         in.pumpIndex = 5;
         in.customCapacity = "  0"s;
       },
       0, "ERangeError: Kapacitet pumpe (l/h): mora biti više od 0", "capacity"},
      {[](RangeInputs& in) { in.efficiency = "0"s; }, 0,
       "ERangeError: Projektovani stepen iskorišćenja pumpe (%): mora biti više od 0, najviše 100", "efficiency"},
      {[](RangeInputs& in) { in.efficiency = "120"s; }, 0,
       "ERangeError: Projektovani stepen iskorišćenja pumpe (%): mora biti više od 0, najviše 100", "efficiency"},
      {[](RangeInputs& in) { in.turndown = "x"s; }, 0, "EConvertError: 'x' is not a valid floating point value",
       "turndown"},
      {[](RangeInputs& in) { in.turndown = "0,99"s; }, 0,
       "ERangeError: Opseg regulacije pumpe (1:N): mora biti najmanje 1", "turndown"},
      {[](RangeInputs& in) { in.turndown = "-10"s; }, 0,
       "ERangeError: Opseg regulacije pumpe (1:N): mora biti najmanje 1", "turndown"},
      // The first in the order of the rules.
      {[](RangeInputs& in) {
         in.minFlow = "60"s;
         in.turndown = "0"s;
       },
       0,
       "ERangeError: Najmanja časovna potrošnja vode: ne može biti veća od maksimalne časovne potrošnje (40 l/s)",
       "min-flow"},
      // The dosing page's own: no pump, and too many pairs.
      {[](RangeInputs& in) { in.pumpIndex = -1; }, 0, "EZeroDivide: Floating point division by zero", "pump"},
      {[](RangeInputs& in) {
         in.flow = "1E300"s;
         in.minFlow = "1"s;
       },
       0, "EInvalidOp: Invalid floating point operation", "flow"},
  };
  for (const auto& c : cases) {
    RangeInputs in;
    in.minFlow = "10"s;
    c.change(in);
    const CalculationRun run = Dose(in);
    EXPECT_EQ(run.values.size(), c.delivered) << c.failure;
    EXPECT_EQ(run.failure, c.failure);
    EXPECT_EQ(run.field, c.field) << c.failure;
  }
}

// Over random plants: the verdict is the two figures beside it compared as
// they are written, and no more pairs run at the lowest flow than at the
// peak.
TEST(DosingRange, VerdictAgreesWithItsFigures) {
  std::mt19937 random(20261218);
  const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const auto digits = [&](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += static_cast<char>('0' + pick(10));
    return text;
  };
  // Whole part first, then the digits after the comma: each draw in its own
  // statement, so that the plants are the same whatever order a compiler
  // evaluates an expression's operands in.
  const auto decimal = [&](int from, int whole, int places) {
    const std::string units = std::to_string(from + pick(whole));
    return units + "," + digits(places);
  };
  // Turndowns whose 100 ÷ N is a whole or a tenth by hand but not in binary,
  // and any others.
  const char* turndowns[] = {"3", "4,2", "6", "7", "4,16666666666667", "3,03030303030303", "8,33333333333333",
                             "12,5", "2,4390243902439", "20"};
  int within = 0;
  int outside = 0;
  int fewer = 0;
  for (int i = 0; i < 6000; ++i) {
    RangeInputs in;
    const int flowPlaces = pick(3);
    in.flow = decimal(1, 300, flowPlaces);
    in.flowUnit = pick(4);
    in.minFlow = "0," + digits(1 + pick(3));  // a fraction of the flow's first unit: never above it
    in.residual = decimal(0, 3, 2);
    in.demand = decimal(0, 3, 2);
    if (pick(3) == 0) in.minResidual = decimal(0, 3, 2);
    in.grade = pick(3);
    in.pumpIndex = pick(6);
    in.customCapacity = std::to_string(1 + pick(99));
    in.efficiency = std::to_string(10 + pick(91));
    if (pick(2) == 0) {
      in.turndown = turndowns[pick(10)];
    } else {
      in.turndown = decimal(1, 30, 1);
    }
    if (pick(2) == 0) in.minFlow = std::to_string(pick(2)) + in.minFlow.substr(1);
    const CalculationRun run = Dose(in);
    if (!run.failure.empty()) {
      // Only a lowest flow above the peak is refused here.
      EXPECT_EQ(run.field, "min-flow") << run.failure;
      continue;
    }
    ASSERT_GE(run.values.size(), 6u);
    const auto shown = [](const std::string& percent) { return ParseQuantity(percent.substr(0, percent.size() - 2), ','); };
    const bool verdict = run.values[4] == "yes";
    EXPECT_EQ(verdict, shown(run.values[2]) >= shown(run.values[3]))
        << run.values[2] << " " << run.values[3] << " 1:" << in.turndown;
    (verdict ? within : outside) += 1;
    const Extended low = ParseQuantity(run.values[5], ',');
    EXPECT_LE(low, ParseQuantity(run.values[0], ','));
    if (low < ParseQuantity(run.values[0], ',')) ++fewer;
  }
  EXPECT_GT(within, 400);
  EXPECT_GT(outside, 1000);
  EXPECT_GT(fewer, 500);
}

}  // namespace
}  // namespace zk

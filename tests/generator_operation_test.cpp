// Running a generator: the average day's figures from the classic dose, the
// production, class, tank, power and hydrogen of the peak day in the hours
// the generator runs, the notes, and the inputs refused.
#include "core/generator_operation.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <variant>
#include <vector>

#include "calculation_run.h"
#include "core/page_calculations.h"
#include "numtext/failures.h"
#include "numtext/number_text.h"

namespace zk {
namespace {

using namespace std::string_literals;
using Texts = std::vector<std::string>;

// Outputs in the documented order, each once.
CalculationRun Operate(const OperationInputs& in, char separator = ',') {
  int expected = 0;
  return RunCalculation<OperationOutput>(
      [&](auto sink, const NoteSink& note) { CalculateOperation(in, separator, sink, note); },
      [&](OperationOutput which) { EXPECT_EQ(static_cast<int>(which), expected++); });
}

// Each line checks by hand: the defaults dose 144 g/h of chlorine and
// 14,4 l/h of solution (40 l/s × 1 mg/l). Hydrogen: the production in
// kg/h ÷ 70,906 kg/kmol of chlorine × 22,414 m³/kmol, one kmol of hydrogen
// for each of chlorine; the air 99 times that; the power the production in
// kg/h × 5 kWh/kg.
TEST(Operation, FiguresByHand) {
  const struct {
    void (*change)(OperationInputs&);
    Texts values;  // kg/day, g/h, class, salt kg/day, kWh/day, l/day, tank l, salt store kg, kW, H₂ m³/h, air m³/h
    Texts notes;
  } cases[] = {
      // 144 × 24 ÷ 1000 = 3,456 kg; × 3,5 = 12,096 kg salt, × 5 = 17,28 kWh; 14,4 × 24 = 345,6 l; × 30 days of
      // salt. 0,144 kg/h × 5 = 0,72 kW; 0,144 ÷ 70,906 × 22,414 = 0,04551964…, × 99 = 4,5064449…
      {[](OperationInputs&) {},
       {"3,456", "144", "250 g/h", "12,096", "17,28", "345,6", "345,6", "362,88", "0,72", "0,0455196457281471",
        "4,50644492708657"},
       {"ventilation"}},
      // Eight hours a day: 144 × 24 ÷ 8 = 432 g/h while running, a larger class; the 16 hours off draw
      // 14,4 × 16 = 230,4 l, more than half a day's store (172,8 l): the tank holds them.
      {[](OperationInputs& in) {
         in.hours = "8"s;
         in.storageDays = "0,5"s;
       },
       {"3,456", "432", "500 g/h", "12,096", "17,28", "345,6", "230,4", "362,88", "2,16", "0,136558937184441",
        "13,5193347812597"},
       {"off-hours", "ventilation"}},
      // A whole day's store holds the 16 hours: the store decides, with no note.
      {[](OperationInputs& in) { in.hours = "8"s; },
       {"3,456", "432", "500 g/h", "12,096", "17,28", "345,6", "345,6", "362,88", "2,16", "0,136558937184441",
        "13,5193347812597"},
       {"ventilation"}},
      {[](OperationInputs& in) { in.hours = "6"s; },
       {"3,456", "576", "1000 g/h", "12,096", "17,28", "345,6", "345,6", "362,88", "2,88", "0,182078582912588",
        "18,0257797083463"},
       {"ventilation"}},
      {[](OperationInputs& in) { in.hours = "22,5"s; },
       {"3,456", "153,6", "250 g/h", "12,096", "17,28", "345,6", "345,6", "362,88", "0,768", "0,0485542887766903",
        "4,80687458889234"},
       {"ventilation"}},
      // The peak day 1,5 times the average: 216 g/h and a tank of 21,6 × 24 = 518,4 l; what a day costs stays.
      {[](OperationInputs& in) { in.peakDay = "1,5"s; },
       {"3,456", "216", "250 g/h", "12,096", "17,28", "345,6", "518,4", "362,88", "1,08", "0,0682794685922207",
        "6,75966739062985"},
       {"ventilation"}},
      // And 8 hours: 144 × 1,5 × 3 = 648 g/h; the 16 hours off draw 21,6 × 16 = 345,6 l, more than half a
      // peak day's store (259,2 l).
      {[](OperationInputs& in) {
         in.peakDay = "1,5"s;
         in.hours = "8"s;
         in.storageDays = "0,5"s;
       },
       {"3,456", "648", "1000 g/h", "12,096", "17,28", "345,6", "345,6", "362,88", "3,24", "0,204838405776662",
        "20,2790021718895"},
       {"off-hours", "ventilation"}},
      // The maker's figures and the stores.
      {[](OperationInputs& in) {
         in.salt = "3"s;
         in.energy = "4,5"s;
         in.storageDays = "2"s;
         in.saltDays = "7"s;
       },
       {"3,456", "144", "250 g/h", "10,368", "15,552", "345,6", "691,2", "72,576", "0,648", "0,0455196457281471",
        "4,50644492708657"},
       {"ventilation"}},
      // A 4 g/l solution is 2,5 times the volume.
      {[](OperationInputs& in) { in.grade = 0; },
       {"3,456", "144", "250 g/h", "12,096", "17,28", "864", "864", "362,88", "0,72", "0,0455196457281471",
        "4,50644492708657"},
       {"ventilation"}},
      // 250 m³/h with 0,8 + 1,2 mg/l: shown as 500 g/h but just below it in
      // extended, so the class is 500 g/h, as the generator page says.
      {[](OperationInputs& in) {
         in.flow = "250"s;
         in.flowUnit = 2;
         in.residual = "0,80"s;
         in.demand = "1,20"s;
       },
       {"12", "500", "500 g/h", "42", "60", "1200", "1200", "1260", "2,5", "0,158054325444955", "15,6473782190506"},
       {"ventilation"}},
      // One kmol of chlorine an hour: 70 906 m³/h at 1 mg/l is 70,906 kg/h, which gives off 22,414 m³/h of
      // hydrogen, vented with 99 × 22,414 = 2218,986 m³/h of air; 70,906 × 5 = 354,53 kW.
      {[](OperationInputs& in) {
         in.flow = "70906"s;
         in.flowUnit = 2;
       },
       {"1701,744", "70906", "preko 8000 g/h", "5956,104", "8508,72", "170174,4", "170174,4", "178683,12", "354,53",
        "22,414", "2218,986"},
       {"ventilation"}},
      // No unit, or the flow field's placeholder: no flow; one whole day off
      // draws nothing either.
      {[](OperationInputs& in) { in.flowUnit = -1; },
       {"0", "0", "50 g/h", "0", "0", "0", "0", "0", "0", "0", "0"},
       {"ventilation"}},
      {[](OperationInputs& in) {
         in.flow = "Protok vode"s;
         in.hours = "1"s;
         in.storageDays = "0"s;
       },
       {"0", "0", "50 g/h", "0", "0", "0", "0", "0", "0", "0", "0"},
       {"ventilation"}},
  };
  for (const auto& c : cases) {
    OperationInputs in;
    c.change(in);
    const CalculationRun run = Operate(in);
    EXPECT_EQ(run.failure, "") << in.hours;
    EXPECT_EQ(run.values, c.values) << in.hours << " " << in.flow << " " << in.peakDay;
    EXPECT_EQ(run.notes, c.notes) << in.hours << " " << in.flow << " " << in.peakDay;
  }
}

// The notes say what decided and what the figures assume, with the figures
// written with the separator in use.
TEST(Operation, NotesInWords) {
  OperationInputs in;
  in.hours = "8"s;
  in.storageDays = "0,5"s;
  const CalculationRun run = Operate(in, ',');
  EXPECT_EQ(run.texts,
            (Texts{"Rezervoar rastvora određuju sati kada uređaj ne radi: za 16 h dana najveće potrošnje dozira se "
                   "230,4 l rastvora, više od zalihe rastvora (172,8 l).",
                   "Uz hlor uređaj izdvaja i vodonik, najmanje jedan mol na mol hlora (više kad iskorišćenje struje nije 100 %). Vazduh za provetravanje drži ga na 1 % "
                   "zapremine, četvrtini donje granice eksplozivnosti (4 %); ventilaciju prostorije projektujte prema "
                   "podacima proizvođača uređaja i lokalnim propisima."}));
  in.residual = in.demand = "0.50"s;
  in.salt = "3.5"s;
  in.hours = "22.5"s;
  in.storageDays = "0.01"s;
  const CalculationRun point = Operate(in, '.');
  ASSERT_EQ(point.failure, "");
  ASSERT_EQ(point.texts.size(), 2u);
  EXPECT_EQ(point.texts[0],
            "Rezervoar rastvora određuju sati kada uređaj ne radi: za 1.5 h dana najveće potrošnje dozira se "
            "21.6 l rastvora, više od zalihe rastvora (3.456 l).");
}

TEST(Operation, HoursWithinADay) {
  for (const char* hours : {"1", "24", "1,0001", "23,9999"}) {
    OperationInputs in;
    in.hours = hours;
    EXPECT_EQ(Operate(in).failure, "") << hours;
  }
  for (const char* hours : {"0,9999", "24,0001", "0", "-8", "1E300"}) {
    OperationInputs in;
    in.hours = hours;
    const CalculationRun run = Operate(in);
    EXPECT_TRUE(run.values.empty()) << hours;
    EXPECT_EQ(run.failure, "ERangeError: Rad uređaja (h dnevno): izvan opsega (od 1 do 24)") << hours;
    EXPECT_EQ(run.field, "hours") << hours;
  }
}

// Every input is read and checked before anything is delivered; the first
// that fails is named, a value no plant has as a range failure with its
// limit.
TEST(Operation, FailuresNameTheirInput) {
  const struct {
    void (*change)(OperationInputs&);
    const char* failure;
    const char* field;
  } cases[] = {
      {[](OperationInputs& in) { in.flow = "x"s; }, "EConvertError: 'x' is not a valid floating point value", "flow"},
      {[](OperationInputs& in) { in.flow = "-40"s; }, "ERangeError: Potrošnja vode: mora biti najmanje 0", "flow"},
      {[](OperationInputs& in) { in.residual = "-0,1"s; },
       "ERangeError: Zahtevani rezidual hlora (mg/l): mora biti od 0 do 100", "residual"},
      {[](OperationInputs& in) { in.residual = "100,5"s; },
       "ERangeError: Zahtevani rezidual hlora (mg/l): mora biti od 0 do 100", "residual"},
      {[](OperationInputs& in) { in.demand = "1E400"s; }, "EOverflow: Floating point overflow", "demand"},
      {[](OperationInputs& in) { in.demand = "-1"s; }, "ERangeError: Hlorna potreba (mg/l): mora biti od 0 do 100",
       "demand"},
      {[](OperationInputs& in) { in.peakDay = "0,99"s; },
       "ERangeError: Koeficijent dnevne neravnomernosti: mora biti najmanje 1", "peak-day"},
      {[](OperationInputs& in) { in.peakDay = ""s; }, "EConvertError: '' is not a valid floating point value",
       "peak-day"},
      {[](OperationInputs& in) { in.hours = ""s; }, "EConvertError: '' is not a valid floating point value", "hours"},
      {[](OperationInputs& in) { in.salt = "3.5"s; }, "EConvertError: '3.5' is not a valid floating point value",
       "salt"},
      {[](OperationInputs& in) { in.salt = "-3,5"s; },
       "ERangeError: Potrošnja soli (kg po kg hlora): mora biti najmanje 0", "salt"},
      {[](OperationInputs& in) { in.energy = "kWh"s; }, "EConvertError: 'kWh' is not a valid floating point value",
       "energy"},
      {[](OperationInputs& in) { in.energy = "-5"s; },
       "ERangeError: Potrošnja električne energije (kWh po kg hlora): mora biti najmanje 0", "energy"},
      {[](OperationInputs& in) { in.storageDays = "1d"s; }, "EConvertError: '1d' is not a valid floating point value",
       "storage-days"},
      {[](OperationInputs& in) { in.storageDays = "-1"s; }, "ERangeError: Zaliha rastvora (dana): mora biti najmanje 0",
       "storage-days"},
      {[](OperationInputs& in) { in.saltDays = "-"s; }, "EConvertError: '-' is not a valid floating point value",
       "salt-days"},
      {[](OperationInputs& in) { in.saltDays = "-30"s; }, "ERangeError: Zaliha soli (dana): mora biti najmanje 0",
       "salt-days"},
      // The first in the order of the rules.
      {[](OperationInputs& in) {
         in.hours = "0"s;
         in.salt = "x"s;
       },
       "ERangeError: Rad uređaja (h dnevno): izvan opsega (od 1 do 24)", "hours"},
      {[](OperationInputs& in) {
         in.residual = "-1"s;
         in.demand = "x"s;
       },
       "ERangeError: Zahtevani rezidual hlora (mg/l): mora biti od 0 do 100", "residual"},
  };
  for (const auto& c : cases) {
    OperationInputs in;
    c.change(in);
    const CalculationRun run = Operate(in);
    EXPECT_TRUE(run.values.empty()) << c.failure;
    EXPECT_EQ(run.failure, c.failure);
    EXPECT_EQ(run.field, c.field) << c.failure;
  }
  // Under the full stop as under the comma.
  OperationInputs in;
  in.residual = in.demand = "0.50"s;
  in.salt = "3.5"s;
  in.peakDay = "0.5"s;
  EXPECT_EQ(Operate(in, '.').failure, "ERangeError: Koeficijent dnevne neravnomernosti: mora biti najmanje 1");
}

// The largest inputs pass through without failure: no upper limit on a
// flow or a store.
TEST(Operation, NoFailureAfterTheInputs) {
  OperationInputs in;
  in.flow = "1E308"s;
  in.salt = "1E308"s;
  in.saltDays = "1E308"s;
  in.peakDay = "1E308"s;
  const CalculationRun run = Operate(in);
  EXPECT_EQ(run.failure, "");
  EXPECT_EQ(run.values[2], "preko 8000 g/h");
  // 1E308 l/s × 1 mg/l × 3,6 × 24 ÷ 1000 = 8,64E306 kg a day; × 1E308 × 1E308.
  EXPECT_EQ(run.values[7], "8,64E922");
}

// Over random plants: the tank never holds less than the generator's hours
// off draw, as its figures show them, and a generator that runs all day on
// the average day is the classic page's class.
TEST(Operation, PropertiesOverRandomPlants) {
  std::mt19937 random(20261218);
  const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const auto decimal = [&](int whole, int places) {
    std::string text = std::to_string(pick(whole));
    if (places > 0) {
      text += ',';
      for (int i = 0; i < places; ++i) text += static_cast<char>('0' + pick(10));
    }
    return text;
  };
  // Each draw in its own statement: the plants are the same whatever order
  // a compiler evaluates an expression's operands in.
  const auto twoDigits = [&]() {
    const std::string first = std::to_string(pick(10));
    return first + std::to_string(pick(10));
  };
  int offHoursDecided = 0;
  for (int i = 0; i < 4000; ++i) {
    OperationInputs in;
    const int flowWhole = pick(2) == 0 ? 200 : 20000;
    in.flow = decimal(flowWhole, pick(3));
    in.flowUnit = pick(4);
    in.residual = decimal(3, 2);
    in.demand = decimal(3, 2);
    in.grade = pick(3);
    in.peakDay = "1," + twoDigits();
    const std::string hours = std::to_string(1 + pick(23));
    in.hours = hours + "," + std::to_string(pick(10));
    in.storageDays = decimal(3, 2);
    const CalculationRun run = Operate(in);
    ASSERT_EQ(run.failure, "") << in.flow << " " << in.hours;
    // The draw while off, from the figures shown: the average day's solution
    // per hour × the peak-day factor × the hours off.
    const Extended perHour = Div(ParseQuantity(run.values[5], ','), 24);
    const Extended off = Add(24, -ParseQuantity(in.hours, ','));
    const Extended draw = Mul(Mul(perHour, ParseQuantity(in.peakDay, ',')), off);
    const Extended tank = ParseQuantity(run.values[6], ',');
    // Within the last of fifteen digits of a recomputation from rounded figures.
    EXPECT_GE(tank, Mul(draw, 1 - 1e-13L)) << in.flow << " " << in.hours << " " << in.storageDays;
    if (!run.notes.empty() && run.notes[0] == "off-hours") ++offHoursDecided;

    // The same plant all day on the average day: the classic class.
    in.peakDay = "1"s;
    in.hours = "24"s;
    std::string classic;
    CalculateGeneratorPage(in, ',', [&classic](PageOutput which, const std::string& text) {
      if (which == PageOutput::GeneratorClass) classic = text;
    });
    EXPECT_EQ(Operate(in).values[2], classic) << in.flow << " " << in.flowUnit << " " << in.residual << " "
                                              << in.demand;
  }
  // The draw while off decided a good share of the tanks.
  EXPECT_GT(offHoursDecided, 400);
}

// The classes' thresholds themselves, where one unit in the last place
// decides: a generator all day on the average day is the classic class.
TEST(Operation, AllDayOnTheAverageDayIsTheClassicClass) {
  const char* doses[] = {"0,1", "0,3", "0,35", "0,7", "0,9", "1", "1,1", "1,3", "1,7", "2,1", "2,9", "3,3"};
  const int thresholds[] = {50, 125, 250, 500, 1000, 2000, 4000, 6000, 8000};
  int cases = 0;
  for (const int threshold : thresholds) {
    for (const char* residual : doses) {
      for (const int unit : {0, 1, 2, 3}) {
        // The flow that doses exactly the threshold by hand, written with fifteen digits.
        // g/h per unit of flow: 3,6 for l/s, 0,06 for l/min, 1 for m³/h, 1/24 for m³/dan, per mg/l.
        const char* perUnit[] = {"3,6", "0,06", "1", "0,0416666666666667"};
        const Extended sum = Add(ParseQuantity(residual, ','), ParseQuantity("0,5", ','));
        const Extended perLitre = Mul(sum, ParseQuantity(perUnit[unit], ','));
        OperationInputs in;
        in.flow = FormatQuantity(Div(threshold, perLitre), ',');
        in.flowUnit = unit;
        in.residual = residual;
        std::string classic;
        CalculateGeneratorPage(in, ',', [&classic](PageOutput which, const std::string& text) {
          if (which == PageOutput::GeneratorClass) classic = text;
        });
        EXPECT_EQ(Operate(in).values[2], classic) << in.flow << " " << unit << " " << residual;
        ++cases;
      }
    }
  }
  EXPECT_EQ(cases, 432);
}

}  // namespace
}  // namespace zk

// Running a generator: the daily figures from the classic dose, the class
// for the production in the hours it runs, and the hours' range.
#include "core/generator_operation.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "calculation_run.h"
#include "numtext/failures.h"

namespace zk {
namespace {

using namespace std::string_literals;
using Texts = std::vector<std::string>;

// Outputs in the documented order, each once.
CalculationRun Operate(const OperationInputs& in, char separator = ',') {
  int expected = 0;
  return RunCalculation<OperationOutput>([&](auto sink) { CalculateOperation(in, separator, sink); },
                                         [&](OperationOutput which) { EXPECT_EQ(static_cast<int>(which), expected++); });
}

// Each line checks by hand: the defaults dose 144 g/h of chlorine and
// 14,4 l/h of solution (40 l/s × 1 mg/l).
TEST(Operation, DailyFiguresByHand) {
  const struct {
    void (*change)(OperationInputs&);
    Texts values;  // kg/day, g/h, class, salt kg/day, kWh/day, l/day, tank l, salt store kg
  } cases[] = {
      // 144 × 24 ÷ 1000 = 3,456 kg; × 3,5 = 12,096 kg salt, × 5 = 17,28 kWh; 14,4 × 24 = 345,6 l; × 30 days of salt.
      {[](OperationInputs&) {}, {"3,456", "144", "250 g/h", "12,096", "17,28", "345,6", "345,6", "362,88"}},
      // Eight hours a day: 144 × 24 ÷ 8 = 432 g/h while running, a larger class.
      {[](OperationInputs& in) { in.hours = "8"s; },
       {"3,456", "432", "500 g/h", "12,096", "17,28", "345,6", "345,6", "362,88"}},
      {[](OperationInputs& in) { in.hours = "6"s; },
       {"3,456", "576", "1000 g/h", "12,096", "17,28", "345,6", "345,6", "362,88"}},
      {[](OperationInputs& in) { in.hours = "1"s; },
       {"3,456", "3456", "4000 g/h", "12,096", "17,28", "345,6", "345,6", "362,88"}},
      {[](OperationInputs& in) { in.hours = "22,5"s; },
       {"3,456", "153,6", "250 g/h", "12,096", "17,28", "345,6", "345,6", "362,88"}},
      // The maker's figures and the stores.
      {[](OperationInputs& in) {
         in.salt = "3"s;
         in.energy = "4,5"s;
         in.storageDays = "2"s;
         in.saltDays = "7"s;
       },
       {"3,456", "144", "250 g/h", "10,368", "15,552", "345,6", "691,2", "72,576"}},
      // A 4 g/l solution is 2,5 times the volume.
      {[](OperationInputs& in) { in.grade = 0; },
       {"3,456", "144", "250 g/h", "12,096", "17,28", "864", "864", "362,88"}},
      // 250 m³/h with 0,8 + 1,2 mg/l: shown as 500 g/h but just below it in
      // extended, so the class is 500 g/h, as the generator page says.
      {[](OperationInputs& in) {
         in.flow = "250"s;
         in.flowUnit = 2;
         in.residual = "0,80"s;
         in.demand = "1,20"s;
       },
       {"12", "500", "500 g/h", "42", "60", "1200", "1200", "1260"}},
      // No unit, or the flow field's placeholder: no flow.
      {[](OperationInputs& in) { in.flowUnit = -1; }, {"0", "0", "50 g/h", "0", "0", "0", "0", "0"}},
      {[](OperationInputs& in) { in.flow = "Protok vode"s; }, {"0", "0", "50 g/h", "0", "0", "0", "0", "0"}},
  };
  for (const auto& c : cases) {
    OperationInputs in;
    c.change(in);
    const CalculationRun run = Operate(in);
    EXPECT_EQ(run.failure, "") << in.hours;
    EXPECT_EQ(run.values, c.values) << in.hours << " " << in.flow;
  }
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

// Every input is read before anything is delivered; the first that fails is named.
TEST(Operation, FailuresNameTheirInput) {
  const struct {
    void (*change)(OperationInputs&);
    const char* failure;
    const char* field;
  } cases[] = {
      {[](OperationInputs& in) { in.flow = "x"s; }, "EConvertError: 'x' is not a valid floating point value", "flow"},
      {[](OperationInputs& in) { in.demand = "1E400"s; }, "EOverflow: Floating point overflow", "demand"},
      {[](OperationInputs& in) { in.hours = ""s; }, "EConvertError: '' is not a valid floating point value", "hours"},
      {[](OperationInputs& in) { in.salt = "3.5"s; }, "EConvertError: '3.5' is not a valid floating point value",
       "salt"},
      {[](OperationInputs& in) { in.energy = "kWh"s; }, "EConvertError: 'kWh' is not a valid floating point value",
       "energy"},
      {[](OperationInputs& in) { in.storageDays = "1d"s; }, "EConvertError: '1d' is not a valid floating point value",
       "storage-days"},
      {[](OperationInputs& in) { in.saltDays = "-"s; }, "EConvertError: '-' is not a valid floating point value",
       "salt-days"},
      {[](OperationInputs& in) {
         in.hours = "0"s;
         in.salt = "x"s;
       },
       "ERangeError: Rad uređaja (h dnevno): izvan opsega (od 1 do 24)", "hours"},
  };
  for (const auto& c : cases) {
    OperationInputs in;
    c.change(in);
    const CalculationRun run = Operate(in);
    EXPECT_TRUE(run.values.empty()) << c.failure;
    EXPECT_EQ(run.failure, c.failure);
    EXPECT_EQ(run.field, c.field) << c.failure;
  }
}

// Negative figures and the largest inputs pass through without failure, as
// on the classic pages.
TEST(Operation, NoFailureAfterTheInputs) {
  OperationInputs in;
  in.flow = "1E308"s;
  in.salt = "1E308"s;
  in.saltDays = "1E308"s;
  in.storageDays = "-1E308"s;
  const CalculationRun run = Operate(in);
  EXPECT_EQ(run.failure, "");
  EXPECT_EQ(run.values[2], "preko 8000 g/h");
  // 1E308 l/s × 1 mg/l × 3,6 × 24 ÷ 1000 = 8,64E306 kg a day; × 1E308 × 1E308.
  EXPECT_EQ(run.values[7], "8,64E922");
}

}  // namespace
}  // namespace zk

// Dose quantities and the generator ladder, through their display texts where
// the last digit is what matters.
#include "core/dose.h"

#include <gtest/gtest.h>

#include <string>

#include "core/generator_ladder.h"
#include "numtext/number_text.h"

namespace zk {
namespace {

struct DoseCase {
  DoseInputs in;
  const char* texts[4];
};

TEST(ComputeDoseQuantities, DisplayTexts) {
  const DoseCase cases[] = {
      {{40, 0.5, 0.5, 0, 1}, {"2,4", "240", "144", "14,4"}},
      {{40, 0.5, 0.5, 0, 0}, {"2,4", "600", "144", "36"}},
      // 0.7143, not 10/14, shows in the last digits.
      {{40, 0.5, 0.5, 0, 2}, {"2,4", "171,432", "144", "10,28592"}},
      {{40, 0.5, 0.5, 2, 1}, {"0,666666666666667", "66,6666666666667", "40", "4"}},
      {{40, 0.5, 0.5, 1, 1}, {"0,04", "4", "2,4", "0,24"}},
      {{100, 1, 1, 0, 1}, {"12", "1200", "720", "72"}},
      {{40, 0.5, 0.5, -1, 1}, {"0", "0", "0", "0"}},
      {{40, 0.5, 0.5, 4, 1}, {"0", "0", "0", "0"}},
      {{40, 0, 0, 0, 1}, {"0", "0", "0", "0"}},
      {{-40, 0.5, 0.5, 0, 1}, {"-2,4", "-240", "-144", "-14,4"}},
      {{40, -0.5, -0.5, 0, 7}, {"-2,4", "-240", "-144", "-14,4"}},
      {{86.4, 0.5, 0.5, 3, 1}, {"0,06", "6", "3,6", "0,36"}},
  };
  for (const auto& c : cases) {
    const DoseQuantities q = ComputeDoseQuantities(c.in);
    EXPECT_EQ(FormatQuantity(q.chlorinePerMinute, ','), c.texts[0]) << c.in.flow << " unit " << c.in.flowUnit;
    EXPECT_EQ(FormatQuantity(q.solutionPerMinute, ','), c.texts[1]) << c.in.flow << " grade " << c.in.grade;
    EXPECT_EQ(FormatQuantity(q.chlorinePerHour, ','), c.texts[2]) << c.in.flow;
    EXPECT_EQ(FormatQuantity(q.solutionPerHour, ','), c.texts[3]) << c.in.flow;
  }
}

// The conversion rounds to double; 3.6 and 86.4 are extended constants.
TEST(FlowToLitresPerSecond, ExtendedQuotientRoundedToDouble) {
  EXPECT_EQ(FlowToLitresPerSecond(40, 0), 40.0);
  EXPECT_EQ(FlowToLitresPerSecond(40, 1), static_cast<double>(40.0L / 60));
  EXPECT_EQ(FlowToLitresPerSecond(250, 2), static_cast<double>(250.0L / 3.6L));
  EXPECT_EQ(FlowToLitresPerSecond(1000, 3), static_cast<double>(1000.0L / 86.4L));
  EXPECT_EQ(FlowToLitresPerSecond(40, -1), 0.0);
  EXPECT_EQ(HypochloriteFactor(0), 2.5);
  EXPECT_EQ(HypochloriteFactor(1), 1.0);
  EXPECT_EQ(HypochloriteFactor(2), 0.7143);
  EXPECT_EQ(HypochloriteFactor(-1), 1.0);
}

TEST(RecommendGeneratorCapacity, LadderAndBoundaries) {
  const struct {
    Extended need;
    const char* text;
  } cases[] = {
      {144, "250 g/h"},   {0, "50 g/h"},         {-5, "50 g/h"},           {49.999L, "50 g/h"},
      {50, "125 g/h"},    {124, "125 g/h"},      {125, "250 g/h"},         {250, "500 g/h"},
      {500, "1000 g/h"},  {1000, "2000 g/h"},    {2000, "4000 g/h"},       {4000, "6000 g/h"},
      {6000, "8000 g/h"}, {7999.9L, "8000 g/h"}, {8000, "preko 8000 g/h"}, {1e300L, "preko 8000 g/h"},
  };
  for (const auto& c : cases) EXPECT_EQ(RecommendGeneratorCapacity(c.need), c.text) << static_cast<double>(c.need);
}

// 250 m3/h with 0,80 + 1,20: the flow divided by 3.6 and rounded to double,
// then multiplied by the extended 3.6, lies just below 500. The display says
// 500, the ladder says "500 g/h"; doubles throughout would say "1000 g/h".
TEST(RecommendGeneratorCapacity, EightyBitPrecisionDecidesTheClass) {
  const DoseQuantities q = ComputeDoseQuantities({250, 0.8, 1.2, 2, 1});
  EXPECT_EQ(FormatQuantity(q.chlorinePerHour, ','), "500");
  EXPECT_LT(q.chlorinePerHour, 500);
  EXPECT_EQ(RecommendGeneratorCapacity(q.chlorinePerHour), "500 g/h");
  // The ladder compares the extended value itself: the same need rounded to
  // double on its way to the ladder reaches 500 and the next class.
  EXPECT_EQ(RecommendGeneratorCapacity(StoreDouble(q.chlorinePerHour)), "1000 g/h");
}

}  // namespace
}  // namespace zk

// Pump count and working frequency, including where 80-bit precision decides.
#include "core/pump_sizing.h"

#include <gtest/gtest.h>

#include "numtext/failures.h"
#include "numtext/number_text.h"

namespace zk {
namespace {

TEST(SizeDosingPumps, CountsAndFrequencies) {
  const struct {
    const char* q;  // as displayed, comma separator
    double e, c;
    std::int64_t count, frequency;
  } cases[] = {
      {"14,4", 100, 15, 1, 96},
      {"72", 100, 15, 5, 96},
      {"72", 80, 15, 7, 68},
      {"15", 100, 15, 2, 50},
      {"30", 100, 15, 3, 66},
      {"14,4", 100, 35, 1, 41},
      {"14,4", 100, 65, 1, 22},
      // ((14.4 ÷ 3) ÷ 5) × 100 lies just below 96 with Q the extended nearest 14.4.
      {"14,4", 100, 5, 3, 95},
      {"14,4", 100, 2.5, 6, 95},
      {"0", 100, 15, 1, 0},
  };
  for (const auto& c : cases) {
    const DosingPlan plan = SizeDosingPumps(ParseQuantity(c.q, ','), c.e, c.c);
    EXPECT_EQ(plan.pumpCount, c.count) << c.q << " " << c.e << " " << c.c;
    EXPECT_EQ(plan.workingFrequency, c.frequency) << c.q << " " << c.e << " " << c.c;
  }
  // Doubles alone would say 96 %: the case exists to catch that.
  EXPECT_EQ(static_cast<int>(14.4 / 3 / 5 * 100), 96);
}

TEST(SizeDosingPumps, Failures) {
  EXPECT_THROW(PumpCountFor(14.4L, 100, 0), EZeroDivide);
  EXPECT_THROW(PumpCountFor(14.4L, 0, 15), EZeroDivide);
  EXPECT_THROW(PumpCountFor(0, 100, 0), EInvalidOp);
  EXPECT_THROW(PumpCountFor(1e30L, 100, 15), EInvalidOp);  // beyond 64 bits
  // A need of exactly 2^63 - 1 pumps' worth would wrap the count negative.
  EXPECT_THROW(PumpCountFor(0x1p63L - 1, 100, 1), EInvalidOp);
  EXPECT_EQ(PumpCountFor(0x1p63L - 2, 100, 1), std::numeric_limits<std::int64_t>::max());
  // A negative need between -2D and -D gives count 0; the frequency divides by it.
  EXPECT_EQ(PumpCountFor(-20, 100, 15), 0);
  EXPECT_THROW(WorkingFrequencyFor(-20, 0, 15), EZeroDivide);
  EXPECT_THROW(WorkingFrequencyFor(0, 0, 15), EInvalidOp);
  EXPECT_THROW(WorkingFrequencyFor(1e30L, 1, 15), EInvalidOp);
}

TEST(PumpCapacity, ByListIndex) {
  EXPECT_EQ(PumpCapacity(0, 65), 15);
  EXPECT_EQ(PumpCapacity(1, 65), 5);
  EXPECT_EQ(PumpCapacity(2, 65), 10);
  EXPECT_EQ(PumpCapacity(3, 65), 2.5);
  EXPECT_EQ(PumpCapacity(4, 65), 35);
  EXPECT_EQ(PumpCapacity(5, 65), 65);
  EXPECT_EQ(PumpCapacity(-1, 65), 0);
  EXPECT_EQ(PumpCapacity(6, 65), 0);
}

}  // namespace
}  // namespace zk

// Pump count and working frequency, including where 80-bit precision decides.
#include "core/pump_sizing.h"

#include <gtest/gtest.h>

#include "numtext/failures.h"
#include "numtext/number_text.h"

#include <limits>
#include <string>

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
  // The 95 % comes from Q being the extended value nearest 14.4: the double
  // nearest 14.4 lies above it and gives 96 %. A parse that rounded Q to
  // double on the way would show the wrong frequency.
  EXPECT_EQ(SizeDosingPumps(static_cast<double>(ParseQuantity("14,4", ',')), 100, 5).workingFrequency, 96);
}

// Each failure is raised by its step: the count is reported before the
// frequency fails, and never when the count itself fails.
TEST(SizeDosingPumps, Failures) {
  const Extended maxCountNeed = static_cast<Extended>(std::numeric_limits<std::int64_t>::max());
  const struct {
    const char* what;
    Extended q;
    double e, c;
    const char* failure;  // class name, or nullptr for a plan
    bool countShown;
    std::int64_t count;
  } cases[] = {
      {"no capacity", 14.4L, 100, 0, "EZeroDivide", false, 0},
      {"no efficiency", 14.4L, 0, 15, "EZeroDivide", false, 0},
      {"zero need, no capacity", 0, 100, 0, "EInvalidOp", false, 0},
      {"count beyond 64 bits", 1e30L, 100, 15, "EInvalidOp", false, 0},
      // A need of exactly 2^63 - 1 pumps' worth would wrap the count negative.
      {"count would wrap", maxCountNeed, 100, 1, "EInvalidOp", false, 0},
      {"largest count", maxCountNeed - 1, 100, 1, nullptr, true, std::numeric_limits<std::int64_t>::max()},
      // A negative need between -2D and -D gives 0 pumps; the frequency divides by it.
      {"zero pumps", -20, 100, 15, "EZeroDivide", true, 0},
      {"frequency beyond 64 bits", 1e30L, 1e300, 1e-250, "EInvalidOp", true, 1},
  };
  for (const auto& c : cases) {
    bool shown = false;
    std::int64_t count = -1;
    std::string failure;
    try {
      const DosingPlan plan = SizeDosingPumps(c.q, c.e, c.c, [&](std::int64_t n) {
        shown = true;
        count = n;
      });
      EXPECT_EQ(plan.pumpCount, count) << c.what;
    } catch (const Exception& e) {
      failure = e.ClassName();
    }
    EXPECT_EQ(failure, c.failure ? c.failure : "") << c.what;
    EXPECT_EQ(shown, c.countShown) << c.what;
    if (c.countShown) {
      EXPECT_EQ(count, c.count) << c.what;
    }
  }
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

// Compiled into every test binary. Where the tests are to run with the
// software extended type (scripts/test-soft.sh configures them with
// ZK_TEST_EXPECT_SOFT_EXTENDED=ON), a build whose Extended is another type
// does not compile: that run of the suite cannot test the hardware instead.
#include <type_traits>

#include "numtext/extended.h"
#include "numtext/soft_extended.h"

#ifdef ZK_TEST_EXPECT_SOFT_EXTENDED
static_assert(std::is_same_v<zk::Extended, zk::SoftExtended>,
              "the tests were to run with the software extended type, but Extended is another type");
#endif

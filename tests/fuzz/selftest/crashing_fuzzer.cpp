// A target that crashes on every input that is not empty: the check that
// scripts/fuzz.sh fails on a finding, names the reproducer and keeps it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t size) {
  if (size > 0) std::abort();
  return 0;
}

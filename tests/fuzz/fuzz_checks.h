// Shared checks of the fuzz targets: every outcome is a value or one of the
// calculator's failures with its exact message.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "numtext/failures.h"

namespace zk::fuzz {

[[noreturn]] inline void Fail(const char* what, std::string_view detail) {
  std::fprintf(stderr, "property violated: %s [%.*s]\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

inline void Check(bool ok, const char* what, std::string_view detail = {}) {
  if (!ok) Fail(what, detail);
}

// The arithmetic failures carry fixed messages; the conversion failure names
// the text.
inline void CheckMathMessage(const Exception& e) {
  const std::string& m = e.Message();
  const std::string_view kind = e.ClassName();
  const bool ok = (kind == "EZeroDivide" && m == "Floating point division by zero") ||
                  (kind == "EInvalidOp" && m == "Invalid floating point operation") ||
                  (kind == "EOverflow" && m == "Floating point overflow");
  Check(ok, "arithmetic failure with its exact message", m);
}

}  // namespace zk::fuzz

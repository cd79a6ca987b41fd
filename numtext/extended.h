// The 80-bit arithmetic environment.
//
// `Extended` is the x87 extended format: a 64-bit significand with an explicit
// integer bit and a 15-bit exponent. Every step of every formula is carried out
// in it, rounded to nearest with ties to even. The processor's exceptions stay
// masked; instead each checked operation below looks at its operands and result
// and throws:
//   - EInvalidOp  for 0/0 or a result that is not a number,
//   - EZeroDivide for a non-zero value divided by zero,
//   - EOverflow   for a finite computation whose result is beyond the range.
// Underflow and inexact results never fail: a result too small for the format
// becomes subnormal or zero.
#pragma once

#include <limits>

namespace zk {

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64 && std::numeric_limits<Extended>::max_exponent == 16384 &&
                  std::numeric_limits<Extended>::min_exponent == -16381,
              "ZEMITRON KALKULATOR computes in the x87 80-bit extended format: "
              "build it for x86 or x86-64 with a compiler whose long double is "
              "that format (GCC or Clang on Linux), never with -mlong-double-64 "
              "or -mlong-double-128");

// a + b. Throws EOverflow when finite operands give an infinite sum.
//   Add(0.5L, 0.5L) == 1
Extended Add(Extended a, Extended b);

// a × b. Throws EOverflow when finite operands give an infinite product.
//   Mul(40, 3.6L) == 144 (to the last bit of the extended product)
//   Mul(1e4000L, 1e4000L) throws EOverflow
Extended Mul(Extended a, Extended b);

// a ÷ b. Throws EZeroDivide for b == 0 and a != 0, EInvalidOp for 0 ÷ 0,
// EOverflow when finite operands give an infinite quotient.
//   Div(14.4L, 15) ≈ 0.96
//   Div(1, 0) throws EZeroDivide; Div(0, 0) throws EInvalidOp
Extended Div(Extended a, Extended b);

// Stores an extended value into a double, rounded to nearest. Throws EOverflow
// when the value rounds beyond the double range; a value below the double range
// becomes a subnormal double or zero without failure.
//   StoreDouble(0.5L) == 0.5
//   StoreDouble(1e400L) throws EOverflow
//   StoreDouble(1e-400L) == 0
double StoreDouble(Extended value);

}  // namespace zk

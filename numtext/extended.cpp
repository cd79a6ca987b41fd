#include "numtext/extended.h"

#include <cmath>

#include "numtext/failures.h"

namespace zk {
namespace {

// Shared tail of the three operations: a not-a-number result is an invalid
// operation, an infinite one (from finite operands) an overflow.
Extended Checked(Extended result) {
  if (IsNaN(result)) throw EInvalidOp();
  if (IsInf(result)) throw EOverflow();
  return result;
}

void CheckOperands(Extended a, Extended b) {
  if (!IsFinite(a) || !IsFinite(b)) throw EInvalidOp();
}

}  // namespace

Extended Add(Extended a, Extended b) {
  CheckOperands(a, b);
  return Checked(a + b);
}

Extended Mul(Extended a, Extended b) {
  CheckOperands(a, b);
  return Checked(a * b);
}

Extended Div(Extended a, Extended b) {
  CheckOperands(a, b);
  if (b == 0) {
    if (a == 0) throw EInvalidOp();
    throw EZeroDivide();
  }
  return Checked(a / b);
}

double StoreDouble(Extended value) {
  if (IsNaN(value)) throw EInvalidOp();
  const double stored = static_cast<double>(value);
  if (std::isinf(stored) && IsFinite(value)) throw EOverflow();
  return stored;
}

}  // namespace zk

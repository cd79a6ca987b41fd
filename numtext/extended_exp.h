// The exponential function in the extended format, from + − × ÷ alone.
//
// Where results must be the same on every processor, no library exponential
// may be called: each computes its own way and rounds its own way. This one
// uses only the operations that the hardware and the software extended type
// compute with the same bits, in a fixed order, so that x86-64, arm64 and
// WebAssembly give the same result for the same argument.
#pragma once

#include "numtext/extended.h"

namespace zk {

// e^x. The steps, each rounded to extended (ties to even):
//   k = RoundToInteger(x × (1/ln 2))                 (1/ln 2 the nearest extended value)
//   r = (x − k × ln2hi) − k × ln2lo                  (ln2hi: ln 2 cut to 48 bits, so that
//                                                     k × ln2hi and the first difference are
//                                                     exact; ln2lo: the rest, to 64 bits)
//   p = 1 + r(1 + r(1/2! + r(1/3! + … + r/17!)))    (Horner; each 1/n! the nearest extended)
//   e^x = (p × 2^⌊k/2⌋) × 2^(k − ⌊k/2⌋)             (powers of two from their parts: the
//                                                     result is rounded once, also below the
//                                                     normal range)
// Accuracy (measured against the x87 library's expl over −20..20 and beyond,
// tests/extended_exp_test.cpp): within 1 unit in the last place.
// Accepts any finite x. Throws EInvalidOp for a not-a-number or an infinite
// x, EOverflow when e^x lies beyond the largest finite extended value
// (x above about 11356.52). Below the normal range (x below about −11355.1)
// the result is subnormal, and 0 below about −11398.8, without failure.
//   ExpExtended(0) == 1
//   ExpExtended(1) == ExtendedFromParts(0xADF85458A2BB4A9A, -62), one unit below the
//     extended nearest e (…4A9B), as the bound allows
//   ExpExtended(4.7408L) ≈ 114.52578567…;  ExpExtended(12000) throws EOverflow
Extended ExpExtended(Extended x);

}  // namespace zk

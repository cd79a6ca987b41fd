// A field's text as the calculations read it: the number it holds, stored as
// the window's fields store it, and a failure that names the field.
#pragma once

#include <string>
#include <string_view>

#include "core/calculations.h"
#include "numtext/failures.h"

namespace zk {

// A flow field holding exactly this text counts as flow 0 and is not parsed.
inline constexpr std::string_view FLOW_PLACEHOLDER_TEXT = "Protok vode";

// The number in `text`: ParseQuantity with `separator`, then stored as a
// double (StoreDouble). Throws EConvertError (not a number) or EOverflow
// (beyond the double range) with Field() set to `field`.
//   FieldValue("0,50", ',', "residual") == 0.5
//   FieldValue("6,5", ',', "ph") == FieldValue("6.5", '.', "ph")   (the same double)
//   FieldValue("abc", ',', "flow") throws EConvertError, Field() == "flow"
double FieldValue(std::string_view text, char separator, const char* field);

// A flow field's number: 0 for exactly FLOW_PLACEHOLDER_TEXT, else as
// FieldValue, named `field`.
//   FlowFieldValue("Protok vode", ',', "flow") == 0;  FlowFieldValue("40", ',', "flow") == 40
double FlowFieldValue(std::string_view text, char separator, const char* field);

// The number in the input `field` of `calculation` (its option name), read
// as FieldValue reads it (an input with a placeholder takes that text as 0),
// and refused where the calculation's description says so (`refused`) when
// it lies outside the input's meaningful range (core/calculations.h): an
// ERangeError "<label>: mora biti <range>", the range written with
// `separator`, Field() `field`. Throws EConvertError or EOverflow as
// FieldValue, std::logic_error for an option the calculation does not have.
//   FieldValueInRange("-5", ',', Calculation::Operation, "salt") throws ERangeError
//     "Potrošnja soli (kg po kg hlora): mora biti najmanje 0"
//   FieldValueInRange("0,5", ',', Calculation::Operation, "peak-day") throws ERangeError
//     "Koeficijent dnevne neravnomernosti: mora biti najmanje 1"
//   FieldValueInRange("Protok vode", ',', Calculation::Range, "flow") == 0
//   FieldValueInRange("-5", ',', Calculation::Generator, "flow") == -5   (not refused there)
double FieldValueInRange(std::string_view text, char separator, Calculation calculation, const char* field);

// A range failure for the input `field`: its Serbian label in `calculation`
// (FieldLabel), a colon and `what`; Field() is `field`.
//   RangeFailure("ph", "izvan opsega tabele (najviše 9,0)").Message()
//     == "pH vode: izvan opsega tabele (najviše 9,0)"
//   RangeFailure("residual", "ne može biti negativan", "ct").Message()
//     == "Slobodni hlor na izlazu (mg/l): ne može biti negativan"
ERangeError RangeFailure(const char* field, std::string_view what, std::string_view calculation = {});

// `text` with every full stop replaced by `separator`: a limit written in the
// code as "9.0" shown as the user writes numbers.
//   WithSeparator("9.0", ',') == "9,0";  WithSeparator("25", ',') == "25"
std::string WithSeparator(std::string_view text, char separator);

}  // namespace zk

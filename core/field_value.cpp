/*
 * Reads the text of numeric fields into doubles and tags any parse failure with the field's name.
 * It also builds range failures whose message begins with the field's label. FieldValueInRange
 * looks the field up among the calculation's input descriptions, maps placeholder text to 0, and
 * rejects values outside the meaningful range only when the input is marked refused.
 */
#include "core/field_value.h"

#include <stdexcept>

#include "core/calculations.h"
#include "numtext/failures.h"
#include "numtext/number_text.h"

namespace zk {

double FieldValue(std::string_view text, char separator, const char* field) {
  try {
    return StoreDouble(ParseQuantity(text, separator));
  } catch (Exception& e) {
    // Tags the caught exception in place and rethrows that same object, so the caller learns which
    // input failed.
    e.SetField(field);
    throw;
  }
}

double FlowFieldValue(std::string_view text, char separator, const char* field) {
  // The flow placeholder text counts as 0 instead of failing the parse.
  if (TextEquals(text, FLOW_PLACEHOLDER_TEXT)) return 0;
  return FieldValue(text, separator, field);
}

double FieldValueInRange(std::string_view text, char separator, Calculation calculation, const char* field) {
  const InputDescription* input = FindInput(calculation, field);
  // An unknown field name is a programming error, not an input failure.
  if (input == nullptr) throw std::logic_error(std::string("no input ") + field);
  // The emptiness check keeps an input that has no placeholder from matching empty text as 0.
  const double value = !input->placeholder.empty() && TextEquals(text, input->placeholder)
                           ? 0
                           : FieldValue(text, separator, field);
  if (input->refused && !InMeaningfulRange(*input, value)) {
    throw RangeFailure(field, "mora biti " + RangeText(*input, separator), Describe(calculation).word);
  }
  return value;
}

ERangeError RangeFailure(const char* field, std::string_view what, std::string_view calculation) {
  std::string message(FieldLabel(field, calculation));
  message += ": ";
  message += what;
  ERangeError failure(std::move(message));
  failure.SetField(field);
  return failure;
}

std::string WithSeparator(std::string_view text, char separator) {
  std::string out(text);
  for (char& c : out) {
    // Replaces every '.' with the separator, so "0.1" with ',' becomes "0,1".
    if (c == '.') c = separator;
  }
  return out;
}

}  // namespace zk

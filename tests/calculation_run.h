// What one run of a calculation delivered, for the tests of the calculations
// that deliver through a sink (the CT check, a generator's operation, the
// dosing range).
#pragma once

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/result_value.h"
#include "numtext/failures.h"

namespace zk {

struct CalculationRun {
  std::vector<std::string> values;  // each as its text; answers as "yes"/"no"
  std::string failure;              // "ClassName: message", empty on success
  std::string field;                // the input the failure names
  std::vector<std::string> notes;   // the notes' codes, in the order made
  std::vector<std::string> texts;   // and their texts
};

// Calls calculate(sink) with a sink that records each value and tells
// seen(which) the output it came for, in the order delivered, or
// calculate(sink, notes) with a note sink too, for a calculation that makes
// notes; a failure is recorded instead of thrown.
template <class Output, class Calculate, class Seen>
CalculationRun RunCalculation(Calculate calculate, Seen seen) {
  CalculationRun run;
  const auto sink = [&](Output which, const ResultValue& value) {
    seen(which);
    const bool* yes = std::get_if<bool>(&value);
    run.values.push_back(yes != nullptr ? (*yes ? "yes" : "no") : std::get<std::string>(value));
  };
  const NoteSink notes = [&](const Note& note) {
    run.notes.push_back(note.code);
    run.texts.push_back(note.text);
  };
  try {
    if constexpr (std::is_invocable_v<Calculate, decltype(sink), NoteSink>) {
      calculate(sink, notes);
    } else {
      calculate(sink);
    }
  } catch (const Exception& e) {
    run.failure = std::string(e.ClassName()) + ": " + e.Message();
    run.field = e.Field();
  }
  return run;
}

}  // namespace zk

// What each calculation takes and gives, written once: its inputs in order
// (option name, Serbian label and sub-label, unit, default, kind, choices,
// physically meaningful range), its outputs in order (key, label, unit, how
// the figure is rounded) and its remarks. The request protocol's options and
// defaults, zemitron-calc's help, the failures' labels and the web page's
// form are all made from these descriptions; the calculations themselves
// read their inputs by the same option names.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zk {

// The calculations, in the order the command line and the page list them.
enum class Calculation { Generator, Dosing, Ct, Operation, Range };
inline constexpr std::size_t kCalculationCount = 5;

enum class InputKind {
  Number,  // a number text read with the separator in use; a number input
           // with choices also takes one of their words (the baffling)
  Choice,  // one of `choices`, by its word
};

// How a page offers the choices: a group of radio items, or a list.
enum class ChoiceControl { Radio, List };

struct ChoiceDescription {
  std::string_view word = {};   // the command line's word: "l/s", "poor", "0"
  std::string_view label = {};  // Serbian, as a page shows it
};

// One end of an input's physically meaningful range: a decimal text written
// with a full stop, and whether the end itself is inside; an empty text is
// an open end.
struct RangeEnd {
  std::string_view text = {};
  bool included = true;
};

// Where an input belongs in a request: the calculation as a whole, or (the
// CT check) one segment of the plant or one part of a segment.
enum class InputScope { Calculation, Segment, Part };

struct InputDescription {
  std::string_view option = {};  // the command line's name without the dashes
  std::string_view label = {};   // Serbian, as the field is labelled
  std::string_view sub = {};     // Serbian sub-label under it, empty for none
  std::string_view unit = {};    // of the value ("mg/l"), empty for none
  // The choice input whose chosen word is the value's unit ("unit": a flow
  // in the unit chosen for the flows), empty for none.
  std::string_view unitFrom = {};
  // The default: a decimal text written with a full stop (written with the
  // separator in use wherever it is shown or applied), or a choice's word;
  // empty when there is none.
  std::string_view byDefault = {};
  InputKind kind = InputKind::Number;
  std::span<const ChoiceDescription> choices = {};
  ChoiceControl control = ChoiceControl::Radio;
  bool indexAllowed = false;  // a choice also by its index 0, 1, …
  bool noneAllowed = false;   // "none": nothing chosen
  RangeEnd low = {};          // the physically meaningful range
  RangeEnd high = {};
  bool refused = false;      // a value outside the range fails the calculation (else a page warns)
  int positions = 0;         // a field of this many positions (the custom capacity), 0 for any length
  std::string_view placeholder = {};  // a text that counts as 0 ("Protok vode")
  // A typical value a form starts with where there is no default (a pipe's
  // length, the lowest flow), as a decimal text with a full stop.
  std::string_view example = {};
  // "option=word": read only while that choice input holds that word (the
  // custom capacity with the pump list's last entry); empty for always.
  std::string_view onlyWith = {};
  std::string_view group = {};    // a part's kind that has it ("tank", "pipe"), empty for every kind
  InputScope scope = InputScope::Calculation;
  bool required = false;     // a request must give it (no default)
  std::string_view help = {};     // English, one line, for zemitron-calc's help
  // What the input means where several calculations mean the same (the
  // average daily flow of the generator and of its operation; the residual
  // and the demand of every calculation that doses): a page keeps one value
  // for all of them. Empty for an input of this calculation alone.
  std::string_view shared = {};
};

// How an output's figure is written. A per cent carries " %" after its
// figure ("24,0 %") and a turndown "1:" before it ("1:4,0"), with no unit.
enum class Rounding {
  Significant,  // at most fifteen significant digits (FormatQuantity)
  Fixed,        // `places` decimals, half away from zero, as the fifteen digits show it
  Down,         // `places` decimals, toward zero, as the fifteen digits show it
  Up,           // `places` decimals, away from zero, as the fifteen digits show it
  Count,        // a whole number
  Percent,      // a whole per cent, truncated, written with " %"
  Class,        // a generator class of the ladder ("250 g/h")
  YesNo,        // a yes/no answer
};

struct OutputDescription {
  std::string_view key = {};    // the JSON key
  std::string_view label = {};  // Serbian
  std::string_view unit = {};   // written after the value, empty for none
  Rounding rounding = Rounding::Significant;
  int places = 0;
  bool main = false;       // an answer the calculation is for (a page announces it)
  std::string_view note = {};   // Serbian, shown beside it, empty for none
  std::string_view severalLabel = {};  // its label where the plant has several parts, empty: `label`
  std::string_view noneText = {};      // Serbian words for a figure that is not there (null in JSON)
  // A decision rather than a figure (a generator class, pairs of pumps, a
  // verdict): a page shows none for inputs outside their meaningful range.
  bool decision = false;
};

struct CalculationDescription {
  Calculation calculation;
  std::string_view word = {};     // "generator"
  std::string_view title = {};    // Serbian: "ZEMITRON KALKULATOR"
  std::string_view hint = {};     // Serbian: what it answers, one sentence
  std::string_view record = {};   // Serbian: what a printed record is of
  std::string_view summary = {};  // English, one line, for zemitron-calc's help
  std::span<const InputDescription> inputs;
  std::span<const OutputDescription> outputs;
  std::span<const std::string_view> remarks;  // Serbian, said with every result
  // The kinds of part the inputs' groups name ("tank", "pipe"), with their
  // Serbian labels, and what a form calls the choice between them.
  std::span<const ChoiceDescription> groups = {};
  std::string_view groupLabel = {};
  std::span<const OutputDescription> segmentOutputs = {};  // each segment's figures (the CT check)
  bool notes = false;  // the results carry notes: {"code", "segment", "text"}
};

// Every calculation, in the order of Calculation.
//   Calculations()[2].word == "ct";  Calculations().size() == kCalculationCount
std::span<const CalculationDescription> Calculations();

// The description of `calculation`.
//   Describe(Calculation::Dosing).title == "DS KALKULATOR"
const CalculationDescription& Describe(Calculation calculation);

// The calculation named by its word; nothing for any other word.
//   CalculationFromWord("range") == Calculation::Range;  CalculationFromWord("Range") == nullopt
std::optional<Calculation> CalculationFromWord(std::string_view word);

// The first input of `calculation` named `option` (of group `group` when
// one is given and the calculation has inputs of that name in groups), or
// nothing.
//   FindInput(Calculation::Ct, "ph")->label == "pH vode"
//   FindInput(Calculation::Generator, "pump") == nullptr
const InputDescription* FindInput(Calculation calculation, std::string_view option, std::string_view group = {});

// The output of `calculation` with JSON key `key`, or nothing.
//   FindOutput(Calculation::Dosing, "pumpCount")->main == true
const OutputDescription* FindOutput(Calculation calculation, std::string_view key);

// The Serbian label of the input named `option`, as `calculation` labels it
// (the command line's word; empty for the label the first calculation that
// has it uses); empty for a name that is no input.
//   FieldLabel("flow") == "Potrošnja vode"
//   FieldLabel("efficiency") == "Projektovani stepen iskorišćenja pumpe (%)"
//   FieldLabel("residual") == "Zahtevani rezidual hlora (mg/l)"
//   FieldLabel("residual", "ct") == "Slobodni hlor na izlazu (mg/l)"  (measured, not required)
//   FieldLabel("colour") == ""
std::string_view FieldLabel(std::string_view option, std::string_view calculation = {});

// The input's default as it is applied and shown: a decimal text with every
// full stop written as `separator`; a word as it is.
//   DefaultText(*FindInput(Calculation::Generator, "residual"), ',') == "0,50"
//   DefaultText(*FindInput(Calculation::Generator, "unit"), ',') == "l/s"
std::string DefaultText(const InputDescription& input, char separator);

// Whether `value` lies in the input's physically meaningful range (a value
// that is not a number does not).
//   InMeaningfulRange(efficiency, 100) == true;  InMeaningfulRange(efficiency, 0) == false
//   InMeaningfulRange(flow, -5) == false
bool InMeaningfulRange(const InputDescription& input, double value);

// The meaningful range in Serbian words, its ends written with `separator`;
// empty for an input without one.
//   efficiency -> "više od 0, najviše 100";  hours -> "od 1 do 24";  flow -> "najmanje 0"
std::string RangeText(const InputDescription& input, char separator);

}  // namespace zk

// The inputs of the calculations by name: the command line's option names,
// which failures carry (Exception::Field) and front ends use to find the
// input to mark, with each input's Serbian label as the pages show it.
#pragma once

#include <string_view>

namespace zk {

// The Serbian label of the input named `field`, as the pages label it in the
// calculation named `calculation` (the command line's word: "generator",
// "dosing", "ct", "operation", "range"; empty for the label most of them
// use); empty for a name that is no input.
//   FieldLabel("flow") == "Potrošnja vode"
//   FieldLabel("efficiency") == "Projektovani stepen iskorišćenja pumpe (%)"
//   FieldLabel("ph") == "pH vode";  FieldLabel("min-flow") == "Najmanja časovna potrošnja vode"
//   FieldLabel("residual") == "Zahtevani rezidual hlora (mg/l)"
//   FieldLabel("residual", "ct") == "Slobodni hlor na izlazu (mg/l)"  (measured, not required)
//   FieldLabel("colour") == ""
std::string_view FieldLabel(std::string_view field, std::string_view calculation = {});

}  // namespace zk

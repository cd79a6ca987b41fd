// Running an on-site hypochlorite generator: what it must produce in the
// hours it runs, which class of generator that needs, and the salt, the
// energy and the tanks for a day and for the stores.
//
// Every input is read and checked in this order before anything is
// delivered; the first that fails is named (Exception::Field):
//
//   input          failure                        when
//   flow           EConvertError, EOverflow       not a number (the text "Protok vode" counts as 0)
//   residual       EConvertError, EOverflow       not a number
//   demand         EConvertError, EOverflow       not a number
//   hours          EConvertError, EOverflow       not a number
//                  ERangeError "izvan opsega      below 1 or above 24 (fractions allowed)
//                  (od 1 do 24)"
//   salt           EConvertError, EOverflow       not a number
//   energy         EConvertError, EOverflow       not a number
//   storage-days   EConvertError, EOverflow       not a number
//   salt-days      EConvertError, EOverflow       not a number
//
// The unit and the grade never fail, as on the classic pages. Nothing fails
// after the inputs are read: no product of doubles leaves the extended range.
#pragma once

#include <functional>
#include <string>

#include "core/page_calculations.h"
#include "core/result_value.h"

namespace zk {

// The generator page's five inputs and the operating figures, as field
// texts. The salt and energy defaults are typical figures of on-site
// generators, to be replaced with the maker's.
struct OperationInputs : DoseFieldInputs {
  std::string hours = "24";       // operating hours a day, 1-24
  std::string salt = "3,5";       // kg of salt per kg of chlorine
  std::string energy = "5";       // kWh per kg of chlorine
  std::string storageDays = "1";  // days of solution the tank holds
  std::string saltDays = "30";    // days of salt in store
};

// The outputs in the order delivered; every value is a number text
// (FormatQuantity) but the class.
enum class OperationOutput {
  ChlorinePerDay,      // kg
  RequiredProduction,  // g/h while the generator runs
  GeneratorClass,      // the class for the required production (the classic ladder)
  SaltPerDay,          // kg
  EnergyPerDay,        // kWh
  SolutionPerDay,      // l
  SolutionTank,        // l
  SaltStore,           // kg
};

using OperationSink = std::function<void(OperationOutput, const ResultValue&)>;

// Reads and checks the inputs (see the rules above), then delivers, in
// extended from the classic dose calculation's unrounded g/h (G) and l/h (S):
//   chlorine per day    = (G × 24) ÷ 1000
//   required production = (G × 24) ÷ hours; the class as RecommendGeneratorCapacity gives it
//   salt per day        = chlorine per day × salt;  energy per day = chlorine per day × energy
//   solution per day    = S × 24;  solution tank = solution per day × storage days
//   salt store          = salt per day × salt days
// Throws as in the table of rules.
//   defaults, ','   -> "3,456", "144", "250 g/h", "12,096", "17,28", "345,6", "345,6", "362,88"
//   hours "8"       -> "3,456", "432", "500 g/h", ...
//   hours "0,5"     -> ERangeError "Rad uređaja (h dnevno): izvan opsega (od 1 do 24)", field "hours"
void CalculateOperation(const OperationInputs& in, char separator, const OperationSink& deliver);

}  // namespace zk

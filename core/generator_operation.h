// Running an on-site hypochlorite generator: what it must produce in the
// hours it runs on the peak day, which class of generator that needs, the
// salt, the energy and the solution of an average day, the tanks, the
// electrical power, and the hydrogen it gives off with the air that keeps
// that hydrogen far from burning.
//
// Every input is read and checked in this order before anything is
// delivered; the first that fails is named (Exception::Field):
//
//   input          failure                        when
//   flow           EConvertError, EOverflow       not a number (the text "Protok vode" counts as 0)
//                  ERangeError "mora biti         negative
//                  najmanje 0"
//   residual       EConvertError, EOverflow       not a number
//                  ERangeError "mora biti         negative or above 100 mg/l
//                  od 0 do 100"
//   demand         as the residual
//   peak-day       EConvertError, EOverflow       not a number
//                  ERangeError "mora biti         below 1
//                  najmanje 1"
//   hours          EConvertError, EOverflow       not a number
//                  ERangeError "izvan opsega      below 1 or above 24 (fractions allowed)
//                  (od 1 do 24)"
//   salt, energy,  EConvertError, EOverflow       not a number
//   storage-days,  ERangeError "mora biti         negative
//   salt-days      najmanje 0"
//
// Each range failure's message begins with the input's Serbian label and
// writes its limits with the separator in use. The unit and the grade never
// fail, as on the classic pages. Nothing fails after the inputs are read: no
// product of doubles leaves the extended range.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/page_calculations.h"
#include "core/result_value.h"

namespace zk {

// The molar mass of chlorine, Cl₂, kg/kmol: twice chlorine's standard atomic
// weight, 35,453 (IUPAC's conventional value), as a decimal text.
inline constexpr std::string_view kChlorineMolarMass = "70.906";
// The molar volume of an ideal gas at 0 °C and 101,325 kPa, m³/kmol
// (CODATA: 22,413 969 54), as a decimal text.
inline constexpr std::string_view kMolarVolume = "22.414";
// Hydrogen's lower explosive limit in air, per cent by volume (IEC 60079-20-1: 4,0 %).
inline constexpr int kHydrogenLowerExplosiveLimit = 4;
// The share of hydrogen the ventilation keeps the room's air to, per cent
// by volume: a quarter of the lower explosive limit.
inline constexpr int kHydrogenVentedShare = kHydrogenLowerExplosiveLimit / 4;
// Volumes of air per volume of hydrogen that make a mixture of that share:
// (100 − 1) ÷ 1.
inline constexpr int kAirPerHydrogen = (100 - kHydrogenVentedShare) / kHydrogenVentedShare;
static_assert(kHydrogenVentedShare * 4 == kHydrogenLowerExplosiveLimit && kAirPerHydrogen == 99);

// The generator page's five inputs and the operating figures, as field
// texts. The salt and energy defaults are typical figures of on-site
// generators, to be replaced with the maker's.
struct OperationInputs : DoseFieldInputs {
  std::string peakDay = "1";      // the peak day's flow ÷ the average day's, at least 1
  std::string hours = "24";       // operating hours a day, 1-24
  std::string salt = "3,5";       // kg of salt per kg of chlorine
  std::string energy = "5";       // kWh per kg of chlorine
  std::string storageDays = "1";  // days of solution the tank holds
  std::string saltDays = "30";    // days of salt in store
};

// The outputs in the order delivered; every value is a number text
// (FormatQuantity) but the class.
enum class OperationOutput {
  ChlorinePerDay,      // kg, the average day
  RequiredProduction,  // g/h while the generator runs on the peak day
  GeneratorClass,      // the class for the required production (the classic ladder)
  SaltPerDay,          // kg, the average day
  EnergyPerDay,        // kWh, the average day
  SolutionPerDay,      // l, the average day
  SolutionTank,        // l
  SaltStore,           // kg
  Power,               // kW while the generator runs
  Hydrogen,            // m³/h at 0 °C and 101,325 kPa while it runs
  VentAir,             // m³/h of air that keeps that hydrogen to 1 % by volume
};

using OperationSink = std::function<void(OperationOutput, const ResultValue&)>;

// Reads and checks the inputs (see the rules above), then delivers, in
// extended from the classic dose calculation's unrounded g/h (G) and l/h (S)
// of the average day, with F the peak-day factor and h the hours:
//   chlorine per day    = (G × 24) ÷ 1000
//   required production = (G × F) × (24 ÷ h); the class as RecommendGeneratorCapacity
//                         gives it (with F 1 and h 24 exactly G: the classic page's class)
//   salt per day        = chlorine per day × salt;  energy per day = chlorine per day × energy
//   solution per day    = S × 24
//   solution tank       = the larger, as shown, of the peak day's store ((S × F) × 24) × storage
//                         days and the draw while the generator is off (S × F) × (24 − h)
//   salt store          = salt per day × salt days
//   power               = (required production ÷ 1000) × energy
//   hydrogen            = ((required production ÷ 1000) ÷ 70,906) × 22,414: one kmol of
//                         hydrogen for each kmol of chlorine
//   vent air            = hydrogen × 99
// then the notes: "off-hours" when the draw while the generator is off
// decides the tank, and "ventilation" (always): the hydrogen's share in the
// vented air against its explosive limit, and that the room's ventilation is
// designed to the maker's data and the local rules.
// Throws as in the table of rules.
//   defaults, ','        -> "3,456", "144", "250 g/h", "12,096", "17,28", "345,6", "345,6", "362,88",
//                           "0,72", "0,0455196457281471", "4,50644492708657"; note "ventilation"
//   hours "8", storage-days "0,5" -> "3,456", "432", "500 g/h", ..., tank "230,4" (16 h × 14,4 l/h),
//                           ..., "2,16", ...; notes "off-hours", "ventilation"
//   peak-day "1,5"       -> "3,456", "216", "250 g/h", "12,096", "17,28", "345,6", "518,4", ...
//   hours "0,5"          -> ERangeError "Rad uređaja (h dnevno): izvan opsega (od 1 do 24)", field "hours"
void CalculateOperation(const OperationInputs& in, char separator, const OperationSink& deliver,
                        const NoteSink& note = {});

}  // namespace zk

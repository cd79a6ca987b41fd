/*
 * Holds compile-time tables that describe each calculation: its command word, titles and summary,
 * its inputs with defaults, ranges and choices, its outputs with rounding and labels, and its
 * remarks. Inputs shared by several calculations are defined once and reused. Some are wrapped by
 * Refused, so that a value outside their range fails instead of being calculated with. Static
 * assertions tie the table's order to the Calculation enum and some output positions to the output
 * enums, so reordering them stops the build. The functions at the end look these tables up and
 * read an input's default and range texts.
 */
#include "core/calculations.h"

#include "core/capacity_text.h"
#include "core/disinfection_ct.h"
#include "core/dosing_range.h"
#include "core/field_value.h"
#include "core/generator_operation.h"
#include "core/page_calculations.h"
#include "core/pump_sizing.h"
#include "numtext/number_text.h"

namespace zk {
namespace {

// ---- Choices -----------------------------------------------------------------------------------

// The window's unit and grade groups, item by item.
constexpr ChoiceDescription kUnits[] = {{"l/s", "l/s"}, {"l/min", "l/min"}, {"m3/h", "m3/h"}, {"m3/dan", "m3/dan"}};
constexpr ChoiceDescription kGrades[] = {{"4 gr/l", "4 gr/l"}, {"10 gr/l", "10 gr/l"}, {"14 gr/l", "14 gr/l"}};

// The pump list, by index, as the catalogue lists it.
constexpr auto kPumps = [] {
  // Item i gets the word of digit i ("0", "1", …) and its text from the catalogue. A catalogue of
  // six pumps gives the words "0" to "5".
  std::array<ChoiceDescription, PumpCatalogue.size()> pumps{};
  constexpr std::string_view kDigits = "012345678";
  // The words are single digits from "0" to "8", so the catalogue may hold at most nine pumps.
  static_assert(PumpCatalogue.size() <= kDigits.size());
  for (std::size_t i = 0; i < pumps.size(); ++i) pumps[i] = {kDigits.substr(i, 1), PumpCatalogue[i].text};
  return pumps;
}();

// Table 4-2 of the EPA manual: the words, and the factor each stands for.
constexpr ChoiceDescription kBafflingConditions[] = {
    {"unbaffled", "nepregrađen, mešani tok (0,1)"},
    {"poor", "slabo pregrađen (0,3)"},
    {"average", "prosečno pregrađen (0,5)"},
    {"superior", "dobro pregrađen (0,7)"},
    {"plug", "klipni tok, cevovod (1,0)"},
};

constexpr ChoiceDescription kCtMethods[] = {
    {"conservative", "konzervativna procena"},
    {"interpolation", "linearna interpolacija"},
    {"regression", "regresija (Smith i saradnici)"},
};

// ---- Meaningful ranges --------------------------------------------------------------------------

// A flow, a store or an amount of salt or energy below 0 means nothing.
constexpr RangeEnd kZero = {"0", true};
// The end itself is excluded here, so 0 is refused and any positive value passes. kZero includes
// it, so 0 is accepted there.
constexpr RangeEnd kAboveZero = {"0", false};
// No water is dosed with more chlorine than this, mg/l: the strongest dose
// in practice, the slug chlorination of a new main (AWWA C651), is 100 mg/l.
constexpr RangeEnd kMostChlorine = {"100", true};

// ---- Inputs --------------------------------------------------------------------------------------

constexpr std::string_view kFlowLabel = "Potrošnja vode";

// The two flows several calculations mean alike, each with its unit.
constexpr std::string_view kAverageFlowShared = "average-flow";
// The shared names link inputs that mean the same flow in different calculations.
constexpr std::string_view kPeakFlowShared = "peak-flow";

// Every flow input reads its unit from the "unit" option, defaults to "40" and has 0 as its lowest
// meaningful value. Only the sub-label, the help and the shared name differ.
constexpr InputDescription FlowInput(std::string_view sub, std::string_view help, std::string_view shared) {
  return {.option = "flow", .label = kFlowLabel, .sub = sub, .unitFrom = "unit", .byDefault = "40", .low = kZero,
          .placeholder = FLOW_PLACEHOLDER_TEXT, .help = help, .shared = shared};
}

// The unit may be given as a word, as an index, or as none.
constexpr InputDescription UnitInput(std::string_view shared) {
  return {.option = "unit", .label = "Jedinica mere protoka (J/M)", .byDefault = "l/s", .kind = InputKind::Choice,
          .choices = kUnits, .indexAllowed = true, .noneAllowed = true,
          .help = "unit of the flow (none: the flow counts as 0)", .shared = shared};
}

constexpr InputDescription kAverageFlow =
    FlowInput("srednja dnevna", "average daily water flow (\"Protok vode\" counts as 0)", kAverageFlowShared);
constexpr InputDescription kPeakFlow =
    FlowInput("maksimalna časovna", "peak hourly water flow (\"Protok vode\" counts as 0)", kPeakFlowShared);
constexpr InputDescription kAverageUnit = UnitInput("average-flow-unit");
constexpr InputDescription kPeakUnit = UnitInput("peak-flow-unit");
// Both unit inputs have the same label, and the ct inputs borrow it from here.
constexpr InputDescription kUnit = kAverageUnit;
// The default is written with a full stop; DefaultText swaps in the separator in use. The
// meaningful range is 0 to 100 mg/l, both ends included.
constexpr InputDescription kResidual = {.option = "residual", .label = "Zahtevani rezidual hlora (mg/l)",
                                        .unit = "mg/l", .byDefault = "0.50", .low = kZero, .high = kMostChlorine,
                                        .help = "required free-chlorine residual, mg/l", .shared = "dose-residual"};
constexpr InputDescription kDemand = {.option = "demand", .label = "Hlorna potreba (mg/l)", .unit = "mg/l",
                                      .byDefault = "0.50", .low = kZero, .high = kMostChlorine,
                                      .help = "chlorine demand of the water, mg/l", .shared = "dose-demand"};
constexpr InputDescription kGrade = {.option = "grade", .label = "Tip hipohlorita", .byDefault = "10 gr/l",
                                     .kind = InputKind::Choice, .choices = kGrades, .indexAllowed = true,
                                     .help = "strength of the hypochlorite solution"};
// The default "0" is the first catalogue entry, and the pump may also be given as none.
constexpr InputDescription kPump = {.option = "pump", .label = "Tip dozirne pumpe", .byDefault = "0",
                                    .kind = InputKind::Choice, .choices = kPumps, .control = ChoiceControl::List,
                                    .noneAllowed = true,
                                    .help = "dosing pump, by its list index (5: another capacity, --capacity)"};
// The default " 65" has a leading blank to fill the three positions of the field. The onlyWith
// rule makes the capacity count only when the pump is index 5. The range excludes 0.
constexpr InputDescription kCapacity = {
    .option = "capacity", .label = "Kapacitet pumpe (l/h)", .sub = "do tri znaka: cifre, razmak, + ili -",
    .unit = "l/h", .byDefault = " 65", .low = kAboveZero, .positions = kCapacityPositions, .onlyWith = "pump=5",
    .help = "capacity of another pump, l/h: the three-position field (a shorter text padded with blanks at "
            "the left, a longer one cut to its last three characters; digits, blanks, + and - only); read "
            "only with --pump 5"};
// The efficiency must be above 0 and at most 100.
constexpr InputDescription kEfficiency = {.option = "efficiency", .label = "Projektovani stepen iskorišćenja pumpe (%)",
                                          .sub = "opterećenje pri nominalnom protoku", .unit = "%",
                                          .byDefault = "100", .low = kAboveZero, .high = {"100", true},
                                          .help = "design efficiency of the pumps, %"};

// An input as a calculation of our own takes it: a value outside its
// meaningful range is refused, not calculated with.
constexpr InputDescription Refused(InputDescription input) {
  input.refused = true;
  return input;
}

// Generator and dosing list flow, unit, residual, demand and grade at the same positions. The
// generator uses the average flow, dosing the peak flow.
constexpr InputDescription kGeneratorInputs[] = {kAverageFlow, kAverageUnit, kResidual, kDemand, kGrade};
constexpr InputDescription kDosingInputs[] = {kPeakFlow, kPeakUnit, kResidual, kDemand, kGrade, kPump, kCapacity,
                                              kEfficiency};

// The targets of Table 1-2 and the Ground Water Rule, by their words.
constexpr auto kTargetChoices = [] {
  // The choices follow kCtTargets entry by entry: word for word and label for label.
  std::array<ChoiceDescription, std::size(kCtTargets)> targets{};
  for (std::size_t i = 0; i < targets.size(); ++i) targets[i] = {kCtTargets[i].word, kCtTargets[i].label};
  return targets;
}();

constexpr ChoiceDescription kDisinfectants[] = {{"chlorine", "slobodni hlor"}, {"chloramine", "hloramini"}};

// Log inactivations: 0 (not required) up to 10, beyond any treatment's need.
constexpr RangeEnd kMostLogs = {"10", true};

// The ct check has two inputs named "baffling", one for the tank group and one for the pipe group,
// each with its own default. Either takes a factor above 0 and up to 1, or a condition word.
constexpr InputDescription CtBaffling(std::string_view group, std::string_view byDefault) {
  return {.option = "baffling", .label = "Faktor pregrađenosti (T10/T)", .byDefault = byDefault,
          .choices = kBafflingConditions, .control = ChoiceControl::List, .low = kAboveZero, .high = {"1", true},
          .refused = true, .group = group, .scope = InputScope::Part,
          .help = "baffling factor T10/T of the part, a number or a condition of the EPA's Table 4-2 (a tank: "
                  "poor, a pipe: plug flow)"};
}

// The inputs of the whole check come first, then those of a segment, then those of a part. The
// flow must be above 0 and is refused otherwise, because the contact time needs a flow.
constexpr InputDescription kCtInputs[] = {
    {.option = "flow", .label = kFlowLabel, .sub = "maksimalna časovna, kroz kontaktne prostore", .unitFrom = "unit",
     .byDefault = "40", .low = kAboveZero, .refused = true, .placeholder = FLOW_PLACEHOLDER_TEXT,
     .help = "peak hourly flow through the plant (\"Protok vode\" counts as 0)", .shared = kPeakFlowShared},
    {.option = "unit", .label = kUnit.label, .byDefault = "l/s", .kind = InputKind::Choice, .choices = kUnits,
     .indexAllowed = true, .noneAllowed = true, .help = "unit of the flow (none fails: the check needs a flow)",
     .shared = kPeakUnit.shared},
    {.option = "target", .label = "Cilj dezinfekcije", .sub = "potrebna inaktivacija, tabela 1-2 priručnika EPA",
     .byDefault = "unfiltered", .kind = InputKind::Choice, .choices = kTargetChoices, .control = ChoiceControl::List,
     .help = "the logs required: a treatment of the EPA manual's Table 1-2, or ground water (the Ground Water "
             "Rule: 4-log viruses)"},
    {.option = "giardia-logs", .label = "Ciljna inaktivacija Giardia (log)", .sub = "prazno: prema cilju; 0: ne traži se",
     .unit = "log", .low = kZero, .high = kMostLogs, .refused = true,
     .help = "the Giardia logs required, in place of the target's (0: not required)"},
    {.option = "virus-logs", .label = "Ciljna inaktivacija virusa (log)", .sub = "prazno: prema cilju; 0: ne traži se",
     .unit = "log", .low = kZero, .high = kMostLogs, .refused = true,
     .help = "the virus logs required, in place of the target's (0: not required)"},
    {.option = "method", .label = "Način određivanja potrebnog CT", .byDefault = "conservative",
     .kind = InputKind::Choice, .choices = kCtMethods, .control = ChoiceControl::List,
     .help = "how the CT required is read from the tables (no regression for chloramines: interpolation)"},
    {.option = "disinfectant", .label = "Dezinfekciono sredstvo", .byDefault = "chlorine", .kind = InputKind::Choice,
     .choices = kDisinfectants, .control = ChoiceControl::List, .scope = InputScope::Segment,
     .help = "what disinfects the segment: free chlorine, or chloramines (Tables B-7 and B-8)"},
    {.option = "residual", .label = "Rezidual na izlazu segmenta (mg/l)", .sub = "izmeren na kraju segmenta",
     .unit = "mg/l", .byDefault = "0.50", .low = kZero, .high = kMostChlorine, .refused = true,
     .scope = InputScope::Segment,
     .help = "the disinfectant measured at the segment's outlet, mg/l (free chlorine: Table B-1 ends at 3.0)"},
    {.option = "temperature", .label = "Temperatura vode (°C)", .unit = "°C", .byDefault = "10",
     .low = kZero, .high = {"50", true}, .refused = true, .scope = InputScope::Segment,
     .help = "water temperature, degrees C (the tables count it as 0.5-25, chloramines 1-25)"},
    {.option = "ph", .label = "pH vode", .byDefault = "7.5", .low = kZero, .high = {"14", true}, .refused = true,
     .scope = InputScope::Segment, .help = "pH of the water (free chlorine: Table B-1 ends at 9.0, B-2 at 10)"},
    {.option = "volume", .label = "Zapremina rezervoara (m³)", .unit = "m³", .byDefault = "100", .low = kAboveZero,
     .refused = true, .group = "tank", .scope = InputScope::Part, .help = "volume of a tank, m3; starts a part"},
    {.option = "length", .label = "Dužina cevovoda (m)", .unit = "m", .low = kAboveZero, .refused = true,
     .example = "1000", .group = "pipe", .scope = InputScope::Part,
     .help = "length of a pipe, m (with --diameter); starts a part"},
    {.option = "diameter", .label = "Unutrašnji prečnik cevovoda (mm)", .unit = "mm", .low = kAboveZero,
     .refused = true, .example = "300", .group = "pipe", .scope = InputScope::Part,
     .help = "inner diameter of the pipe, mm"},
    CtBaffling("tank", "poor"),
    CtBaffling("pipe", "plug"),
};

// The peak-day factor must be at least 1, and the hours must lie between 1 and 24, both ends
// included.
constexpr InputDescription kOperationInputs[] = {
    Refused(kAverageFlow), kAverageUnit, Refused(kResidual), Refused(kDemand), kGrade,
    {.option = "peak-day", .label = "Koeficijent dnevne neravnomernosti",
     .sub = "najveća ÷ srednja dnevna potrošnja; obično 1,2–1,5", .byDefault = "1", .low = {"1", true},
     .refused = true, .help = "peak-day factor: the peak day's flow divided by the average day's"},
    {.option = "hours", .label = "Rad uređaja (h dnevno)", .sub = "od 1 do 24", .unit = "h", .byDefault = "24",
     .low = {"1", true}, .high = {"24", true}, .refused = true,
     .help = "operating hours of the generator a day (fractions allowed)"},
    {.option = "salt", .label = "Potrošnja soli (kg po kg hlora)", .sub = "tipična vrednost; upišite podatak proizvođača",
     .unit = "kg/kg", .byDefault = "3.5", .low = kZero, .refused = true,
     .help = "kg of salt per kg of chlorine (typical)"},
    {.option = "energy", .label = "Potrošnja električne energije (kWh po kg hlora)",
     .sub = "tipična vrednost; upišite podatak proizvođača", .unit = "kWh/kg", .byDefault = "5", .low = kZero,
     .refused = true, .help = "kWh per kg of chlorine (typical)"},
    {.option = "storage-days", .label = "Zaliha rastvora (dana)", .sub = "u danu najveće potrošnje", .unit = "dana",
     .byDefault = "1", .low = kZero, .refused = true,
     .help = "days of the peak day's solution the tank holds (at least the hours the generator is off)"},
    {.option = "salt-days", .label = "Zaliha soli (dana)", .unit = "dana", .byDefault = "30", .low = kZero,
     .refused = true, .help = "days of salt in store"},
};

// The dose at the lowest flow, where it differs from the peak's (the
// season of the lowest flow); empty, the peak's.
constexpr std::string_view kAsAtPeak = "prazno: kao pri maksimalnom protoku";

// The lowest flow has no default and is marked required; "10" is only shown as an example.
constexpr InputDescription kRangeInputs[] = {
    Refused(kPeakFlow),
    {.option = "min-flow", .label = "Najmanja časovna potrošnja vode", .sub = "u istoj jedinici mere, ne veća od maksimalne",
     .unitFrom = "unit", .low = kZero, .refused = true, .example = "10", .required = true,
     .help = "the lowest hourly flow, in the unit of the flow"},
    kPeakUnit, Refused(kResidual), Refused(kDemand),
    {.option = "min-residual", .label = "Rezidual hlora pri najmanjem protoku (mg/l)", .sub = kAsAtPeak, .unit = "mg/l",
     .low = kZero, .high = kMostChlorine, .refused = true,
     .help = "required free-chlorine residual at the lowest flow, mg/l (empty or not given: --residual's)"},
    {.option = "min-demand", .label = "Hlorna potreba pri najmanjem protoku (mg/l)", .sub = kAsAtPeak, .unit = "mg/l",
     .low = kZero, .high = kMostChlorine, .refused = true,
     .help = "chlorine demand of the water at the lowest flow, mg/l (empty or not given: --demand's)"},
    kGrade, kPump, Refused(kCapacity), Refused(kEfficiency),
    {.option = "turndown", .label = "Opseg regulacije pumpe (1:N)", .sub = "N: najmanji protok pumpe je 1/N nominalnog",
     .byDefault = "10", .low = {"1", true}, .refused = true, .help = "the pump's turndown N of 1:N"},
};

// ---- Outputs -------------------------------------------------------------------------------------

constexpr OutputDescription kChlorinePerMinute = {"chlorinePerMinute", "Potrebna količina hlora", "g/min"};
constexpr OutputDescription kSolutionPerMinute = {"solutionPerMinute", "Potrebna količina NaOCl", "ml/min"};
constexpr OutputDescription kChlorinePerHour = {"chlorinePerHour", "Potrebna količina hlora", "g/h"};
constexpr OutputDescription kSolutionPerHour = {"solutionPerHour", "Potrebna količina NaOCl", "l/h"};
// Fields not named here keep their default member values, so this output has no unit.
constexpr OutputDescription kGeneratorClass = {.key = "generator", .label = "Preporučen kapacitet ZEMITRON uređaja",
                                               .rounding = Rounding::Class, .main = true, .decision = true};
constexpr std::string_view kPairsLabel = "Potreban broj parova dozirnih pumpi (radna + rezervna)";
constexpr OutputDescription kPumpCount = {.key = "pumpCount", .label = kPairsLabel, .rounding = Rounding::Count,
                                          .main = true, .note = "1 par = radna i rezervna pumpa", .decision = true};
constexpr OutputDescription kWorkingFrequency = {.key = "workingFrequency", .label = "Radna frekvencija dozirnih pumpi",
                                                 .rounding = Rounding::Percent, .main = true, .decision = true};

// The order follows PageOutput; two of the positions are checked by the static_asserts further
// down.
constexpr OutputDescription kGeneratorOutputs[] = {kChlorinePerMinute, kSolutionPerMinute, kChlorinePerHour,
                                                   kSolutionPerHour, kGeneratorClass};
constexpr OutputDescription kDosingOutputs[] = {kChlorinePerMinute, kSolutionPerMinute, kChlorinePerHour,
                                                kSolutionPerHour, kPumpCount, kWorkingFrequency};
// The positional entries give, in order: key, label, unit, rounding and number of places.
constexpr OutputDescription kCtOutputs[] = {
    {"contactMinutes", "Kontaktno vreme T10", "min", Rounding::Fixed, 1},
    {"ctAchieved", "Postignuti CT", "min·mg/l", Rounding::Fixed, 1},
    {"ctRequiredGiardia", "Potreban CT za 3-log inaktivaciju Giardia", "min·mg/l", Rounding::Fixed, 1},
    {"giardiaLogs", "Inaktivacija Giardia", "log", Rounding::Down, 2},
    {"ctRequiredVirus", "Potreban CT za 4-log inaktivaciju virusa", "min·mg/l", Rounding::Fixed, 1},
    {"virusLogs", "Inaktivacija virusa", "log", Rounding::Down, 2},
    {.key = "minimumVolume", .label = "Najmanja zapremina kontaktnog rezervoara", .unit = "m³",
     .rounding = Rounding::Up, .places = 1, .severalLabel = "Najmanja zapremina poslednjeg dela"},
    {.key = "giardiaMet", .label = "Ciljna inaktivacija Giardia postignuta", .rounding = Rounding::YesNo,
     .main = true, .noneText = "ne traži se", .decision = true},
    {.key = "virusMet", .label = "Ciljna inaktivacija virusa postignuta", .rounding = Rounding::YesNo, .main = true,
     .noneText = "ne traži se", .decision = true},
    {"minimumLength", "Najmanja dužina poslednjeg dela (cevovoda)", "m", Rounding::Up, 1},
    {.key = "giardiaTarget", .label = "Ciljna inaktivacija Giardia", .unit = "log", .noneText = "ne traži se"},
    {.key = "virusTarget", .label = "Ciljna inaktivacija virusa", .unit = "log", .noneText = "ne traži se"},
    {.key = "whoMet", .label = "SZO (≥ 0,5 mg/l slobodnog hlora posle ≥ 30 min, pH < 8)", .rounding = Rounding::YesNo,
     .main = true, .noneText = "nije primenljivo (nema slobodnog hlora)", .decision = true},
};
// The outputs given for each segment. Where a value was not calculated, its noneText is shown
// instead.
constexpr OutputDescription kCtSegmentOutputs[] = {
    {"contactMinutes", "Kontaktno vreme T10", "min", Rounding::Fixed, 1},
    {"ctAchieved", "Postignuti CT", "min·mg/l", Rounding::Fixed, 1},
    {.key = "ctRequiredGiardia", .label = "Potreban CT za 3-log inaktivaciju Giardia", .unit = "min·mg/l",
     .rounding = Rounding::Fixed, .places = 1, .noneText = "nije izračunat"},
    {.key = "ctRequiredVirus", .label = "Potreban CT za 4-log inaktivaciju virusa", .unit = "min·mg/l",
     .rounding = Rounding::Fixed, .places = 1, .noneText = "nije izračunat"},
    {.key = "giardiaRatio", .label = "Odnos inaktivacije Giardia (CT / potreban CT)", .rounding = Rounding::Down,
     .places = 3, .noneText = "nije izračunat"},
    {.key = "virusRatio", .label = "Odnos inaktivacije virusa (CT / potreban CT)", .rounding = Rounding::Down,
     .places = 3, .noneText = "nije izračunat"},
    {"temperatureUsed", "Temperatura za koju je određen CT", "°C"},
    {.key = "phUsed", .label = "pH za koji je određen CT (tabela B-1)", .noneText = "tabela B-1 nije korišćena"},
    {.key = "residualUsed", .label = "Rezidual za koji je određen CT (tabela B-1)", .unit = "mg/l",
     .noneText = "tabela B-1 nije korišćena"},
};
constexpr OutputDescription kOperationOutputs[] = {
    {"chlorinePerDay", "Hlor dnevno", "kg"},
    {"requiredProduction", "Potrebna proizvodnja hlora", "g/h", Rounding::Significant, 0, true},
    {.key = "generator", .label = kGeneratorClass.label, .rounding = Rounding::Class, .main = true, .decision = true},
    {"saltPerDay", "So dnevno", "kg"},
    {"energyPerDay", "Električna energija dnevno", "kWh"},
    {"solutionPerDay", "Rastvor NaOCl dnevno", "l"},
    {"solutionTank", "Rezervoar rastvora", "l"},
    {"saltStore", "Zaliha soli", "kg"},
    {"power", "Električna snaga pri potrebnoj proizvodnji", "kW"},
    {"hydrogen", "Izdvojeni vodonik (0 °C, 101,325 kPa)", "m³/h"},
    {"ventAir", "Vazduh za provetravanje do 1 % vodonika", "m³/h"},
};
// The positional entries fill the fields in declaration order. Fields not named stay at their
// defaults.
constexpr OutputDescription kRangeOutputs[] = {
    {.key = "pumpCount", .label = kPairsLabel, .rounding = Rounding::Count, .decision = true},
    {"workingFrequency", kWorkingFrequency.label, "", Rounding::Percent},
    {"minimumFrequency", "Frekvencija pri najmanjem protoku", "", Rounding::Down, 1, true,
     "sa parovima u radu pri najmanjem protoku"},
    {"lowestAllowed", "Najniža radna frekvencija pumpe (1:N)", "", Rounding::Up, 1},
    {.key = "withinRange", .label = "Pumpe doziraju i pri najmanjem protoku", .rounding = Rounding::YesNo, .main = true,
     .decision = true},
    {"lowFlowPumps", "Broj parova (radna + rezervna) u radu pri najmanjem protoku", "", Rounding::Count, 0, false,
     "u svakom paru radi jedna pumpa; ostali parovi su isključeni"},
    {"requiredTurndown", "Potreban opseg regulacije pumpe", "", Rounding::Up, 1, false,
     "protok pumpe pri maksimalnom prema protoku pri najmanjem protoku"},
};

// ---- Remarks -------------------------------------------------------------------------------------

constexpr ChoiceDescription kContactParts[] = {{"tank", "rezervoar"}, {"pipe", "cevovod"}};

constexpr std::string_view kCtRemarks[] = {
    "Najmanja zapremina je zapremina poslednjeg dela poslednjeg segmenta koja, kad je sve ostalo nepromenjeno, "
    "daje ciljnu inaktivaciju; zaokružena je naviše, a inaktivacije i odnosi naniže.",
    "Proračun je urađen po priručniku US EPA 815-R-20-003 (2020): tabele B-1 i B-2 (slobodni hlor), B-7 i B-8 "
    "(hloramini), jednačine 5-3 i 5-4, ciljevi iz tabele 1-2 (za podzemnu vodu: 4-log virusa po pravilu "
    "US EPA o podzemnim vodama, 40 CFR 141.403).",
};
constexpr std::string_view kOperationRemarks[] = {
    "Podaci o potrošnji soli i električne energije su tipične vrednosti; zamenite ih podacima proizvođača uređaja.",
};

// ---- The calculations ----------------------------------------------------------------------------

constexpr CalculationDescription kCalculations[] = {
    {Calculation::Generator, "generator", "ZEMITRON KALKULATOR",
     "Izračunajte potreban kapacitet ZEMITRON uređaja u zavisnosti od utroška hlora i potrošnje vode.",
     "kapacitet ZEMITRON uređaja", "dose quantities and the ZEMITRON generator class (the window's page)",
     kGeneratorInputs, kGeneratorOutputs, {}},
    {Calculation::Dosing, "dosing", "DS KALKULATOR",
     "Izračunajte potreban kapacitet dozirnog sistema u zavisnosti od utroška hlora i potrošnje vode.",
     "automatski dozirni sistem (DS)",
     "dose quantities, pairs of dosing pumps and their working frequency (the window's page)", kDosingInputs,
     kDosingOutputs, {}},
    {Calculation::Ct, "ct", "CT PROVERA",
     "Da li kontaktno vreme i dezinfekciono sredstvo dezinfikuju vodu: CT po metodi US EPA (EPA 815-R-20-003), "
     "za jedan ili više segmenata.",
     "provera dezinfekcije (CT)",
     "disinfection check (US EPA CT method) of a plant of one or more segments of tanks and pipes, free chlorine "
     "or chloramines: contact time T10, CT achieved and required, log inactivation of Giardia and viruses against "
     "a target, the smallest volume of the last part, the WHO rule",
     kCtInputs, kCtOutputs, kCtRemarks, kContactParts, "Vrsta dela", kCtSegmentOutputs, true},
    {Calculation::Operation, "operation", "RAD UREĐAJA",
     "Proizvodnja hlora u danu najveće potrošnje, so i električna energija, rezervoari, snaga i izdvojeni vodonik "
     "ZEMITRON uređaja.",
     "rad ZEMITRON uređaja",
     "running a generator: chlorine, production on the peak day, salt, energy, tanks, power, hydrogen and its vent air",
     kOperationInputs, kOperationOutputs, kOperationRemarks, {}, {}, {}, true},
    {Calculation::Range, "range", "OPSEG DOZIRANJA",
     "Da li dozirne pumpe doziraju i pri najmanjem protoku vode, sa parovima koji tada rade, i koliki opseg "
     "regulacije im je potreban.",
     "opseg doziranja",
     "whether the dosing pumps still dose at the lowest flow, with the pairs running then, and the turndown needed",
     kRangeInputs, kRangeOutputs, {}, {}, {}, {}, true},
};
// The table must hold exactly one description per calculation.
static_assert(std::size(kCalculations) == kCalculationCount);

// Each description stands at the place of its calculation.
constexpr bool InOrder() {
  // Describe indexes the table by the enum's value, so each entry must sit at its enum's position.
  for (std::size_t i = 0; i < kCalculationCount; ++i) {
    if (static_cast<std::size_t>(kCalculations[i].calculation) != i) return false;
  }
  return true;
}
static_assert(InOrder(), "kCalculations must follow the order of Calculation");

// The outputs of a calculation, as its enum numbers them: the description's
// output at each enum value has the key the request protocol gives it.
template <std::size_t N>
constexpr std::size_t OutputIndex(const OutputDescription (&outputs)[N], std::string_view key) {
  // A missing key returns N, which matches no position below N, so the static_assert that checks
  // it fails.
  for (std::size_t i = 0; i < N; ++i) {
    if (outputs[i].key == key) return i;
  }
  return N;
}
constexpr auto At = [](auto output) { return static_cast<std::size_t>(output); };
// The output enums' values must match the table positions, so that code writing an output by its
// enum value fills the output with the key checked here.
static_assert(std::size(kOperationOutputs) == At(OperationOutput::VentAir) + 1);
static_assert(OutputIndex(kOperationOutputs, "power") == At(OperationOutput::Power));
static_assert(kHydrogenVentedShare == 1, "the vent air's label says 1 %");
static_assert(OutputIndex(kOperationOutputs, "generator") == At(OperationOutput::GeneratorClass));
static_assert(OutputIndex(kOperationOutputs, "solutionTank") == At(OperationOutput::SolutionTank));
static_assert(std::size(kRangeOutputs) == At(RangeOutput::RequiredTurndown) + 1);
static_assert(OutputIndex(kRangeOutputs, "lowFlowPumps") == At(RangeOutput::LowFlowPumps));
static_assert(OutputIndex(kRangeOutputs, "lowestAllowed") == At(RangeOutput::LowestAllowed));
static_assert(OutputIndex(kGeneratorOutputs, "generator") == At(PageOutput::GeneratorClass));
static_assert(OutputIndex(kDosingOutputs, "solutionPerHour") == At(PageOutput::SolutionPerHour));

}  // namespace

std::span<const CalculationDescription> Calculations() { return kCalculations; }

// The precondition is a Calculation value below kCalculationCount; the table order is checked by
// the static_asserts above.
const CalculationDescription& Describe(Calculation calculation) {
  return kCalculations[static_cast<std::size_t>(calculation)];
}

// Words are compared exactly, so letter case matters; an unknown word gives nullopt.
std::optional<Calculation> CalculationFromWord(std::string_view word) {
  for (const CalculationDescription& c : kCalculations) {
    if (c.word == word) return c.calculation;
  }
  return std::nullopt;
}

// An empty group, or an input with no group, matches any group, and the first match in table order
// wins. FindInput(Ct, "baffling", "pipe") skips the tank input; with an empty group it returns the
// tank input, because that one is listed first.
const InputDescription* FindInput(Calculation calculation, std::string_view option, std::string_view group) {
  for (const InputDescription& input : Describe(calculation).inputs) {
    if (input.option == option && (group.empty() || input.group.empty() || input.group == group)) return &input;
  }
  return nullptr;
}

const OutputDescription* FindOutput(Calculation calculation, std::string_view key) {
  for (const OutputDescription& output : Describe(calculation).outputs) {
    if (output.key == key) return &output;
  }
  return nullptr;
}

// The calling calculation's own label comes first. Otherwise the label is that of the first
// calculation, in table order, that has the option. An option no calculation has gives an empty
// view.
std::string_view FieldLabel(std::string_view option, std::string_view calculation) {
  if (const auto own = CalculationFromWord(calculation)) {
    if (const InputDescription* input = FindInput(*own, option)) return input->label;
  }
  for (const CalculationDescription& c : kCalculations) {
    if (const InputDescription* input = FindInput(c.calculation, option)) return input->label;
  }
  return {};
}

// Only numbers have the full stop in their default swapped for the separator in use; "10 gr/l" and
// "l/s" are returned as written.
std::string DefaultText(const InputDescription& input, char separator) {
  return input.kind == InputKind::Number ? WithSeparator(input.byDefault, separator) : std::string(input.byDefault);
}

bool InMeaningfulRange(const InputDescription& input, double value) {
  // Only NaN differs from itself, so a NaN value is always out of range.
  if (value != value) return false;
  // Each end is parsed from its full-stop text on every call and stored as a double, so that it
  // compares in the same precision as the value.
  const auto end = [](const RangeEnd& e) { return StoreDouble(ParseQuantity(e.text, '.')); };
  if (!input.low.text.empty()) {
    const double low = end(input.low);
    // With kAboveZero (end excluded), 0 fails !(0 > 0) and is refused, while 0.001 passes. A value
    // is in range only if it passes every end that is set.
    if (input.low.included ? !(value >= low) : !(value > low)) return false;
  }
  if (!input.high.text.empty()) {
    const double high = end(input.high);
    if (input.high.included ? !(value <= high) : !(value < high)) return false;
  }
  return true;
}

// The range in Serbian words, with the separator in use. Efficiency gives "više od 0, najviše
// 100", the residual "od 0 do 100", and the capacity only "više od 0".
std::string RangeText(const InputDescription& input, char separator) {
  const std::string low = WithSeparator(input.low.text, separator);
  const std::string high = WithSeparator(input.high.text, separator);
  if (low.empty() && high.empty()) return {};
  if (high.empty()) return (input.low.included ? "najmanje " : "više od ") + low;
  if (low.empty()) return (input.high.included ? "najviše " : "manje od ") + high;
  if (input.low.included && input.high.included) return "od " + low + " do " + high;
  return (input.low.included ? "najmanje " : "više od ") + low + (input.high.included ? ", najviše " : ", manje od ") +
         high;
}

}  // namespace zk

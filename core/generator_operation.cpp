/*
 * Turns the generator page's field texts into operating figures. Every input is read and
 * range-checked first, and only then does the dose calculation give the average day's hourly
 * chlorine and solution. Average-day figures scale those by 24 hours, while peak-day figures scale
 * them by the peak factor and by 24 over the operating hours. Outputs go to `deliver` one at a
 * time in enum order, and the notes follow last.
 */
#include "core/generator_operation.h"

#include "core/calculations.h"
#include "core/dose.h"
#include "core/field_value.h"
#include "core/generator_ladder.h"
#include "core/page_calculations.h"
#include "numtext/failures.h"
#include "numtext/number_text.h"

namespace zk {
namespace {

// Hours in a day, and grams in a kilogram.
constexpr int kHoursPerDay = 24;
constexpr int kGramsPerKilogram = 1000;

// Reads an input against the operation calculation's meaningful range, so a refused value fails
// with that input's label and Field() set.
double Read(const std::string& text, char separator, const char* field) {
  return FieldValueInRange(text, separator, Calculation::Operation, field);
}

}  // namespace

void CalculateOperation(const OperationInputs& in, char separator, const OperationSink& deliver,
                        const NoteSink& note) {
  DoseInputs dose;
  dose.flow = Read(in.flow, separator, "flow");
  dose.residual = Read(in.residual, separator, "residual");
  dose.demand = Read(in.demand, separator, "demand");
  dose.flowUnit = in.flowUnit;
  dose.grade = in.grade;
  const double peakDay = Read(in.peakDay, separator, "peak-day");
  const double hours = FieldValue(in.hours, separator, "hours");
  // Hours skip the meaningful-range check and get their own 1 to 24 limit here. The negated test
  // refuses any value for which either comparison is false, and a fraction such as 0,5 fails here.
  if (!(hours >= 1 && hours <= kHoursPerDay)) throw RangeFailure("hours", "izvan opsega (od 1 do 24)");
  const double salt = Read(in.salt, separator, "salt");
  const double energy = Read(in.energy, separator, "energy");
  const double storageDays = Read(in.storageDays, separator, "storage-days");
  const double saltDays = Read(in.saltDays, separator, "salt-days");

  // The average day: what it costs.
  const DoseQuantities quantities = ComputeDoseQuantities(dose);
  // With the defaults G is 144 g/h, so 144 × 24 ÷ 1000 gives 3,456 kg a day.
  const Extended chlorinePerDay = Div(Mul(quantities.chlorinePerHour, kHoursPerDay), kGramsPerKilogram);
  const Extended saltPerDay = Mul(chlorinePerDay, salt);
  const Extended solutionPerDay = Mul(quantities.solutionPerHour, kHoursPerDay);

  // The peak day: what the generator and the tank must manage. 24 ÷ 24 is
  // exactly 1, so that a generator running all day on the average day is
  // sized on G itself, as the classic page sizes it.
  const Extended production = Mul(Mul(quantities.chlorinePerHour, peakDay), Div(kHoursPerDay, hours));
  const Extended peakSolutionPerHour = Mul(quantities.solutionPerHour, peakDay);
  const Extended offHours = Add(kHoursPerDay, -hours);
  // Both tank candidates are rounded as shown before they are compared, so the choice agrees with
  // the displayed numbers. Hours 8 and storage 0,5 give 172,8 l stored against 230,4 l drawn in
  // the 16 off hours.
  const Extended store = AsShown(Mul(Mul(peakSolutionPerHour, kHoursPerDay), storageDays));
  const Extended drawnWhileOff = AsShown(Mul(peakSolutionPerHour, offHours));
  // The test is strictly larger, so on a tie the store is kept, and it shows the same number.
  const bool offHoursDecide = drawnWhileOff > store;

  const Extended productionKilograms = Div(production, kGramsPerKilogram);
  // The constants are parsed with '.' because they are written with full stops. With the defaults,
  // 0,144 kg/h ÷ 70,906 × 22,414 gives about 0,0455 m³/h.
  const Extended hydrogen = Mul(Div(productionKilograms, ParseQuantity(kChlorineMolarMass, '.')),
                                ParseQuantity(kMolarVolume, '.'));

  deliver(OperationOutput::ChlorinePerDay, FormatQuantity(chlorinePerDay, separator));
  deliver(OperationOutput::RequiredProduction, FormatQuantity(production, separator));
  // The class is chosen from the unrounded production, so hours 8 give 432 g/h and therefore "500
  // g/h".
  deliver(OperationOutput::GeneratorClass, std::string(RecommendGeneratorCapacity(production)));
  deliver(OperationOutput::SaltPerDay, FormatQuantity(saltPerDay, separator));
  deliver(OperationOutput::EnergyPerDay, FormatQuantity(Mul(chlorinePerDay, energy), separator));
  deliver(OperationOutput::SolutionPerDay, FormatQuantity(solutionPerDay, separator));
  deliver(OperationOutput::SolutionTank, FormatQuantity(offHoursDecide ? drawnWhileOff : store, separator));
  deliver(OperationOutput::SaltStore, FormatQuantity(Mul(saltPerDay, saltDays), separator));
  deliver(OperationOutput::Power, FormatQuantity(Mul(productionKilograms, energy), separator));
  deliver(OperationOutput::Hydrogen, FormatQuantity(hydrogen, separator));
  deliver(OperationOutput::VentAir, FormatQuantity(Mul(hydrogen, kAirPerHydrogen), separator));

  // Without a note sink the notes are skipped, and by this point every output has already been
  // delivered.
  if (!note) return;
  if (offHoursDecide) {
    note({"off-hours",
          "Rezervoar rastvora određuju sati kada uređaj ne radi: za " + FormatQuantity(offHours, separator) +
              " h dana najveće potrošnje dozira se " + FormatQuantity(drawnWhileOff, separator) +
              " l rastvora, više od zalihe rastvora (" + FormatQuantity(store, separator) + " l)."});
  }
  note({"ventilation",
        "Uz hlor uređaj izdvaja i vodonik, najmanje jedan mol na mol hlora (više kad iskorišćenje struje nije "
        "100 %). Vazduh za provetravanje drži ga na " +
            std::to_string(kHydrogenVentedShare) + " % zapremine, četvrtini donje granice eksplozivnosti (" +
            std::to_string(kHydrogenLowerExplosiveLimit) +
            " %); ventilaciju prostorije projektujte prema podacima proizvođača uređaja i lokalnim propisima."});
}

}  // namespace zk

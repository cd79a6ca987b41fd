// The CT check of a whole plant: segments in series of tanks and pipes, free
// chlorine or chloramines, a target, the values the tables were entered at,
// a note for everything the tables do not cover, and verdicts that agree
// with the figures beside them. The manual's Example 5-3, converted to
// metric units, is the worked case.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/disinfection_ct.h"
#include "numtext/failures.h"
#include "numtext/number_text.h"

namespace zk {
namespace {

CtPartInputs TankOf(const char* volume, const char* baffling = "") {
  return {false, volume, "", "", baffling};
}

CtPartInputs PipeOf(const char* length, const char* diameter, const char* baffling = "") {
  return {true, "", length, diameter, baffling};
}

CtSegmentInputs SegmentOf(std::vector<CtPartInputs> parts, std::optional<std::string> residual = std::nullopt,
                          std::optional<Disinfectant> disinfectant = std::nullopt) {
  CtSegmentInputs segment;
  segment.disinfectant = disinfectant;
  segment.residual = std::move(residual);
  segment.parts = std::move(parts);
  return segment;
}

std::vector<std::string> Codes(const CtResult& result) {
  std::vector<std::string> codes;
  for (const CtNote& note : result.notes) codes.push_back(note.code + "@" + std::to_string(note.segment));
  return codes;
}

// Example 5-3 (pages 42-45): 5 000 gpm through coagulation, flocculation,
// sedimentation and filtration (segment 1, chlorine 1,0 mg/l), a clearwell
// (segment 2, 1,2 mg/l) and a pipe (segment 3, chloramines 0,6 mg/l), all at
// 10 °C and pH 7,5. In metric: 1 gal = 3,785411784 l, so the flow is
// 18 927,05892 l/min and the volumes are 24 000, 80 000, 100 000, 45 000,
// 300 000 and 31 000 gal in m³. The manual's 1,51 rounds CT to 50 and each
// ratio to 0,001; the exact volumes give 1,52. The conventional treatment's
// target (Table 1-2: 0,5 log Giardia, 2 log viruses) is met.
CtInputs Example53() {
  CtInputs in;
  in.flow = "18927,05892";
  in.flowUnit = 1;
  in.target = "conventional";
  CtSegmentInputs first = SegmentOf({TankOf("90,849882816", "0,1"), TankOf("302,83294272", "0,1"),
                                     TankOf("378,5411784", "0,5"), TankOf("170,34353028", "0,7")},
                                    "1,0");
  first.temperature = "10";
  first.ph = "7,5";
  in.segments = {first, SegmentOf({TankOf("1135,6235352", "0,7")}, "1,2"),
                 SegmentOf({TankOf("117,347765304", "plug")}, "0,6", Disinfectant::Chloramine)};
  return in;
}

TEST(CtPlant, TheManualsExample53) {
  const CtResult r = CalculateCt(Example53(), ',');
  ASSERT_EQ(r.segments.size(), 3u);
  EXPECT_EQ(r.segments[0].contactMinutes, "18,4");  // 18,38 (0,48 + 1,6 + 10 + 6,3)
  EXPECT_EQ(r.segments[1].contactMinutes, "42,0");
  EXPECT_EQ(r.segments[2].contactMinutes, "6,2");
  EXPECT_EQ(r.segments[0].ctRequiredGiardia, "134,0");
  EXPECT_EQ(r.segments[1].ctRequiredGiardia, "137,0");
  EXPECT_EQ(r.segments[2].ctRequiredGiardia, "1850,0");  // Table B-7, 10 °C
  EXPECT_EQ(r.segments[0].giardiaRatio, "0,137");
  EXPECT_EQ(r.segments[1].giardiaRatio, "0,367");  // 50,4 ÷ 137
  EXPECT_EQ(r.segments[2].giardiaRatio, "0,002");
  EXPECT_EQ(r.giardiaLogs, "1,52");
  EXPECT_EQ(r.contactMinutes, "66,6");  // 18,38 + 42 + 6,2
  EXPECT_EQ(r.giardiaMet, true);
  EXPECT_EQ(r.virusMet, true);
  EXPECT_EQ(r.giardiaTarget, "0,5");
  EXPECT_EQ(r.virusTarget, "2");
  // Several segments: no CT of the plant as a whole.
  EXPECT_FALSE(r.ctAchieved);
  EXPECT_FALSE(r.ctRequiredGiardia);
  // Met without the last part: its smallest volume is 0.
  EXPECT_EQ(r.minimumVolume, "0,0");
  // Chloramines read no pH or residual from Table B-1.
  EXPECT_FALSE(r.segments[2].phUsed);
  EXPECT_EQ(r.segments[2].temperatureUsed, "10");
  // The WHO rule: 18,4 + 42,0 min of free chlorine, 1,2 mg/l at its end, pH 7,5.
  EXPECT_EQ(r.whoMet, true);
  EXPECT_TRUE(r.notes.empty());
}

// A well of 10 l/s with 20 m³ in plug flow, 1 mg/l at pH 7: ground water
// needs 4-log viruses and no Giardia credit. Once the check asked for 3-log
// Giardia and 67,2 m³; 3,6 m³ (6 min of 1 mg/l, the CT of viruses at 10 °C)
// would do.
TEST(CtPlant, GroundWaterNeedsNoGiardia) {
  CtInputs in;
  in.flow = "10";
  in.target = "groundwater";
  CtSegmentInputs well = SegmentOf({TankOf("20", "plug")}, "1");
  well.ph = "7";
  in.segments = {well};
  const CtResult r = CalculateCt(in, ',');
  EXPECT_EQ(r.minimumVolume, "3,6");
  EXPECT_FALSE(r.giardiaMet);
  EXPECT_FALSE(r.giardiaTarget);
  EXPECT_EQ(r.virusMet, true);
  EXPECT_EQ(r.virusTarget, "4");
  EXPECT_EQ(r.giardiaLogs, "0,89");  // still shown where the table gives it
  // The logs given override the preset's: 0 is not required.
  in.target = "unfiltered";
  in.giardiaLogs = "0";
  EXPECT_EQ(CalculateCt(in, ',').minimumVolume, "3,6");
  in.giardiaLogs = "0,5";
  EXPECT_EQ(CalculateCt(in, ',').giardiaTarget, "0,5");
}

// A pipe is plug flow unless said otherwise (Table 4-2: 1,0); a tank poorly
// baffled (0,3). 0,6 m³/min through 31,4159… m³ of pipe (1000 m of 200 mm).
TEST(CtPlant, EachKindOfPartHasItsOwnBaffling) {
  CtInputs in;
  in.flow = "10";
  in.segments = {SegmentOf({PipeOf("1000", "200")}, "0,5")};
  EXPECT_EQ(CalculateCt(in, ',').contactMinutes, "52,4");
  in.segments = {SegmentOf({PipeOf("1000", "200", "poor")}, "0,5")};
  EXPECT_EQ(CalculateCt(in, ',').contactMinutes, "15,7");
  in.segments = {SegmentOf({TankOf("60")}, "0,5")};
  EXPECT_EQ(CalculateCt(in, ',').contactMinutes, "30,0");  // 100 min × 0,3
  // Parts of a segment add their T10: 30 + 52,4.
  in.segments = {SegmentOf({TankOf("60"), PipeOf("1000", "200")}, "0,5")};
  const CtResult both = CalculateCt(in, ',');
  EXPECT_EQ(both.contactMinutes, "82,4");
  EXPECT_EQ(both.ctAchieved, "41,2");
  // The last part is a pipe: its smallest length too, for the same target.
  ASSERT_TRUE(both.minimumLength);
  ASSERT_TRUE(both.minimumVolume);
}

// A segment's disinfectant, residual, temperature and pH left out are the
// previous segment's; the first segment's are the defaults.
TEST(CtPlant, SegmentsTakeWhatTheOneBeforeMeasured) {
  CtInputs in;
  CtSegmentInputs first = SegmentOf({TankOf("100")}, "1,5");
  first.temperature = "5";
  first.ph = "7";
  in.segments = {first, SegmentOf({TankOf("100")})};
  const CtResult r = CalculateCt(in, ',');
  EXPECT_EQ(r.segments[0].ctAchieved, r.segments[1].ctAchieved);
  EXPECT_EQ(r.segments[1].temperatureUsed, "5");
  EXPECT_EQ(r.segments[1].phUsed, "7,0");  // as Table B-1 prints it
  EXPECT_EQ(r.segments[1].residualUsed, "1,6");  // conservative: the next row up
  in.segments = {SegmentOf({TankOf("100")}), SegmentOf({TankOf("100")}, "0,4")};
  const CtResult defaults = CalculateCt(in, ',');
  EXPECT_EQ(defaults.segments[0].temperatureUsed, "10");
  EXPECT_EQ(defaults.segments[0].phUsed, "7,5");
  EXPECT_EQ(defaults.segments[1].phUsed, "7,5");
  // So is the disinfectant: chloramines go on into the next segment.
  CtSegmentInputs chloramine = SegmentOf({TankOf("100")});
  chloramine.disinfectant = Disinfectant::Chloramine;
  in.segments = {chloramine, SegmentOf({TankOf("100")})};
  const CtResult carried = CalculateCt(in, ',');
  EXPECT_EQ(carried.segments[1].phUsed, std::nullopt);  // Table B-1 is free chlorine's
  EXPECT_EQ(carried.segments[1].ctRequiredGiardia, carried.segments[0].ctRequiredGiardia);
}

// Free chlorine's viruses above pH 9: Table B-2's pH 10 column by the
// conservative estimate, linear between the 6-9 column at pH 9 and the pH 10
// column by the others; above 10, no table.
TEST(CtPlant, VirusesAbovePh9) {
  EXPECT_EQ(FormatFixed(*RequiredCtVirusFreeChlorine(10, 9.5, CtMethod::Conservative), 1, ','), "45,0");
  EXPECT_EQ(FormatFixed(*RequiredCtVirusFreeChlorine(10, 9.5, CtMethod::Interpolation), 1, ','), "25,5");
  EXPECT_EQ(FormatFixed(*RequiredCtVirusFreeChlorine(12.5, 10, CtMethod::Regression), 1, ','), "37,5");
  EXPECT_EQ(FormatFixed(*RequiredCtVirusFreeChlorine(10, 9, CtMethod::Conservative), 1, ','), "6,0");
  EXPECT_EQ(FormatFixed(*RequiredCtVirusFreeChlorine(10, 5, CtMethod::Conservative), 1, ','), "6,0");
  EXPECT_FALSE(RequiredCtVirusFreeChlorine(10, 10.01, CtMethod::Conservative));
  // Chloramines: Tables B-7 and B-8 by temperature, "<=1" as 1 °C.
  EXPECT_EQ(RequiredCtChloramine(10, CtMethod::Conservative, true), 1850);
  EXPECT_EQ(RequiredCtChloramine(10, CtMethod::Conservative, false), 1491);
  EXPECT_EQ(RequiredCtChloramine(7.5, CtMethod::Interpolation, true), 2025);
  EXPECT_EQ(RequiredCtChloramine(0, CtMethod::Interpolation, true), 3800);
  EXPECT_EQ(RequiredCtChloramine(30, CtMethod::Conservative, false), 497);
}

// Every refusal names its input, its segment and part, and the range.
TEST(CtPlant, RefusalsNameTheInputAndItsPlace) {
  const auto two = [] {
    CtInputs in;
    in.segments = {SegmentOf({TankOf("100")}), SegmentOf({TankOf("50"), TankOf("30")}, "0,8")};
    return in;
  };
  const struct {
    void (*change)(CtInputs&);
    const char* message;
    const char* field;
    int segment, part;
  } cases[] = {
      {[](CtInputs& in) { in.segments[1].parts[1].volume = "0"; },
       "Zapremina rezervoara (m³) (segment 2, deo 2): mora biti veća od 0", "volume", 2, 2},
      {[](CtInputs& in) { in.segments[1].parts[0].baffling = "2"; },
       "Faktor pregrađenosti (T10/T) (segment 2, deo 1): mora biti veći od 0 i najviše 1", "baffling", 2, 1},
      {[](CtInputs& in) { in.segments[1].temperature = "51"; },
       "Temperatura vode (°C) (segment 2): izvan opsega (od 0 do 50)", "temperature", 2, 0},
      {[](CtInputs& in) { in.segments[0].ph = "-1"; }, "pH vode (segment 1): izvan opsega (od 0 do 14)", "ph", 1, 0},
      {[](CtInputs& in) { in.segments[1].residual = "-1"; },
       "Rezidual na izlazu segmenta (mg/l) (segment 2): ne može biti negativan", "residual", 2, 0},
      {[](CtInputs& in) { in.giardiaLogs = "11"; }, "Ciljna inaktivacija Giardia (log): izvan opsega (od 0 do 10)",
       "giardia-logs", 0, 0},
      {[](CtInputs& in) { in.virusLogs = "-1"; }, "Ciljna inaktivacija virusa (log): izvan opsega (od 0 do 10)",
       "virus-logs", 0, 0},
      // Required targets need their tables: Giardia up to pH 9, viruses up to pH 10.
      {[](CtInputs& in) { in.segments[1].ph = "9,5"; },
       "pH vode (segment 2): izvan opsega tabele (najviše 9,0)", "ph", 2, 0},
      {[](CtInputs& in) {
         in.target = "groundwater";
         in.segments[1].ph = "10,5";
       },
       "pH vode (segment 2): izvan opsega tabele (najviše 10)", "ph", 2, 0},
      {[](CtInputs& in) { in.flow = "0"; }, "Potrošnja vode: mora biti veća od 0", "flow", 0, 0},
  };
  for (const auto& c : cases) {
    CtInputs in = two();
    c.change(in);
    try {
      CalculateCt(in, ',');
      ADD_FAILURE() << c.message << ": not refused";
    } catch (const ERangeError& e) {
      EXPECT_EQ(e.Message(), c.message);
      EXPECT_EQ(e.Field(), c.field) << c.message;
      EXPECT_EQ(e.Segment(), c.segment) << c.message;
      EXPECT_EQ(e.Part(), c.part) << c.message;
    }
  }
}

// Everything taken beyond what a table covers is said, with its segment.
TEST(CtPlant, EveryNoteHasItsCase) {
  const struct {
    void (*change)(CtInputs&);
    std::vector<std::string> codes;
  } cases[] = {
      {[](CtInputs& in) { in.segments[0].temperature = "30"; }, {"temperature-above-table@1"}},
      {[](CtInputs& in) { in.segments[0].ph = "5,5"; }, {"virus-ph-below-table@1"}},
      {[](CtInputs& in) {
         in.segments[0].disinfectant = Disinfectant::Chloramine;
         in.segments[0].ph = "9,5";
       },
       {"chloramine-ph-outside-table@1"}},
      {[](CtInputs& in) {
         in.segments[0].disinfectant = Disinfectant::Chloramine;
         in.method = CtMethod::Regression;
       },
       {"chloramine-no-regression@1"}},
      {[](CtInputs& in) {
         in.target = "groundwater";
         in.segments[0].ph = "9,5";
       },
       {"giardia-not-computed@1"}},
      {[](CtInputs& in) {
         in.target = "groundwater";
         in.virusLogs = "0";
         in.segments[0].ph = "10,5";
       },
       {"giardia-not-computed@1", "virus-not-computed@1"}},
      {[](CtInputs& in) {
         in.target = "groundwater";
         in.segments[0].residual = "5";
       },
       {"residual-above-mrdl@1", "giardia-not-computed@1"}},
      {[](CtInputs& in) { in.segments[0].residual = "0"; }, {"no-minimum-volume@1"}},
      {[](CtInputs& in) {
         in.target = "groundwater";
         in.method = CtMethod::Interpolation;
         in.segments[0].ph = "9,5";
       },
       {"giardia-not-computed@1", "virus-ph-between-columns@1"}},
      {[](CtInputs& in) { in.giardiaLogs = "2,755"; }, {"target-rounded-up@0"}},
  };
  for (const auto& c : cases) {
    CtInputs in;
    in.segments = {SegmentOf({TankOf("100")})};
    c.change(in);
    const CtResult r = CalculateCt(in, ',');
    EXPECT_EQ(Codes(r), c.codes) << c.codes.front();
    for (const CtNote& note : r.notes) EXPECT_FALSE(note.text.empty()) << note.code;
  }
  // What the notes say of a table's edge is what the figures used.
  CtInputs hot;
  CtSegmentInputs segment = SegmentOf({TankOf("100")});
  segment.temperature = "30";
  hot.segments = {segment};
  const CtResult r = CalculateCt(hot, ',');
  EXPECT_EQ(r.segments[0].temperatureUsed, "25");
  EXPECT_EQ(r.notes[0].text, "Temperatura vode (30 °C) je iznad tabela (najviše 25 °C): CT je uzet za 25 °C.");
  // 0,2 °C enters the tables' "<=0,5" row, which covers it: no note.
  segment.temperature = "0,2";
  hot.segments = {segment};
  const CtResult cold = CalculateCt(hot, ',');
  EXPECT_EQ(cold.segments[0].temperatureUsed, "0,5");
  EXPECT_TRUE(cold.notes.empty());
  // The Giardia note names the limit the water passed.
  CtInputs alkaline;
  alkaline.target = "groundwater";
  segment = SegmentOf({TankOf("100")});
  segment.ph = "9,5";
  alkaline.segments = {segment};
  EXPECT_EQ(CalculateCt(alkaline, ',').notes[0].text,
            "Inaktivacija Giardia nije izračunata: pH vode (9,5) je iznad 9,0, gde se tabela B-1 završava; cilj za "
            "Giardia nije zadat.");
  // A target of more places is taken up to 0,01, and said so.
  CtInputs target;
  target.giardiaLogs = "2,755";
  EXPECT_EQ(CalculateCt(target, ',').giardiaTarget, "2,76");
}

// The WHO rule: at least 0,5 mg/l of free chlorine after at least 30 min of
// contact, at a pH below 8,0, decided on the minutes each segment shows.
TEST(CtPlant, TheWhoRule) {
  const struct {
    const char* volume;  // 40 l/s, 0,3: 30 min is 240 m³
    const char* residual;
    const char* ph;
    bool chloramine;
    std::optional<bool> met;
  } cases[] = {
      {"240", "0,5", "7,9", false, true},
      {"239,9", "0,5", "7,9", false, true},   // 29,99 min, shown 30,0
      {"239,5", "0,5", "7,9", false, false},  // 29,94 min, shown 29,9
      {"240", "0,49", "7,9", false, false},
      {"240", "0,5", "8", false, false},
      {"240", "0,5", "7,9", true, std::nullopt},  // no free chlorine: the rule does not apply
  };
  for (const auto& c : cases) {
    CtInputs in;
    CtSegmentInputs segment = SegmentOf({TankOf(c.volume)}, c.residual,
                                        c.chloramine ? Disinfectant::Chloramine : Disinfectant::FreeChlorine);
    segment.ph = c.ph;
    in.segments = {segment};
    in.target = "groundwater";
    const CtResult r = CalculateCt(in, ',');
    EXPECT_EQ(r.whoMet, c.met) << c.volume << " " << c.residual << " " << c.ph << " (" << r.contactMinutes << ")";
    // The verdict agrees with the minutes shown beside it.
    if (!c.chloramine && c.residual == std::string("0,5") && c.ph == std::string("7,9")) {
      EXPECT_EQ(r.whoMet, ParseQuantity(r.contactMinutes, ',') >= 30) << r.contactMinutes;
    }
  }
  // Free chlorine, then chloramines: the chlorine segments' minutes and the
  // last chlorine residual decide.
  CtInputs two;
  CtSegmentInputs chlorine = SegmentOf({TankOf("160")}, "0,6");
  CtSegmentInputs chloramine = SegmentOf({TankOf("160")}, "0,3", Disinfectant::Chloramine);
  two.segments = {chlorine, chlorine, chloramine};
  two.target = "groundwater";
  EXPECT_EQ(CalculateCt(two, ',').whoMet, true);  // 20 + 20 min, 0,6 mg/l
  two.segments = {chlorine, chloramine};
  EXPECT_EQ(CalculateCt(two, ',').whoMet, false);  // 20 min of chlorine
}

// A property over random plants, for every target: a last part of exactly
// the smallest volume (or a pipe of exactly the smallest length) shown meets
// every required target.
TEST(CtPlant, TheSmallestLastPartMeetsEveryTarget) {
  std::uint64_t state = 20261218;
  const auto next = [&state](std::uint64_t n) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (state >> 33) % n;
  };
  // Each draw in its own statement: the order of a call's arguments or of an
  // operator's operands is the compiler's, and the plants must be the same
  // on every processor.
  const auto decimal = [&next](std::uint64_t from, std::uint64_t whole, std::uint64_t tenths) {
    const std::string units = std::to_string(from + next(whole));
    return units + "," + std::to_string(next(tenths));
  };
  int checked = 0;
  for (const CtTargetPreset& preset : kCtTargets) {
    for (int i = 0; i < 120; ++i) {
      CtInputs in;
      in.flow = std::to_string(1 + next(300));
      in.flowUnit = static_cast<int>(next(4));
      in.target = std::string(preset.word);
      in.method = static_cast<CtMethod>(next(3));
      const std::uint64_t segments = 1 + next(3);
      for (std::uint64_t s = 0; s < segments; ++s) {
        CtSegmentInputs segment;
        segment.disinfectant = next(4) == 0 ? Disinfectant::Chloramine : Disinfectant::FreeChlorine;
        segment.residual = "0," + std::to_string(1 + next(9));
        segment.temperature = decimal(0, 30, 10);
        segment.ph = "6," + std::to_string(next(10));
        const std::uint64_t parts = 1 + next(2);
        for (std::uint64_t p = 0; p < parts; ++p) {
          if (next(3) == 0) {
            const std::string length = std::to_string(1 + next(2000));
            const std::string diameter = std::to_string(50 + next(950));
            segment.parts.push_back(PipeOf(length.c_str(), diameter.c_str()));
          } else {
            const std::string volume = decimal(1, 500, 10);  // a tank holds something
            segment.parts.push_back(TankOf(volume.c_str(), next(2) ? "average" : ""));
          }
        }
        in.segments.push_back(segment);
      }
      const CtResult r = CalculateCt(in, ',');
      ASSERT_TRUE(r.minimumVolume) << preset.word << " " << i;
      CtPartInputs& last = in.segments.back().parts.back();
      if (last.pipe) {
        ASSERT_TRUE(r.minimumLength);
        last.length = *r.minimumLength;
      } else {
        last.volume = *r.minimumVolume;
      }
      if (last.pipe ? *r.minimumLength == "0,0" : *r.minimumVolume == "0,0") continue;  // met without it
      const CtResult sized = CalculateCt(in, ',');
      EXPECT_NE(sized.giardiaMet, false) << preset.word << " " << i << " " << *r.minimumVolume;
      EXPECT_NE(sized.virusMet, false) << preset.word << " " << i << " " << *r.minimumVolume;
      ++checked;
    }
  }
  EXPECT_GT(checked, 250);
}

}  // namespace
}  // namespace zk

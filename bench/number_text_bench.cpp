// Number text and page calculations against the C and C++ libraries, on the
// same inputs, in one run.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/page_calculations.h"
#include "numtext/failures.h"
#include "numtext/number_text.h"

namespace {

// The texts as the window holds them (comma) and the same numbers with the
// full stop for the libraries, plus texts that fail.
const std::vector<std::string> kCommaTexts = {
    "0,50",           "40", " 65", "100", "14,4", "0,666666666666667", "1,23456789012346E17", "1,5E-10", "2,675",
    "123456789012345"};
// Texts the parser is expected to refuse, timed apart from the valid ones so that the cost of the
// failure path shows on its own.
const std::vector<std::string> kInvalidTexts = {"abc", "1.000", "", "5-"};

// Each text is copied (the loop variable is a value), so the source list is unchanged. "0,50"
// becomes "0.50" and "1,5E-10" becomes "1.5E-10".
std::vector<std::string> WithFullStops(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  for (std::string t : texts) {
    for (char& c : t) c = c == ',' ? '.' : c;
    out.push_back(t);
  }
  return out;
}

// Values for the formatting runs. They include a repeating fraction (2/3), a number with more than
// 15 significant digits, and very small and very large magnitudes, so the library formatters
// switch to exponent form for some of them.
const std::vector<long double> kValues = {2.4L,     240,     144,      14.4L, 2.0L / 3, 123456789012345678.0L,
                                          1.5e-10L, 1e-300L, 1.25e21L, 96};

void BM_ParseQuantity(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& t : kCommaTexts) benchmark::DoNotOptimize(zk::ParseQuantity(t, ','));
  }
  // One item is one text, so the reported rate is texts per second and runs over lists of
  // different lengths compare per text.
  state.SetItemsProcessed(state.iterations() * static_cast<long>(kCommaTexts.size()));
}

void BM_strtold(benchmark::State& state) {
  // The full stops are put in once, before the timed loop, so only strtold itself is timed.
  const auto texts = WithFullStops(kCommaTexts);
  for (auto _ : state) {
    for (const std::string& t : texts) benchmark::DoNotOptimize(std::strtold(t.c_str(), nullptr));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}

void BM_from_chars(benchmark::State& state) {
  auto texts = WithFullStops(kCommaTexts);
  // The blanks are trimmed before the timed loop; only leading blanks are removed, and texts
  // without them stay as they are.
  for (std::string& t : texts) t.erase(0, t.find_first_not_of(' '));  // from_chars takes no blanks
  for (auto _ : state) {
    for (const std::string& t : texts) {
      long double v = 0;
      benchmark::DoNotOptimize(std::from_chars(t.data(), t.data() + t.size(), v));
      // The number comes back through v, so it is kept observable alongside the returned result.
      benchmark::DoNotOptimize(v);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}

void BM_ParseQuantityInvalid(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& t : kInvalidTexts) {
      // Each refused text throws, so this loop times the throw and the catch. Reading the message
      // length keeps the caught object in use.
      try {
        benchmark::DoNotOptimize(zk::ParseQuantity(t, ','));
      } catch (const zk::EConvertError& e) {
        benchmark::DoNotOptimize(e.Message().size());
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(kInvalidTexts.size()));
}

void BM_strtoldInvalid(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& t : kInvalidTexts) {
      char* end = nullptr;
      benchmark::DoNotOptimize(std::strtold(t.c_str(), &end));
      // strtold reports failure only through the end pointer (end equal to the start for "abc"),
      // so the pointer is kept observable too.
      benchmark::DoNotOptimize(end);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(kInvalidTexts.size()));
}

void BM_FormatQuantity(benchmark::State& state) {
  for (auto _ : state) {
    for (long double v : kValues) benchmark::DoNotOptimize(zk::FormatQuantity(v, ','));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(kValues.size()));
}

void BM_snprintf(benchmark::State& state) {
  char buf[64];
  for (auto _ : state) {
    for (long double v : kValues) {
      // 15 significant digits in general format, with L for long double. 64 characters hold a
      // sign, 15 digits, the point and an exponent.
      benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%.15Lg", v));
      // Copying into a std::string adds the allocation of a returned text to the timed work.
      benchmark::DoNotOptimize(std::string(buf));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(kValues.size()));
}

void BM_to_chars(benchmark::State& state) {
  char buf[64];
  for (auto _ : state) {
    for (long double v : kValues) {
      // General format with precision 15 matches the snprintf format. r.ptr marks the end, because
      // to_chars writes no terminating null.
      auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
      benchmark::DoNotOptimize(std::string(buf, r.ptr));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(kValues.size()));
}

void BM_GeneratorPage(benchmark::State& state) {
  // The page runs with the input struct's default values.
  const zk::GeneratorPageInputs in;
  // The sink receives each output text in turn, and keeping its data observable stops the
  // formatting from being dropped. No item count is set, so each iteration is one whole page.
  const zk::OutputSink sink = [](zk::PageOutput, const std::string& text) { benchmark::DoNotOptimize(text.data()); };
  for (auto _ : state) zk::CalculateGeneratorPage(in, ',', sink);
}

void BM_DosingPage(benchmark::State& state) {
  const zk::DosingPageInputs in;
  const zk::OutputSink sink = [](zk::PageOutput, const std::string& text) { benchmark::DoNotOptimize(text.data()); };
  for (auto _ : state) zk::CalculateDosingPage(in, ',', sink);
}

}  // namespace

BENCHMARK(BM_ParseQuantity);
BENCHMARK(BM_strtold);
BENCHMARK(BM_from_chars);
BENCHMARK(BM_ParseQuantityInvalid);
BENCHMARK(BM_strtoldInvalid);
BENCHMARK(BM_FormatQuantity);
BENCHMARK(BM_snprintf);
BENCHMARK(BM_to_chars);
BENCHMARK(BM_GeneratorPage);
BENCHMARK(BM_DosingPage);

BENCHMARK_MAIN();

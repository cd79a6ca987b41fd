// Prints cases for the exact reference model (number_text_reference.py):
// "F <value as %La> <FormatQuantity text>" and "P <text> <ParseQuantity value as %La>",
// from a fixed seed: random magnitudes, values next to powers of ten, long
// decimals, values next to a half at the 16th digit, and long digit texts.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "numtext/failures.h"
#include "numtext/number_text.h"

int main(int argc, char* argv[]) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 20000;
  std::mt19937_64 rng(20261216);
  for (int i = 0; i < count; ++i) {
    long double x = 0;
    switch (i % 4) {
      case 0:
        x = std::ldexp(static_cast<long double>(rng() | (1ULL << 63)) / 0x1p64L, static_cast<int>(rng() % 2000) - 1000);
        break;
      case 1: {
        x = std::pow(10.0L, static_cast<int>(rng() % 60) - 30);
        const int steps = static_cast<int>(rng() % 50);
        const bool up = rng() & 1;
        for (int j = 0; j < steps; ++j) x = std::nextafter(x, up ? 1e4000L : 0.0L);
        break;
      }
      case 2:
        x = static_cast<long double>(rng() % 1000000000000000000ULL) * std::pow(10.0L, static_cast<int>(rng() % 40) - 20);
        break;
      default:
        x = static_cast<long double>((rng() % 900000000000000ULL + 100000000000000ULL) * 10 + 5) *
            std::pow(10.0L, static_cast<int>(rng() % 30) - 15);
        if (rng() & 1) x = std::nextafter(x, 0.0L);
    }
    if (rng() & 1) x = -x;
    std::printf("F %La %s\n", x, zk::FormatQuantity(x, '.').c_str());

    std::string t;
    const int whole = static_cast<int>(rng() % 30);
    for (int j = 0; j < whole; ++j) t += static_cast<char>('0' + rng() % 10);
    if (rng() & 1) {
      t += ',';
      const int fraction = static_cast<int>(rng() % 30);
      for (int j = 0; j < fraction; ++j) t += static_cast<char>('0' + rng() % 10);
    }
    if (t.empty()) t.push_back('7');
    if (rng() & 1) {
      t += rng() & 1 ? "E-" : "E";
      t += std::to_string(rng() % 400);
    }
    std::printf("P %s %La\n", t.c_str(), static_cast<long double>(zk::ParseQuantity(t, ',')));
  }
}

// The program's one random generator: seeded once at start, replaceable by a fixed seed in tests.
#pragma once

#include <cstdint>
#include <random>

namespace random_numbers {

// The generator; seeded from the clock on first use unless seedRandom ran before.
std::mt19937& randomGenerator();
void seedRandom(uint32_t seed);
// A uniform single-precision value, 0 <= value < 1.
float rnd();

} // namespace random_numbers

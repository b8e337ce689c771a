// The program's one random generator.
#include "platform/random.h"

#include <chrono>

namespace random_numbers {

namespace {

std::mt19937& generator()
{
    static std::mt19937 gen(uint32_t(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return gen;
}

} // namespace

std::mt19937& randomGenerator() { return generator(); }

void seedRandom(uint32_t seed) { generator().seed(seed); }

float rnd()
{
    // 24 random bits: every value is exact in single precision and strictly below 1.
    return float(generator()() >> 8) * (1.0f / 16777216.0f);
}

} // namespace random_numbers

// The program's one random generator.
#include "platform/random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

namespace random_numbers {

namespace {

std::mt19937& generator()
{
    static std::mt19937 gen(
        uint32_t(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return gen;
}

RandomSource* installedSource = nullptr;

} // namespace

void seedRandom(uint32_t seed) { generator().seed(seed); }

RandomSource* setRandomSource(RandomSource* source)
{
    RandomSource* previous = installedSource;
    installedSource = source;
    return previous;
}

float rnd()
{
    if (installedSource) {
        // Kept below 1 whatever the source says, so no pick lands past the end of a list.
        const float value = installedSource->next();
        return std::clamp(value, 0.0f, std::nextafter(1.0f, 0.0f));
    }
    // 24 random bits: every value is exact in single precision and strictly below 1.
    return float(generator()() >> 8) * (1.0f / 16777216.0f);
}

} // namespace random_numbers

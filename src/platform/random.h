// The program's one random generator: seeded once at start, replaceable by a fixed seed or a
// scripted source in tests.
#pragma once

#include <cstdint>

namespace random_numbers {

// Where uniform values come from instead of the generator: a test's scripted list.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    // The next value, 0 <= value < 1.
    virtual float next() = 0;
};

// Seeds the generator, which is otherwise seeded from the clock on first use.
void seedRandom(uint32_t seed);
// A uniform single-precision value, 0 <= value < 1: from the installed source, else from the
// generator.
float rnd();
// Installs the source rnd reads; returns the previous one. nullptr goes back to the generator.
RandomSource* setRandomSource(RandomSource* source);

} // namespace random_numbers

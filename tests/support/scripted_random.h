// A scripted random source for tests: hands out the listed values in turn, then repeats the
// last one, and counts the draws.
#pragma once

#include "platform/random.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

class ScriptedRandom : public random_numbers::RandomSource
{
public:
    explicit ScriptedRandom(std::vector<float> values = { 0.0f })
        : mValues(std::move(values))
    {
        mPrevious = random_numbers::setRandomSource(this);
    }
    ~ScriptedRandom() override { random_numbers::setRandomSource(mPrevious); }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    float next() override
    {
        const float value = mValues.empty() ? 0.0f : mValues[std::min(draws, mValues.size() - 1)];
        ++draws;
        return value;
    }
    // Starts over with these values.
    void script(std::vector<float> values)
    {
        mValues = std::move(values);
        draws = 0;
    }

    size_t draws = 0;

private:
    std::vector<float> mValues;
    random_numbers::RandomSource* mPrevious = nullptr;
};

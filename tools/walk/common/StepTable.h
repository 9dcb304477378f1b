#pragma once
// A walk's catalogue of kinds of step for one surface is a table of kinds
// with the weight by which the walk chooses them; a kind that finds nothing
// to act on (no field in the window, no entry in the menu) gives way to
// another choice.
#include "tools/walk/common/WalkRandom.h"

#include <span>
#include <vector>

// Chooses a kind of step of `steps` by weight and runs it with `arguments`,
// up to `attempts` times until one acts; false when none did.
template <typename Step, typename... Arguments>
bool RunWeighted(WalkRandom& random, std::span<const Step> steps, int attempts, Arguments&... arguments)
{
    std::vector<int> weights;
    for (const Step& step : steps)
        weights.push_back(step.weight);
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (steps[random.Weighted(weights)].run(arguments...))
            return true;
    }
    return false;
}

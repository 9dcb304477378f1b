#pragma once
// The walk's one source of chance: every choice of a walk comes from here, in
// the order the walk makes them, so that a seed replays the same choices.
// The mapping from the generator's numbers to choices is our own (no
// std::uniform_*_distribution, whose results differ between libraries).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

class WalkRandom {
public:
    explicit WalkRandom(uint64_t seed)
        : m_engine(seed)
    {
    }

    // A number in [0, count); 0 when count is 0.
    size_t Below(size_t count) { return count == 0 ? 0 : static_cast<size_t>(m_engine() % count); }
    // An integer in [low, high].
    int Between(int low, int high) { return low + static_cast<int>(Below(static_cast<size_t>(high - low + 1))); }
    // True `percent` times in a hundred.
    bool Chance(int percent) { return static_cast<int>(Below(100)) < percent; }

    // A place along `extent` pixels, or up to `beyond` outside it on either
    // side, chosen in thousandths of the span: a widget a few pixels larger
    // in another run is hit at the same place.
    int Along(int extent, int beyond = 0)
    {
        constexpr int64_t kSteps = 1000;
        // Wide enough for a widget of the largest size a window system allows.
        const int64_t span = std::max<int64_t>(1, extent) + 2 * int64_t{beyond};
        return static_cast<int>(static_cast<int64_t>(Below(kSteps)) * span / kSteps - beyond);
    }

    template <typename T> const T& Pick(std::span<const T> items) { return items[Below(items.size())]; }
    template <typename T> const T& Pick(const std::vector<T>& items) { return items[Below(items.size())]; }

    // The index of an entry chosen by weight; entries of weight 0 are never
    // chosen. `weights` must hold a positive weight.
    size_t Weighted(std::span<const int> weights)
    {
        int total = 0;
        for (int weight : weights)
            total += weight;
        int rest = static_cast<int>(Below(static_cast<size_t>(total)));
        for (size_t i = 0; i < weights.size(); ++i) {
            if (rest < weights[i])
                return i;
            rest -= weights[i];
        }
        return weights.size() - 1;
    }

private:
    std::mt19937_64 m_engine;
};

/*
 * Decides step by step when to close a dialog and by which way.
 */
#include "tools/walk/common/DialogCourse.h"

#include "tools/walk/common/WalkRandom.h"

#include <algorithm>
#include <array>

bool DialogCourse::Closing(WalkRandom& random)
{
    // The chance is 16 percent at one step and 100 from 15 steps on, so the wait is bounded.
    if (!m_closing && random.Chance(std::min(10 + 6 * m_steps, 100)))
        m_closing = true;
    return m_closing;
}

std::optional<CloseWay> DialogCourse::NextCloseWay(WalkRandom& random)
{
    if (m_refusedCloses >= kHeldAfter)
        return std::nullopt;
    constexpr std::array<int, 4> kWeights = {40, 25, 20, 15};
    const auto way = static_cast<CloseWay>(random.Weighted(kWeights));
    if (way != CloseWay::Ok)
        ++m_refusedCloses;
    return way;
}

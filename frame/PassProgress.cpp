#include "frame/PassProgress.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace frame {

PassProgress::PassProgress(std::vector<double> shares)
    : m_shares(std::move(shares))
    , m_sum(std::accumulate(m_shares.begin(), m_shares.end(), 0.0))
{
}

bool PassProgress::Advance(size_t pass, int64_t done, int64_t total)
{
    if (pass >= m_shares.size() || !(m_sum > 0))
        return false;
    const double before = std::accumulate(m_shares.begin(), m_shares.begin() + static_cast<std::ptrdiff_t>(pass), 0.0);
    const double share = total > 0 ? std::clamp(static_cast<double>(done) / static_cast<double>(total), 0.0, 1.0) : 1.0;
    const int percent = static_cast<int>(std::floor(100.0 * (before + m_shares[pass] * share) / m_sum));
    if (percent <= m_percent)
        return false;
    m_percent = std::min(percent, 100);
    return true;
}

} // namespace frame

#pragma once
// The progress of a long step that goes over its data in passes (opening a
// project reads the model data twice: the check, then the load), as the
// whole percent that the status bar shows.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace frame {

class PassProgress {
public:
    // The passes' shares of the whole, in their order (positive weights).
    explicit PassProgress(std::vector<double> shares);

    // `done` of `total` of pass `pass`; true when the whole percent grew.
    bool Advance(size_t pass, int64_t done, int64_t total);
    int percent() const { return m_percent; }

private:
    std::vector<double> m_shares;
    double m_sum = 0.0;
    int m_percent = 0;
};

} // namespace frame

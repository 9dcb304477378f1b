#pragma once
// Two-sided critical values of Student's t distribution at the three
// confidence levels the statistics report shows (70 %, 95 %, 99.8 %), for a
// sample of n points (n - 1 degrees of freedom), from a table of 37 rows.
#include <array>

namespace analysis {

// Between table rows the value is interpolated linearly in n; from 120
// points on it approaches the row of infinite degrees of freedom
// exponentially, continuing the slope of the last two rows.
std::array<double, 3> StudentT(int n);

} // namespace analysis

#pragma once
// Average of a profile over one layer.

namespace drift {

// Trapezoidal integral of f[0..n-1] over the layer divided by the layer
// thickness `length`; h[i] is the interval between nodes i-1 and i (h[0] is
// not read). Terms are added in increasing i. A layer with fewer than two
// nodes or a thickness of 0 has no interval to average over: the result is 0.
double LayerAverage(const double* f, const double* h, int n, double length);

} // namespace drift

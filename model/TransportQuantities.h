#pragma once
// Node transport quantities of a carrier: mobility, diffusion coefficient
// and concentration gradient. Pure functions, called by the workers for
// interior nodes and by the main thread for the edge nodes.
#include "model/SimulatorState.h"

namespace drift {

// A concentration below the carrier's threshold counts as zero.
inline double AboveThreshold(double n, double threshold)
{
    return n < threshold ? 0.0 : n;
}

// Gradient at a node from its two neighbours: the central difference when
// both intervals are equal (ratio exactly 1), else the interval-weighted form.
// ratio = h[j+1] / h[j], width = h[j] + h[j+1]. Both forms are computed and
// one chosen, without a branch, so that a loop over nodes runs several at
// once; where every ratio is 1, CentralDifference alone gives the same.
inline double CentralDifference(double before, double after, double width)
{
    return (after - before) / width;
}
inline double CentralDerivative(double before, double here, double after, double ratio, double width)
{
    const double equal = CentralDifference(before, after, width);
    const double weighted = ((here - before) * ratio + (after - here) / ratio) / width;
    return ratio == 1.0 ? equal : weighted;
}

// True when the interval ratio of every node begin..end-1 is exactly 1.
inline bool EqualIntervals(const double* ratio, int begin, int end)
{
    bool equal = true;
    for (int j = begin; j < end; ++j)
        equal &= ratio[j] == 1.0;
    return equal;
}

// store(j, CentralDerivative of value() at j) for the nodes begin..end-1,
// each with both neighbours in the layer.
template <class Value, class Store>
void CentralDerivatives(const LayerArrays& layer, int begin, int end, Value&& value, Store&& store)
{
    const double* __restrict q = layer.q.data();
    const double* __restrict s = layer.s.data();
    if (EqualIntervals(q, begin, end)) {
        for (int j = begin; j < end; ++j)
            store(j, CentralDifference(value(j - 1), value(j + 1), s[j]));
        return;
    }
    for (int j = begin; j < end; ++j)
        store(j, CentralDerivative(value(j - 1), value(j), value(j + 1), q[j], s[j]));
}

// Mobility (m^2/(V s)) of carrier c by its mobility model at field E (V/m),
// total bulk-trap concentration totalTraps (m^-3) and temperature T (K).
double CarrierMobility(const LayerData& layer, int c, double E, double totalTraps, double T);

// Diffusion coefficient (m^2/s) of carrier c by its diffusion model. The
// Einstein relation divides by |z|; a carrier with z = 0 carries no current,
// and its coefficient is 0 there.
double CarrierDiffusion(const LayerData& layer, int c, double mobility, double T);

} // namespace drift

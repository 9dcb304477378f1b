/*
 * Decides which edge nodes a smoothing pass has to keep and clears a pass's proposals, either for
 * the whole grid or just for the nodes it proposed for.
 */
#include "model/ProfileSmoothing.h"

#include "model/BoundaryCurrents.h"

namespace drift {

ProfileEdges ConcentrationEdges(const CarrierArrays& carrier)
{
    return {carrier.fixedLeft >= 0.0 ? 1 : 0, carrier.fixedRight >= 0.0 ? 1 : 0};
}

ProfileEdges CurrentEdges(const LayerData& data, const CarrierArrays& carrier, int c)
{
    ProfileEdges edges = ConcentrationEdges(carrier);
    if (data.edgeTransmissionA[c] == transmission::Transparent)
        edges.keepLeft = 1;
    if (data.edgeTransmissionB[c] == transmission::Transparent)
        edges.keepRight = 1;
    return edges;
}

void ResetPass(SmoothingPassArrays& pass, int n)
{
    pass.BindCandidates();
    ResetSmoothingCandidates(&pass.candidates, n);
}

void ForgetProposals(SmoothingPassArrays& pass, int n)
{
    // The slots are cleared through the recorded points while the count still tells how many of
    // those entries are valid.
    for (int32_t k = 0; k < pass.candidates.count; ++k) {
        const int32_t node = pass.points[k];
        if (node >= 0 && node < n)
            pass.slotOfPoint[node] = -1;
    }
    pass.candidates.count = 0;
}

} // namespace drift

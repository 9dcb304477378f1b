/*
 * Picks in one pass, in list order, which graphs rescale X, with one flag per candidate.
 */
#include "frame/LiveGraph.h"

namespace frame {

std::vector<bool> ChooseXRescales(const std::vector<XRescaleCandidate>& graphs)
{
    std::vector<bool> chosen(graphs.size(), false);
    bool xSyncTaken = false;
    bool tSyncTaken = false;
    for (size_t i = 0; i < graphs.size(); ++i) {
        const XRescaleCandidate& g = graphs[i];
        if (!g.wants)
            continue;
        // A graph in both lists counts as x-synced only and leaves the t-sync turn free: x, x and
        // t, t give true, false, true.
        if (g.xSynced) {
            chosen[i] = !xSyncTaken;
            xSyncTaken = true;
        } else if (g.timeSynced) {
            chosen[i] = !tSyncTaken;
            tSyncTaken = true;
        } else {
            chosen[i] = true;
        }
    }
    return chosen;
}

} // namespace frame

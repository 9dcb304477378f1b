/*
 * Recognises one kind of difference from what a formula's code reads and from two counts of
 * values.
 */
#include "tools/walk/oracle/Exemptions.h"

#include "graph/ui/GraphView.h"

namespace oracle {

bool AwaitsCoordinateTimeMend(const CGraphView& graph, int32_t j, size_t shown, size_t fresh)
{
    const formula::OPDATA& code = graph.curves().formula(j).code;
    return !graph.isTimeGraph() && (code.usesT != 0 || code.usesFx != 0) && shown == 0 && fresh > 0;
}

} // namespace oracle

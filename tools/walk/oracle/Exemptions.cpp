#include "tools/walk/oracle/Exemptions.h"

#include "graph/ui/FormulaToolsDlg.h"
#include "graph/ui/GraphView.h"

namespace oracle {

std::string AwaitedMend(const Difference& difference)
{
    // The programming tools' X dataset list and its radio button do not
    // follow the sets a change elsewhere made (a model loaded, a set of free
    // curves made): awaits "programming tools following another formula's
    // change".
    const std::string combo = "control " + std::to_string(CFormulaToolsDlg::DatasetCombo) + " ";
    const std::string radio = "control " + std::to_string(CFormulaToolsDlg::DatasetRadio) + " ";
    if (difference.window == "programming tools" &&
        (difference.where.rfind(combo, 0) == 0 || difference.where.rfind(radio, 0) == 0))
        return "the programming tools following changes made elsewhere";
    return {};
}

bool AwaitsCoordinateTimeMend(const CGraphView& graph, int32_t j, size_t shown, size_t fresh)
{
    const formula::OPDATA& code = graph.curves().formula(j).code;
    return !graph.isTimeGraph() && (code.usesT != 0 || code.usesFx != 0) && shown == 0 && fresh > 0;
}

} // namespace oracle

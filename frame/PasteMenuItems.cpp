#include "frame/PasteMenuItems.h"

#include "frame/CommandIds.h"
#include "frame/FrameStrings.h"
#include "platform/NoCase.h"

namespace frame {

bool StartsWithPlotDataHeader(std::string_view text)
{
    return platform::EqualNoCase(text.substr(0, kPlotDataHeader.size()), kPlotDataHeader);
}

std::vector<PasteMenuItem> PasteMenuItems(const ClipboardOffer& offer, bool tableActive, bool graphHasXDatasets)
{
    std::vector<PasteMenuItem> items;
    if (offer.text && (offer.curveFormat || StartsWithPlotDataHeader(offer.firstTextLine))) {
        items.push_back({cmd::PasteFreeCurve, tableActive ? ids::PasteFreeCurve : ids::PasteFreeCurveCtrlV});
        if (graphHasXDatasets)
            items.push_back({cmd::PasteLinkedFreeCurve, ids::PasteLinkedFreeCurve});
    }
    if (offer.formulaData)
        items.push_back({cmd::PasteFormula, tableActive ? ids::PasteFormula : ids::PasteFormulaCtrlV});
    if (tableActive)
        return items;
    if (offer.textLabel)
        items.push_back({cmd::PasteTextLabel, ids::PasteTextLabel});
    if (offer.line)
        items.push_back({cmd::PasteLine, ids::PasteLine});
    if (offer.objectGroup)
        items.push_back({cmd::PasteObjectGroup, ids::PasteObjectGroup});
    return items;
}

} // namespace frame

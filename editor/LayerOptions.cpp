#include "editor/LayerOptions.h"

#include "editor/ChangeMarks.h"
#include "editor/EditorStrings.h"
#include "editor/FunctionNames.h"
#include "platform/StringTable.h"

namespace editor {

namespace {

constexpr int kLeftSurfaceChargeFunction = 16; // and 17: record 0's functions named after the first layer

} // namespace

void ChangeNamePlacement(SheetRecords& sheet, int layer, int32_t placement)
{
    if (layer < 1 || layer >= sheet.RecordCount())
        return;
    sheet.m_records[layer].nameMode = placement;
    sheet.m_marks[layer].placementModified = true;
    sheet.UpdateFunctionNames(4, 0, 0, layer);
    if (layer != 1)
        return;
    ParameterRecord& system = sheet.m_records[0];
    const std::string layerName = FormattedLayerName(sheet.m_records[1], 1);
    const uint32_t texts[2] = {ids::LeftSurfaceCharge, ids::LeftFreeSurfaceCharge};
    for (int i = 0; i < 2; ++i) {
        const size_t function = kLeftSurfaceChargeFunction + i;
        if (function >= system.ftNames.size() || function >= sheet.m_marks[0].timeNameModified.size())
            continue;
        const std::string text = platform::loadString(texts[i]);
        system.ftNames[function] = placement < 0 ? layerName + ": " + text
            : placement > 0                      ? text + " (" + layerName + ")"
                                                 : text;
        sheet.m_marks[0].timeNameModified[function] = 1;
    }
}

void LayerThicknessChanged(SheetRecords& sheet)
{
    sheet.UpdateSystemCoordinates();
    sheet.m_changeCode = MarkStructuralChange(sheet.m_changeCode);
}

} // namespace editor

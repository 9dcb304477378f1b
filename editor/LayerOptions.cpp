/*
 * Applies two layer edits together with what depends on them: a new name placement renames the
 * layer's functions, and a new thickness recomputes the system coordinates and raises the sheet's
 * change code.
 */
#include "editor/LayerOptions.h"

#include "editor/ChangeMarks.h"

namespace editor {

void ChangeNamePlacement(SheetRecords& sheet, int layer, int32_t placement)
{
    if (layer < 1 || layer >= sheet.RecordCount())
        return;
    sheet.m_records[layer].nameMode = placement;
    sheet.m_marks[layer].placementModified = true;
    sheet.UpdateFunctionNames(4, 0, 0, layer);
    if (layer == 1)
        sheet.NameLeftEdgeFunctions();
}

void LayerThicknessChanged(SheetRecords& sheet)
{
    sheet.UpdateSystemCoordinates();
    sheet.m_changeCode = MarkStructuralChange(sheet.m_changeCode);
}

} // namespace editor

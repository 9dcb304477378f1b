/*
 * Fills the workspace's fixed tables; m_nameTable needs at least as many entries as
 * formula::kNameTable, copied by index.
 */
#include "core/FormulaWorkspace.h"

#include "formula/Opcodes.h"

FormulaWorkspace::FormulaWorkspace()
    : m_arrayTemplate(ArrayTemplate())
    , m_elementSizes(ElementSizeTable())
    , m_reservedSince(ReservedSince())
{
    for (size_t i = 0; i < formula::kNameTable.size(); ++i)
        SetFixedText(m_nameTable[i], formula::kNameTable[i]);
}

/*
 * Holds the user's choices apart from the sheet until Store writes them. The constructor locates
 * the capture parameter, lists the primary carrier's captures and reads the stored values. Select
 * and SetIncludeTrapCharge change only members and raise a flag each; cycle() evaluates the
 * present selection and alters nothing.
 */
#include "editor/SrhRecombination.h"

#include <algorithm>

#include "editor/ChangeMarks.h"
#include "editor/SheetRecords.h"

namespace editor {

SrhRecombinationChoice::SrhRecombinationChoice(SheetRecords& sheet, int layer, int primary, int secondary,
                                               int constantValue, std::span<const int16_t> counts, int model)
    : m_sheet(sheet)
    , m_layer(layer)
    , m_primary(primary)
    , m_secondary(secondary)
{
    if (layer < 1 || layer >= sheet.RecordCount())
        return;
    m_captureParm = constantValue;
    // The models' parameters lie one after another: with constantValue 10, counts 1, 2, 2 and
    // model 2, the capture is at 10 + 1 + 2 = 13 and the include flag at 14.
    for (int k = 0; k < model && k < static_cast<int>(counts.size()); ++k)
        m_captureParm += counts[k];
    m_listed = CapturesOfCarrier(sheet, layer, primary);
    // A stored process outside the layer's captures or of another carrier is not listed.
    const auto stored = std::find(m_listed.begin(), m_listed.end(), sheet.IntegerAt(layer, m_captureParm));
    if (stored != m_listed.end())
        m_selected = static_cast<int>(stored - m_listed.begin());
    m_include = sheet.IntegerAt(layer, m_captureParm + 1) != 0;
}

SrhCycle SrhRecombinationChoice::cycle() const
{
    if (m_selected < 0)
        return {};
    return CheckSrhCycle(m_sheet, m_layer, m_primary, m_secondary, m_listed[m_selected]);
}

bool SrhRecombinationChoice::Select(int position)
{
    if (position < 0 || position >= static_cast<int>(m_listed.size()) || position == m_selected)
        return false;
    m_selected = position;
    m_captureChanged = true;
    return true;
}

void SrhRecombinationChoice::SetIncludeTrapCharge(bool include)
{
    m_include = include;
    m_includeChanged = true;
}

int SrhRecombinationChoice::Store()
{
    int written = 0;
    if (m_captureChanged && m_selected >= 0) {
        m_sheet.SetInteger(m_layer, m_captureParm, m_listed[m_selected]);
        ++written;
    }
    if (m_includeChanged) {
        m_sheet.SetInteger(m_layer, m_captureParm + 1, m_include ? 1 : 0);
        ++written;
    }
    // The change code is marked once per written parameter.
    for (int i = 0; i < written; ++i)
        m_sheet.m_changeCode = MarkValueChange(m_sheet.m_changeCode);
    // Without this reset a second Store would write and mark the same changes again.
    m_captureChanged = m_includeChanged = false;
    return written;
}

} // namespace editor

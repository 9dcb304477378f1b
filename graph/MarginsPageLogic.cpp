/*
 * Holds the four margins as percentages between the axis records, which keep fractions, and the
 * page's edits. Load takes them from the records, and ShowMargins writes them as text. Leaving an
 * edit that was marked as changed reads its number back, and Store returns what was read. Store
 * never looks at the edits, so ReadChangedEdits has to succeed first or typed text is lost.
 * CheckMargins relies on the same order, because it bounds left and top by the right and bottom
 * numbers already read.
 */
#include "graph/MarginsPageLogic.h"

#include "graph/AxisSheetStrings.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

namespace graph {

namespace {

size_t Index(MarginEdit edit)
{
    return static_cast<size_t>(edit);
}

std::string MarginName(MarginEdit edit)
{
    // The name strings must have consecutive ids from LeftMargin on, in the order of MarginEdit.
    return platform::loadString(axisString::LeftMargin + static_cast<uint32_t>(edit));
}

} // namespace

MarginsPageLogic::MarginsPageLogic(bool& validationFailed, MarginsPageView& view)
    : m_validationFailed(validationFailed)
    , m_view(view)
{
    RegisterAxisSheetStrings();
}

void MarginsPageLogic::Load(const AXISOPTIONS& x, const AXISOPTIONS& y)
{
    m_percent = {x.margin1 * 100, x.margin2 * 100, y.margin1 * 100, y.margin2 * 100};
    m_reload = true;
}

void MarginsPageLogic::Store(AXISOPTIONS& x, AXISOPTIONS& y) const
{
    x.margin1 = margin(MarginEdit::Left) / 100;
    x.margin2 = margin(MarginEdit::Right) / 100;
    y.margin1 = margin(MarginEdit::Top) / 100;
    y.margin2 = margin(MarginEdit::Bottom) / 100;
}

void MarginsPageLogic::ShowMargins()
{
    for (size_t i = 0; i < kMarginEditCount; ++i) {
        m_view.field(static_cast<MarginEdit>(i)).setText(platform::formatDouble(m_percent[i], "%-.6g"));
        // Cleared after setText, so an OnEditChanged called from within it leaves no mark.
        m_changed[i] = false;
    }
    m_reload = false;
}

void MarginsPageLogic::OnEditChanged(MarginEdit edit)
{
    m_changed[Index(edit)] = true;
}

bool MarginsPageLogic::OnEditLeft(MarginEdit edit)
{
    // An untouched edit is not parsed, which keeps digits the text lacks: 12.3456789 is shown as
    // 12.3457 and would come back as that.
    if (!m_changed[Index(edit)])
        return true;
    double value = 0.0;
    const int code =
        frame::ReadNumberFromEdit(m_view.owner(), &m_view.field(edit), value, MarginName(edit), 0, 0.0, "0 %", 0, 100.0,
                                  "100 %", platform::languageStrings().get(), 1, 1, 0, 1, nullptr);
    // A refusal leaves the old percentage and the changed mark, so the next call reads the edit
    // again.
    if (code != frame::entry::Ok) {
        m_validationFailed = true;
        return false;
    }
    m_validationFailed = false;
    m_percent[Index(edit)] = value;
    m_changed[Index(edit)] = false;
    m_modified = true;
    return true;
}

bool MarginsPageLogic::ReadChangedEdits()
{
    for (int i = 0; i < kMarginEditCount; ++i) {
        if (!OnEditLeft(static_cast<MarginEdit>(i)))
            return false;
    }
    return true;
}

bool MarginsPageLogic::CheckMargins()
{
    const struct {
        MarginEdit edit;
        MarginEdit across;
        uint32_t boundName;
    } pairs[] = {{MarginEdit::Left, MarginEdit::Right, axisString::RightMarginBound},
                 {MarginEdit::Top, MarginEdit::Bottom, axisString::BottomMarginBound}};
    for (const auto& pair : pairs) {
        double value = 0.0;
        // Read whether changed or not, since the bound moves with the opposite margin: with right
        // at 30, left must stay below 70.
        const int code =
            frame::ReadNumberFromEdit(m_view.owner(), &m_view.field(pair.edit), value, MarginName(pair.edit), 0, 0.0,
                                      "0 %", 1, 100.0 - margin(pair.across), platform::loadString(pair.boundName),
                                      platform::languageStrings().get(), 1, 1, 0, 1, nullptr);
        if (code != frame::entry::Ok) {
            m_validationFailed = true;
            return false;
        }
        m_percent[Index(pair.edit)] = value;
        m_changed[Index(pair.edit)] = false;
    }
    return true;
}

} // namespace graph

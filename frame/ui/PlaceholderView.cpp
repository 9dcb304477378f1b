/*
 * Shows an empty white area for a child window and names the programming menu entries that fit the
 * window's kind.
 */
#include "frame/ui/PlaceholderView.h"

#include "frame/CommandIds.h"

#include <QPainter>

namespace frame {

CPlaceholderView::CPlaceholderView(CDocument& document, ChildKind kind)
    : CView(document)
    , m_kind(kind)
{
    setMinimumSize(200, 120);
}

std::vector<int> CPlaceholderView::ProgrammingMenuEntries() const
{
    if (m_kind == ChildKind::Information)
        return {0, cmd::EditorOptions};
    if (m_kind == ChildKind::ProgramEditor)
        return {cmd::LocalParameters,  0, cmd::EditorOptions,       0, cmd::Compile,
                cmd::ApplyCodeChanges, 0, cmd::ShowProgrammingTools};
    // Kinds other than the two above contribute no entries.
    return {};
}

void CPlaceholderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

} // namespace frame

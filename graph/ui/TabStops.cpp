#include "graph/ui/TabStops.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace {

// One line at the stops a list view's items take: those of a text option
// left as it is made.
QTextOption TabbedLine()
{
    QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    return option;
}

} // namespace

int ListTextIndent(const QAbstractItemView& list)
{
    // The style's margin between an item's edge and its text.
    return list.frameWidth() + list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
}

CTabStopLabel::CTabStopLabel(QString text, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(text))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize CTabStopLabel::sizeHint() const
{
    QTextLayout layout(m_text, font());
    layout.setTextOption(TabbedLine());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return QSize(static_cast<int>(std::ceil(line.naturalTextWidth())), fontMetrics().height())
        .grownBy(contentsMargins());
}

void CTabStopLabel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), m_text, TabbedLine());
}

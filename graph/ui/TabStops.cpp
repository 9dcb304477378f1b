#include "graph/ui/TabStops.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace {

// The text as one line at the stops a list view's items take: those of a
// text option left as it is made. (QPainter::drawText with such an option
// turns the tabs into blanks.)
void LayOutOneLine(QTextLayout& layout)
{
    QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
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
    LayOutOneLine(layout);
    return QSize(static_cast<int>(std::ceil(layout.lineAt(0).naturalTextWidth())), fontMetrics().height())
        .grownBy(contentsMargins());
}

void CTabStopLabel::paintEvent(QPaintEvent* /*event*/)
{
    QTextLayout layout(m_text, font());
    LayOutOneLine(layout);
    const QRect area = contentsRect();
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    layout.draw(&painter, QPointF(area.left(), area.top() + (area.height() - layout.lineAt(0).height()) / 2));
}

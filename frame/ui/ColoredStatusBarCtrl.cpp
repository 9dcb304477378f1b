/*
 * Keeps the status text in the bar and lets a child pane paint it. SetText stores the string and
 * schedules a repaint; the pane then reads it through its reference to the bar and holds no copy
 * of its own.
 */
#include "frame/ui/ColoredStatusBarCtrl.h"

#include <QPainter>

namespace frame {

class CColoredStatusBarCtrl::Pane : public QWidget {
public:
    explicit Pane(CColoredStatusBarCtrl& bar)
        : QWidget(&bar)
        , m_bar(bar)
    {
        setMinimumHeight(fontMetrics().height());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(Qt::black);
        painter.drawText(rect().adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                         QString::fromStdString(m_bar.text()));
    }

private:
    CColoredStatusBarCtrl& m_bar;
};

CColoredStatusBarCtrl::CColoredStatusBarCtrl(QWidget* parent)
    : QStatusBar(parent)
    , m_pane(new Pane(*this))
{
    addWidget(m_pane, 1);
}

void CColoredStatusBarCtrl::SetText(const std::string& text)
{
    m_text = text;
    m_pane->update();
}

} // namespace frame

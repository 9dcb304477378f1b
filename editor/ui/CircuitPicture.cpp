#include "editor/ui/CircuitPicture.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Draws in the coordinates of the left-varied diagram; the right-varied one
// is its mirror image with the texts kept readable.
class MirroredPainter {
public:
    MirroredPainter(QPainter& painter, bool mirrored)
        : m_painter(painter)
        , m_mirrored(mirrored)
    {
    }
    int X(int x) const { return m_mirrored ? CCircuitPicture::kSize - x : x; }
    void Line(int x1, int y1, int x2, int y2) { m_painter.drawLine(X(x1), y1, X(x2), y2); }
    void Box(int x1, int y1, int x2, int y2)
    {
        m_painter.drawRect(QRect(QPoint(std::min(X(x1), X(x2)), y1), QPoint(std::max(X(x1), X(x2)), y2)));
    }
    void Text(int x, int y, const QString& text)
    {
        const int width = m_painter.fontMetrics().horizontalAdvance(text);
        m_painter.drawText(m_mirrored ? X(x) - width : x, y, text);
    }
    // An arrow along a line, its head at (x2, y2).
    void Arrow(int x1, int y1, int x2, int y2)
    {
        Line(x1, y1, x2, y2);
        const int dx = x2 > x1 ? -5 : x2 < x1 ? 5 : 0;
        const int dy = y2 > y1 ? -5 : y2 < y1 ? 5 : 0;
        QPainterPath head;
        head.moveTo(X(x2), y2);
        head.lineTo(X(x2 + dx + (dy ? 3 : 0)), y2 + dy + (dx ? 3 : 0));
        head.lineTo(X(x2 + dx - (dy ? 3 : 0)), y2 + dy - (dx ? 3 : 0));
        head.closeSubpath();
        m_painter.fillPath(head, Qt::black);
    }
    QPainter& painter() { return m_painter; }

private:
    QPainter& m_painter;
    bool m_mirrored;
};

} // namespace

QImage DrawCircuit(bool rightVaried)
{
    QImage image(CCircuitPicture::kSize, CCircuitPicture::kSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    MirroredPainter d(painter, rightVaried);
    const QString near = rightVaried ? "U1" : "U0"; // the varied electrode
    const QString far = rightVaried ? "U0" : "U1";

    // Source potential, resistor and the current through it.
    d.Text(8, 38, "U2");
    d.Line(20, 50, 50, 50);
    d.Box(50, 43, 86, 57);
    d.Text(62, 38, "R");
    d.Line(86, 50, 110, 50);
    d.Arrow(58, 68, 80, 68);
    d.Text(84, 72, "iR");
    // The node of the varied electrode and the sample, drawn as a capacitor
    // with thick plates, with its current.
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPoint(d.X(110), 50), 2, 2);
    painter.setBrush(Qt::NoBrush);
    d.Text(100, 38, near);
    d.Line(110, 50, 132, 50);
    painter.fillRect(QRect(std::min(d.X(132), d.X(137)), 34, 5, 33), Qt::black);
    painter.fillRect(QRect(std::min(d.X(143), d.X(148)), 34, 5, 33), Qt::black);
    d.Line(148, 50, 180, 50);
    d.Text(166, 38, far);
    d.Arrow(152, 80, 172, 80);
    d.Text(176, 84, "i");
    // The capacitor from the node to the return line, with its current.
    d.Line(110, 50, 110, 100);
    d.Line(98, 100, 122, 100);
    d.Line(98, 108, 122, 108);
    d.Line(110, 108, 110, 170);
    d.Text(128, 108, "C");
    d.Arrow(96, 120, 96, 140);
    d.Text(78, 136, "iC");
    // The return line with the voltage source.
    d.Line(180, 50, 180, 170);
    d.Line(20, 170, 180, 170);
    d.Line(20, 50, 20, 98);
    painter.drawEllipse(QPoint(d.X(20), 110), 12, 12);
    d.Line(20, 122, 20, 170);
    d.Text(10, 114, "~");
    return image;
}

CCircuitPicture::CCircuitPicture(QWidget* parent)
    : QWidget(parent)
    , m_left(DrawCircuit(false))
    , m_right(DrawCircuit(true))
{
    setFixedSize(kSize, kSize);
}

void CCircuitPicture::SetRightVaried(bool rightVaried)
{
    m_rightVaried = rightVaried;
    update();
}

void CCircuitPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Multiplying keeps the page's background under the white and darkens
    // it under the lines.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.drawImage(0, 0, m_rightVaried ? m_right : m_left);
}

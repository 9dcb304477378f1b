/*
 * Paints the program's icons from vector shapes. CommandDrawing maps a command id to a function
 * that draws in a fixed square of units; Image scales a painter so that such a function fills an
 * image of the wanted size, and the icon functions wrap the result in a QIcon. Helpers such as
 * graphIcon and documentIcon build the functions and capture their colours and options. The window
 * icon reuses the drawing of NewTimeGraph, so a change there alters both.
 */
#include "frame/ui/CommandIcons.h"

#include "frame/CommandIds.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace frame {

namespace {

using Drawing = std::function<void(QPainter&)>;

// The drawing at `pixels` on a side, on a transparent ground.
QImage Image(const Drawing& draw, int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels, so it is cleared before anything is drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // At 48 pixels the factor is 2, and a point at unit 12 lands on pixel 24.
    painter.scale(double(pixels) / kCommandImageUnits, double(pixels) / kCommandImageUnits);
    draw(painter);
    return image;
}

void drawAxes(QPainter& p)
{
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.drawLine(4, 3, 4, 20);
    p.drawLine(4, 20, 21, 20);
}

Drawing graphIcon(const QColor& color, bool rising)
{
    // The values are captured by copy because the drawing runs after this function has returned.
    return Drawing([color, rising](QPainter& p) {
        drawAxes(p);
        QPainterPath curve;
        // The y axis points down, so going from y 18 to y 5 makes the curve rise.
        if (rising) {
            curve.moveTo(5, 18);
            curve.cubicTo(10, 17, 12, 6, 21, 5);
        } else {
            curve.moveTo(5, 6);
            curve.cubicTo(9, 18, 14, 18, 21, 8);
        }
        p.setPen(QPen(color, 2));
        p.drawPath(curve);
    });
}

Drawing documentIcon(const QColor& fold, const Drawing& mark)
{
    return Drawing([fold, mark](QPainter& p) {
        QPainterPath sheet;
        sheet.moveTo(5, 2);
        sheet.lineTo(15, 2);
        sheet.lineTo(20, 7);
        sheet.lineTo(20, 22);
        sheet.lineTo(5, 22);
        sheet.closeSubpath();
        p.setPen(QPen(QColor(70, 70, 70), 1.2));
        p.setBrush(Qt::white);
        p.drawPath(sheet);
        p.setBrush(fold);
        p.drawPolygon(QPolygonF({QPointF(15, 2), QPointF(15, 7), QPointF(20, 7)}));
        // The mark comes last so that it lies on top of the sheet. It inherits the outline pen and
        // the fold's brush unless it sets its own.
        mark(p);
    });
}

Drawing letterIcon(const QString& letter, const QColor& color)
{
    return Drawing([letter, color](QPainter& p) {
        p.setPen(QPen(color, 1.5));
        // The ground is a lighter shade of the letter's colour: 185 multiplies its brightness by
        // 1.85, so the gray 60 gets a ground of about 111.
        p.setBrush(color.lighter(185));
        p.drawRoundedRect(QRectF(2.5, 2.5, 19, 19), 4, 4);
        QFont font = p.font();
        font.setBold(true);
        // The size counts in drawing units and scales with the painter: 14 here becomes 28 pixels
        // in an image of 48.
        font.setPixelSize(14);
        p.setFont(font);
        p.drawText(QRect(0, 0, kCommandImageUnits, kCommandImageUnits), Qt::AlignCenter, letter);
    });
}

Drawing lineIcon(bool vertical)
{
    return Drawing([vertical](QPainter& p) {
        drawAxes(p);
        p.setPen(QPen(QColor(200, 40, 40), 2));
        // Both lines keep clear of the axes: the vertical one ends at y 18 above the axis at 20,
        // the horizontal one starts at x 6 beside the axis at 4.
        if (vertical)
            p.drawLine(14, 3, 14, 18);
        else
            p.drawLine(6, 10, 21, 10);
    });
}

// A table with a shaded header row: numbers in every row for all data,
// in every other row beside a curve for the plotted points only.
Drawing tableIcon(bool allData)
{
    return Drawing([allData](QPainter& p) {
        p.setPen(QPen(QColor(70, 70, 70), 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 3, 18, 18));
        p.setBrush(QColor(200, 215, 235));
        p.drawRect(QRectF(3, 3, 18, 4));
        p.drawLine(QPointF(9, 3), QPointF(9, 21));
        p.setPen(QPen(QColor(40, 40, 40), 1.2));
        // Step 3 gives rows at y 10, 13, 16 and 19; step 6 gives only 10 and 16. Both begin below
        // the header, which ends at 7.
        for (int y = 10; y <= 19; y += allData ? 3 : 6) {
            p.drawLine(QPointF(5, y), QPointF(8, y));
            p.drawLine(QPointF(11, y), QPointF(allData ? 19 : 14, y));
        }
        if (allData)
            return;
        QPainterPath curve;
        curve.moveTo(15, 19);
        curve.cubicTo(17, 18, 18, 11, 20, 9);
        p.setPen(QPen(QColor(30, 90, 200), 1.8));
        // The header's brush is still set, and drawPath would fill the open curve with it.
        p.setBrush(Qt::NoBrush);
        p.drawPath(curve);
    });
}

// A matrix of elements between square brackets, on white so that it shows
// on an active title bar too.
void drawArrayWindow(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 3, 18, 18));
    p.setPen(QPen(QColor(60, 60, 60), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(6.5, 3), QPointF(3, 3), QPointF(3, 21), QPointF(6.5, 21)}));
    p.drawPolyline(QPolygonF({QPointF(17.5, 3), QPointF(21, 3), QPointF(21, 21), QPointF(17.5, 21)}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 90, 200));
    // The squares start at 6.5, 10.5 and 14.5 and are 3 wide, which leaves gaps of 1 and ends the
    // last at 17.5, where the right bracket's arms begin.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(6.5 + col * 4, 6.5 + row * 4, 3, 3));
}

// A sheet of cells with a shaded header row and row-number column.
void drawDataTableWindow(QPainter& p)
{
    const QRectF sheet(2.5, 3.5, 19, 17);
    const QColor header(170, 195, 230);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    p.setBrush(header);
    p.drawRect(QRectF(sheet.left(), sheet.top(), sheet.width(), 4));
    // The column starts under the header row, so its height is 17 - 4 = 13.
    p.drawRect(QRectF(sheet.left(), sheet.top() + 4, 4, sheet.height() - 4));
    p.setPen(QPen(QColor(130, 130, 130), 0.8));
    // The first grid line in each direction runs along the edge of the shaded part: 2.5 + 4 = 6.5
    // across and 3.5 + 4 = 7.5 down.
    for (const double x : {6.5, 11.5, 16.5})
        p.drawLine(QPointF(x, sheet.top()), QPointF(x, sheet.bottom()));
    for (const double y : {7.5, 11.75, 16.0})
        p.drawLine(QPointF(sheet.left(), y), QPointF(sheet.right(), y));
    // The outline is drawn after the grid so that it covers the ends of the lighter lines.
    p.setPen(QPen(QColor(70, 70, 70), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(sheet);
}

// A title-bar icon: 16 pixels below 110 pixels per inch, else 20, and
// twice that for screens that scale.
QIcon SmallIcon(const Drawing& draw)
{
    QIcon icon;
    for (const int pixels : {16, 20, 32, 40})
        icon.addPixmap(QPixmap::fromImage(Image(draw, pixels)));
    return icon;
}

} // namespace

std::function<void(QPainter&)> CommandDrawing(int id)
{
    // "Start simulation" has no image: it also stands on the menu bar, where
    // its text (which turns into "Stop simulation") must show.
    const QColor blue(30, 90, 200), red(200, 40, 40), green(20, 140, 60);
    switch (id) {
    case cmd::NewProject: return documentIcon(QColor(220, 220, 220), [](QPainter&) {});
    case cmd::OpenProject:
        return Drawing([](QPainter& p) {
            p.setPen(QPen(QColor(120, 90, 20), 1.2));
            p.setBrush(QColor(240, 200, 90));
            p.drawRect(QRectF(3, 7, 18, 13));
            p.setBrush(QColor(250, 220, 120));
            p.drawPolygon(QPolygonF({QPointF(6, 11), QPointF(22, 11), QPointF(19, 20), QPointF(3, 20)}));
        });
    case cmd::SaveProject:
        return Drawing([](QPainter& p) {
            p.setPen(QPen(QColor(40, 40, 90), 1.2));
            p.setBrush(QColor(70, 90, 170));
            p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(7, 3, 10, 7));
            p.drawRect(QRectF(6, 14, 12, 7));
        });
    case cmd::NewTimeGraph: return graphIcon(blue, true);
    case cmd::NewCoordinateGraph: return graphIcon(green, false);
    case cmd::ShowAllData: return tableIcon(true);
    case cmd::ShowPlottedData: return tableIcon(false);
    case cmd::OpenInformationWindow:
        return documentIcon(QColor(200, 220, 250), [](QPainter& p) {
            p.setPen(QPen(QColor(90, 90, 90), 1));
            for (int y = 10; y <= 19; y += 3)
                p.drawLine(8, y, 17, y);
        });
    case cmd::ModelParameters: return letterIcon(QStringLiteral("P"), QColor(120, 60, 160));
    case cmd::CreateTextLabel: return letterIcon(QStringLiteral("A"), QColor(60, 60, 60));
    case cmd::AddVerticalLine: return lineIcon(true);
    case cmd::AddHorizontalLine: return lineIcon(false);
    case cmd::DrawFreeLine:
        return Drawing([red](QPainter& p) {
            drawAxes(p);
            p.setPen(QPen(red, 2));
            p.drawPolyline(QPolygonF({QPointF(6, 16), QPointF(10, 8), QPointF(14, 14), QPointF(20, 5)}));
        });
    case cmd::AppAbout: return letterIcon(QStringLiteral("?"), blue);
    // An empty function marks a command without an image; test for it before calling, since
    // calling an empty std::function throws.
    default: return {};
    }
}

QIcon CommandIcon(int id)
{
    const Drawing drawing = CommandDrawing(id);
    return drawing ? QIcon(QPixmap::fromImage(Image(drawing, kCommandImageUnits))) : QIcon();
}

void DrawWindowIcon(QPainter& painter)
{
    // The call needs no test for an empty function because NewTimeGraph has a case of its own in
    // CommandDrawing.
    CommandDrawing(cmd::NewTimeGraph)(painter);
}

QImage WindowIconImage(int pixels)
{
    return Image(DrawWindowIcon, pixels);
}

QIcon WindowIcon()
{
    QIcon icon;
    // Each size is drawn afresh from the shapes, not scaled from one bitmap, so the edges stay
    // sharp.
    for (const int pixels : {24, 48, 256})
        icon.addPixmap(QPixmap::fromImage(WindowIconImage(pixels)));
    return icon;
}

QIcon ArrayWindowIcon()
{
    return SmallIcon(drawArrayWindow);
}

QIcon DataTableWindowIcon()
{
    return SmallIcon(drawDataTableWindow);
}

} // namespace frame

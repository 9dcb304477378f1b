// Numbers drawn as glyph runs look as the text layout draws them.
#include "tables/ui/NumberGlyphs.h"

#include "frame/testing/TestFont.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

const char* const kNumbers[] = {"0", "12345", "-1.234567e+05", "9.87654E-300", "1,5 2,25", "+0.5", "1e1", "7777.111"};

QImage Painted(const QFont& font, const std::function<void(QPainter&)>& draw)
{
    QImage image(240, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(QColor(20, 40, 160));
    draw(painter);
    return image;
}

TEST(NumberGlyphs, DrawWhereAndAsTheTextLayoutDoes)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    QFont small = QApplication::font();
    small.setPixelSize(9);
    QFont large = QApplication::font();
    large.setPointSizeF(15.5);
    // A font alike on every machine, which kerns no number, so that every
    // font set at hand compares some.
    const QFont plain(AddTestFont(QStringLiteral("Curvidor Plain Digits"), {}), 11);
    int comparedInPlain = 0;
    for (const QFont& font : {QApplication::font(), bold, small, large, plain}) {
        const tables::NumberGlyphs glyphs(font);
        const QFontMetricsF metrics(font);
        // Origins as the grid places text: cell edges less sums of advances.
        for (const QPointF origin : {QPointF(3, 20), QPointF(10.5, 21), QPointF(7.171875, 19)}) {
            for (const char* number : kNumbers) {
                const QString text = QString::fromLatin1(number);
                const std::optional<qreal> width = glyphs.Width(text);
                if (!width)
                    continue; // left to the layout: a kerned or missing character
                comparedInPlain += font == plain ? 1 : 0;
                EXPECT_EQ(*width, metrics.horizontalAdvance(text)) << number;
                const QImage laidOut = Painted(font, [&](QPainter& p) { p.drawText(origin, text); });
                const QImage run = Painted(font, [&](QPainter& p) { glyphs.Draw(p, origin, text); });
                EXPECT_TRUE(laidOut == run)
                    << number << " in " << font.toString().toStdString() << " at " << origin.x();
            }
        }
    }
    EXPECT_EQ(comparedInPlain, 3 * static_cast<int>(std::size(kNumbers))) << "the test font kerns none";
}

TEST(NumberGlyphs, OtherTextsAreLeftToTheLayout)
{
    const tables::NumberGlyphs glyphs(QApplication::font());
    for (const char16_t* text : {u"abc", u"1.5 µm", u"NaN", u"1\t2", u"x=1"})
        EXPECT_FALSE(glyphs.Width(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();
}

} // namespace

/*
 * Builds glyph and advance tables for the characters of numbers when constructed, then measures
 * and paints text straight from them. Width is the gate: it gives no value for a text the tables
 * cannot place. Draw reads the same tables without checking, so it may only be given a text for
 * which Width has returned a value.
 */
#include "tables/ui/NumberGlyphs.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QString>

#include <string_view>
#include <vector>

namespace tables {

NumberGlyphs::NumberGlyphs(const QFont& font)
    : m_font(QRawFont::fromFont(font))
{
    // With an invalid raw font the glyph table stays all zero, so Width turns down every text that
    // is not empty.
    if (!m_font.isValid())
        return;
    const QFontMetricsF metrics(font);
    const std::string_view characters(kCharacters);
    for (const char c : characters) {
        const QList<quint32> glyph = m_font.glyphIndexesForString(QString(QChar(c)));
        m_glyphs[static_cast<unsigned char>(c)] = glyph.size() == 1 ? glyph[0] : 0;
        m_advances[static_cast<unsigned char>(c)] = metrics.horizontalAdvance(QChar(c));
    }
    // A pair the layout places other than by the sum of its advances (a
    // kerning pair) keeps both its characters out.
    std::array<bool, 128> kerned{};
    for (const char a : characters)
        for (const char b : characters) {
            const QString pair = QString(QChar(a)) + QChar(b);
            // If "1" advances 6 and "." advances 3 but the pair measures 8, both characters are
            // marked and lose their glyphs below.
            if (metrics.horizontalAdvance(pair) !=
                m_advances[static_cast<unsigned char>(a)] + m_advances[static_cast<unsigned char>(b)])
                kerned[static_cast<unsigned char>(a)] = kerned[static_cast<unsigned char>(b)] = true;
        }
    for (const char c : characters)
        if (kerned[static_cast<unsigned char>(c)])
            m_glyphs[static_cast<unsigned char>(c)] = 0;
}

std::optional<qreal> NumberGlyphs::Width(QStringView text) const
{
    qreal width = 0;
    for (const QChar c : text) {
        // The range test must come first, as it guards the index into the 128 entries.
        if (c.unicode() >= 128 || m_glyphs[c.unicode()] == 0)
            return std::nullopt;
        width += m_advances[c.unicode()];
    }
    return width;
}

void NumberGlyphs::Draw(QPainter& painter, QPointF origin, QStringView text) const
{
    QList<quint32> glyphs(text.size());
    QList<QPointF> positions(text.size());
    qreal x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        glyphs[i] = m_glyphs[c];
        // Positions are relative to `origin`: advances of 6, 3 and 6 place the glyphs at 0, 6 and
        // 9.
        positions[i] = QPointF(x, 0);
        x += m_advances[c];
    }
    QGlyphRun run;
    run.setRawFont(m_font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(origin, run);
}

} // namespace tables

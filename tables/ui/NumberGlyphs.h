#pragma once
// Numbers drawn as glyph runs. A page of cells is mostly short numbers, and
// drawing each through the text layout (itemizing, shaping) costs several
// times what blitting its glyphs does. The glyph and advance of each
// character a number is written with are looked up once per font; a text of
// those characters alone is then placed by summing advances, which is where
// the layout puts its glyphs too: characters that some neighbour among them
// kerns, and those the font lacks, are left to the layout.
#include <QFont>
#include <QPointF>
#include <QRawFont>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

class QPainter;

namespace tables {

class NumberGlyphs {
public:
    explicit NumberGlyphs(const QFont& font);

    // The advance width of `text` when every character has its glyph here.
    std::optional<qreal> Width(QStringView text) const;
    // Draws `text`, which Width took, on the baseline from `origin` in the
    // painter's pen.
    void Draw(QPainter& painter, QPointF origin, QStringView text) const;

private:
    static constexpr char kCharacters[] = "0123456789+-.,eE ";
    QRawFont m_font;
    std::array<std::uint32_t, 128> m_glyphs{}; // 0: not drawn here
    std::array<qreal, 128> m_advances{};
};

} // namespace tables

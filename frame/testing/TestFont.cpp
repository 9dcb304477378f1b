#include "frame/testing/TestFont.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QStringList>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>

namespace {

constexpr int kUnitsPerEm = 1000;
constexpr char16_t kFirstLetter = 0x20; // the space
constexpr char16_t kLastLetter = 0x7e;
// Glyph 0 is the missing letter's, then one per letter.
constexpr int kGlyphCount = 1 + (kLastLetter - kFirstLetter + 1);

// Big-endian fields of a TrueType table.
class Table {
public:
    Table& u16(int value)
    {
        m_bytes.append(static_cast<char>((value >> 8) & 0xff));
        m_bytes.append(static_cast<char>(value & 0xff));
        return *this;
    }
    Table& u32(uint32_t value) { return u16(static_cast<int>(value >> 16)).u16(static_cast<int>(value & 0xffff)); }
    Table& zeros(int fields)
    {
        for (int i = 0; i < fields; ++i)
            u16(0);
        return *this;
    }
    Table& bytes(const QByteArray& more)
    {
        m_bytes.append(more);
        return *this;
    }
    const QByteArray& data() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

uint32_t Checksum(QByteArray table)
{
    while (table.size() % 4 != 0)
        table.append('\0');
    uint32_t sum = 0;
    for (qsizetype i = 0; i < table.size(); i += 4)
        sum += (static_cast<uint32_t>(static_cast<uint8_t>(table[i])) << 24) |
            (static_cast<uint32_t>(static_cast<uint8_t>(table[i + 1])) << 16) |
            (static_cast<uint32_t>(static_cast<uint8_t>(table[i + 2])) << 8) | static_cast<uint8_t>(table[i + 3]);
    return sum;
}

QByteArray Head(const TestFontShape& shape)
{
    Table head;
    head.u32(0x00010000).u32(0x00010000).u32(0).u32(0x5F0F3CF5);
    head.u16(0x0003).u16(kUnitsPerEm).zeros(8); // flags, em, dates
    head.u16(0).u16(-shape.descent).u16(shape.advance).u16(shape.ascent);
    head.u16(0).u16(8).u16(2).u16(0).u16(0); // style, smallest size, direction, short offsets, format
    return head.data();
}

QByteArray HorizontalHeader(const TestFontShape& shape)
{
    Table hhea;
    hhea.u32(0x00010000).u16(shape.ascent).u16(-shape.descent).u16(shape.lineGap);
    hhea.u16(shape.advance).u16(0).u16(0).u16(shape.advance); // widest, bearings, extent
    hhea.u16(1).u16(0).u16(0).zeros(5);                       // upright caret, reserved, format
    hhea.u16(1);                                              // one advance for all glyphs
    return hhea.data();
}

QByteArray MaximumProfile()
{
    Table maxp;
    maxp.u32(0x00010000).u16(kGlyphCount).u16(4).u16(1).zeros(2).u16(2).zeros(8);
    return maxp.data();
}

QByteArray HorizontalMetrics(const TestFontShape& shape)
{
    Table hmtx;
    hmtx.u16(shape.advance).u16(0).zeros(kGlyphCount - 1);
    return hmtx.data();
}

// A box from the baseline to the ascent, one advance wide.
QByteArray Box(const TestFontShape& shape)
{
    Table box;
    box.u16(1).u16(0).u16(0).u16(shape.advance).u16(shape.ascent); // one contour and its bounds
    box.u16(3).u16(0).bytes(QByteArray(4, '\x01'));                // last point, no hints, on-curve points
    box.u16(0).u16(shape.advance).u16(0).u16(-shape.advance);      // x steps
    box.u16(0).u16(0).u16(shape.ascent).u16(0);                    // y steps
    return box.data();
}

// The glyphs and their short offsets (in words): the missing letter and
// the space are empty, every other letter a box.
std::pair<QByteArray, QByteArray> GlyphsAndLocations(const TestFontShape& shape)
{
    const QByteArray box = Box(shape);
    Table glyf;
    Table loca;
    loca.u16(0).u16(0).u16(0);
    for (int glyph = 2; glyph < kGlyphCount; ++glyph) {
        glyf.bytes(box);
        loca.u16(static_cast<int>(glyf.data().size() / 2));
    }
    return {glyf.data(), loca.data()};
}

// Letter c is glyph 1 + c - the first letter: one segment and its end.
QByteArray CharacterMap()
{
    Table cmap;
    cmap.u16(0).u16(1).u16(3).u16(1).u32(12); // one Unicode subtable, after the header
    cmap.u16(4).u16(32).u16(0).u16(4).u16(4).u16(1).u16(0);
    cmap.u16(kLastLetter).u16(0xffff).u16(0).u16(kFirstLetter).u16(0xffff);
    cmap.u16(1 - kFirstLetter).u16(1).u16(0).u16(0);
    return cmap.data();
}

QByteArray Names(const QString& family)
{
    const QStringList names{family, QStringLiteral("Regular"), family, QString(family).remove(QLatin1Char(' '))};
    const int ids[] = {1, 2, 4, 6}; // family, style, full name, PostScript name
    Table name;
    name.u16(0).u16(static_cast<int>(names.size())).u16(6 + 12 * static_cast<int>(names.size()));
    Table strings;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const qsizetype offset = strings.data().size();
        for (const QChar letter : names[i])
            strings.u16(letter.unicode());
        name.u16(3).u16(1).u16(0x409).u16(ids[i]);
        name.u16(static_cast<int>(strings.data().size() - offset)).u16(static_cast<int>(offset));
    }
    return name.bytes(strings.data()).data();
}

QByteArray PostScript()
{
    Table post;
    post.u32(0x00030000).u32(0).u16(-100).u16(50).zeros(10); // no glyph names
    return post.data();
}

QByteArray Font(const QString& family, const TestFontShape& shape)
{
    std::map<std::string, QByteArray> tables; // in the order of their tags
    tables["cmap"] = CharacterMap();
    std::tie(tables["glyf"], tables["loca"]) = GlyphsAndLocations(shape);
    tables["head"] = Head(shape);
    tables["hhea"] = HorizontalHeader(shape);
    tables["hmtx"] = HorizontalMetrics(shape);
    tables["maxp"] = MaximumProfile();
    tables["name"] = Names(family);
    tables["post"] = PostScript();

    const int count = static_cast<int>(tables.size());
    Table font;
    font.u32(0x00010000).u16(count).u16(128).u16(3).u16(count * 16 - 128); // eight tables
    QByteArray body;
    const uint32_t start = 12 + 16 * static_cast<uint32_t>(count);
    for (const auto& [tag, table] : tables) {
        font.bytes(QByteArray::fromStdString(tag)).u32(Checksum(table));
        font.u32(start + static_cast<uint32_t>(body.size())).u32(static_cast<uint32_t>(table.size()));
        body.append(table);
        while (body.size() % 4 != 0)
            body.append('\0');
    }
    return font.bytes(body).data();
}

} // namespace

QString AddTestFont(const QString& family, const TestFontShape& shape)
{
    const int id = QFontDatabase::addApplicationFontFromData(Font(family, shape));
    return id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0);
}

/*
 * Fills the choice tables for curve formats with values and their texts. Load first registers the
 * frame's strings, then builds each table through Append, taking names from the string table and
 * making number texts itself. An entry's place in its table is the index that curve formats use,
 * so order matters as much as content.
 */
#include "frame/FormatTables.h"

#include "frame/FrameStrings.h"
#include "platform/StringTable.h"

#include <string>

namespace frame {

namespace {

struct NamedColor {
    int32_t color;
    uint32_t nameId;
};

constexpr NamedColor kPalette[] = {
    {0x000000, 2436}, {0xFF0000, 2437}, {0x0000FF, 2438}, {0x008000, 2439}, {0x00FF00, 2440},
    {0xFFFF00, 2441}, {0x800080, 2442}, {0xB469FF, 2443}, {0x00FFFF, 2444}, {0x000080, 2445},
    {0x646464, 2446}, {0x999999, 2447}, {0xFFFFFF, 2515},
};

constexpr int32_t kWhite = 0xFFFFFF;

// Name i has the identifier firstNameId + i, so the names need consecutive identifiers: five line
// styles from 2448 use 2448 to 2452.
void loadNamed(FormatTable& table, int count, uint32_t firstNameId)
{
    table = FormatTable();
    for (int i = 0; i < count; ++i)
        table.Append(i, platform::loadString(firstNameId + static_cast<uint32_t>(i)));
}

// The factor changes the text only: marker size 3 with factor 2 is stored as 3 and shown as "6".
void loadNumbers(FormatTable& table, int first, int last, int shownFactor)
{
    table = FormatTable();
    for (int value = first; value <= last; ++value)
        table.Append(value, std::to_string(value * shownFactor));
}

} // namespace

void FormatTable::Append(int32_t value, std::string text)
{
    // A full table silently drops further entries.
    if (count >= kCapacity)
        return;
    values[static_cast<size_t>(count)] = value;
    texts[static_cast<size_t>(count)] = std::move(text);
    ++count;
}

void FormatTables::Load()
{
    RegisterFrameStrings();
    palette = FormatTable();
    for (const NamedColor& color : kPalette)
        palette.Append(color.color, platform::loadString(color.nameId));
    loadNumbers(lineWidths, 1, 10, 1);
    loadNamed(lineStyles, 5, 2448);
    loadNamed(markerShapes, 6, 2453);
    loadNamed(markerFills, 2, 2459);
    loadNumbers(markerSizes, 1, 9, 2);
    loadNumbers(outlineWidths, 1, 4, 1);
}

int FormatTables::WhiteColorIndex() const
{
    int white = 0;
    for (int i = 0; i < palette.count; ++i) {
        if (palette.values[static_cast<size_t>(i)] == kWhite)
            white = i;
    }
    return white;
}

} // namespace frame

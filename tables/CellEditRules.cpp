/*
 * Decides whether a table cell may be edited and whether a result code refuses a value, and
 * composes the text shown for a refusal. The functions share no state; CellRejectionMessage picks
 * its wording by the code's sign and by whether the cell is in an X column.
 */
#include "tables/CellEditRules.h"

#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"
#include "tables/DataTableStrings.h"

#include <algorithm>

namespace tables {

namespace {

constexpr int kInfinitePositive = -11;
constexpr int kInfiniteNegative = -21;
constexpr size_t kQuotedChars = 40;

} // namespace

bool MayEditCell(const DataTableColumns& columns, const std::vector<unsigned>& readOnly, int32_t row, int32_t col,
                 bool simulationRunning)
{
    if (col < 1 || col >= columns.columnCount() || !columns.Covers(col, row))
        return false;
    if (static_cast<size_t>(col) < readOnly.size() && readOnly[static_cast<size_t>(col)] != 0)
        return false;
    const DatasetId& id = columns.id(col);
    // Times and node coordinates are X columns with an index of 0 or more. X datasets have a
    // negative index, so a run does not block them, nor does it block formulas and free curves.
    const bool modelData = (id.type > 0 && id.index >= 0) || (id.type == 0 && id.kind == kModelFunction);
    return !(simulationRunning && modelData);
}

bool RejectsValue(int code, bool xColumn)
{
    if (code == 0)
        return false;
    return xColumn || (code != kInfinitePositive && code != kInfiniteNegative);
}

std::string CellRejectionMessage(const CellRejection& r, const std::string& numberFormat)
{
    const std::string cell = platform::formatText(platform::loadString(tableString::CellAt), {r.row - 2, r.col});
    const std::string illegal = platform::loadString(tableString::IllegalValue);
    const std::string restored = platform::loadString(tableString::PreviousRestored);
    if (r.code > 0) {
        // Long typed text is quoted only up to its first 40 bytes.
        const std::string typed = r.typed.substr(0, kQuotedChars);
        return cell +
            platform::formatText(r.xColumn ? " %s \"%s\".\n%s %s" : " %s \"%s\". %s %s",
                                 {illegal, typed, r.pointMessage, restored});
    }
    // The number format becomes part of the pattern, so it must supply exactly the one conversion
    // that takes r.number.
    if (r.xColumn)
        return cell +
            platform::formatText(" %s " + numberFormat + ".  %s %s", {illegal, r.number, r.pointMessage, restored});
    return cell +
        platform::formatText(" %s " + numberFormat + ".  %s%s %s",
                             {illegal, r.number, platform::loadString(tableString::ANumber), r.pointMessage, restored});
}

double TypedNumber(const std::string& text)
{
    std::string number = text;
    std::replace(number.begin(), number.end(), ',', '.');
    double value = 0.0;
    platform::parseDecimal(number, value);
    return value;
}

} // namespace tables

/*
 * Keeps pasted X values from decreasing. One forward pass compares each pasted value with its
 * neighbours as they then stand, puts the stored value back on a failure, and walks back over
 * earlier records that no longer fit. Records change in place, and the latest rejection of the
 * forward pass is returned for the message.
 */
#include "tables/PastedXOrder.h"

#include "platform/StringTable.h"
#include "platform/TextFormat.h"
#include "tables/DataTableStrings.h"

namespace tables {

// `stored` must still give the values from before the paste, since rejected records are restored
// from it. Equal neighbours pass. With 1, 2, 3 stored and 5, 4 pasted at points 0 and 1, the 4 is
// rejected and becomes 2; then 5 exceeds 2 and becomes 1.
std::optional<XOrderRejection> CheckPastedXOrder(std::vector<PastedX>& pasted, int32_t count,
                                                 const std::function<double(int32_t)>& stored)
{
    std::optional<XOrderRejection> last;
    // The value after record k as it stands: the next pasted one when it is
    // for the following point, else the stored one.
    auto upperOf = [&](size_t k, std::optional<double>& value) {
        const int32_t next = pasted[k].point + 1;
        if (k + 1 < pasted.size() && pasted[k + 1].point == next)
            value = pasted[k + 1].value;
        else if (next < count)
            value = stored(next);
        else
            value.reset();
    };
    for (size_t k = 0; k < pasted.size(); ++k) {
        PastedX& r = pasted[k];
        const int32_t i = r.point;
        // Copies the record before its value is replaced, so the message can still show what was
        // pasted.
        XOrderRejection rejection{r, r.value, false, i - 1, 0.0};
        bool rejected = false;
        if (k > 0 && pasted[k - 1].point == i - 1)
            rejection.neighbourValue = pasted[k - 1].value, rejected = rejection.neighbourValue > r.value;
        else if (i > 0)
            rejection.neighbourValue = stored(i - 1), rejected = rejection.neighbourValue > r.value;
        // A pasted next value is compared on its own turn, which makes the later of the two the
        // rejected one.
        const bool nextPasted = k + 1 < pasted.size() && pasted[k + 1].point == i + 1;
        if (!rejected && i < count - 1 && !nextPasted) {
            rejection = {r, r.value, true, i + 1, stored(i + 1)};
            rejected = rejection.neighbourValue < r.value;
        }
        if (!rejected)
            continue;
        r.rejected = true;
        r.value = stored(i);
        last = rejection;
        for (size_t q = k; q-- > 0;) {
            // A rejected record already holds its stored value, and its own walk back settled
            // those before it.
            if (pasted[q].rejected)
                break;
            std::optional<double> upper;
            upperOf(q, upper);
            if (!upper || *upper >= pasted[q].value)
                break;
            pasted[q].rejected = true;
            pasted[q].value = stored(pasted[q].point);
        }
    }
    return last;
}

std::string XOrderMessage(const XOrderRejection& rejection, int32_t column, const std::string& numberFormat,
                          double multiplier)
{
    const std::string reasonFormat =
        platform::loadString(rejection.upper ? tableString::CanNotBeGreater : tableString::CanNotBeLess);
    const std::string self = platform::formatText("X[%d]", {rejection.pasted.point + 1});
    const std::string other = platform::formatText("X[%d] = " + numberFormat,
                                                   {rejection.neighbour + 1, rejection.neighbourValue * multiplier});
    const std::string reason = platform::formatText(reasonFormat, {self, other});
    return platform::formatText(platform::loadString(tableString::CellAt), {rejection.pasted.row - 2, column}) +
        platform::formatText(" %s " + numberFormat + ".  %s %s",
                             {platform::loadString(tableString::IllegalValue), rejection.typed * multiplier, reason,
                              platform::loadString(tableString::PreviousRestored)});
}

} // namespace tables

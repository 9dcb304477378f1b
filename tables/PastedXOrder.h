#pragma once
// The order check of X values pasted into a data table. X values must not
// decrease, so every pasted value is compared with its neighbours: the value
// pasted for the point before it, else the stored one. The check runs after
// the whole paste, column by column; of two adjacent pasted values in the
// wrong order the later one is rejected, and a rejection that leaves an
// earlier pasted value above its new neighbour rejects that one as well.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tables {

// X_VAL_POS: one pasted X value, in paste order within its column.
struct PastedX {
    int32_t point = 0; // in the X set
    int32_t row = 0;   // the grid row
    double value = 0.0;
    bool rejected = false;
};

// The pasted value that was rejected for itself (not only as a consequence).
struct XOrderRejection {
    PastedX pasted;
    double typed = 0.0;    // the value pasted
    bool upper = false;    // it exceeded the next value, else it was below the previous one
    int32_t neighbour = 0; // the neighbour's point
    double neighbourValue = 0.0;
};

// Checks `pasted` (one column, paste order) against an X set of `count`
// values read by `stored`. Rejected records take the stored value of their
// point. Returns the last record rejected for itself.
std::optional<XOrderRejection> CheckPastedXOrder(std::vector<PastedX>& pasted, int32_t count,
                                                 const std::function<double(int32_t)>& stored);

// The message of a rejection: "Cell at row %d, column %d" and the reason,
// with values times `multiplier` in `numberFormat`.
std::string XOrderMessage(const XOrderRejection& rejection, int32_t column, const std::string& numberFormat,
                          double multiplier);

} // namespace tables

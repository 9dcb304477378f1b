#pragma once
// "X dataset properties" without its widgets: what it shows of one row of
// the X dataset grid, the points it proposes for the common largest number
// of points shown, and the checks and outcome of OK.
#include "graph/GraphModelData.h"
#include "graph/GraphViewState.h"
#include "graph/XDatasetDialogLogic.h"

#include <cstdint>
#include <optional>
#include <string>

namespace xdatasets {

// The fields of the dialog and whether the user changed them.
struct PropertyFields {
    std::string id, name, min, max, count;
    bool system = false;
    bool minStaged = false, maxStaged = false, countStaged = false; // "*" beside them
    bool sameAbscissas = false;                                     // check box 1359
    bool initialSameAbscissas = false;
    std::string points;       // edit 1197
    bool recalculate = false; // check box 1216
    bool nameModified = false, minModified = false, maxModified = false, countModified = false;
    bool pointsModified = false;
};

// The abscissa set of grid row `r` as CommonMaxPoints numbers it: s for
// system set s, ~k for user set k.
int32_t SetCode(const SetTable& table, int32_t r);

// The dialog's fields on opening row `r` of `table`.
PropertyFields OpenProperties(const GraphViewState& s, const SetTable& table, int32_t r);

// The proposal when the common maximum is switched on.
int32_t ProposedMaxPoints(const GraphViewState& s, const GraphModelData& data, const SetTable& table, int32_t r);

// The fields whose number OK reads.
enum class PropertyField { None, Count, Max, Min, Points };

// What OK does, once every field passed.
struct PropertiesOutcome {
    std::string error; // a refused field's message: the dialog stays open, nothing changes
    PropertyField refused = PropertyField::None; // the field of `error`, which takes the focus
    std::optional<std::string> newName;
    // The common maximum to store (-1: none), when the points field changed.
    std::optional<int32_t> maxPoints;
    // Limits changed here, in the grid's form (null: unchanged).
    std::optional<std::string> min, max, count;
    // The user set's new values: regenerate now (with recalculate) with these.
    Regeneration regeneration;
    bool limitsChanged() const { return min || max || count; }
    // A user set with free curves: neither staged nor applied, with this message.
    std::string freeCurveRefusal;
};
PropertiesOutcome ConfirmProperties(const CurveSet& curves, const SetTable& table, int32_t r,
                                    const PropertyFields& fields, std::string_view numberFormat);

// Stores `largest` (-1: none) as the common maximum of abscissa set `set`;
// layers 0 and 1 share it while the model shares their grid. A positive
// value is handed to every curve on the set(s).
void StoreCommonMaxPoints(GraphViewState& s, const GraphModelData& data, int32_t set, int32_t largest);

} // namespace xdatasets

#pragma once
// The rules of the programming tools window, apart from its widgets: the call
// of a built-in function that its combo inserts, the items of its X dataset
// combo, the choice of where a formula's argument values come from, and the
// checks of its number fields.
#include "formula/EqData.h"
#include "frame/NumberEntry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CurveSet;

namespace tools {

// The built-in functions the combo offers, in its order.
const std::vector<std::string_view>& BuiltInNames();
// The number of the built-in `name` (its opcode, compared without regard to
// case), -1 when the language has none.
int BuiltInNumber(std::string_view name);

// The call of a built-in with a place for each argument, and where the
// caret goes, counted from the insertion column.
struct InsertedCall {
    std::string text;
    int caretOffset = 0;
};
// Built-in `number`'s call: "sin( )", "max( , )", "Size2(loc( ), )"; an
// argument that must be an address (a variable or an array) gets "loc( )".
InsertedCall BuiltInCall(int number);
// The caret's column after `call` went in at `column` (at most 255).
int CaretColumnAfter(int column, const InsertedCall& call);

// Where a formula takes its argument values from, as the formula record
// keeps it: its own point count (above 0: the X axis range), else the
// independent set (0 or more: that many values), else the X dataset
// reference (0 or more a system set, ~j user X dataset j).
enum class ArgumentSource { AxisRange, IndependentSet, XDataset };
ArgumentSource SourceOf(const formula::EQDATA& record);

// The program document's state that the argument group shows and edits.
struct ArgumentFields {
    double xMin = 0.0;
    double xMax = 0.0;
    int n = 0;
    // 0: the range is taken from the X axis, 1: kept, 2: taken from the
    // linked data (before the next calculation).
    int rangeState = 1;
    bool rangeEdited = false; // marked "*"
};

// The labels before the range fields: "tMin =" and ",   tMax =" in a graph
// of time functions (",  tMax =" in the language "LT"), else "xMin =" and
// ",   xMax =".
struct RangeLabels {
    std::string minimum;
    std::string maximum;
};
RangeLabels RangeFieldLabels(bool timeGraph, std::string_view languageCode);

// The model's sets a graph offers as argument values.
struct SystemSets {
    bool timeGraph = false;
    bool modelFunctions = false;         // the loaded model has output functions
    std::vector<std::string> layerNames; // one per record of the model context
};

// The X dataset combo: the system sets, then the user X datasets other than
// the formula's own independent set.
struct XDatasetCombo {
    std::vector<std::string> items;
    std::vector<int32_t> flags; // 0 a system set, 1 a set of formulas, -1 a set with a free curve
    int systemCount = 0;
    int offered = 0;  // user X datasets offered
    int leftOut = -1; // where the formula's own X dataset was left out
    int selected = -1;
};
// The combo of formula `formula` of `graph`, whose record is `record`;
// `ownDataset` the formula's own X dataset while it uses an independent set
// (-1: none). Without a selection the first item is selected and the
// reference repaired (`record`'s X dataset reference).
XDatasetCombo FillXDatasetCombo(const CurveSet& graph, int formula, formula::EQDATA& record, const SystemSets& sets,
                                int ownDataset);
// The text of user X dataset `dataset`: "X%d" and the names of its members
// other than `formula`, kept below 1000 characters.
std::string XDatasetItemText(const CurveSet& graph, int dataset, int formula);

// Choosing the source; each returns true when the record changed (the
// document is then modified). `typedN` is the number the N field shows.
bool ChooseAxisRange(formula::EQDATA& record);
bool ChooseIndependentSet(formula::EQDATA& record, ArgumentFields& fields, int typedN);
bool ChooseXDataset(formula::EQDATA& record, ArgumentFields& fields);
// Combo item `item` chosen: the X dataset reference it names. True when the
// reference changed.
bool SelectXDatasetItem(formula::EQDATA& record, const XDatasetCombo& combo, const SystemSets& sets, int item);

// The number fields, read when they were changed. Each returns false when
// the entry was refused (the refusal is shown when `report` is set, that is
// while the tools window is active).
struct FieldRead {
    void* owner = nullptr;
    bool report = true;
};
// "Number of points" of the axis range: 2 to 100001, stored without its
// fraction.
bool ReadAxisPointCount(frame::NumberEditField& field, const FieldRead& read, int32_t& count);
// xMin or xMax ("tMin", "tMax" in a time graph): -1e150 to 1e150.
bool ReadRangeLimit(frame::NumberEditField& field, const FieldRead& read, const std::string& name, double& value);
// N of the independent set: 1 to 100000001, stored without its fraction.
bool ReadSetCount(frame::NumberEditField& field, const FieldRead& read, int& count);
// The X values of a set with free curves among its members are the free
// curves': they are not computed anew.
void RefuseFreeCurveSet(void* owner);

} // namespace tools

/*
 * Builds the call texts of built-in functions, fills the X dataset combo and switches a formula
 * between its three sources of argument values. The source is not stored by itself: SourceOf
 * derives it from the signs of ownPointCount and xDatasetLink, and the Choose functions switch it
 * by changing those signs, so a count that is out of use survives negated. The third field,
 * modelLink, names the X dataset; FillXDatasetCombo turns it into a selected item and
 * SelectXDatasetItem turns an item back into it, so both need the same SystemSets. The number
 * fields share one reading routine that stores a count only when the entry was accepted.
 */
#include "graph/FormulaTools.h"

#include "formula/Opcodes.h"
#include "frame/MessageBoxes.h"
#include "graph/CurveSet.h"
#include "graph/XDatasetDialogLogic.h"
#include "platform/MessageBox.h"
#include "platform/NoCase.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace tools {

namespace {

constexpr int kMaxColumn = 255;
constexpr size_t kMaxItemLength = 1000;
constexpr uint32_t kPointCountName = 2371; // "Number of points"

// "Number of points", the name the counts are read under.
std::string PointCountName()
{
    static constexpr platform::StringEntry name[] = {{kPointCountName, "Number of points"}};
    static std::once_flag once;
    // The text has to be registered before the first loadString asks for it, and once is enough
    // for the whole program.
    std::call_once(once, [] { platform::addBuiltInStrings(name); });
    return platform::loadString(kPointCountName);
}

// A member of 0 or more is a formula number, a negative one the complement of a free curve number:
// -1 is free curve 0, -3 is free curve 2. A number past the end gives an empty name.
std::string MemberName(const CurveSet& graph, int32_t member)
{
    if (member >= 0)
        return member < graph.formulaCount() ? graph.formula(member).eqData.name : std::string();
    return ~member < graph.freeCurveCount() ? graph.freeCurve(~member).name : std::string();
}

bool ReadCount(frame::NumberEditField& field, const FieldRead& read, int lower, const char* lowerText, int upper,
               const char* upperText, int& count)
{
    double value = 0.0;
    if (frame::ReadNumberFromEdit(read.owner, &field, value, PointCountName(), 0, lower, lowerText, 0, upper, upperText,
                                  platform::languageStrings().get(), read.report, read.report, 0, 1,
                                  nullptr) != frame::entry::Ok)
        return false;
    // The fraction is cut off, not rounded: 12.9 gives 12. The field is then rewritten so that it
    // shows the number that was stored. A refused entry has returned before this and leaves both
    // the count and the field's text as this function found them.
    count = std::max(lower, static_cast<int>(std::trunc(value)));
    field.setText(platform::formatText("%d", {count}));
    return true;
}

} // namespace

const std::vector<std::string_view>& BuiltInNames()
{
    // The order is alphabetical without regard to case. A position in this list is not meant as an
    // opcode; BuiltInNumber finds the opcode by name.
    static const std::vector<std::string_view> names = {
        "abs",     "arccos",      "arcsin",       "arctg", "arctg2", "ceil", "clock", "cos",   "cosh",
        "counter", "counter1e15", "counter_freq", "erf",   "erfc",   "exp",  "Find",  "Find2", "floor",
        "fmod",    "gamma",       "gammp",        "Hist",  "Hist2",  "Int",  "Int2",  "Inti",  "Inti2",
        "Intw",    "Intw2",       "Invert",       "Iter",  "j0",     "j1",   "jn",    "ldexp", "lg",
        "ln",      "lngamma",     "loc",          "max",   "min",    "near", "Not",   "rand",  "Return",
        "Root",    "Root2",       "select",       "sin",   "sinh",   "Size", "Size2", "sqrt",  "srand",
        "Sum",     "Sum2",        "tanh",         "tg",    "time",   "y0",   "y1",    "yn"};
    return names;
}

int BuiltInNumber(std::string_view name)
{
    for (int opcode = formula::kFirstBuiltInFunction; opcode < formula::kBuiltInCount; ++opcode)
        if (platform::EqualNoCase(formula::opcodeName(opcode), name))
            return opcode;
    return -1;
}

InsertedCall BuiltInCall(int number)
{
    InsertedCall call;
    // A number outside the built-in range, such as the -1 of BuiltInNumber, gives an empty text
    // and leaves the caret at the insertion column.
    if (number < formula::kFirstBuiltInFunction || number >= formula::kBuiltInCount)
        return call;
    const std::string name(formula::opcodeName(number));
    const int count = formula::builtInArgumentCount(number);
    call.text = name + "(";
    // Past the name, the parenthesis and one space: 5 for "max( , )", which is just before the
    // comma. For a function without arguments, whose text is the name and "()", the same offset
    // lies behind the closing parenthesis.
    call.caretOffset = static_cast<int>(name.size()) + 2;
    if (number < formula::kFirstSpecialBuiltIn) {
        // Each argument but the last adds " ,", and the last adds a single space, so three
        // arguments give "( , , )".
        for (int i = 1; i < count; ++i)
            call.text += " ,";
        if (count > 0)
            call.text += " ";
        call.text += ")";
        return call;
    }
    const std::string address = std::string(formula::opcodeName(formula::OpLoc)) + "( )";
    const formula::OPDESCRIPTOR& descriptor = formula::specialDescriptor(number);
    for (int i = 0; i < count; ++i) {
        // Size2 takes the address of an array first.
        const bool takesAddress =
            descriptor.kinds[static_cast<size_t>(i)] != formula::KindValue || (i == 0 && number == formula::OpSize2);
        // A space goes before every argument except an address in first place, hence "Size2(loc(
        // ), )" with no space after the first parenthesis. The caret offset depends on this
        // layout.
        if (i > 0 || !takesAddress)
            call.text += " ";
        if (takesAddress) {
            call.text += address;
            // Moves the caret inside the inner parentheses by the four characters of "loc(": in
            // "Size2(loc( ), )" from 7 to 11, just before the inner closing parenthesis. The 4 has
            // to follow the length of that name.
            if (i == 0)
                call.caretOffset += 4;
        }
        if (i + 1 < count)
            call.text += ",";
    }
    call.text += ")";
    return call;
}

int CaretColumnAfter(int column, const InsertedCall& call)
{
    return std::min(column + call.caretOffset, kMaxColumn);
}

ArgumentSource SourceOf(const formula::EQDATA& record)
{
    // The own point count is tested first because xDatasetLink may still be 0 or more from an
    // earlier choice while the axis range is in use; ChooseAxisRange does not touch it.
    if (record.ownPointCount > 0)
        return ArgumentSource::AxisRange;
    return record.xDatasetLink >= 0 ? ArgumentSource::IndependentSet : ArgumentSource::XDataset;
}

RangeLabels RangeFieldLabels(bool timeGraph, std::string_view languageCode)
{
    if (!timeGraph)
        return {"xMin =", ",   xMax ="};
    return {"tMin =", platform::EqualNoCase(languageCode, "LT") ? ",  tMax =" : ",   tMax ="};
}

std::string XDatasetItemText(const CurveSet& graph, int dataset, int formula)
{
    std::string text = platform::formatText("X%d", {dataset + 1});
    // A dataset number out of range still gets its label, without members.
    if (dataset < 0 || dataset >= graph.xDatasetCount())
        return text;
    const std::vector<int32_t>& members = graph.xDataset(dataset).members;
    bool first = true;
    for (size_t i = 0; i < members.size(); ++i) {
        if (members[i] == formula)
            continue;
        const std::string name = MemberName(graph, members[i]);
        const std::string separator = first ? ": " : ", ";
        first = false;
        // The last member to be listed is the final one, or the one before it when only the
        // skipped formula follows: with members 4 and 7 and formula 7, member 4 is the last. It
        // needs no "..." after it, so the length test does not apply to it.
        const bool last = i + 1 == members.size() || (i + 2 == members.size() && members[i + 1] == formula);
        if (!last && text.size() + separator.size() + name.size() >= kMaxItemLength) {
            text += separator + name + ", ...";
            break;
        }
        text += separator + name;
    }
    return text;
}

XDatasetCombo FillXDatasetCombo(const CurveSet& graph, int formula, formula::EQDATA& record, const SystemSets& sets,
                                int ownDataset)
{
    XDatasetCombo combo;
    const int32_t reference = record.modelLink;
    // The index of the selected item is the list's size before the item is added. Items and flags
    // grow together and stay parallel.
    auto add = [&combo](std::string text, int32_t flag, bool selected) {
        if (selected)
            combo.selected = static_cast<int>(combo.items.size());
        combo.items.push_back(std::move(text));
        combo.flags.push_back(flag);
    };
    if (sets.timeGraph) {
        if (sets.modelFunctions)
            add(xdatasets::Text(xdatasets::text::ModelTimeValues), 0, reference == 0);
    } else {
        for (size_t i = 0; i < sets.layerNames.size(); ++i)
            add(xdatasets::LayerSetName(static_cast<int32_t>(i), sets.layerNames[i]), 0,
                reference == static_cast<int32_t>(i));
    }
    combo.systemCount = static_cast<int>(combo.items.size());
    const bool independent = SourceOf(record) == ArgumentSource::IndependentSet;
    combo.offered = graph.xDatasetCount() - (independent && ownDataset >= 0 ? 1 : 0);
    int firstOffered = -1;
    for (int j = 0; j < graph.xDatasetCount(); ++j) {
        if (independent && j == ownDataset) {
            // Remembers the place the own dataset would have had. Items from here on stand one
            // place earlier than their dataset number suggests, which SelectXDatasetItem makes up
            // for.
            combo.leftOut = static_cast<int>(combo.items.size());
            continue;
        }
        if (firstOffered < 0)
            firstOffered = j;
        const std::vector<int32_t>& members = graph.xDataset(j).members;
        const bool freeCurve = std::any_of(members.begin(), members.end(), [](int32_t id) { return id < 0; });
        // User dataset j is referred to as ~j, so dataset 0 is -1 and never collides with system
        // set 0.
        add(XDatasetItemText(graph, j, formula), freeCurve ? -1 : 1, ~j == reference);
    }
    // The reference named nothing in the list, for example a dataset that is gone or the one left
    // out. The record is changed to what the first item stands for, so that the combo and the
    // record agree. An empty combo keeps selected at -1 and leaves the record alone.
    if (!combo.items.empty() && combo.selected < 0) {
        combo.selected = 0;
        // Must match the conditions under which system sets were added above. When none were
        // added, the first item is a user dataset and firstOffered is valid.
        const bool systemFirst = sets.timeGraph ? sets.modelFunctions : !sets.layerNames.empty();
        record.modelLink = systemFirst ? 0 : ~firstOffered;
    }
    return combo;
}

bool ChooseAxisRange(formula::EQDATA& record)
{
    if (record.ownPointCount > 0)
        return false;
    // A count kept negated becomes active again: -200 turns into 200, and SourceOf then answers
    // AxisRange whatever xDatasetLink holds.
    record.ownPointCount = -record.ownPointCount;
    return true;
}

bool ChooseIndependentSet(formula::EQDATA& record, ArgumentFields& fields, int typedN)
{
    const ArgumentSource source = SourceOf(record);
    if (source == ArgumentSource::IndependentSet)
        return false;
    if (source == ArgumentSource::AxisRange) {
        // Negating keeps the count for a later return to the axis range, while its sign lets
        // SourceOf look at xDatasetLink.
        record.ownPointCount = -record.ownPointCount;
        fields.rangeState = 0;
    } else {
        fields.rangeState = 2;
    }
    fields.rangeEdited = false;
    // A negative number here would be read as the X dataset source, so the typed number is held to
    // 0 at least.
    record.xDatasetLink = std::max(typedN, 0);
    return true;
}

bool ChooseXDataset(formula::EQDATA& record, ArgumentFields& fields)
{
    const ArgumentSource source = SourceOf(record);
    // Choosing the current source again must not negate a count a second time, so it ends here.
    if (source == ArgumentSource::XDataset)
        return false;
    if (source == ArgumentSource::AxisRange)
        record.ownPointCount = -record.ownPointCount;
    // An independent set's count is kept negated; a count already negated
    // (an X dataset left for the axis range) stays so.
    if (record.xDatasetLink >= 0)
        record.xDatasetLink = record.xDatasetLink == 0 ? -1 : -record.xDatasetLink;
    fields.rangeEdited = false;
    return true;
}

bool SelectXDatasetItem(formula::EQDATA& record, const XDatasetCombo& combo, const SystemSets& sets, int item)
{
    if (item < 0 || item >= static_cast<int>(combo.items.size()))
        return false;
    // Counts as if no dataset had been left out. With the model times as item 0 and user dataset 0
    // left out at place 1, item 1 becomes k = 2 and the reference -2, which is user dataset 1.
    const int k = item + (combo.leftOut >= 0 && combo.leftOut <= item ? 1 : 0);
    int32_t reference = 0;
    if (sets.timeGraph) {
        // With the single system item in front, user dataset k - 1 is ~(k - 1), which equals -k.
        reference = sets.modelFunctions ? (k == 0 ? 0 : -k) : ~k;
    } else {
        const int layers = static_cast<int>(sets.layerNames.size());
        // With two layers, item 3 is user dataset 1 and gives ~1 = -2; items 0 and 1 are the
        // layers themselves.
        reference = layers > 0 ? (k < layers ? k : ~(k - layers)) : ~k;
    }
    if (reference == record.modelLink)
        return false;
    record.modelLink = reference;
    return true;
}

bool ReadAxisPointCount(frame::NumberEditField& field, const FieldRead& read, int32_t& count)
{
    int value = 0;
    // The upper limit equals kMaxFormulaOwnPoints, to which InitFormulaCurvePoints holds the
    // counts it finds; a change to one concerns the other.
    if (!ReadCount(field, read, 2, "2", 100001, "100001", value))
        return false;
    count = value;
    return true;
}

bool ReadRangeLimit(frame::NumberEditField& field, const FieldRead& read, const std::string& name, double& value)
{
    return frame::ReadNumberFromEdit(read.owner, &field, value, name, 0, -1e150, "-1e150", 0, 1e150, "1e150",
                                     platform::languageStrings().get(), read.report, read.report, 0, 1,
                                     nullptr) == frame::entry::Ok;
}

bool ReadSetCount(frame::NumberEditField& field, const FieldRead& read, int& count)
{
    return ReadCount(field, read, 1, "1", 100000001, "100000001", count);
}

void RefuseFreeCurveSet(void* owner)
{
    frame::ShowMessageBox(platform::languageStrings().get(), owner,
                          xdatasets::Text(xdatasets::text::FreeCurvesRefuseLimits), nullptr,
                          platform::mb::Ok | platform::mb::IconStop);
}

} // namespace tools

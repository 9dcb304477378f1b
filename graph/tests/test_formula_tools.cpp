// The programming tools window's rules: the built-in calls it inserts, the
// items of its X dataset combo, the choice of a formula's argument source
// with the graph's side of it, and its number fields.
#include "graph/CurveSet.h"
#include "graph/FormulaTools.h"
#include "graph/FunctionList.h"
#include "platform/StringTable.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

namespace {

void AddXDataset(CurveSet& s, std::vector<double> values, std::vector<int32_t> members)
{
    XDataset set;
    set.values = std::move(values);
    set.members = std::move(members);
    s.AddXDataset(std::move(set));
}

// A formula or free curve linked to a dataset joins its members when the
// dataset is already there.
void AddFormula(CurveSet& s, std::string name, int32_t link)
{
    FormulaCurve formula;
    formula.eqData.name = std::move(name);
    formula.xLink = link;
    s.AppendFormula(std::move(formula), true);
}

void AddFreeCurve(CurveSet& s, std::string name, int32_t link)
{
    FreeCurve curve;
    curve.name = std::move(name);
    curve.xLink = link;
    s.AppendFreeCurve(std::move(curve), true);
}

// The number field as the tools window reads it.
class Field : public frame::NumberEditField {
public:
    explicit Field(std::string text)
        : text(std::move(text))
    {
    }
    std::string firstLine() const override { return text; }
    void setText(const std::string& value) override { text = value; }
    void selectAllAndFocus() override { }
    std::string text;
};

TEST(FormulaTools, BuiltInCallsHaveAPlaceForEachArgument)
{
    struct Case {
        const char* name;
        const char* text;
        int caret;
    } cases[] = {
        {"sin", "sin( )", 5},         {"clock", "clock()", 7},          {"max", "max( , )", 5},
        {"loc", "loc( )", 5},         {"Int", "Int( , , , )", 5},       {"Size2", "Size2(loc( ), )", 11},
        {"Size", "Size(loc( ))", 10}, {"Find", "Find( , loc( ), )", 6}, {"Hist", "Hist(loc( ), loc( ), loc( ))", 10},
    };
    for (const Case& c : cases) {
        const int number = tools::BuiltInNumber(c.name);
        ASSERT_GE(number, 0) << c.name;
        const tools::InsertedCall call = tools::BuiltInCall(number);
        EXPECT_EQ(call.text, c.text) << c.name;
        EXPECT_EQ(call.caretOffset, c.caret) << c.name;
    }
    EXPECT_EQ(tools::BuiltInNumber("SIN"), tools::BuiltInNumber("sin"));
    EXPECT_EQ(tools::BuiltInNumber("Message"), 60); // in the language, not offered by the combo
    EXPECT_EQ(tools::BuiltInNames().size(), 62u);
    for (std::string_view name : tools::BuiltInNames())
        EXPECT_GE(tools::BuiltInNumber(name), 0) << name;
    // The caret stays within a line's 255 columns.
    EXPECT_EQ(tools::CaretColumnAfter(252, tools::BuiltInCall(tools::BuiltInNumber("sin"))), 255);
}

TEST(FormulaTools, DatasetItemsNameTheMembersBelowAThousandCharacters)
{
    CurveSet s;
    AddFormula(s, "F1", 0);
    AddFormula(s, "F2", ~0);
    AddFreeCurve(s, "FC1", 0);
    AddXDataset(s, {0, 1}, {1, ~0, 0});
    EXPECT_EQ(tools::XDatasetItemText(s, 0, 0), "X1: F2, FC1");
    EXPECT_EQ(tools::XDatasetItemText(s, 0, 1), "X1: FC1, F1");

    // 500 members of ten-character names.
    AddXDataset(s, {0, 1}, {});
    for (int i = 0; i < 500; ++i)
        AddFreeCurve(s, "curve" + std::to_string(10000 + i), 1);
    const std::string item = tools::XDatasetItemText(s, 1, 0);
    EXPECT_GT(item.size(), 990u);
    EXPECT_LT(item.size(), 1020u);
    EXPECT_EQ(item.substr(item.size() - 5), ", ...");
}

TEST(FormulaTools, TheComboOffersSystemSetsThenTheOtherDatasets)
{
    CurveSet s;
    AddFormula(s, "F1", ~1);
    AddFormula(s, "F2", ~0);
    AddFreeCurve(s, "data", 0);
    AddXDataset(s, {0, 1}, {1, ~0}); // X1: F2 and a free curve
    AddXDataset(s, {0, 1}, {0});     // X2: F1's own independent set
    formula::EQDATA& record = s.formula(0).eqData;
    record.ownPointCount = -101;
    record.xDatasetLink = 11;
    record.modelLink = 5; // no longer a set: repaired

    const tools::SystemSets layers{false, true, {"%02d", "bulk", "100%%"}};
    tools::XDatasetCombo combo = tools::FillXDatasetCombo(s, 0, record, layers, 1);
    EXPECT_EQ(combo.items,
              (std::vector<std::string>{"Layer No. 0 node coordinates", "Layer No. 1 ('bulk') node coordinates",
                                        "Layer No. 2 ('100%') node coordinates", "X1: F2, data"}));
    EXPECT_EQ(combo.flags, (std::vector<int32_t>{0, 0, 0, -1}));
    EXPECT_EQ(combo.leftOut, 4);
    EXPECT_EQ(combo.selected, 0);
    EXPECT_EQ(record.modelLink, 0);

    struct Choice {
        tools::SystemSets sets;
        int item;
        int32_t reference;
    } choices[] = {
        {layers, 2, 2},
        {layers, 3, ~0},
        {{true, true, {}}, 0, 0},
        {{true, true, {}}, 1, ~0},
        {{true, false, {}}, 0, ~0},
    };
    for (const Choice& c : choices) {
        const tools::XDatasetCombo offered = tools::FillXDatasetCombo(s, 0, record, c.sets, 1);
        record.modelLink = 99;
        EXPECT_TRUE(tools::SelectXDatasetItem(record, offered, c.sets, c.item));
        EXPECT_EQ(record.modelLink, c.reference) << c.item;
    }
}

// The system items and the refusal of a set with free curves are texts of
// the active language, as the X dataset dialog shows them.
TEST(FormulaTools, TheSystemItemsAndTheRefusalSpeakTheActiveLanguage)
{
    auto german = std::make_shared<platform::StringTable>();
    german->set(2367, "Zeitwerte des Modells");
    german->set(2369, "Schicht Nr. %d");
    german->set(2370, " Knotenkoordinaten");
    german->set(2279, "Nicht neu berechnet.");
    platform::setLanguageStrings(german);
    CurveSet s;
    formula::EQDATA record;
    record.modelLink = 0;
    const tools::XDatasetCombo time = tools::FillXDatasetCombo(s, 0, record, {true, true, {}}, -1);
    const tools::XDatasetCombo layers = tools::FillXDatasetCombo(s, 0, record, {false, true, {"bulk"}}, -1);
    ScriptedMessageBoxes boxes;
    tools::RefuseFreeCurveSet(nullptr);
    platform::setLanguageStrings(nullptr);
    EXPECT_EQ(time.items, std::vector<std::string>{"Zeitwerte des Modells"});
    EXPECT_EQ(layers.items, std::vector<std::string>{"Schicht Nr. 0 ('bulk') Knotenkoordinaten"});
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Nicht neu berechnet.");
}

// The range labels name t in a graph of time functions; the Lithuanian
// texts have one blank less before "tMax".
TEST(FormulaTools, RangeLabelsFollowTheGraphAndTheLanguage)
{
    const struct {
        bool timeGraph;
        const char* language;
        const char* minimum;
        const char* maximum;
    } cases[] = {
        {true, "EN", "tMin =", ",   tMax ="},  {true, "LT", "tMin =", ",  tMax ="},
        {true, "lt", "tMin =", ",  tMax ="},   {false, "LT", "xMin =", ",   xMax ="},
        {false, "EN", "xMin =", ",   xMax ="},
    };
    for (const auto& c : cases) {
        const tools::RangeLabels labels = tools::RangeFieldLabels(c.timeGraph, c.language);
        EXPECT_EQ(labels.minimum, c.minimum) << c.language << c.timeGraph;
        EXPECT_EQ(labels.maximum, c.maximum) << c.language << c.timeGraph;
    }
}

TEST(FormulaTools, ChoosingTheSourceKeepsTheLastCounts)
{
    formula::EQDATA record;
    record.ownPointCount = 101;
    record.xDatasetLink = 0;
    tools::ArgumentFields fields;
    EXPECT_FALSE(tools::ChooseAxisRange(record));
    EXPECT_TRUE(tools::ChooseIndependentSet(record, fields, 11));
    EXPECT_EQ(record.ownPointCount, -101);
    EXPECT_EQ(record.xDatasetLink, 11);
    EXPECT_EQ(fields.rangeState, 0);
    EXPECT_FALSE(tools::ChooseIndependentSet(record, fields, 12));
    EXPECT_TRUE(tools::ChooseXDataset(record, fields));
    EXPECT_EQ(record.xDatasetLink, -11);
    EXPECT_TRUE(tools::ChooseIndependentSet(record, fields, 11));
    EXPECT_EQ(fields.rangeState, 2);
    EXPECT_TRUE(tools::ChooseAxisRange(record));
    EXPECT_EQ(record.ownPointCount, 101);
    EXPECT_EQ(tools::SourceOf(record), tools::ArgumentSource::AxisRange);
}

// An X dataset left for the axis range and chosen again is an X dataset
// again, with the count it kept.
TEST(FormulaTools, AnXDatasetChosenAgainAfterTheAxisRangeStaysAnXDataset)
{
    formula::EQDATA record;
    record.ownPointCount = 101;
    record.xDatasetLink = 101;
    tools::ArgumentFields fields;
    EXPECT_TRUE(tools::ChooseXDataset(record, fields));
    EXPECT_EQ(record.xDatasetLink, -101);
    EXPECT_TRUE(tools::ChooseAxisRange(record));
    EXPECT_TRUE(tools::ChooseXDataset(record, fields));
    EXPECT_EQ(tools::SourceOf(record), tools::ArgumentSource::XDataset);
    EXPECT_EQ(record.xDatasetLink, -101);
}

TEST(FormulaTools, AFormulaOwnsItsIndependentSetAlone)
{
    CurveSet s;
    AddFormula(s, "F1", 0);
    AddXDataset(s, {5, 6}, {});
    AddFormula(s, "F2", ~0); // X1 of F2
    const CurveSetReferences none;

    EXPECT_EQ(s.SetOwnXDataset(0, {0, 0.5, 1}, none), ~1);
    EXPECT_EQ(s.OwnXDataset(0), 1);
    EXPECT_EQ(s.SetOwnXDataset(0, {0, 1}, none), ~1); // refilled in place
    EXPECT_EQ(s.xDataset(1).values, (std::vector<double>{0, 1}));

    // Joining F2's set takes F1 out of its own, which goes.
    s.LinkFormula(0, ~0, none);
    EXPECT_EQ(s.xDatasetCount(), 1);
    EXPECT_EQ(s.xDataset(0).members, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(s.OwnXDataset(0), -1);

    // Its own set again, then the axis range: F2's set stays, now first.
    s.SetOwnXDataset(0, {1, 2}, none);
    EXPECT_EQ(s.xDataset(0).members, (std::vector<int32_t>{1}));
    s.UseOwnGrid(1, none);
    EXPECT_EQ(s.xDatasetCount(), 1);
    EXPECT_EQ(s.formula(0).xLink, ~0);
    EXPECT_EQ(s.xDataset(0).values, (std::vector<double>{1, 2}));
}

TEST(FormulaTools, ARecordsDatasetReferenceFollowsTheDatasetsThatGo)
{
    CurveSet s;
    AddXDataset(s, {0, 1}, {});
    AddXDataset(s, {2, 3}, {});
    AddFormula(s, "F1", ~1);
    formula::EQDATA& record = s.formula(0).eqData;
    record.xDatasetLink = -11; // takes its values from a user X dataset
    record.modelLink = ~1;
    s.RemoveXDataset(0);
    EXPECT_EQ(s.formula(0).xLink, ~0);
    EXPECT_EQ(record.modelLink, ~0);
}

TEST(FormulaTools, NumberFieldsKeepTheirBounds)
{
    ScriptedMessageBoxes boxes;
    const tools::FieldRead read;
    int32_t count = 101;
    Field one("1");
    EXPECT_FALSE(tools::ReadAxisPointCount(one, read, count));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Number of points can not be less than 2.");
    EXPECT_EQ(count, 101);
    Field fraction("2.7");
    EXPECT_TRUE(tools::ReadAxisPointCount(fraction, read, count));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(fraction.text, "2");

    int n = 0;
    Field single("1");
    EXPECT_TRUE(tools::ReadSetCount(single, read, n));
    EXPECT_EQ(n, 1);
    double limit = 0.0;
    Field tooLarge("2e150");
    EXPECT_FALSE(tools::ReadRangeLimit(tooLarge, read, "tMax", limit));
    EXPECT_EQ(boxes.shown.size(), 2u);

    // Refusals are only shown while the window is active.
    Field quiet("1");
    EXPECT_FALSE(tools::ReadAxisPointCount(quiet, {nullptr, false}, count));
    EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST(FormulaTools, TheFunctionListNamesItsReferences)
{
    const FunctionListContent list = FunctionListOf(2, {"n", "p"});
    EXPECT_EQ(list.caption, "Model f(x,t) functions");
    EXPECT_EQ(list.rows, (std::vector<std::string>{"FX1\tn", "FX2\tp"}));
    EXPECT_EQ(FunctionListOf(3, {}).caption, "Free curves of the current graph");
    EXPECT_EQ(FunctionReference(1, 0), "FT1");
    EXPECT_EQ(FunctionReference(3, 11), "FC12");
}

} // namespace

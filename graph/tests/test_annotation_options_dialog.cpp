// The rules of the annotation options dialog: the anchor lists' rows, what
// the value edits show, and OK's refusals and results in each form.
#include "frame/testing/FakeNumberEdit.h"
#include "graph/AnnotationOptionsDialogLogic.h"
#include "graph/testing/TestAnchorGeometry.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

using namespace graph;

namespace {

class FakeOptionsView : public AnnotationOptionsView {
public:
    frame::FakeNumberEdit x, y;
    frame::NumberEditField& field(OptionsEdit edit) override { return edit == OptionsEdit::X ? x : y; }
    void* owner() override { return nullptr; }
};

// The annotation's box in the test geometry.
constexpr PixelRect kBox{110, 140, 150, 160};

AnnotationOptionsDialogLogic dialog(OptionsKind kind, FakeOptionsView& view, AnnotationOptions values = {},
                                    double xMultiplier = 1.0)
{
    return AnnotationOptionsDialogLogic(kind, std::move(values), TestAnchorGeometry(), kBox, xMultiplier, 1.0, "%g",
                                        view);
}

} // namespace

TEST(AnnotationOptionsDialog, ListRowsStandForTheirReferenceTypes)
{
    const int32_t xTypes[] = {0, 2, 4, 3, 1}, yTypes[] = {0, 3, 4, 2, 1}, valueTypes[] = {6, 8, 7, 5};
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(XReferenceTypeOfRow(row), xTypes[row]);
        EXPECT_EQ(YReferenceTypeOfRow(row), yTypes[row]);
        EXPECT_EQ(XRowsOfType(xTypes[row]), (AnchorRows{row, -1}));
        EXPECT_EQ(YRowsOfType(yTypes[row]), (AnchorRows{row, -1}));
    }
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(ValueTypeOfRow(row), valueTypes[row]);
        EXPECT_EQ(XRowsOfType(valueTypes[row]), (AnchorRows{-1, row}));
    }
}

TEST(AnnotationOptionsDialog, ChosenReferencesFillTheValueEdits)
{
    FakeOptionsView view;
    AnnotationOptionsDialogLogic label = dialog(OptionsKind::TextLabel, view);
    // Right Y axis: no value; the label's centre: its value, not editable;
    // "X = ...": the value kept, editable.
    EXPECT_EQ(label.SetXReference(anchor::kPlotHigh), ValueEditState{});
    EXPECT_EQ(label.SetXReference(anchor::kCentreAt), (ValueEditState{false, "1.4"}));
    EXPECT_EQ(label.values().x.value, 1.4);
    EXPECT_EQ(label.SetXReference(anchor::kValueLine), (ValueEditState{true, "1.4"}));
    EXPECT_EQ(label.SetYReference(anchor::kEndAt), (ValueEditState{false, "1.8"}));

    // The legend has no value lists: nothing is measured or shown.
    AnnotationOptionsDialogLogic legend = dialog(OptionsKind::Legend, view);
    EXPECT_EQ(legend.SetXReference(anchor::kPlotHigh), ValueEditState{});
    EXPECT_EQ(legend.values().x.type, anchor::kPlotHigh);
}

TEST(AnnotationOptionsDialog, OnALogAxisAnEdgeOrCentreTakesTheValueShownThereSignedByTheAxis)
{
    // log10 |y| from 0 to 3 over pixels 340..40: the box's centre (150)
    // shows 10^1.9 = 79.4328, whatever value the label kept (0 for one
    // placed by pixels); an axis of negative values makes it negative.
    struct Case {
        double yMin, yMax, kept;
        const char* shown;
    };
    for (const Case c : {Case{1, 1000, 0.0, "79.4328"}, Case{1, 1000, -5.0, "79.4328"}, Case{-1000, 0, 0.0, "-79.4328"},
                         Case{-1000, -1, 7.0, "-79.4328"}, Case{-10, 10, 0.0, "79.4328"}}) {
        AnchorGeometry log = TestAnchorGeometry();
        log.logY = true;
        log.logYMin = 0;
        log.logYMax = 3;
        log.yMin = c.yMin;
        log.yMax = c.yMax;
        AnnotationOptions values;
        values.y.value = c.kept;
        FakeOptionsView view;
        AnnotationOptionsDialogLogic label(OptionsKind::TextLabel, values, log, kBox, 1.0, 1.0, "%g", view);
        const ValueEditState state = label.SetYReference(anchor::kCentreAt);
        EXPECT_EQ(state.text, c.shown) << c.yMin << " " << c.kept;
        EXPECT_FALSE(state.enabled);
    }
}

TEST(AnnotationOptionsDialog, OkRefusesNumbersOutOfRangeAndKeepsNothing)
{
    struct Case {
        const char* typed;
        const char* message; // part of the message shown; null: accepted
        double stored;
    } cases[] = {
        {"2", nullptr, 0.002}, // typed in axis units: the X multiplier is 1000
        {"1,5", nullptr, 0.0015},
        {"abc", "Incorrect number format.", 0.0},
        {"-1e151", "X can not be less than -1e150.", 0.0},
        {"2e150", "X can not be greater than 1e150.", 0.0},
    };
    for (const Case& c : cases) {
        ScriptedMessageBoxes boxes;
        FakeOptionsView view;
        AnnotationOptionsDialogLogic label = dialog(OptionsKind::TextLabel, view, {}, 1000.0);
        label.SetXReference(anchor::kValueLine);
        view.x.text = c.typed;
        EXPECT_EQ(label.OnOK(false), c.message == nullptr) << c.typed;
        EXPECT_DOUBLE_EQ(label.values().x.value, c.stored) << c.typed;
        if (c.message) {
            ASSERT_EQ(boxes.shown.size(), 1u) << c.typed;
            EXPECT_NE(boxes.shown[0].text.find(c.message), std::string::npos) << boxes.shown[0].text;
            EXPECT_EQ(view.x.focused, 1);
        }
    }
}

TEST(AnnotationOptionsDialog, OkReadsOnlyTheEditsItsChoicesUse)
{
    ScriptedMessageBoxes boxes;
    FakeOptionsView view;
    view.x.text = view.y.text = "not a number";
    // Window references: the edits are not read.
    AnnotationOptionsDialogLogic label = dialog(OptionsKind::TextLabel, view);
    label.SetXReference(anchor::kWindowEnd);
    EXPECT_TRUE(label.OnOK(false));

    // A straight line reads its edit only when it was modified, under its name.
    AnnotationOptions line;
    line.lineKind = -1;
    line.lineValue = 0.5;
    AnnotationOptionsDialogLogic straight = dialog(OptionsKind::StraightLine, view, line);
    EXPECT_EQ(straight.LineValueLabel(), "Y = ");
    EXPECT_EQ(straight.LineValueText(), "0.5");
    EXPECT_TRUE(straight.OnOK(false));
    EXPECT_EQ(straight.values().lineValue, 0.5);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(straight.OnOK(true));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text.rfind("Y: ", 0), 0u) << boxes.shown[0].text;
    view.x.text = "2.5";
    EXPECT_TRUE(straight.OnOK(true));
    EXPECT_EQ(straight.values().lineValue, 2.5);
}

TEST(AnnotationOptionsDialog, AGroupStoresEdgesAndCentresAsConstantDistances)
{
    FakeOptionsView view;
    AnnotationOptionsDialogLogic group = dialog(OptionsKind::ObjectGroup, view);
    group.SetXReference(anchor::kCentreAt);
    group.SetYReference(anchor::kPlotLow);
    ASSERT_TRUE(group.OnOK(false));
    EXPECT_EQ(group.values().x.type, anchor::kValueLine);
    EXPECT_DOUBLE_EQ(group.values().x.value, 1.4);
    EXPECT_EQ(group.values().y.type, anchor::kPlotLow);
}

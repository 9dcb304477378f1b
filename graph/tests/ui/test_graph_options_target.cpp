// The options sheet's target over a graph window that records what it is asked.
#include "core/FixedText.h"
#include "graph/GraphTableLink.h"
#include "graph/GraphViewState.h"
#include "graph/ui/GraphOptionsTarget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks that fonts set through the options target reach the axes, the legend and the text labels
// of a graph. The fake window answers the target with a real state and table link, and notes the
// labels it is asked to refit; its other requests do nothing. The test hands the window over to
// the target, keeps a reference to it, sets the fonts and then reads the state and the notes.
class FakeOptionsWindow : public OptionsTargetWindow {
public:
    GraphViewState graph;
    // Built on the state above, so it must stay declared after it.
    GraphTableLink table{graph};
    // The labels refitted, each with the record it had before.
    std::vector<std::pair<int32_t, LABELRECORD>> refitted;

    GraphViewState& state() override { return graph; }
    void EndEditing() override { }
    // Null even in the pass where the state says there is a legend, so that pass checks the
    // records and not a window.
    CLegend* legendWindow() override { return nullptr; }
    void RefitLabel(int32_t index, const LABELRECORD& old) override { refitted.emplace_back(index, old); }
    void Redraw() override { }
    void RebuildLegend() override { }
    void SyncTimeBar() override { }
    GraphTableLink& tableLink() override { return table; }
    void ShowPointAgain() override { }
};

LABELRECORD Label(const char* face, int32_t size)
{
    LABELRECORD label;
    SetFixedText(label.faceName, face);
    label.fontSize = size;
    return label;
}

} // namespace

TEST(GraphOptionsTargetTest, NewFontsReachTheAxesTheLegendAndEveryLabelRefittedFromItsOldRecord)
{
    frame::GraphFontSet fonts;
    fonts[frame::kXTickLabelFont] = {"Courier", 9, 0};
    fonts[frame::kYTickLabelFont] = {"Helvetica", 11, 0};
    fonts[frame::kLegendFont] = {"Times", 12, 1};
    fonts[frame::kTextLabelFont] = {"Symbol", 16, 1};
    for (const bool hasLegend : {false, true}) {
        auto window = std::make_unique<FakeOptionsWindow>();
        // Taken before the move below empties the pointer; the object itself then belongs to the
        // target.
        FakeOptionsWindow& fake = *window;
        fake.graph.m_hasLegend = hasLegend ? 1 : 0;
        fake.graph.m_legendOutdated = 0;
        // Two different sizes, so that a refit given the other label's record would show.
        fake.graph.m_labelRecords = {Label("Arial", 8), Label("Arial", 10)};
        CGraphOptionsTarget target(std::move(window));
        target.SetFonts(fonts);

        EXPECT_EQ(FixedTextView(fake.graph.m_xAxis.fontName), "Courier");
        EXPECT_EQ(fake.graph.m_yAxis.labelFontSize, 11);
        EXPECT_EQ(fake.graph.m_legendFontName, "Times");
        // The legend's own record changes, and is rebuilt, only when the
        // graph has a legend.
        EXPECT_EQ(FixedTextView(fake.graph.m_legendRecord.faceName) == "Times", hasLegend) << hasLegend;
        EXPECT_EQ(fake.graph.m_legendOutdated != 0, hasLegend) << hasLegend;
        ASSERT_EQ(fake.refitted.size(), 2u);
        for (int32_t i = 0; i < 2; ++i) {
            const LABELRECORD& label = fake.graph.m_labelRecords[static_cast<size_t>(i)];
            EXPECT_EQ(FixedTextView(label.faceName), "Symbol");
            EXPECT_EQ(label.border, 1);
            EXPECT_EQ(fake.refitted[static_cast<size_t>(i)].first, i);
            EXPECT_EQ(FixedTextView(fake.refitted[static_cast<size_t>(i)].second.faceName), "Arial");
            // The old sizes: 8 for label 0 and 8 + 2 = 10 for label 1, not the new 16.
            EXPECT_EQ(fake.refitted[static_cast<size_t>(i)].second.fontSize, 8 + 2 * i);
        }
    }
}

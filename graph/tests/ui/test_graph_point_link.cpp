// The point dialog's link to a graph window: what a graph that becomes the
// active one asks of the dialog.
#include "graph/PointDialogPort.h"
#include "graph/testing/AnnotatedGraph.h"
#include "graph/ui/GraphPointLink.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A point dialog that notes which graph it was asked to leave, by name.
class NotingDialog final : public PointDialogPort {
public:
    std::vector<std::string> calls;
    std::vector<std::pair<const PointDialogGraph*, std::string>> names;

    void ShowCurrentCurve(PointDialogGraph&) override { }
    void ShowVertex(PointDialogGraph&, FreeLineVertices&) override { }
    CellResult EditTableCell(PointDialogGraph&, PointTableCells&, int32_t, int32_t, bool) override { return {}; }
    void EndTablePaste() override { }
    void HideFor(PointDialogGraph& graph) override { calls.push_back("hide " + NameOf(graph)); }
    void GraphChanged(PointDialogGraph&) override { }
    void ShowAgain(PointDialogGraph&) override { }
    void TakeTypedValue() override { calls.push_back("take typed value"); }

private:
    std::string NameOf(const PointDialogGraph& graph) const
    {
        for (const auto& [subject, name] : names)
            if (subject == &graph)
                return name;
        return "?";
    }
};

// A graph window's link to the point dialog over its annotations and tools.
struct LinkedGraph {
    AnnotatedGraph graph;
    std::unique_ptr<GraphPointLink> link;

    LinkedGraph(PointDialogPort*& dialog, std::function<std::vector<GraphPointLink*>()> others)
    {
        AnnotatedGraph& g = graph;
        link = std::make_unique<GraphPointLink>(
            GraphPointLink::Window{g.state, g.modelData, g.annotations.cross(), g.annotations.legend(), g.tools,
                                   g.annotations.lines(), [&dialog] { return dialog; }, [] {},
                                   [&g]() -> const StrokeList& { return g.strokes; }, [](bool) {}, std::move(others)});
    }
};

TEST(GraphPointLink, AGraphBecomingActiveTakesTheTypedValueThenPutsTheDialogAwayFromEveryGraph)
{
    NotingDialog dialog;
    PointDialogPort* shown = &dialog;
    LinkedGraph second(shown, nullptr);
    LinkedGraph first(shown, [&second] { return std::vector<GraphPointLink*>{second.link.get()}; });
    dialog.names = {{&first.link->subject(), "first"}, {&second.link->subject(), "second"}};

    first.link->PutPointDialogAway();
    const std::vector<std::string> expected{"take typed value", "hide first", "hide second"};
    EXPECT_EQ(dialog.calls, expected);
}

} // namespace

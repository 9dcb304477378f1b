#pragma once
// What a graph window is made with: the parts of the application and the
// main frame it takes, the record or kind it is built from, and its child
// frame as the view sees it.
#include "core/project/ModelShape.h"
#include "graph/XDatasetLink.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct AdditionalTimes;
struct GRAPHRECORD;
class AppSettings;
class CGraphView;
class FittingState;
class FormulaRunner;
class ModelHost;
class PointDialogPort;
class ProjectState;
class WindowState;

namespace formula {
class FormulaContext;
}
namespace frame {
class CMainFrame;
class CView;
} // namespace frame

// What a graph window takes of the application and the main frame.
struct GraphWindowParts {
    frame::CMainFrame& frame;
    ModelHost& host;
    AppSettings& settings;
    WindowState& windows;
    ProjectState& project;
    // Compiles the formulas of restored graphs; without it they stay uncompiled.
    formula::FormulaContext* formulas = nullptr;
    // Opens a new graph window built from `record`, which it takes over; the
    // new view, or null.
    std::function<frame::CView*(GRAPHRECORD& record)> openGraphWindow;
    // Computes formula curves; without it formulas get no points.
    FormulaRunner* formulaRunner = nullptr;
    // The fitting, whose references to curves follow a deleted curve, and
    // the reset of its results; either may be left empty.
    FittingState* fitting = nullptr;
    std::function<void()> resetFitting;
    // The additional output times, some taken from X datasets of graphs.
    AdditionalTimes* additionalTimes = nullptr;
    // A graph window opened or closed, or this graph's formulas or free
    // curves were added or removed: the built-in arrays with an entry per
    // graph follow the graphs, and the formulas of every graph that read
    // them are computed anew.
    std::function<void()> graphsChanged;
    // The X dataset link dialog; without it the linked paste, the linked
    // import and the making of free curves are not offered.
    XDatasetLinkDialog linkDialog;
    // The point dialog, which shows the current point of a curve clicked;
    // null while there is none.
    std::function<PointDialogPort*()> pointDialog;
    // Opens the graph's data table window; without it command 23 does nothing.
    std::function<void(CGraphView& graph)> openTable;
    // Opens the program window of the graph's selected formula, or of a new
    // formula; without it the graph leaves commands 32810 and 32811 alone.
    std::function<void(CGraphView& graph)> openFormula;
    // The formula of `graph` whose editor is the program window in use, if
    // any: the graph marks it as its selected curve and in its legend.
    std::function<std::optional<int32_t>(const CGraphView& graph)> editedFormula;
    // The records of `graph`'s formulas changed outside their editors (a
    // name, the X dataset): the open editors take them. May be left empty.
    std::function<void(CGraphView& graph)> formulaRecordsChanged;
    // The open program windows show the stored states of their programs
    // again (soon, not within the paint that asks); may be left empty.
    std::function<void()> refreshProgramWindows;
    // Formula `formula` of graph `graph` was computed anew (see
    // FormulaComputedListener): the formulas that read formula values
    // follow. May be left empty.
    std::function<void(int32_t graph, int32_t formula, bool newState)> formulaComputed;
    // Formula `formula` of `graph` is about to be deleted: its editor goes
    // unsaved, and the editors of later formulas follow their formulas down.
    // May be left empty.
    std::function<void(CGraphView& graph, int32_t formula)> formulaDeleting;
    // `graph` is going, still whole: the editors of its formulas close
    // unsaved. May be left empty.
    std::function<void(CGraphView& graph)> graphClosing;
    // The model whose part the project keeps while no library of it is
    // loaded: a graph saves that model's functions. May be left empty.
    std::function<std::optional<ModelShape>()> keptModelShape;
    // A formula was added to this graph: the built-in arrays with an entry
    // per graph take its curves as they are, without computing the formulas
    // that read them (the new formula has no values yet; the readers follow
    // when it is applied). May be left empty.
    std::function<void()> graphArraysChanged;
};

// What a new graph window is made from: a graph record (of a loaded project
// or a duplicated graph), which the graph takes over, else a new graph of
// the kind given.
struct GraphSource {
    bool timeGraph = true;
    GRAPHRECORD* record = nullptr;
};

// The child frame of a graph window as its view sees it.
class GraphFrameWindow {
public:
    virtual ~GraphFrameWindow() = default;
    virtual void SetWindowNumber(int32_t number) = 0;
    // Gives the frame the graph's name for its caption.
    virtual void SetOwnTitle(const std::string& title) = 0;
    // Writes the caption anew.
    virtual void RebuildCaption() = 0;
};

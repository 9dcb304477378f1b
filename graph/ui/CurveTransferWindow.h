#pragma once
// A graph window as its curve commands see it: the copy, cut, delete,
// export and paste of curves (GraphCurveClipboard) and the import of free
// curves from text files (GraphFreeCurveImport).
#include <cstdint>
#include <string>
#include <vector>

class AppSettings;
class CurvePipeline;
struct FreeCurveResult;
class GraphModelData;
class GraphTableLink;
class GraphViewState;
class ProjectState;
struct XDatasetLinkRequest;

namespace frame {
class CView;
}

class CurveTransferWindow {
public:
    virtual ~CurveTransferWindow() = default;

    // The window: the target of the curve commands, and the owner of their
    // messages and dialogs.
    virtual frame::CView& view() = 0;
    virtual AppSettings& settings() = 0;
    // The project's start folders of the file dialogs.
    virtual ProjectState& project() = 0;
    // The main frame's status line.
    virtual void SetStatusText(const std::string& text) = 0;

    virtual GraphViewState& state() = 0;
    virtual GraphModelData& modelData() = 0;
    virtual CurvePipeline Pipeline() = 0;
    // The project's title of the graph's X axis (time or coordinate).
    virtual std::string axisTitle() const = 0;
    // Every curve name of the project: the model's functions and the curves
    // of every graph.
    virtual std::vector<std::string> CurveNamesInUse() const = 0;

    // Before a paste: the shape editing of a line ends and no label or line
    // stays selected.
    virtual void EndEditing() = 0;
    // Ctrl+V of what is no plot data or formula: a group, label or line at
    // the mouse cursor.
    virtual void PasteAtCursor() = 0;
    // The curve drawn as stroke `stroke` goes; the graph follows.
    virtual void DeleteCurve(int32_t stroke) = 0;
    // The records of the graph's formulas changed (a pasted set became
    // shared): their open editors take them.
    virtual void FormulaRecordsChanged() = 0;
    // After curves were added: see GraphCurveSet::UpdateAfterCurveSetChange,
    // FreeCurvesAdded and FormulaAdded.
    virtual void UpdateAfterCurveSetChange(bool formulasOrFreeCurves) = 0;
    virtual void FreeCurvesAdded(const FreeCurveResult& created) = 0;
    virtual void FormulaAdded(bool shown) = 0;
    // The graph's data table: it scrolls to new curves, and a table of all
    // data, the active window, shows hidden ones without a notice.
    virtual GraphTableLink& tableLink() = 0;

    // The X dataset link dialog is offered; run on this graph it is false
    // when cancelled.
    virtual bool offersLinkDialog() const = 0;
    virtual bool RunLinkDialog(XDatasetLinkRequest& request) = 0;
};

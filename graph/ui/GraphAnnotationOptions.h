#pragma once
// The options dialog on one graph window's annotations: "Text label
// options...", "Legend options...", "Object group position..." and the two
// line forms (a free-form line's, a straight line's). Each fills the dialog
// from the annotation's record, and after OK writes the results back and
// measures the anchors again at the annotation's place.
#include "graph/AnnotationAnchor.h"
#include "graph/AnnotationOptionsDialogLogic.h"
#include "graph/PlotGeometry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class AnnotationGroup;
class COptionsDialog;
class GraphLabels;
class GraphLegend;
class GraphViewState;
class QWidget;
namespace frame {
class CCmdTarget;
struct FormatTables;
struct TimeMarkerFormat;
} // namespace frame

class GraphAnnotationOptions {
public:
    // What the dialog takes of its graph window.
    struct Window {
        // The view, the dialog's parent.
        QWidget& view;
        GraphViewState& state;
        std::function<const frame::FormatTables&()> tables;
        GraphLabels& labels;
        GraphLegend& legend;
        // The selected labels and free-form lines, which a change ends.
        AnnotationGroup& selection;
        // The geometry the anchors measure against.
        std::function<AnchorGeometry()> geometry;
        // The project's number format, for the anchors' values.
        std::function<std::string()> numberFormat;
        // The current-time marker's look, which markers shown later take.
        std::function<void(const frame::TimeMarkerFormat& format)> setTimeMarkerFormat;
    };

    explicit GraphAnnotationOptions(Window window);
    GraphAnnotationOptions(const GraphAnnotationOptions&) = delete;
    GraphAnnotationOptions& operator=(const GraphAnnotationOptions&) = delete;

    // Commands 1076 and 32842.
    void RegisterCommands(frame::CCmdTarget& commands);
    // "Text label options..." on label `index`.
    void OnLabelOptions(int32_t index);
    // Command 1076 "Legend options...".
    void OnLegendOptions();
    // Command 32842 "Object group position...".
    void OnObjectGroupPosition();
    // The forms of free-form or straight line `index` of the state, whose
    // record takes the results after OK (true). The line's window follows
    // when its caller redraws it.
    bool EditFreeLineOptions(int32_t index);
    bool EditStraightLineOptions(int32_t index);

    // Runs the dialog; true after OK. Tests answer in the dialog's place.
    using DialogRunner = std::function<bool(COptionsDialog& dialog)>;
    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

private:
    // The dialog of `kind` over the annotation at `box`; the values after
    // OK, none after Cancel.
    std::optional<graph::AnnotationOptions> Run(graph::OptionsKind kind, const graph::AnnotationOptions& values,
                                                const PixelRect& box);

    Window m_window;
    DialogRunner m_runDialog;
};

#pragma once
// The text labels of one graph window: a window (CTextBox) for each label
// record of the graph's state, kept in the records' order, and what the
// windows ask of their graph (TextLabelHost): a press, a drag, the menu, the
// end of editing, copy, cut and delete. New labels come from a click of the
// label tool, the axis title of a new graph, a paste, or a restored graph's
// records; the labels follow their anchors when the window's geometry
// changes and are measured and placed again when their look changes.
#include "graph/AnnotationAnchor.h"
#include "graph/AnnotationClipboardBlocks.h"
#include "graph/ui/TextBox.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class AnnotationGroup;
class AppSettings;
class GraphTools;
class GraphViewState;
struct GraphAnnotationRef;

class GraphLabels : public TextLabelHost {
public:
    // What the labels take of their graph window.
    struct Window {
        // The view, the label windows' parent.
        QWidget& view;
        GraphViewState& state;
        AppSettings& settings;
        std::function<const frame::FormatTables&()> tables;
        // The selected labels and free-form lines.
        AnnotationGroup& selection;
        GraphTools& tools;
        // The geometry the labels' anchors measure against.
        std::function<AnchorGeometry()> geometry;
        std::function<void()> hidePointDialog;
        // No label or free-form line stays selected; the group's frame goes.
        std::function<void()> clearSelection;
        // The options dialog on label `index`.
        std::function<void(int32_t index)> openOptions;
        // The lines stacked above an annotation, over its window's painter.
        std::function<void(QPainter& painter, GraphAnnotationRef annotation, QPoint origin)> paintLinesAbove;
    };

    explicit GraphLabels(Window window);
    GraphLabels(const GraphLabels&) = delete;
    GraphLabels& operator=(const GraphLabels&) = delete;

    // The label windows, by label index.
    const std::vector<CTextBox*>& textBoxes() const { return m_textBoxes; }
    // The window of label `index`; null for none.
    CTextBox* textBox(int32_t index) const;

    // A window for every label of the state, stacked as the state orders them.
    void MakeTextBoxes();
    // A new graph's title of its X axis, as a label below the axis.
    void AddAxisTitle();
    // Command 1032: a new label at `at`, being edited.
    CTextBox* NewTextLabelAt(PixelPoint at);
    // The labels follow their anchors after the geometry changed.
    void PlaceTextLabels();
    // Label `index` was dragged to the top-left corner `at`: it is anchored
    // there and goes on top of the annotations.
    void LabelMoved(int32_t index, PixelPoint at);
    // Places a pasted label at `pastePoint`, or where it was copied from
    // without one (relative to `groupReference` for a group member),
    // measures its anchors there and selects it.
    void PasteLabel(TextLabelBlock block, std::optional<PixelPoint> pastePoint,
                    std::optional<PixelPoint> groupReference);
    // Label `index` takes its new font and look: measured again and placed
    // by its old anchor, then anchored by its new one; raised to the top.
    void RepositionLabel(int32_t index, const LABELRECORD& old);
    // The same without raising it (the options sheet's new fonts).
    void RefitLabel(int32_t index, const LABELRECORD& old);
    // A label being edited ends its editing.
    void FinishEditing();

    // TextLabelHost.
    const LABELRECORD& labelRecord(int32_t index) const override;
    const std::string& labelText(int32_t index) const override;
    void LabelPressed(int32_t index, PixelPoint at, bool shift) override;
    void PutToolAway() override;
    bool LabelRightPressed(int32_t index, PixelPoint at, QPoint global) override;
    void LabelPointerMoved(PixelPoint at) override;
    void LabelPointerReleased(PixelPoint at) override;
    void LabelEditingStarted(int32_t index) override;
    void LabelEditingEnded(int32_t index, const std::string& text) override;
    void CopyLabel(int32_t index) override;
    void CutLabel(int32_t index) override;
    void DeleteLabel(int32_t index) override;
    void LabelOptions(int32_t index) override { m_window.openOptions(index); }
    void PaintLinesAbove(QPainter& painter, int32_t index, QPoint origin) override;

private:
    // A window for label `index`, shown at its record's place.
    CTextBox* MakeTextBox(int32_t index);

    Window m_window;
    GraphViewState& m_state;
    std::vector<CTextBox*> m_textBoxes;
};

#pragma once
// The widgets the analysis and smoothing dialogs share: the graph and curve
// lists, the range group (whole curve, axis range, the limits and point
// numbers with the point counts) and the per-graph boxes "Apply the same
// range ..." and "Close this dialog window when finished". They show a
// CurveRangeDialog's controls and hand the user's entries to it; limits and
// point numbers are read when their edit is left after a change.
#include "analysis/CurveRangeDialog.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace frame {
class CEntryDialog;
}

namespace analysis {

struct CurveRangeTexts {
    QString axisBoxTime; // the axis box's text in time graphs and otherwise
    QString axisBoxX;
    QString sameRange;
};

class CurveRangeWidgets {
public:
    // The texts of the range controls, shared by the dialogs that hold them.
    static constexpr uint32_t kDialogId = 4220;
    // Adds the widgets to `layout` of `dialog` from row `row` on.
    CurveRangeWidgets(QWidget& dialog, QGridLayout& layout, int& row, const CurveRangeTexts& texts);

    // The handlers, each followed by `changed` so that the dialog shows the
    // model anew. The edits go through `addEntry` (the dialog's entry edit
    // registration).
    using AddEntry = std::function<void(QLineEdit*, std::function<bool()> left)>;
    void Connect(CurveRangeDialog& model, const AddEntry& addEntry, std::function<void()> changed);

    void Show(const std::vector<std::string>& graphs, int graph, const std::vector<std::string>& curves, int curve,
              const CurveRangeControls& range);

    QComboBox* graphs = nullptr;
    QComboBox* curves = nullptr;
    QCheckBox* entireCurve = nullptr;
    QCheckBox* axisRange = nullptr;
    QLabel* xMinLabel = nullptr;
    QLabel* xMaxLabel = nullptr;
    QLineEdit* xMin = nullptr;
    QLineEdit* xMax = nullptr;
    QLineEdit* firstPoint = nullptr;
    QLineEdit* lastPoint = nullptr;
    QLabel* firstCount = nullptr;
    QLabel* lastCount = nullptr;
    QCheckBox* sameRange = nullptr;
    QCheckBox* closeWhenDone = nullptr;

private:
    // Reads a limit or point number that changed; false when refused.
    bool ReadEntry(CurveRangeDialog& model, QLineEdit* edit, const std::string& name,
                   const std::function<void(double)>& enter);

    QWidget& m_dialog;
    CurveRangeTexts m_texts;
    bool m_showing = false; // programmatic changes are not the user's
};

// Fills a combo box with `items` and selects `current`, without signals.
void FillComboBox(QComboBox& box, const std::vector<std::string>& items, int current);

} // namespace analysis

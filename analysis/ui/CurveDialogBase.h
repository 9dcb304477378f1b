#pragma once
// The base of the analysis and smoothing dialogs: an entry dialog with the
// graph, curve and range widgets wired to the dialog's CurveRangeDialog, and
// the dialog's step button ("Calculate", "Smooth") with OK and Cancel. The
// step shows the model anew and, when it asks to close, stores the settings
// and ends the dialog as OK does.
#include "analysis/CurveRangeDialog.h"
#include "analysis/ui/CurveRangeWidgets.h"
#include "frame/ui/EntryDialog.h"

#include <memory>

class QGridLayout;
class QPushButton;
class QString;
class QVBoxLayout;

class CCurveDialogBase : public frame::CEntryDialog {
public:
    analysis::CurveRangeWidgets& range() { return *m_range; }
    QPushButton* stepButton() const { return m_step; }

protected:
    // `model` belongs to the derived dialog; it is used only after the
    // derived dialog has built it.
    CCurveDialogBase(analysis::CurveRangeDialog& model, QWidget* parent);
    ~CCurveDialogBase() override;

    void AddRangeWidgets(QGridLayout& grid, int& row, const analysis::CurveRangeTexts& texts);
    // Below the rest: the two per-graph boxes, the step button and OK and
    // Cancel.
    void AddButtons(QVBoxLayout& layout, const QString& stepText);
    // Shows the model's controls anew.
    virtual void ShowModel() = 0;

    int entryError() const override { return m_model.inputError() ? 1 : 0; }

private:
    analysis::CurveRangeDialog& m_model;
    std::unique_ptr<analysis::CurveRangeWidgets> m_range;
    QPushButton* m_step = nullptr;
};

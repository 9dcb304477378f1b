/*
 * Declares a dialog that ties a set of Qt widgets to one model object. The private build methods
 * create and connect the widgets, ShowModel copies the model's state into them, and ReadParameter
 * carries typed numbers the other way. The public accessors hand out the live model and widgets,
 * not copies.
 */
#pragma once
// "Smoothing" (dialog 197, CSmoothingDialog): the widgets over
// SmoothingDialogModel. "Smooth" changes the curve's data at once (Cancel
// does not undo it); OK stores the settings in the graphs.
#include "analysis/SmoothingDialogModel.h"
#include "analysis/ui/CurveDialogBase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QGridLayout;
class QRadioButton;

class CSmoothingDialog : public CCurveDialogBase {
public:
    // Selects this dialog's text table; the widget's object name is a separate number, 197.
    static constexpr uint32_t kDialogId = 4222;
    CSmoothingDialog(analysis::AnalysisServices& services, analysis::AnalysisSettings settings, QWidget* parent);
    ~CSmoothingDialog() override;

    analysis::SmoothingDialogModel& model() { return m_model; }
    QComboBox* methodList() const { return m_methods; }
    QComboBox* cyclesList() const { return m_cycles; }
    QLabel* changedPoints() const { return m_changed; }
    QLabel* rmsBefore() const { return m_rmsBefore; }
    QLabel* rmsAfter() const { return m_rmsAfter; }

protected:
    void ShowModel() override;

private:
    // Both pointers stay null until BuildParameters fills them.
    struct Parameter {
        QLabel* label = nullptr;
        QLineEdit* edit = nullptr;
    };

    void BuildControls();
    void BuildParameters(QGridLayout& grid, int& row);
    void ConnectParameters();
    void ShowMethod(const analysis::SmoothingControls& c);
    // Reads a changed parameter edit within its bounds; false when refused.
    bool ReadParameter(QLineEdit* edit, uint32_t name, int strictLower, double lower, const char* lowerText,
                       int strictUpper, double upper, const char* upperText,
                       void (analysis::SmoothingDialogModel::*set)(double));

    analysis::SmoothingDialogModel m_model;
    // The widget pointers own nothing: each widget has the dialog as its parent, and Qt deletes it
    // with the dialog.
    QComboBox* m_methods = nullptr;
    QComboBox* m_cycles = nullptr;
    Parameter m_maxInterval;
    Parameter m_threshold;
    Parameter m_alpha;
    Parameter m_adaptive;
    Parameter m_margin;
    QRadioButton* m_fixedMargin = nullptr;
    QRadioButton* m_autoMargin = nullptr;
    QCheckBox* m_useCurrent = nullptr;
    QCheckBox* m_increasing = nullptr;
    QCheckBox* m_decreasing = nullptr;
    QLabel* m_averageBefore = nullptr;
    QLabel* m_averageAfter = nullptr;
    QLabel* m_rmsBefore = nullptr;
    QLabel* m_rmsAfter = nullptr;
    // Kept as a member, unlike the captions of the averages and RMS errors, because ShowMethod
    // hides it together with its value.
    QLabel* m_changedLabel = nullptr;
    QLabel* m_changed = nullptr;
};

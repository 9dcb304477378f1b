/*
 * Gives the format and name of one curve a set of Qt widgets: two line edits, one picker per
 * format kind, check boxes and buttons. The dialog owns the logic object behind them and lets
 * callers read it only as const, so a caller can look at the outcome but not change it from
 * outside. The accessors hand out references to controls that are kept as pointers and start as
 * null, so they can be used only once the controls exist.
 */
#pragma once
// "Curve format and name" (dialog 134): the widgets over
// graph::CurveFormatDialogLogic. It collects the values; the graph applies
// them (GraphCurveFormats::Run).
#include "frame/FormatTables.h"
#include "frame/ui/LineEditNumber.h"
#include "graph/CurveFormatDialogLogic.h"
#include "graph/ui/FormatPickers.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CCurveFormatDlg : public QDialog {
public:
    static constexpr uint32_t kDialogId = 134;

    // `showLinked` opens the list of the curves linked to this one.
    CCurveFormatDlg(const GraphViewState& s, const GraphModelData& data, graph::CurveFormatSubject subject,
                    const frame::FormatTables& tables, std::function<void()> showLinked, QWidget* parent = nullptr);
    ~CCurveFormatDlg() override;

    // The reference points into the dialog's own object and dies with the dialog, so the values
    // have to be read or copied before the dialog is destroyed.
    const graph::CurveFormatDialogLogic& logic() const { return *m_logic; }

    QLineEdit& nameEdit() const { return *m_name; }
    QLineEdit& pointsEdit() const { return *m_points; }
    // The kind is used directly as the array index and must be below kKindCount. A slot is null
    // until its picker is stored, and it is dereferenced here without a check.
    CSymbolListBox& picker(CSymbolListBox::Kind kind) const { return *m_pickers[kind]; }
    QCheckBox& connectBox() const { return *m_connect; }
    QCheckBox& symbolsBox() const { return *m_symbols; }
    QCheckBox& legendBox() const { return *m_legend; }
    QCheckBox& writeValuesBox() const { return *m_writeValues; }
    QCheckBox& sameAbscissasBox() const { return *m_same; }
    QCheckBox& unlinkThisBox() const { return *m_unlinkThis; }
    QCheckBox& unlinkAllBox() const { return *m_unlinkAll; }
    QPushButton& linkedCurvesButton() const { return *m_linked; }
    QPushButton& okButton() const { return *m_ok; }
    QLabel& curveIdLabel() const { return *m_curveId; }
    QLabel& setIdLabel() const { return *m_setId; }

private:
    void BuildControls(const frame::FormatTables& tables);
    // The controls after a change: enabled states, checks and the pickers' samples.
    void Refresh();
    void OnPicked(CSymbolListBox::Kind kind, int entry);
    void OnOk();

    std::unique_ptr<graph::CurveFormatDialogLogic> m_logic;
    std::unique_ptr<frame::LineEditField> m_pointsField;
    std::function<void()> m_showLinked;
    std::array<CSymbolListBox*, CSymbolListBox::kKindCount> m_pickers{};
    QLineEdit* m_name = nullptr;
    QLineEdit* m_points = nullptr;
    QCheckBox* m_connect = nullptr;
    QCheckBox* m_symbols = nullptr;
    QCheckBox* m_legend = nullptr;
    QCheckBox* m_writeValues = nullptr;
    QCheckBox* m_same = nullptr;
    QCheckBox* m_unlinkThis = nullptr;
    QCheckBox* m_unlinkAll = nullptr;
    QPushButton* m_linked = nullptr;
    QPushButton* m_ok = nullptr;
    QLabel* m_curveId = nullptr;
    QLabel* m_setId = nullptr;
    QLabel* m_solidNote = nullptr;
};

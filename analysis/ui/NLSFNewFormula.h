#pragma once
// "Selection of a fitting formula" (CNLSF_NewFormula): the graphs and the
// formulas of the selected one. With a fitting dialog it picks a formula as
// fitting function; without one it is the "Formulas" manager of the graphs'
// formulas (New, Edit, Copy, Hide, Show, Delete), without OK and Cancel.
#include <functional>
#include <map>
#include <vector>

#include <QListWidget>

#include "frame/ui/SizingDialog.h"

class QLabel;
class QPushButton;
class WindowState;

namespace analysis {

class FitFunctionTarget;
class FitGraphs;

// The list of formulas: its right clicks and double clicks go to the dialog.
class CFormulaList : public QListWidget {
public:
    explicit CFormulaList(QWidget* parent);
    std::function<void(int row, const QPoint& global)> onContextMenu;
    std::function<void(int row)> onDoubleClick;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class CNLSF_NewFormula : public frame::CSizingDialog {
public:
    static constexpr uint32_t kDialogId = 4227;
    enum Control {
        GraphList = 1263,
        FormulaList = 1194,
        New = 3,
        Edit = 8,
        Format = 9,
        Copy = 1214,
        Hide = 7,
        Show = 274,
        Delete = 6,
        DeleteAll = 4,
        Ok = 1,
        Cancel = 2,
    };

    // `target` null: the formula manager.
    CNLSF_NewFormula(FitGraphs& graphs, WindowState& windows, FitFunctionTarget* target, QWidget* parent);

    bool fittingMode() const { return m_target != nullptr; }
    QListWidget* graphList() const { return m_graphs; }
    CFormulaList* formulaList() const { return m_formulas; }
    QPushButton* button(int id) const;
    int selectedGraph() const { return m_graph; }
    // What the dialog was closed for ("New...", "Edit..."): run it after the
    // dialog has ended.
    const std::function<void()>& actionAfterClose() const { return m_afterClose; }

    void SelectGraph(int graph);
    void OnOk();
    void OnNew();
    void OnEdit();
    void OnFormat();
    void OnCopy();
    void OnHideShow(bool show);
    void OnDelete();
    void OnDeleteAll();
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FillFormulas(int keepFrom = 0);
    void UpdateButtons();
    std::vector<int> SelectedFormulas() const;
    int SingleFormula() const;
    void DeleteFormulas(const std::vector<int>& formulas);
    void ShowMenu(int row, const QPoint& global);
    void AdjustStoredLayoutToMode();

    FitGraphs& m_graphsPort;
    FitFunctionTarget* m_target;
    QListWidget* m_graphs;
    CFormulaList* m_formulas;
    std::map<int, QPushButton*> m_buttons;
    int m_graph = -1;
    std::function<void()> m_afterClose;
};

} // namespace analysis

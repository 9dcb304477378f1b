#pragma once
// "Selection of a model function" (CNLSF_NewModelFunc): the graphs and the
// model functions plotted in the selected one; OK makes the chosen function
// a fitting function of the fitting dialog.
#include <map>

#include "frame/ui/SizingDialog.h"

class QListWidget;
class QPushButton;
class WindowState;

namespace analysis {

class FitFunctionTarget;
class FitGraphs;

class CNLSF_NewModelFunc : public frame::CSizingDialog {
public:
    static constexpr uint32_t kDialogId = 4225;
    enum Control {
        GraphList = 1263,
        FunctionList = 1268,
        New = 3,
        DeleteFromGraph = 6,
        DeleteAll = 4,
        Ok = 1,
        Cancel = 2
    };

    CNLSF_NewModelFunc(FitGraphs& graphs, WindowState& windows, FitFunctionTarget& target, QWidget* parent);

    QListWidget* graphList() const { return m_graphs; }
    QListWidget* functionList() const { return m_functions; }
    QPushButton* button(int id) const;

    void SelectGraph(int graph);
    void OnOk();
    void OnNew();
    void OnDeleteFromGraph();
    void OnDeleteAll();

private:
    void FillFunctions();
    // The selected entry of the function list, -1 for none.
    int ChosenRow() const;
    void UpdateButtons();

    FitGraphs& m_graphsPort;
    FitFunctionTarget& m_target;
    QListWidget* m_graphs;
    QListWidget* m_functions;
    std::map<int, QPushButton*> m_buttons;
    int m_graph = -1;
};

} // namespace analysis

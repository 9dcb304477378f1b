#pragma once
// "Selection of a dataset for fitting" (CNLSF_NewDataSet): the model
// functions of the graph's kind above, the graph's free curves below; the
// chosen one becomes a dataset of the current fitting function. Opened by
// the fitted dataset options it is "Selection of an error-weighting
// dataset": datasets on the same abscissas above, the formulas computed on
// them below.
#include <vector>

#include "core/SizingLayout.h"
#include "frame/ui/SizingDialog.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace analysis {

class FitGraphs;

// The dataset whose weighting dataset is chosen.
struct FitWeightingChoice {
    int graph = 0;
    int reference = 0; // the dataset: model function m, or free curve ~j
    int weighting = 0; // the present weighting dataset: ~i formula i, else a function or curve number
};

class CNLSF_NewDataSet : public frame::CSizingDialog {
public:
    static constexpr uint32_t kDialogId = 4224;
    enum Control { UpperList = 1080, LowerList = 1474, Ok = 1, Cancel = 2 };

    // A dataset for a fitting function of `graph`.
    CNLSF_NewDataSet(FitGraphs& graphs, int graph, QWidget* parent);
    // The weighting dataset of `choice`'s dataset.
    CNLSF_NewDataSet(FitGraphs& graphs, const FitWeightingChoice& choice, QWidget* parent);

    QListWidget* upperList() const { return m_upper; }
    QListWidget* lowerList() const { return m_lower; }
    QPushButton* okButton() const { return m_ok; }
    // The chosen entry's reference: a model function m (or, for weighting, a
    // free curve j), a free curve ~j of a fitted dataset, or formula ~i.
    int chosenReference() const { return m_chosen; }
    void OnOk();

private:
    void Build(const QString& upperLabel, const QString& lowerLabel);
    void Chose(QListWidget* list, int row);

    FitGraphs& m_graphs;
    SIZINGLAYOUT m_ownLayout;
    QListWidget* m_upper = nullptr;
    QListWidget* m_lower = nullptr;
    QPushButton* m_ok = nullptr;
    std::vector<int> m_upperReferences, m_lowerReferences;
    int m_chosen = 0;
    bool m_hasChoice = false;
};

} // namespace analysis

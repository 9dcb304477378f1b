/*
 * Lets the user pick one entry from two lists that act as a single choice, and keeps it as one
 * integer. Each constructor first collects the references of its entries, then calls Build, which
 * arranges the controls by which reference vectors are empty, and last adds the texts in the same
 * order, so that a row number indexes its vector. References of the lower list are stored as
 * complements, ~0 being -1 and ~2 being -3, so the sign tells the list. A row change in either
 * list goes to Chose, which records the reference and enables OK.
 */
#include "analysis/ui/NLSFNewDataSet.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "analysis/FitDialogStrings.h"
#include "analysis/FitFunctionChoice.h"
#include "analysis/FitGraphs.h"
#include "analysis/ui/FitControls.h"
#include "frame/FrameStrings.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/ListBoxExtent.h"
#include "frame/ui/TextById.h"
#include "platform/StringTable.h"

namespace analysis {

namespace {

using namespace fitDialogString;

namespace datasetChoiceText {
enum : uint32_t {
    Caption = 0,
};
} // namespace datasetChoiceText

const platform::StringEntry kDatasetChoiceEnglish[] = {
    {datasetChoiceText::Caption, "Selection of a dataset for fitting"},
};

const frame::DialogTexts DatasetChoiceText(CNLSF_NewDataSet::kDialogId, kDatasetChoiceEnglish);

} // namespace

// Nothing is preselected here, so OK stays disabled until a row is chosen. Free curve 2 is kept as
// ~2 = -3 and turned back with ~r when its name is fetched.
CNLSF_NewDataSet::CNLSF_NewDataSet(FitGraphs& graphs, int graph, QWidget* parent)
    : CSizingDialog(m_ownLayout, parent)
    , m_graphs(graphs)
{
    RegisterFitDialogStrings();
    setWindowTitle(DatasetChoiceText(datasetChoiceText::Caption));
    const bool timeGraph = graphs.isTimeGraph(graph);
    for (int m = 0; m < graphs.modelFunctionCount(timeGraph); ++m)
        m_upperReferences.push_back(m);
    for (int j = 0; j < graphs.freeCurveCount(graph); ++j)
        m_lowerReferences.push_back(~j);
    Build(frame::TextById(timeGraph ? ModelFtList : ModelFxList), frame::TextById(FreeCurveList));
    for (int m : m_upperReferences)
        m_upper->addItem(Q(ColonEntry(m, graphs.modelFunctionName(timeGraph, m))));
    for (int r : m_lowerReferences)
        m_lower->addItem(Q(ColonEntry(~r, graphs.freeCurve(graph, ~r).name)));
    frame::SetListBoxHorizontalExtent(*m_upper, 0, 0);
    frame::SetListBoxHorizontalExtent(*m_lower, 0, 0);
}

// The sign of choice.reference decides what the upper list holds: model functions for a model
// dataset, free curves for a curve. Both kinds are stored as plain numbers, so a chosen 3 means
// function 3 or curve 3 depending on that sign, unlike the other constructor, which returns a
// curve as ~j.
CNLSF_NewDataSet::CNLSF_NewDataSet(FitGraphs& graphs, const FitWeightingChoice& choice, QWidget* parent)
    : CSizingDialog(m_ownLayout, parent)
    , m_graphs(graphs)
{
    RegisterFitDialogStrings();
    setWindowTitle(frame::TextById(WeightingCaption));
    const int graph = choice.graph;
    const bool timeGraph = graphs.isTimeGraph(graph);
    // The abscissas of the weighted dataset: the model's, or its curve's X dataset.
    int abscissas = FitGraphs::kModelAbscissas;
    if (choice.reference < 0)
        abscissas = graphs.freeCurve(graph, ~choice.reference).xDataset;
    if (choice.reference >= 0) {
        for (int m = 0; m < graphs.modelFunctionCount(timeGraph); ++m)
            m_upperReferences.push_back(m);
    } else {
        // Weights belong to points, so just the curves with the same X dataset qualify. The
        // weighted curve itself passes this test too.
        for (int j = 0; j < graphs.freeCurveCount(graph); ++j)
            if (graphs.freeCurve(graph, j).xDataset == abscissas)
                m_upperReferences.push_back(j);
    }
    for (int i = 0; i < graphs.formulaCount(graph); ++i)
        if (graphs.formulaAbscissas(graph, i) == abscissas)
            m_lowerReferences.push_back(~i);
    const QString upperLabel =
        choice.reference >= 0 ? frame::TextById(timeGraph ? ModelFtList : ModelFxList) : frame::TextById(FreeCurveList);
    Build(upperLabel, frame::TextById(FormulaList));
    for (int r : m_upperReferences)
        m_upper->addItem(Q(ColonEntry(
            r, choice.reference >= 0 ? graphs.modelFunctionName(timeGraph, r) : graphs.freeCurve(graph, r).name)));
    for (int r : m_lowerReferences)
        m_lower->addItem(Q(ColonEntry(~r, graphs.formula(graph, ~r).name)));
    frame::SetListBoxHorizontalExtent(*m_upper, 0, 0);
    frame::SetListBoxHorizontalExtent(*m_lower, 0, 0);
    // The present weighting is marked through Chose, as if the user had picked it, which also
    // enables OK. For example -3 is looked up in the lower list as formula 2. If it is not among
    // the entries, nothing is selected. This needs the controls that Build makes.
    const std::vector<int>& references = choice.weighting < 0 ? m_lowerReferences : m_upperReferences;
    QListWidget* list = choice.weighting < 0 ? m_lower : m_upper;
    for (size_t i = 0; i < references.size(); ++i)
        if (references[i] == choice.weighting)
            Chose(list, static_cast<int>(i));
}

// Must run after the reference vectors are filled, because they decide which parts are shown, and
// before items are added, because it creates the lists.
void CNLSF_NewDataSet::Build(const QString& upperLabel, const QString& lowerLabel)
{
    resize(380, 420);
    auto* upperTitle = MakeLabel(this, 0, upperLabel, {8, 6, 360, 34});
    m_upper = new QListWidget(this);
    m_upper->setObjectName(QString::number(UpperList));
    m_upper->setGeometry(8, 42, 364, 140);
    auto* lowerTitle = MakeLabel(this, 0, lowerLabel, {8, 194, 360, 34});
    m_lower = new QListWidget(this);
    m_lower->setObjectName(QString::number(LowerList));
    m_lower->setGeometry(8, 230, 364, 146);
    m_ok = MakeButton(this, Ok, DatasetChoiceText.shared(frame::ids::ButtonOk), {8, 386, 84, 26});
    auto* cancel = MakeButton(this, Cancel, DatasetChoiceText.shared(frame::ids::ButtonCancel), {288, 386, 84, 26});
    m_ok->setEnabled(false);

    // With both vectors empty the first branch applies: the empty lower list is shown at full
    // height and OK can't become enabled.
    const bool upper = !m_upperReferences.empty();
    const bool lower = !m_lowerReferences.empty();
    // A part without entries is hidden and the other takes the whole height.
    if (!upper) {
        upperTitle->hide();
        m_upper->hide();
        lowerTitle->move(8, 6);
        m_lower->setGeometry(8, 42, 364, 334);
    } else if (!lower) {
        lowerTitle->hide();
        m_lower->hide();
        m_upper->setGeometry(8, 42, 364, 334);
    }
    using namespace frame::anchor;
    int index = 0;
    const bool divided = upper && lower;
    if (divided)
        m_horizontalPane = new frame::CPaneHandle(*this, frame::PaneOrientation::Horizontal);
    // The upper list ends at the divider when there are two parts and at the bottom of the window
    // when it stands alone.
    const int middle = divided ? Divider : End;
    AddControl(Start, End, Start, upper ? middle : Start, index, m_upper);
    AddControl(Start, End, Start, Start, index, upperTitle);
    AddControl(Start, End, divided ? Divider : Start, End, index, m_lower);
    AddControl(Start, End, divided ? Divider : Start, divided ? Divider : Start, index, lowerTitle);
    AddControl(Start, Start, End, End, index, m_ok);
    AddControl(End, End, End, End, index, cancel);
    if (divided)
        AddControl(Start, End, Divider, Divider, index, m_horizontalPane);
    // The index handed through the AddControl calls gives the count, so a further control has to
    // be added above this line.
    layout().controlCount = static_cast<int16_t>(index);
    // The handle fills the gap between the upper list, which ends at 42 + 140 = 182, and the lower
    // title at 194. An empty rectangle stands for a layout without a divider.
    SetupLayout(divided ? QRect(8, 185, 364, 6) : QRect());
    if (divided)
        m_horizontalPane->show();

    connect(m_upper, &QListWidget::currentRowChanged, this, [this](int row) { Chose(m_upper, row); });
    connect(m_lower, &QListWidget::currentRowChanged, this, [this](int row) { Chose(m_lower, row); });
    for (QListWidget* list : {m_upper, m_lower})
        connect(list, &QListWidget::itemDoubleClicked, this, [this] { OnOk(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    // A list that takes the focus would make its first entry current, and
    // nothing is selected until the user chooses.
    cancel->setFocus();
}

// Keeps the two lists exclusive: choosing in one clears the other. Signals are blocked during both
// changes so that they don't call this method again. A row of -1, sent when a list loses its
// current row, leaves the earlier choice in place.
void CNLSF_NewDataSet::Chose(QListWidget* list, int row)
{
    if (row < 0)
        return;
    QListWidget* other = list == m_upper ? m_lower : m_upper;
    {
        const QSignalBlocker blocker(other);
        other->setCurrentRow(-1);
        other->clearSelection();
    }
    {
        const QSignalBlocker blocker(list);
        list->setCurrentRow(row);
    }
    const std::vector<int>& references = list == m_upper ? m_upperReferences : m_lowerReferences;
    m_chosen = references[static_cast<size_t>(row)];
    // A flag of its own is needed because 0 is a valid reference, the first model function.
    m_hasChoice = true;
    m_ok->setEnabled(true);
}

// A double click arrives here without passing the OK button, so its disabled state is not enough.
void CNLSF_NewDataSet::OnOk()
{
    if (m_hasChoice)
        accept();
}

} // namespace analysis

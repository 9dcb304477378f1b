/*
 * Lists the model functions shown in a chosen graph, passes the picked one to the fitting dialog
 * through m_target, and adds or deletes functions through m_graphsPort. Choosing a graph stores
 * its index in m_graph and refills the function list, and each refill ends by setting the buttons.
 * A row of that list doubles as an index into shownModelFunctions(m_graph), so the list has to be
 * refilled whenever that set changes. The target receives a model function as the bitwise
 * complement of its index, while the graph port deletes by row position.
 */
#include "analysis/ui/NLSFNewModelFunc.h"

#include <QListWidget>
#include <QPushButton>

#include "analysis/FitDialogStrings.h"
#include "analysis/FitFunctionChoice.h"
#include "analysis/FitGraphs.h"
#include "analysis/ui/FitControls.h"
#include "analysis/ui/FitFunctionTarget.h"
#include "core/DialogLayoutSlots.h"
#include "core/WindowState.h"
#include "frame/FrameStrings.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/ListBoxExtent.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

namespace analysis {
namespace {

namespace modelChoiceText {
enum : uint32_t {
    Caption = 0,
    Graphs,
    Functions,
    New,
    DeleteFromGraph,
    DeleteAll,
};
} // namespace modelChoiceText

const platform::StringEntry kModelChoiceEnglish[] = {
    {modelChoiceText::Caption, "Selection of a model function"},
    {modelChoiceText::Graphs, "Graph:\nNo. and title"},
    {modelChoiceText::Functions, "Model functions plotted in the selected graph:\nNo. and name"},
    {modelChoiceText::New, "New..."},
    {modelChoiceText::DeleteFromGraph, "Delete from the graph"},
    {modelChoiceText::DeleteAll, "Delete All"},
};

const frame::DialogTexts ModelChoiceText(CNLSF_NewModelFunc::kDialogId, kModelChoiceEnglish);

} // namespace

CNLSF_NewModelFunc::CNLSF_NewModelFunc(FitGraphs& graphs, WindowState& windows, FitFunctionTarget& target,
                                       QWidget* parent)
    : CSizingDialog(windows.dialogLayout(DialogLayoutSlot::FitModelFunctionChoice), parent)
    , m_graphsPort(graphs)
    , m_target(target)
{
    RegisterFitDialogStrings();
    setWindowTitle(ModelChoiceText(modelChoiceText::Caption));
    resize(420, 420);
    MakeLabel(this, 0, ModelChoiceText(modelChoiceText::Graphs), {8, 6, 300, 34});
    m_graphs = new QListWidget(this);
    m_graphs->setObjectName(QString::number(GraphList));
    m_graphs->setGeometry(8, 42, 404, 120);
    auto* label = MakeLabel(this, 1461, ModelChoiceText(modelChoiceText::Functions), {8, 172, 400, 34});
    m_functions = new QListWidget(this);
    m_functions->setObjectName(QString::number(FunctionList));
    m_functions->setGeometry(8, 208, 404, 140);
    m_buttons[New] = MakeButton(this, New, ModelChoiceText(modelChoiceText::New), {8, 356, 120, 26});
    m_buttons[DeleteFromGraph] =
        MakeButton(this, DeleteFromGraph, ModelChoiceText(modelChoiceText::DeleteFromGraph), {134, 356, 150, 26});
    m_buttons[DeleteAll] =
        MakeButton(this, DeleteAll, ModelChoiceText(modelChoiceText::DeleteAll), {290, 356, 122, 26});
    m_buttons[Ok] = MakeButton(this, Ok, ModelChoiceText.shared(frame::ids::ButtonOk), {240, 388, 84, 26});
    m_buttons[Cancel] = MakeButton(this, Cancel, ModelChoiceText.shared(frame::ids::ButtonCancel), {328, 388, 84, 26});

    // The pane handle is the divider between the two lists; it must exist before it is registered
    // as a control below.
    m_horizontalPane = new frame::CPaneHandle(*this, frame::PaneOrientation::Horizontal);
    using namespace frame::anchor;
    // The running index passes through the AddControl calls and ends as the number of registered
    // controls, which the layout stores as controlCount.
    int index = 0;
    AddControl(Start, End, Start, Divider, index, m_graphs);
    AddControl(Start, End, Divider, End, index, m_functions);
    AddControl(Start, Start, Divider, Divider, index, label);
    // The map iterates by ascending id, so the buttons are registered as Ok, Cancel, New,
    // DeleteAll, DeleteFromGraph, not in the order they were created.
    for (const auto& [id, button] : m_buttons)
        AddControl(Start, Start, End, End, index, button);
    AddControl(Start, End, Divider, Divider, index, m_horizontalPane);
    layout().controlCount = static_cast<int16_t>(index);
    SetupLayout(QRect(8, 164, 404, 6));

    connect(m_graphs, &QListWidget::currentRowChanged, this, [this](int row) { SelectGraph(row); });
    connect(m_functions, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(m_functions, &QListWidget::itemDoubleClicked, this, [this] { OnOk(); });
    connect(m_buttons[Ok], &QPushButton::clicked, this, [this] { OnOk(); });
    connect(m_buttons[Cancel], &QPushButton::clicked, this, [this] { reject(); });
    connect(m_buttons[New], &QPushButton::clicked, this, [this] { OnNew(); });
    connect(m_buttons[DeleteFromGraph], &QPushButton::clicked, this, [this] { OnDeleteFromGraph(); });
    connect(m_buttons[DeleteAll], &QPushButton::clicked, this, [this] { OnDeleteAll(); });

    for (int g = 0; g < graphs.graphCount(); ++g)
        m_graphs->addItem(Q(ColonEntry(g, graphs.graphTitle(g))));
    frame::SetListBoxHorizontalExtent(*m_graphs, 0, 0);
    // With a single graph there is nothing to choose. Otherwise the target's current graph is
    // taken, and a negative answer falls back to the active one: with three graphs, currentGraph()
    // -1 and activeGraph() 2, row 2 is selected.
    int graph = graphs.graphCount() == 1 ? 0 : target.currentGraph();
    if (graph < 0)
        graph = graphs.activeGraph();
    // The row signal is already connected, so without the blocker setCurrentRow would fill the
    // function list once more before the explicit SelectGraph call.
    const QSignalBlocker blocker(m_graphs);
    m_graphs->setCurrentRow(graph);
    SelectGraph(graph);
}

// Uses find because indexing the map would insert a null button for an unknown id; such an id
// yields nullptr.
QPushButton* CNLSF_NewModelFunc::button(int id) const
{
    const auto found = m_buttons.find(id);
    return found == m_buttons.end() ? nullptr : found->second;
}

// Any index outside the graph range, including the -1 the list sends when it has no current row,
// becomes -1, which empties the function list. The highlighted row of the graph list is not moved
// here.
void CNLSF_NewModelFunc::SelectGraph(int graph)
{
    m_graph = graph >= 0 && graph < m_graphsPort.graphCount() ? graph : -1;
    FillFunctions();
}

void CNLSF_NewModelFunc::FillFunctions()
{
    // Keeps clear and setCurrentRow from triggering UpdateButtons halfway; it is called once at
    // the end.
    const QSignalBlocker blocker(m_functions);
    m_functions->clear();
    if (m_graph >= 0) {
        const bool timeGraph = m_graphsPort.isTimeGraph(m_graph);
        // Entries keep the order of shownModelFunctions, so with functions {2, 5} row 1 stands for
        // function 5. The number in the text is the function's index, not its row.
        for (int m : m_graphsPort.shownModelFunctions(m_graph))
            m_functions->addItem(Q(ColonEntry(m, m_graphsPort.modelFunctionName(timeGraph, m))));
    }
    frame::SetListBoxHorizontalExtent(*m_functions, 0, 0);
    // A lone entry is selected at once; with several or none, the user has to choose.
    m_functions->setCurrentRow(m_functions->count() == 1 ? 0 : -1);
    UpdateButtons();
}

int CNLSF_NewModelFunc::ChosenRow() const
{
    // A list that takes the focus makes an entry current without selecting
    // it; only a selected entry is the user's choice.
    const QListWidgetItem* item = m_functions->currentItem();
    return item && item->isSelected() ? m_functions->currentRow() : -1;
}

// The New button is left out because OnNew answers a missing graph with a message instead.
void CNLSF_NewModelFunc::UpdateButtons()
{
    const bool selected = ChosenRow() >= 0;
    m_buttons[Ok]->setEnabled(selected);
    m_buttons[DeleteFromGraph]->setEnabled(selected);
    m_buttons[DeleteAll]->setEnabled(m_functions->count() > 0);
}

void CNLSF_NewModelFunc::OnOk()
{
    // Checked here too, since a double click gets here without passing the OK button and its
    // enabled state.
    const int position = ChosenRow();
    if (m_graph < 0 || position < 0)
        return;
    const int m = m_graphsPort.shownModelFunctions(m_graph)[static_cast<size_t>(position)];
    // The complement makes every index negative, 0 included: 0 becomes -1 and 3 becomes -4. The
    // receiver can thus tell it from a non-negative index.
    m_target.FunctionChosen(m_graph, ~m);
    accept();
}

void CNLSF_NewModelFunc::OnNew()
{
    if (m_graph < 0) {
        platform::MessageBoxRequest request;
        request.owner = static_cast<QWidget*>(this);
        request.text = platform::loadString(fitDialogString::ModelFunctionNeedsGraph);
        request.type = platform::mb::Ok | platform::mb::IconInformation;
        platform::showProgramMessageBox(std::move(request));
        return;
    }
    m_graphsPort.ChooseModelFunctions(m_graph);
    // The call above may have changed which functions are shown, so the rows are rebuilt.
    FillFunctions();
}

void CNLSF_NewModelFunc::OnDeleteFromGraph()
{
    const int position = ChosenRow();
    if (m_graph < 0 || position < 0)
        return;
    // The function index must be read before the deletion, because afterwards the position no
    // longer stands for this function.
    const int m = m_graphsPort.shownModelFunctions(m_graph)[static_cast<size_t>(position)];
    if (m_target.RemoveFunctionOf(m_graph, ~m))
        m_target.RefreshAfterRemoval();
    m_graphsPort.DeleteModelFunction(m_graph, position);
    FillFunctions();
    // FillFunctions selects a lone remaining entry; dropping that selection means a further
    // deletion needs a new choice by the user.
    m_functions->setCurrentRow(-1);
    m_functions->setFocus();
}

void CNLSF_NewModelFunc::OnDeleteAll()
{
    if (m_graph < 0 || m_functions->count() == 0)
        return;
    platform::MessageBoxRequest request;
    request.owner = static_cast<QWidget*>(this);
    request.text = platform::loadString(fitDialogString::DeleteAllModelFunctionsQuestion);
    request.type = platform::mb::YesNo | platform::mb::IconExclamation;
    if (platform::showProgramMessageBox(std::move(request)) != platform::answer::Yes)
        return;
    // A copy, so that the indices stay readable while the functions are being deleted from the
    // graph.
    const std::vector<int> shown = m_graphsPort.shownModelFunctions(m_graph);
    bool removed = false;
    // Runs from the last position down, so that a deletion does not shift the positions still to
    // come: for three functions 2, 1, 0.
    for (int position = static_cast<int>(shown.size()) - 1; position >= 0; --position) {
        // The call stands left of the || so that it runs for each function; the other way round,
        // the first success would skip the remaining removals.
        removed = m_target.RemoveFunctionOf(m_graph, ~shown[static_cast<size_t>(position)]) || removed;
        m_graphsPort.DeleteModelFunction(m_graph, position);
    }
    // One refresh after the loop covers all removals, and none is made if the target had none of
    // the functions.
    if (removed)
        m_target.RefreshAfterRemoval();
    m_graphsPort.updateGraph(m_graph);
    FillFunctions();
}

} // namespace analysis

/*
 * Runs the window of nonlinear least squares fitting: a grid of functions, one of the current
 * function's datasets, one of the parameters, a box for the current parameter and the fit
 * statistics. User actions go to FitDialogModel, which holds the current function, dataset and
 * row; the Fill and Show methods then copy the model's state back to the widgets. So a handler
 * sets the current item first and refills afterwards. The fit runs through FitRunControl, whose
 * progress reports come back to this object and are queued to the window thread by post().
 * OnFitEnded unlocks the controls and closes the dialog when a close was asked for during the fit.
 */
#include "analysis/ui/NLSFDialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <cfloat>

#include "analysis/FitDialogStrings.h"
#include "analysis/FitGraphs.h"
#include "analysis/FitReport.h"
#include "analysis/FitStatistics.h"
#include "analysis/FitStrings.h"
#include "analysis/ui/DataSetOptDlg.h"
#include "analysis/ui/FitControls.h"
#include "analysis/ui/NLSFNewDataSet.h"
#include "analysis/ui/NLSFNewFormula.h"
#include "analysis/ui/NLSFNewModelFunc.h"
#include "analysis/ui/NLSFNewParm.h"
#include "analysis/ui/NLSFOptionsDialog.h"
#include "core/DialogLayoutSlots.h"
#include "core/FittingState.h"
#include "core/FormulaWorkspace.h"
#include "core/ModelHost.h"
#include "core/WindowState.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/FieldLeaving.h"
#include "frame/ui/LineEditNumber.h"
#include "frame/ui/TextById.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"
#include "tables/ui/GridCtrl.h"

namespace analysis {

namespace {

using namespace fitDialogString;

// Both limit combos are filled from this list in order, so a combo index is an index here too. The
// two defaults below are such indexes: 3 gives 20 and 6 gives 200. Inserting an entry means moving
// them.
constexpr int kIterationLimits[] = {0, 1, 10, 20, 50, 100, 200, 500, 1000};
constexpr int kLmDefault = 3;      // "20"
constexpr int kSimplexDefault = 6; // "200"
// Statistics fields and their labels.
enum Field {
    // The values are the object names of the statistics labels and also the keys of m_fields and
    // m_fieldLabels.
    Points = 1196,
    Parameters = 1197,
    Degrees = 1198,
    Iterations = 1280,
    Sse = 1281,
    SsePerDf = 1282,
    Chi2 = 1284,
    Chi2PerDf = 1285,
    Chi2Probability = 1286,
};
// The grids' columns.
constexpr int kUseColumn = 3;
// The column constants must agree with the header lists in SetupGrids: number 0, name 1, kind 2,
// value 3, vary 4, uncertainty 5.
constexpr int kVaryColumn = 4;
// Has the same value as kUseColumn, but this one counts in the parameter grid and the other in the
// function grid, so they can change apart.
constexpr int kValueColumn = 3;

// Context-menu commands.
enum MenuCommand { DatasetOptionsItem = 17, RemoveFunctionItem = 18, RemoveParameterItem = 19, RemoveDatasetItem = 20 };

std::vector<std::string> Headers(std::initializer_list<uint32_t> ids)
{
    std::vector<std::string> headers;
    for (uint32_t id : ids)
        headers.push_back(platform::loadString(id));
    return headers;
}

// An empty text is blank as well, since all_of is true for an empty range. ReadBoxField relies on
// this to take a cleared bound field as "no bound".
bool Blank(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == ' ' || c == '\t'; });
}

namespace fittingText {
// These sit in a namespace of their own because names such as Points, Degrees and Sse are
// enumerators of Field too. The table below refers to the texts by these values.
enum : uint32_t {
    Caption = 0,
    Functions,
    Add,
    Formula,
    ModelFunction,
    Remove,
    AddDataset,
    DatasetOptions,
    RemoveDataset,
    Parameters,
    New,
    CopyToInfo,
    RemoveNumber,
    RemoveAll,
    Name,
    Graph,
    FormulaLabel,
    CurrentValue,
    InitialValue,
    UpperBound,
    LowerBound,
    Vary,
    Normalize,
    InitialValues,
    CurrentValues,
    Points,
    VariedCount,
    Degrees,
    Iterations,
    Sse,
    SsePerDf,
    Chi2,
    Chi2PerDf,
    Chi2Probability,
    MaxIterations,
    Lm,
    Simplex,
    GeneralOptions,
    StopFinalCurves,
};
} // namespace fittingText

const platform::StringEntry kFittingEnglish[] = {
    {fittingText::Caption, "Nonlinear least squares fitting"},
    {fittingText::Functions, "Used formulas and model functions:"},
    {fittingText::Add, "Add:"},
    {fittingText::Formula, "formula"},
    {fittingText::ModelFunction, "model function"},
    {fittingText::Remove, "Remove"},
    {fittingText::AddDataset, "Add dataset"},
    {fittingText::DatasetOptions, "Dataset options..."},
    {fittingText::RemoveDataset, "Remove dataset"},
    {fittingText::Parameters, "Varied parameters:"},
    {fittingText::New, "New"},
    {fittingText::CopyToInfo, "Copy to the \"Info\" window"},
    {fittingText::RemoveNumber, "Remove No. 8888"},
    {fittingText::RemoveAll, "Remove All"},
    {fittingText::Name, "Name:"},
    {fittingText::Graph, "Graph:"},
    {fittingText::FormulaLabel, "Formula:"},
    {fittingText::CurrentValue, "Current value:"},
    {fittingText::InitialValue, "Initial value:"},
    {fittingText::UpperBound, "Upper bound:"},
    {fittingText::LowerBound, "Lower bound:"},
    {fittingText::Vary, "vary"},
    {fittingText::Normalize, "normalize"},
    {fittingText::InitialValues, "Initial values of all parameters"},
    {fittingText::CurrentValues, "current values"},
    {fittingText::Points, "Number of fitted points (n):"},
    {fittingText::VariedCount, "Number of varied parameters (m):"},
    {fittingText::Degrees, "Number of degrees of freedom (df = n - m):"},
    {fittingText::Iterations, "Total number of iterations:"},
    {fittingText::Sse, "Sum of squared errors (taking into account weight factors):"},
    {fittingText::SsePerDf, "SSE / df ="},
    {fittingText::Chi2, "Chi^2 ="},
    {fittingText::Chi2PerDf, "Chi^2 / df ="},
    {fittingText::Chi2Probability, "P(Chi^2|df) ="},
    {fittingText::MaxIterations, "Maximum number of iterations:"},
    {fittingText::Lm, "LM method:"},
    {fittingText::Simplex, "Simplex method:"},
    {fittingText::GeneralOptions, "General options..."},
    {fittingText::StopFinalCurves, "Stop computing final curves"},
};

const frame::DialogTexts FittingText(CNLSFDialog::kDialogId, kFittingEnglish);

} // namespace

// The base class takes its saved layout from `parts` before the members are initialised, so the
// later move into m_parts does not disturb it. The body then goes in a fixed order: strings,
// model, run control, widgets, connections, and only then the first filling.
CNLSFDialog::CNLSFDialog(FitDialogParts parts, QWidget* parent)
    : CSizingDialog(parts.windows.dialogLayout(DialogLayoutSlot::Fitting), parent)
    , m_parts(std::move(parts))
{
    // Comes first because BuildControls and SetupGrids look texts up by their identifiers.
    RegisterFitDialogStrings();
    setWindowTitle(FittingText(fittingText::Caption));
    FitDialogPorts ports;
    ports.modelDataExist = [this] { return m_parts.host.model().services.nTimes > 0; };
    ports.simulationRunning = [this] { return m_parts.host.simulationRunning(); };
    // A running simulation is stopped before the model data store is set up anew, so it does not
    // go on working with data that is being replaced.
    ports.deleteModelData = [this] {
        if (m_parts.host.simulationRunning())
            m_parts.host.StopSimulation(true, true);
        m_parts.host.store().InitModelDataStore(true, true, 0.0, 0.0);
    };
    // The port writes to m_fields and reads m_model when it is called, not when it is set, so it
    // may be made here before either is ready. The status line is emptied only on request, which
    // lets a caller keep its message while the numbers change.
    ports.fitReset = [this](bool clearStatus) {
        ShowTotalIterations();
        ShowFitStatistics();
        if (clearStatus)
            SetStatusText(std::string(), false);
    };
    // SetEditText leaves the field unmodified, so the restored text is not read back as an entry.
    // It is selected and focused so that typing replaces it.
    ports.restoreValueField = [this](const std::string& text) {
        QLineEdit* value = edit(CurrentValue);
        SetEditText(value, text);
        value->selectAll();
        value->setFocus();
    };
    ports.focusValueField = [this] { edit(CurrentValue)->setFocus(); };
    m_model = std::make_unique<FitDialogModel>(m_parts.fitting, m_parts.workspace.globalParameters(), m_parts.host,
                                               m_parts.graphs, m_parts.numberFormat, std::move(ports), this);
    // The dialog passes itself twice, once for each of two interfaces that the run control uses.
    m_run = std::make_unique<FitRunControl>(FitRunControl::Parts{m_parts.fitting, m_parts.workspace, m_parts.host,
                                                                 m_parts.formulas, m_parts.graphs, *this, *this,
                                                                 m_parts.numberFormat});
    // The widgets have to exist before the model opens and before anything is filled, since the
    // ports and the Show methods use m_edits, m_fields and m_buttons without testing for null.
    BuildControls();
    ConnectControls();
    ConnectGrids();
    m_model->Open();
    SetupGrids();
    // The function grid is filled before the dataset grid because FillDatasetGrid also sets the
    // use mark in the current function's row, and skips it when that row does not exist yet.
    FillFunctionGrid();
    FillDatasetGrid(-1);
    FillParameterGrid(0, 0);
    ShowCurrentParameter();
    ShowTotalIterations();
    ShowFitStatistics();
    SetStatusText(std::string(), false);
    // Replaces the caption given in BuildControls. OnStartStop reads the caption to decide what a
    // click means: with "Stop computing final curves" left there, a click without a running fit
    // would do nothing.
    m_buttons[StartStop]->setText(Q(platform::loadString(fitString::StartFitting)));
}

CNLSFDialog::~CNLSFDialog()
{
    // The worker ends before the dialog that observes it goes.
    if (m_run && m_run->fitActive())
        m_parts.fitting.setStopRequest(true);
    // Done by hand, ahead of the model's Close and of the members' destruction, because the run
    // control holds references to this dialog and calls back into it.
    m_run.reset();
    m_model->Close();
}

// Places everything for a client area of 940 by 584 and then registers the controls with the
// resizable base. The second half reads the places back to choose anchors, so a changed coordinate
// can change how a control moves on resizing.
void CNLSFDialog::BuildControls()
{
    constexpr int W = 940, H = 584;
    resize(W, H);
    MakeLabel(this, 1429, FittingText(fittingText::Functions), {8, 8, 410, 18});
    m_functionGrid = new tables::CGridCtrl(this);
    m_functionGrid->setObjectName(QString::number(FunctionGrid));
    m_functionGrid->setGeometry(8, 28, 410, 140);
    MakeLabel(this, 1431, FittingText(fittingText::Add), {8, 176, 30, 20});
    m_buttons[AddFormula] = MakeButton(this, AddFormula, FittingText(fittingText::Formula), {40, 172, 80, 26});
    m_buttons[AddModelFunction] =
        MakeButton(this, AddModelFunction, FittingText(fittingText::ModelFunction), {124, 172, 120, 26});
    m_buttons[RemoveFunction] = MakeButton(this, RemoveFunction, FittingText(fittingText::Remove), {330, 172, 88, 26});
    // The text stays empty here; FillDatasetGrid sets it, because it depends on the current
    // function.
    m_datasetLabel = MakeLabel(this, 1430, "", {434, 8, 498, 18});
    m_datasetGrid = new tables::CGridCtrl(this);
    m_datasetGrid->setObjectName(QString::number(DatasetGrid));
    m_datasetGrid->setGeometry(434, 28, 498, 140);
    m_buttons[AddDataset] = MakeButton(this, AddDataset, FittingText(fittingText::AddDataset), {434, 172, 110, 26});
    m_buttons[DatasetOptions] =
        MakeButton(this, DatasetOptions, FittingText(fittingText::DatasetOptions), {620, 172, 140, 26});
    m_buttons[RemoveDataset] =
        MakeButton(this, RemoveDataset, FittingText(fittingText::RemoveDataset), {812, 172, 120, 26});

    MakeLabel(this, 1432, FittingText(fittingText::Parameters), {8, 210, 580, 18});
    m_parameterGrid = new tables::CGridCtrl(this);
    m_parameterGrid->setObjectName(QString::number(ParameterGrid));
    m_parameterGrid->setGeometry(8, 230, 580, 190);
    m_buttons[NewParameters] = MakeButton(this, NewParameters, FittingText(fittingText::New), {8, 426, 80, 26});
    m_buttons[CopyToInfo] = MakeButton(this, CopyToInfo, FittingText(fittingText::CopyToInfo), {196, 426, 190, 26});
    // Only a first caption: ShowCurrentParameter replaces it with the text the model gives for the
    // current row.
    m_buttons[RemoveParameter] =
        MakeButton(this, RemoveParameter, FittingText(fittingText::RemoveNumber), {396, 426, 110, 26});
    m_buttons[RemoveAll] = MakeButton(this, RemoveAll, FittingText(fittingText::RemoveAll), {510, 426, 78, 26});

    m_box = new QGroupBox(frame::TextById(CurrentParameter), this);
    m_box->setObjectName("1283");
    m_box->setGeometry(596, 210, 336, 246);
    const int labelX = 606, editX = 716, editW = 206;
    // Each line is a caption and an edit. They are children of the dialog and not of the group
    // box, so their coordinates are the dialog's, and the box is later lowered beneath them. The
    // caption sits 2 pixels lower than its edit to line up with the text in it.
    auto boxLine = [&](int id, const QString& label, int y, bool readOnly) {
        MakeLabel(this, 0, label, {labelX, y + 2, 108, 20});
        m_edits[id] = MakeEdit(this, id, {editX, y, editW, 22}, readOnly);
    };
    boxLine(1262, FittingText(fittingText::Name), 230, true);
    boxLine(1268, FittingText(fittingText::Graph), 256, true);
    boxLine(1269, FittingText(fittingText::FormulaLabel), 282, true);
    boxLine(CurrentValue, FittingText(fittingText::CurrentValue), 308, false);
    boxLine(InitialValue, FittingText(fittingText::InitialValue), 334, false);
    boxLine(UpperBound, FittingText(fittingText::UpperBound), 360, false);
    boxLine(LowerBound, FittingText(fittingText::LowerBound), 386, false);
    for (int id : {InitialValue, LowerBound, UpperBound})
        m_edits[id]->setMaxLength(30);
    m_vary = MakeCheck(this, Vary, FittingText(fittingText::Vary), {labelX, 412, 80, 20});
    m_normalize = MakeCheck(this, Normalize, FittingText(fittingText::Normalize), {690, 412, 110, 20});
    MakeLabel(this, 0, FittingText(fittingText::InitialValues), {labelX, 434, 190, 20});
    m_buttons[RestoreInitial] = MakeButton(this, RestoreInitial, "-->", {798, 432, 36, 22});
    MakeLabel(this, 0, FittingText(fittingText::CurrentValues), {840, 434, 90, 20});
    m_buttons[ReplaceInitial] = MakeButton(this, ReplaceInitial, "<--", {798, 456, 36, 22});

    // Adds a caption and a value label under the same key, so that ShowFitStatistics can show or
    // hide the pair together. The value can be selected with the mouse for copying.
    auto statistic = [&](int id, const QString& label, const QRect& labelPlace, const QRect& place) {
        m_fieldLabels[id] = MakeLabel(this, 0, label, labelPlace);
        m_fields[id] = MakeLabel(this, id, "", place);
        m_fields[id]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    };
    statistic(Points, FittingText(fittingText::Points), {8, 462, 200, 18}, {210, 462, 80, 18});
    statistic(Parameters, FittingText(fittingText::VariedCount), {296, 462, 214, 18}, {512, 462, 70, 18});
    statistic(Degrees, FittingText(fittingText::Degrees), {8, 482, 270, 18}, {280, 482, 80, 18});
    statistic(Iterations, FittingText(fittingText::Iterations), {370, 482, 170, 18}, {542, 482, 50, 18});
    statistic(Sse, FittingText(fittingText::Sse), {8, 502, 366, 18}, {376, 502, 110, 18});
    statistic(SsePerDf, FittingText(fittingText::SsePerDf), {496, 502, 70, 18}, {568, 502, 110, 18});
    // The three chi-square fields share the line at y = 502 with the two SSE fields. Only one set
    // may be visible at a time; it starts with SSE, and ShowFitStatistics swaps them by the
    // errorsAreSd option.
    statistic(Chi2, FittingText(fittingText::Chi2), {8, 502, 60, 18}, {70, 502, 110, 18});
    statistic(Chi2PerDf, FittingText(fittingText::Chi2PerDf), {190, 502, 80, 18}, {272, 502, 110, 18});
    statistic(Chi2Probability, FittingText(fittingText::Chi2Probability), {392, 502, 90, 18}, {484, 502, 110, 18});
    for (int id : {Chi2, Chi2PerDf, Chi2Probability}) {
        m_fields[id]->hide();
        m_fieldLabels[id]->hide();
    }
    m_status = MakeLabel(this, Status, "", {8, 524, 924, 20});
    MakeLabel(this, 0, FittingText(fittingText::MaxIterations), {8, 552, 190, 20});
    MakeLabel(this, 0, FittingText(fittingText::Lm), {200, 552, 72, 20});
    m_lmLimit = MakeCombo(this, LmLimit, {274, 548, 72, 24});
    MakeLabel(this, 0, FittingText(fittingText::Simplex), {354, 552, 100, 20});
    m_simplexLimit = MakeCombo(this, SimplexLimit, {456, 548, 72, 24});
    // The items must follow kIterationLimits exactly, because IterationLimit turns the selected
    // index back into a number through that array and does not read the item text.
    for (QComboBox* box : {m_lmLimit, m_simplexLimit})
        for (int limit : kIterationLimits)
            box->addItem(QString::number(limit));
    m_lmLimit->setCurrentIndex(kLmDefault);
    m_simplexLimit->setCurrentIndex(kSimplexDefault);
    m_buttons[GeneralOptions] =
        MakeButton(this, GeneralOptions, FittingText(fittingText::GeneralOptions), {600, 548, 150, 26});
    m_buttons[StartStop] = MakeButton(this, StartStop, FittingText(fittingText::StopFinalCurves), {762, 548, 170, 26});
    // The box is a sibling of the controls inside its frame, so it goes to the bottom of the
    // stacking order and cannot cover them or take their clicks.
    m_box->lower();

    // Registration with the resizable base: the anchors of a fresh layout
    // (left, right, top, bottom) follow each control's place in the panes.
    m_horizontalPane = new frame::CPaneHandle(*this, frame::PaneOrientation::Horizontal);
    m_verticalPane = new frame::CPaneHandle(*this, frame::PaneOrientation::Vertical);
    using namespace frame::anchor;
    // One running index serves all the registrations, and its final value becomes the layout's
    // controlCount. Any further control therefore has to be added before that assignment.
    int index = 0;
    auto add = [&](QWidget* control, int left, int right, int top, int bottom) {
        if (control)
            AddControl(left, right, top, bottom, index, control);
    };
    auto byId = [this](int id) { return findChild<QWidget*>(QString::number(id)); };
    add(m_functionGrid, Start, Divider, Start, Divider);
    add(byId(1429), Start, Divider, Start, Start);
    for (int id : {int(AddFormula), int(AddModelFunction), 1431})
        add(byId(id), Start, Start, Divider, Divider);
    add(byId(RemoveFunction), FirstPaneMiddle, FirstPaneMiddle, Divider, Divider);
    add(m_datasetGrid, Divider, End, Start, Divider);
    add(m_datasetLabel, Divider, End, Start, Start);
    add(byId(AddDataset), Divider, Divider, Divider, Divider);
    add(byId(RemoveDataset), End, End, Divider, Divider);
    add(byId(DatasetOptions), SecondPaneMiddle, SecondPaneMiddle, Divider, Divider);
    add(m_parameterGrid, Start, End, Divider, End);
    add(byId(1432), Start, End, Divider, Divider);
    add(byId(NewParameters), Start, Start, End, End);
    add(byId(RemoveParameter), End, End, End, End);
    add(byId(RemoveAll), End, End, End, End);
    add(byId(CopyToInfo), Middle, Middle, End, End);
    // The current-parameter box with everything in it keeps its place to the
    // right and below the divider; the statistics keep theirs at the bottom.
    const QRect boxArea = m_box->geometry();
    // Picks controls by the centre of their first place. The vary check at (606, 412), 80 by 20,
    // has its centre near (645, 421), inside the box area of x 596 to 931 and y 210 to 455, so it
    // moves with the box. The pane handles are skipped because they get anchors of their own
    // below.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child == m_horizontalPane || child == m_verticalPane)
            continue;
        const QRect place = child->geometry();
        if (child == m_box || boxArea.contains(place.center()))
            add(child, End, End, Divider, Divider);
    }
    for (QWidget* control : {static_cast<QWidget*>(m_lmLimit), static_cast<QWidget*>(m_simplexLimit)})
        add(control, Start, Start, End, End);
    add(byId(StartStop), End, End, End, End);
    add(byId(GeneralOptions), Middle, Middle, End, End);
    // The second sweep takes what starts at y = 462 or lower, the statistics, the status line at
    // 524 and the captions at 552, and ties it to the bottom left. The combos and the two buttons
    // down there were registered above with other anchors and are left out, so they are not added
    // twice.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect place = child->geometry();
        if (place.top() >= 462 && child != m_lmLimit && child != m_simplexLimit && child != byId(StartStop) &&
            child != byId(GeneralOptions) && !boxArea.contains(place.center()))
            add(child, Start, Start, End, End);
    }
    add(m_horizontalPane, Start, End, Divider, Divider);
    add(m_verticalPane, Divider, Divider, Start, Divider);
    layout().controlCount = static_cast<int16_t>(index);
    // Asked before SetupLayout and kept, because the minimum sizes below are adjusted for a first
    // layout only. A layout with a captured state keeps the minimums it came with.
    const bool fresh = layout().neverCaptured();
    const int frameHeight = 6;
    // The handles lie in the gaps between the panes. The horizontal one covers y 199 to 204,
    // between the buttons ending at 198 and the parameter caption at 210. The vertical one starts
    // at 423, so its middle is at 426, halfway between the left grid's edge at 418 and the right
    // grid's at 434.
    SetupLayout(QRect(8, 202 - frameHeight / 2, 924, frameHeight), QRect(423, 8, frameHeight, 190));
    // The upper grids may shrink to two data rows; the upper right pane to
    // three quarters of its width.
    m_rowHeight = m_functionGrid->height() / 5;
    if (fresh) {
        layout().minTopPane = static_cast<int16_t>(std::max(0, layout().horizontalPosition - 2 * m_rowHeight));
        layout().minRightPane = static_cast<int16_t>(layout().minRightPane * 3 / 4);
    }
}

// Needs the model, whose pending flag the grids share, and the sizes that SetupLayout has left.
void CNLSFDialog::SetupGrids()
{
    // The function grid sets the row height for all three grids, so their rows look alike. The
    // lower limit of 16 keeps rows readable, and keeps the modulo below from dividing by zero,
    // when a saved layout leaves the grid very low.
    const int rowHeight = std::max(m_functionGrid->height() / 5, 16);
    for (tables::CGridCtrl* grid : {m_functionGrid, m_datasetGrid, m_parameterGrid}) {
        const int client = grid->height() - 2 * grid->frameWidth();
        // The remainder goes into the second height so that whole rows fill the rest. With a frame
        // of 1, the 140 high grid has 138 inside: 138 % 28 = 26, so the second height is 54 and
        // the other 84 hold exactly three rows of 28.
        grid->SetRowHeights(rowHeight, rowHeight + client % rowHeight);
        // One flag is shared by the three grids, the box's edits and the model. Typing in the box
        // sets it and ReadBoxField clears it once the entry is taken.
        grid->SetEditPendingFlag(m_model->editPendingFlag());
    }
    // The dataset grid gets no columns here, because they depend on the current function;
    // FillDatasetGrid(-1) sets them.
    m_functionGrid->SetColumns(Headers({NumberColumn, FunctionGraph, FunctionName, UseColumn}));
    m_parameterGrid->SetColumns(
        Headers({ParameterNumber, ParameterName, ParameterKind, ParameterValue, ParameterVary, ParameterUncertainty}));
    m_parameterGrid->SetEditableColumn(kValueColumn);
}

void CNLSFDialog::ConnectControls()
{
    const std::pair<int, void (CNLSFDialog::*)()> commands[] = {
        {AddFormula, &CNLSFDialog::OnAddFormula},
        {AddModelFunction, &CNLSFDialog::OnAddModelFunction},
        {RemoveFunction, &CNLSFDialog::OnRemoveFunction},
        {AddDataset, &CNLSFDialog::OnAddDataset},
        {DatasetOptions, &CNLSFDialog::OnDatasetOptions},
        {RemoveDataset, &CNLSFDialog::OnRemoveDataset},
        {NewParameters, &CNLSFDialog::OnNewParameters},
        {RemoveParameter, &CNLSFDialog::OnRemoveParameter},
        {RemoveAll, &CNLSFDialog::OnRemoveAll},
        {RestoreInitial, &CNLSFDialog::OnRestoreInitialValues},
        {ReplaceInitial, &CNLSFDialog::OnReplaceInitialValues},
        {CopyToInfo, &CNLSFDialog::OnCopyToInfoWindow},
        {GeneralOptions, &CNLSFDialog::OnGeneralOptions},
        {StartStop, &CNLSFDialog::OnStartStop},
    };
    // Each button in the table must already be in m_buttons, since a missing one would be inserted
    // as null. The handler is captured with an initialiser because a structured binding cannot be
    // captured by plain name before C++20.
    for (const auto& [id, handler] : commands)
        connect(m_buttons[id], &QPushButton::clicked, this, [this, handler = handler] {
            // The field the click left is read first; its refusal stands.
            if (frame::LeavingCheck::RunPendingIn(*this))
                (this->*handler)();
        });
    for (int id : {CurrentValue, InitialValue, LowerBound, UpperBound}) {
        QLineEdit* field = m_edits[id];
        frame::CheckWhenLeftForItsDialog(*field, [this, id] { return ReadBoxField(id); });
        // textEdited fires for the user's typing only, not for setText, so showing another
        // parameter does not mark an entry as pending.
        connect(field, &QLineEdit::textEdited, this, [this] { *m_model->editPendingFlag() = 1; });
    }
    // clicked comes from the user and not from setChecked, so ShowCurrentParameter can set the
    // check without coming back here. Mode 2 redraws just the current row, and outside a fit the
    // count of varied parameters with it.
    connect(m_vary, &QCheckBox::clicked, this, [this](bool checked) {
        m_model->SetVary(checked);
        FillParameterGrid(2);
    });
    connect(m_normalize, &QCheckBox::clicked, this, [this](bool checked) { m_model->SetNormalize(checked); });
}

void CNLSFDialog::ConnectGrids()
{
    tables::CGridCtrl::Callbacks functions;
    functions.rowChanged = [this](int row) { OnFunctionRowChanged(row); };
    functions.checkClicked = [this](int row, int col) {
        if (col == kUseColumn)
            OnFunctionCheck(row);
    };
    functions.contextMenu = [this](int row, const QPoint& at) { ShowContextMenu(FunctionGrid, row, at); };
    m_functionGrid->SetCallbacks(std::move(functions));

    tables::CGridCtrl::Callbacks datasets;
    datasets.rowChanged = [this](int row) { m_model->SetCurrentDataset(row); };
    datasets.checkClicked = [this](int row, int col) {
        // The use mark is in the last column, whose index varies with the columns of the current
        // function. ShowDatasetRow puts it right after the text cells, so the headers must have
        // exactly one entry more than the cells.
        if (col == m_datasetGrid->GetColumnCount() - 1)
            OnDatasetCheck(row);
    };
    datasets.doubleClicked = [this](int row, int) {
        // OnDatasetOptions opens at the model's current dataset, so the clicked row has to become
        // current first.
        m_model->SetCurrentDataset(row);
        OnDatasetOptions();
    };
    datasets.contextMenu = [this](int row, const QPoint& at) { ShowContextMenu(DatasetGrid, row, at); };
    m_datasetGrid->SetCallbacks(std::move(datasets));

    tables::CGridCtrl::Callbacks parameters;
    parameters.rowChanged = [this](int row) {
        m_model->SetCurrentRow(row);
        ShowCurrentParameter();
    };
    parameters.checkClicked = [this](int row, int col) {
        if (col == kVaryColumn)
            OnParameterCheck(row);
    };
    parameters.contextMenu = [this](int row, const QPoint& at) { ShowContextMenu(ParameterGrid, row, at); };
    // Cell editing is refused during a fit, as the box's edits are made read-only by
    // SetFittingControls.
    parameters.beginEdit = [this](int, int) { return !m_model->fitting(); };
    parameters.endEdit = [this](int row, int, const std::string& text, bool endsSeries) {
        return OnParameterEditEnded(row, text, endsSeries);
    };
    parameters.seriesEnded = [this] { m_model->SeriesEnded(); };
    m_parameterGrid->SetCallbacks(std::move(parameters));
}

// Gives null for an unknown identifier and uses find rather than operator[], which would add an
// entry. The other lookups below answer unknown identifiers in the same way, with null or an empty
// text.
QPushButton* CNLSFDialog::button(int id) const
{
    const auto found = m_buttons.find(id);
    return found == m_buttons.end() ? nullptr : found->second;
}

QLineEdit* CNLSFDialog::edit(int id) const
{
    const auto found = m_edits.find(id);
    return found == m_edits.end() ? nullptr : found->second;
}

QCheckBox* CNLSFDialog::check(int id) const
{
    return id == Vary ? m_vary : id == Normalize ? m_normalize : nullptr;
}

QComboBox* CNLSFDialog::combo(int id) const
{
    return id == LmLimit ? m_lmLimit : id == SimplexLimit ? m_simplexLimit : nullptr;
}

std::string CNLSFDialog::fieldText(int id) const
{
    // The status line is kept apart from m_fields, so it is answered first.
    if (id == Status)
        return m_status->text().toStdString();
    const auto found = m_fields.find(id);
    return found == m_fields.end() ? std::string() : found->second->text().toStdString();
}

bool CNLSFDialog::statusRed() const
{
    return m_statusIsRed;
}

// The colour is remembered in m_statusIsRed as well, so statusRed() need not read the style sheet.
void CNLSFDialog::SetStatusText(const std::string& text, bool red)
{
    m_statusIsRed = red;
    m_status->setText(Q(text));
    m_status->setStyleSheet(red ? "color: red" : "");
}

// ---- Grids.

void CNLSFDialog::FillFunctionGrid()
{
    const std::vector<FitFunctionRow> rows = m_model->FunctionRows();
    // Going through zero rows drops the old cells and marks before the new rows are written.
    m_functionGrid->SetRowCount(0);
    m_functionGrid->SetRowCount(static_cast<int>(rows.size()));
    for (int k = 0; k < static_cast<int>(rows.size()); ++k) {
        const FitFunctionRow& row = rows[static_cast<size_t>(k)];
        m_functionGrid->SetItemText(k, 0, row.number);
        m_functionGrid->SetItemText(k, 1, row.graph);
        m_functionGrid->SetItemText(k, 2, row.name);
        m_functionGrid->SetCheck(k, kUseColumn, row.use);
        // Scrolling to each used row in turn leaves the last used one in view; the final call then
        // brings the current function into view, which takes precedence.
        if (row.use)
            m_functionGrid->EnsureRowVisible(k);
    }
    m_functionGrid->FitColumnWidths();
    m_functionGrid->SelectRow(m_model->currentFunction());
    m_functionGrid->EnsureRowVisible(m_model->currentFunction());
}

void CNLSFDialog::SelectFunctionRow(int k)
{
    m_functionGrid->SelectRow(k);
    m_functionGrid->EnsureRowVisible(k);
}

void CNLSFDialog::ShowDatasetRow(int a, const FitDatasetGrid& grid)
{
    const std::vector<std::string>& cells = grid.cells[static_cast<size_t>(a)];
    for (int col = 0; col < static_cast<int>(cells.size()); ++col)
        m_datasetGrid->SetItemText(a, col, cells[static_cast<size_t>(col)]);
    m_datasetGrid->SetCheck(a, static_cast<int>(cells.size()), grid.use[static_cast<size_t>(a)] != 0);
}

// A negative mode rebuilds columns and rows, as needed when the current function changes. Mode 0
// rewrites the rows under the same columns, as after a removal. A positive mode expects one
// dataset appended at the end: only that last row is written, and it becomes current. With no rows
// at all the positive mode falls back to the rewrite, since there is no last row.
void CNLSFDialog::FillDatasetGrid(int mode)
{
    const FitDatasetGrid grid = m_model->DatasetGrid(mode < 0);
    m_datasetLabel->setText(Q(grid.label));
    const int rows = static_cast<int>(grid.cells.size());
    if (mode < 0) {
        m_datasetGrid->SetRowCount(0);
        m_datasetGrid->SetColumns(grid.headers);
        m_datasetGrid->SetRowCount(rows);
        for (int a = 0; a < rows; ++a)
            ShowDatasetRow(a, grid);
        // Searches from the end and stops at the first hit, so the last dataset in use is scrolled
        // into view before the current one.
        for (int a = rows - 1; a >= 0; --a)
            if (grid.use[static_cast<size_t>(a)]) {
                m_datasetGrid->EnsureRowVisible(a);
                break;
            }
    } else if (mode == 0 || rows == 0) {
        m_datasetGrid->SetRowCount(rows);
        for (int a = 0; a < rows; ++a)
            ShowDatasetRow(a, grid);
    } else {
        m_datasetGrid->SetRowCount(rows);
        ShowDatasetRow(rows - 1, grid);
        m_model->SetCurrentDataset(rows - 1);
    }
    m_datasetGrid->FitColumnWidths();
    m_datasetGrid->SelectRow(m_model->currentDataset());
    m_datasetGrid->EnsureRowVisible(m_model->currentDataset());
    // The function's own mark follows from its datasets, so it is refreshed with them. The check
    // of k covers both no current function (-1) and a function grid that has not been filled to
    // that row.
    const int k = m_model->currentFunction();
    if (k >= 0 && k < m_functionGrid->GetRowCount())
        m_functionGrid->SetCheck(k, kUseColumn, grid.functionUse);
}

void CNLSFDialog::ShowParameterRow(int row)
{
    const FitParameterGridRow shown = m_model->ParameterRow(row);
    m_parameterGrid->SetItemText(row, 0, shown.number);
    // The identity stored with column 0 is how selectParameterRow finds the row of a parameter
    // again, independent of its position and displayed name.
    m_parameterGrid->SetItemData(row, 0, shown.identity);
    m_parameterGrid->SetItemText(row, 1, shown.name);
    m_parameterGrid->SetItemText(row, 2, shown.kind);
    m_parameterGrid->SetItemText(row, kValueColumn, shown.value);
    m_parameterGrid->SetCheck(row, kVaryColumn, shown.vary);
    m_parameterGrid->SetItemText(row, 5, shown.uncertainty);
}

// Mode 0 sets the row count anew and writes every row; 1 writes the varied rows only; 2 the
// current row; 3 every row without touching the count. A negative mode names one row as its
// complement, so row 0 is passed as -1 and row 4 as -5. `row` controls the scrolling: 1 or more
// brings row - 1 into view, -1 the span of varied rows, and 0 leaves the position.
void CNLSFDialog::FillParameterGrid(int mode, int row)
{
    if (mode == 0) {
        const std::vector<FitParameterGridRow> rows = m_model->ParameterRows();
        m_parameterGrid->SetRowCount(0);
        m_parameterGrid->SetRowCount(static_cast<int>(rows.size()));
    }
    const int count = m_model->parameterRowCount();
    if (mode < 0) {
        // ~mode gives the row back, for example ~(-5) = 4. A row beyond the present count is
        // ignored.
        if (~mode < count)
            ShowParameterRow(~mode);
    } else if (mode == 2) {
        if (m_model->currentRow() >= 0)
            ShowParameterRow(m_model->currentRow());
    } else {
        // The count comes from the model, not from the grid, so in modes 1 and 3 the grid must
        // already have as many rows as the model.
        for (int r = 0; r < count; ++r) {
            const FitParameterOfRow p = m_model->ParameterOfRow(r);
            if (mode != 1 || (p.valid() && p.record->varied))
                ShowParameterRow(r);
        }
    }
    m_parameterGrid->FitColumnWidths();
    m_parameterGrid->SelectRow(m_model->currentRow());
    if (row >= 1) {
        m_parameterGrid->EnsureRowVisible(row - 1);
    } else if (row == -1) {
        int first = -1, last = -1;
        for (int r = 0; r < count; ++r)
            if (m_parameterGrid->GetCheck(r, kVaryColumn)) {
                last = r;
                first = first < 0 ? r : first;
            }
        // The last varied row is shown first and the first one afterwards, so when the span is
        // higher than the grid its beginning stays in view.
        m_parameterGrid->EnsureRowVisible(last);
        m_parameterGrid->EnsureRowVisible(first);
    }
    // During a fit the field keeps the number it had when the fit started.
    if (!m_model->fitting())
        m_fields[Parameters]->setText(QString::number(m_model->variedCount()));
}

// Rewrites the whole box from the model. SetEditText also clears the modified state, so text typed
// in the box but not yet read is lost here; a caller that wants to keep it has to run ReadBoxField
// first.
void CNLSFDialog::ShowCurrentParameter()
{
    bool clearStatus = false;
    const FitParameterBox box = m_model->CurrentBox(m_parameterGrid->cellEditActive(), clearStatus);
    if (clearStatus)
        SetStatusText(std::string(), false);
    m_box->setTitle(Q(box.title));
    SetEditText(m_edits[1262], box.name);
    SetEditText(m_edits[1268], box.graph);
    SetEditText(m_edits[1269], box.formula);
    SetEditText(m_edits[CurrentValue], box.value);
    SetEditText(m_edits[InitialValue], box.initial);
    SetEditText(m_edits[LowerBound], box.lower);
    SetEditText(m_edits[UpperBound], box.upper);
    m_edits[1262]->setEnabled(box.valid);
    // Graph and formula apply only to some parameters, so they are enabled by their own condition
    // and not by box.valid alone.
    m_edits[1268]->setEnabled(box.localFields);
    m_edits[1269]->setEnabled(box.localFields);
    for (int id : {CurrentValue, InitialValue, LowerBound, UpperBound})
        m_edits[id]->setEnabled(box.valid);
    m_vary->setChecked(box.vary);
    m_normalize->setChecked(box.normalize);
    // The checks need both a valid row and the model's consent, while the edits above stay enabled
    // for any valid row.
    m_vary->setEnabled(box.valid && box.checksEnabled);
    m_normalize->setEnabled(box.valid && box.checksEnabled);
    m_buttons[RemoveParameter]->setText(Q(box.removeText));
    m_buttons[RemoveParameter]->setEnabled(box.valid);
}

void CNLSFDialog::ShowTotalIterations()
{
    m_fields[Iterations]->setText(QString::number(m_parts.fitting.state().results.iterations));
}

void CNLSFDialog::ShowFitStatistics()
{
    FitState& state = m_parts.fitting.state();
    const bool chi2 = state.options.errorsAreSd != 0;
    const FitStatisticsTexts t = FitStatisticsOf(state.results, chi2, m_model->variedCount());
    // Visibility is switched only when the option differs from what is shown. m_chi2Shown must
    // therefore change nowhere else, or both sets could end up on the same line.
    if (chi2 != m_chi2Shown) {
        m_chi2Shown = chi2;
        for (int id : {Sse, SsePerDf}) {
            m_fields[id]->setVisible(!chi2);
            m_fieldLabels[id]->setVisible(!chi2);
        }
        for (int id : {Chi2, Chi2PerDf, Chi2Probability}) {
            m_fields[id]->setVisible(chi2);
            m_fieldLabels[id]->setVisible(chi2);
        }
    }
    // Both sets of texts are written, including the hidden one, because OnCopyToInfoWindow reads
    // all of them and a later switch then shows current values.
    m_fields[Points]->setText(Q(t.points));
    m_fields[Degrees]->setText(Q(t.degrees));
    m_fields[Sse]->setText(Q(t.sse));
    m_fields[SsePerDf]->setText(Q(t.ssePerDf));
    m_fields[Chi2]->setText(Q(t.chi2));
    m_fields[Chi2PerDf]->setText(Q(t.chi2PerDf));
    m_fields[Chi2Probability]->setText(Q(t.chi2Probability));
}

void CNLSFDialog::ClearStatusText()
{
    // Only states from 10 up are reset. States 1 and 2 mark a refused entry, set in ReadBoxField,
    // and stay until that entry is put right.
    if (m_model->statusState() >= 10)
        m_model->SetStatusState(0);
    SetStatusText(std::string(), false);
}

// ---- Clicks.

void CNLSFDialog::OnFunctionRowChanged(int row)
{
    // Set before the refill, because FillDatasetGrid asks the model for the datasets of the
    // current function.
    m_model->SetCurrentFunction(row);
    FillDatasetGrid(-1);
}

void CNLSFDialog::OnFunctionCheck(int row)
{
    // The mark shows whether any dataset of the function is in use, not a setting of its own, so
    // it is read back from datasetsInUse after the toggle. When the model refuses, the mark stays
    // as it was; either way the row becomes current and its datasets are shown.
    if (m_model->ToggleFunctionUse(row))
        m_functionGrid->SetCheck(row, kUseColumn,
                                 m_parts.fitting.state().functions[static_cast<size_t>(row)].datasetsInUse > 0);
    OnFunctionRowChanged(row);
}

void CNLSFDialog::OnDatasetCheck(int row)
{
    if (m_model->ToggleDatasetUse(row)) {
        // Inverts the mark in the grid without asking the model, so the two must have agreed
        // before the click.
        m_datasetGrid->SetCheck(row, m_datasetGrid->GetColumnCount() - 1,
                                !m_datasetGrid->GetCheck(row, m_datasetGrid->GetColumnCount() - 1));
        const int k = m_model->currentFunction();
        // The function's mark may change along with this: switching off its only used dataset
        // takes datasetsInUse from 1 to 0 and clears the mark.
        m_functionGrid->SetCheck(k, kUseColumn,
                                 m_parts.fitting.state().functions[static_cast<size_t>(k)].datasetsInUse > 0);
    }
    m_model->SetCurrentDataset(row);
}

void CNLSFDialog::OnParameterCheck(int row)
{
    // Only this row and the count of varied parameters depend on the toggle, so the grid is not
    // refilled. The box is shown in any case, since the click also makes the row current.
    if (m_model->ToggleVary(row)) {
        ShowParameterRow(row);
        m_fields[Parameters]->setText(QString::number(m_model->variedCount()));
    }
    m_model->SetCurrentRow(row);
    ShowCurrentParameter();
}

bool CNLSFDialog::OnParameterEditEnded(int row, const std::string& text, bool endsSeries)
{
    const FitCellEdit result = m_model->CellEdited(row, text, endsSeries, m_parameterGrid->editSeriesCount() == 0);
    // The old status is cleared before the new one is set; in the other order a message about this
    // entry would vanish at once.
    if (result.clearStatus)
        SetStatusText(std::string(), false);
    if (!result.status.empty())
        SetStatusText(result.status, true);
    if (result.accepted) {
        // An accepted value is written again from the model, so the cell shows it in the program's
        // number format and not as typed. The box repeats it only when this row is the current
        // one.
        ShowParameterRow(row);
        if (row == m_model->currentRow())
            ShowCurrentParameter();
    }
    // Goes back to the grid as the answer of its endEdit callback; false tells it that the text
    // was not taken.
    return result.accepted;
}

void CNLSFDialog::ShowContextMenu(int grid, int row, const QPoint& global)
{
    QMenu menu(this);
    if (grid == FunctionGrid) {
        // The clicked row becomes current before the menu opens, because the commands take no row
        // and work on the current item. `row` must be a valid index: it is used directly on the
        // list of functions, which has the order of the grid.
        m_model->SetCurrentFunction(row);
        FillDatasetGrid(-1);
        const bool formula = m_parts.fitting.state().functions[static_cast<size_t>(row)].isFormula();
        menu.addAction(frame::TextById(formula ? RemoveFormulaItem : RemoveModelFunctionItem), this,
                       &CNLSFDialog::OnRemoveFunction);
    } else if (grid == DatasetGrid) {
        m_model->SetCurrentDataset(row);
        // The names are qualified because MenuCommand above has enumerators with the same names,
        // and the plain names would be ambiguous.
        menu.addAction(frame::TextById(fitDialogString::DatasetOptionsItem), this, &CNLSFDialog::OnDatasetOptions);
        menu.addAction(frame::TextById(fitDialogString::RemoveDatasetItem), this, &CNLSFDialog::OnRemoveDataset);
    } else {
        m_model->SetCurrentRow(row);
        ShowCurrentParameter();
        menu.addAction(frame::TextById(fitDialogString::RemoveParameterItem), this, &CNLSFDialog::OnRemoveParameter);
    }
    menu.exec(global);
}

// ---- The box's fields.

bool CNLSFDialog::ReadBoxField(int id)
{
    QLineEdit* field = m_edits[id];
    // Nothing to read counts as success, so a pending click may go on. The m_readingField guard
    // stops a second reading of the field when the error message of the first one takes the focus
    // away.
    if (m_readingField || !field->isModified() || m_model->boxUp())
        return true;
    m_readingField = true;
    double value = 0.0;
    const QString text = field->text();
    uint32_t name = id == CurrentValue ? CurrentValueName
        : id == InitialValue           ? InitialValueName
        : id == LowerBound             ? LowerBoundName
                                       : UpperBoundName;
    int result = 0;
    // An emptied bound field removes the bound. `value` then stays unused, and the setters below
    // get -DBL_MAX or DBL_MAX in its place. Blank text in the other two fields goes through the
    // number check like any entry.
    const bool removesBound = (id == LowerBound || id == UpperBound) && Blank(text);
    // Numbers are limited to the range from -1e150 to 1e150, so a typed bound cannot coincide with
    // DBL_MAX, about 1.8e308, which stands for no bound.
    if (!removesBound)
        result = frame::ReadNumberFromEdit(this, field, value, platform::loadString(name), 0, -1e150, "-1e150", 0,
                                           1e150, "1e150", platform::languageStrings().get(), 1, 1, 0, 1, nullptr);
    if (result != 0) {
        // After a refusal the field stays modified and the pending flag stays set, so the same
        // text is checked again the next time the field is left. Returning false also holds back
        // the button whose click caused the reading.
        m_model->SetStatusState(result == frame::entry::FormatErrorShown ? 2 : 1);
        *m_model->editPendingFlag() = 1;
        m_readingField = false;
        return false;
    }
    // Clears the marks 1 and 2 of an earlier refusal but keeps states from 10 up, which do not
    // come from this check.
    m_model->SetStatusState(m_model->statusState() >= 10 ? m_model->statusState() : 0);
    *m_model->editPendingFlag() = 0;
    field->setModified(false);
    const int row = m_model->currentRow();
    switch (id) {
    case CurrentValue:
        m_model->ClearMarks();
        // Only the current value has a column in the parameter grid, so only this case redraws a
        // row. The complement selects that single row: for row 2 it passes -3.
        if (m_model->SetParameterValue(row, value, true, true))
            FillParameterGrid(~row, 0);
        break;
    case InitialValue: m_model->SetInitialValue(value); break;
    case LowerBound: m_model->SetLowerBound(removesBound ? -DBL_MAX : value); break;
    default: m_model->SetUpperBound(removesBound ? DBL_MAX : value); break;
    }
    // Shows the number in the model's format, and shows the value actually stored if the setter
    // did not take it as typed. The guard is released only afterwards.
    ShowCurrentParameter();
    m_readingField = false;
    return true;
}

// ---- Commands.

void CNLSFDialog::OnAddFormula()
{
    if (m_model->RefuseWhileFitting())
        return;
    // The result of exec() is not needed: the dialog reports through the FitFunctionTarget calls
    // below, such as FunctionChosen, while it is still open. The model function dialog works in
    // the same way.
    CNLSF_NewFormula dialog(m_parts.graphs, m_parts.windows, this, this);
    dialog.exec();
}

void CNLSFDialog::OnAddModelFunction()
{
    if (m_model->RefuseWhileFitting())
        return;
    CNLSF_NewModelFunc dialog(m_parts.graphs, m_parts.windows, *this, this);
    dialog.exec();
}

void CNLSFDialog::FunctionChosen(int graph, int curve)
{
    // A curve that is already a fitting function is only selected, so the function grid is
    // refilled just for an appended one. The datasets are shown anew in both cases because the
    // current function may differ.
    const bool appended = m_model->AddFunction(graph, curve);
    if (appended)
        FillFunctionGrid();
    SelectFunctionRow(m_model->currentFunction());
    FillDatasetGrid(-1);
}

// Rewrites the names in place, leaving selection and scrolling alone. The rows must match the
// model's functions one to one.
void CNLSFDialog::RefreshFunctionNames()
{
    for (int k = 0; k < m_functionGrid->GetRowCount(); ++k)
        m_functionGrid->SetItemText(k, 2, m_model->FunctionName(k));
    // The box's formula field of a current local parameter.
    const FitParameterOfRow p = m_model->ParameterOfRow(m_model->currentRow());
    if (p.valid() && p.kind == FitParameterKind::Local)
        SetEditText(m_edits[1269], m_parts.graphs.formula(p.graph, p.formula).name);
}

int CNLSFDialog::currentGraph() const
{
    const int k = m_model->currentFunction();
    return k >= 0 ? m_parts.fitting.state().functions[static_cast<size_t>(k)].graph : -1;
}

bool CNLSFDialog::RemoveFunctionOf(int graph, int curve)
{
    const std::vector<FitFunction>& functions = m_parts.fitting.state().functions;
    for (int k = 0; k < static_cast<int>(functions.size()); ++k)
        if (functions[static_cast<size_t>(k)].graph == graph && functions[static_cast<size_t>(k)].curve == curve) {
            // RemoveFunction works on the current function, so the match is made current first.
            // The method returns right after the removal, since the loop's bounds and references
            // no longer fit the shortened list.
            m_model->SetCurrentFunction(k);
            // Not passed on: RefreshAfterRemoval, which the caller runs later, rebuilds the
            // parameters whether or not some went.
            bool parametersGone = false;
            return m_model->RemoveFunction(parametersGone);
        }
    return false;
}

void CNLSFDialog::RefreshAfterRemoval()
{
    // The functions come first, as FillDatasetGrid sets a mark in a function row, and the box
    // last, as it shows the row that is current after the removal.
    FillFunctionGrid();
    FillDatasetGrid(-1);
    FillParameterGrid(0);
    ShowCurrentParameter();
}

void CNLSFDialog::OnRemoveFunction()
{
    bool parametersGone = false;
    if (!m_model->RemoveFunction(parametersGone))
        return;
    FillFunctionGrid();
    FillDatasetGrid(-1);
    // The parameters are rebuilt only if some went with the function; otherwise the grid keeps its
    // scrolling and the box any text in it.
    if (parametersGone) {
        FillParameterGrid(0);
        ShowCurrentParameter();
    }
}

void CNLSFDialog::OnAddDataset()
{
    if (m_model->RefuseWhileFitting() || m_model->currentFunction() < 0)
        return;
    const FitFunction& function = m_parts.fitting.state().functions[static_cast<size_t>(m_model->currentFunction())];
    CNLSF_NewDataSet dialog(m_parts.graphs, function.graph, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Mode 1 relies on the model having appended the dataset at the end. When AddDataset declines,
    // the grid is left alone.
    if (m_model->AddDataset(dialog.chosenReference()))
        FillDatasetGrid(1);
}

void CNLSFDialog::OnDatasetOptions()
{
    const FitState& state = m_parts.fitting.state();
    // The options dialog lists the datasets of all functions, so it opens when any function has
    // one, even if the current function has none.
    const bool any = std::any_of(state.functions.begin(), state.functions.end(),
                                 [](const FitFunction& f) { return !f.datasets.empty(); });
    if (!any)
        return;
    // The dialog is read-only while a fit runs, whether this dialog started it or the host reports
    // one. The result of a read-only dialog is ignored even after OK.
    CDataSetOptDlg dialog(m_parts.fitting, m_parts.graphs, m_parts.host, m_parts.windows, m_parts.numberFormat,
                          m_model->fitting() || m_parts.host.fitRunning(), m_model->currentFunction(),
                          m_model->currentDataset(), this);
    if (dialog.exec() != QDialog::Accepted || dialog.readOnly())
        return;
    // The dialog may end on a dataset of another function. The function is set first because a
    // dataset index has meaning only within it, and the chosen dataset is selected after the grid
    // holds that function's rows.
    m_model->SetCurrentFunction(dialog.chosenFunction());
    FillFunctionGrid();
    FillDatasetGrid(-1);
    m_model->SetCurrentDataset(dialog.chosenDataset());
    m_datasetGrid->SelectRow(m_model->currentDataset());
    m_model->ResetFit();
}

void CNLSFDialog::OnRemoveDataset()
{
    if (!m_model->RemoveDataset())
        return;
    // Mode 0 suffices because the function, and with it the columns, stay the same.
    FillDatasetGrid(0);
}

void CNLSFDialog::OnNewParameters()
{
    if (m_model->RefuseWhileFitting())
        return;
    CNLSF_NewParm dialog(*m_model, m_parts.windows, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The grid is rebuilt and scrolled to the varied parameters.
    FillParameterGrid(0, -1);
    ShowCurrentParameter();
}

void CNLSFDialog::OnRemoveParameter()
{
    // The row is kept in a local variable because the removal may move the model's current row,
    // while the grid has to delete the old one.
    const int row = m_model->currentRow();
    if (row < 0 || !m_model->RemoveParameter(row))
        return;
    m_parameterGrid->DeleteRow(row);
    // Later rows move up by one and need new numbers. Of five rows with index 2 removed, indexes 2
    // and 3 are left behind the gap and become 3 and 4.
    for (int r = row; r < m_parameterGrid->GetRowCount(); ++r)
        m_parameterGrid->SetItemText(r, 0, platform::formatText(" %d ", {r + 1}));
    m_parameterGrid->SelectRow(m_model->currentRow());
    m_fields[Parameters]->setText(QString::number(m_model->variedCount()));
    ShowCurrentParameter();
}

void CNLSFDialog::OnRemoveAll()
{
    if (!m_model->RemoveAllParameters())
        return;
    FillParameterGrid(0);
    ShowCurrentParameter();
}

void CNLSFDialog::OnRestoreInitialValues()
{
    if (!m_model->RestoreInitialValues())
        return;
    // Every value may have changed but the set of parameters has not, so mode 3 rewrites the rows
    // without resizing the grid.
    FillParameterGrid(3);
    ShowCurrentParameter();
}

void CNLSFDialog::OnReplaceInitialValues()
{
    // Initial values appear in the box only, so the grid needs no redraw.
    if (m_model->ReplaceInitialValues())
        ShowCurrentParameter();
}

void CNLSFDialog::OnCopyToInfoWindow()
{
    FitReportFields fields;
    // The report is built from the displayed texts, so its numbers match the window to the last
    // digit. Columns 1, 3 and 5 are name, value and uncertainty.
    for (int row = 0; row < m_parameterGrid->GetRowCount(); ++row)
        fields.rows.push_back({m_parameterGrid->GetItemText(row, 1), m_parameterGrid->GetItemText(row, kValueColumn),
                               m_parameterGrid->GetItemText(row, 5)});
    fields.points = fieldText(Points);
    fields.parameters = fieldText(Parameters);
    fields.degrees = fieldText(Degrees);
    fields.sse = fieldText(Sse);
    fields.ssePerDf = fieldText(SsePerDf);
    fields.chi2 = fieldText(Chi2);
    fields.chi2PerDf = fieldText(Chi2PerDf);
    fields.chi2Probability = fieldText(Chi2Probability);
    fields.status = fieldText(Status);
    const FitState& state = m_parts.fitting.state();
    // Both the SSE and the chi-square texts are handed over, and errorsAreSd tells the report
    // which of them apply.
    fields.totalIterations = state.results.iterations;
    fields.errorsAreSd = state.options.errorsAreSd != 0;
    fields.time = LocalReportTime();
    const std::string report = BuildFitReport(fields);
    // appendReport is optional and may be empty, and calling an empty std::function would throw.
    if (!report.empty() && m_parts.appendReport)
        m_parts.appendReport(report);
}

void CNLSFDialog::OnGeneralOptions()
{
    // Remembered before the dialog opens, since it works on the same fitting state. The grid and
    // the statistics are redrawn only if this option has changed.
    const int32_t before = m_parts.fitting.state().options.errorsAreSd;
    CNLSFOptionsDialog dialog(m_parts.fitting, m_model->fitting() || m_parts.host.fitRunning(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (m_parts.fitting.state().options.errorsAreSd != before) {
        FillParameterGrid(0);
        ShowFitStatistics();
    }
}

int CNLSFDialog::IterationLimit(QComboBox* box) const
{
    const int index = box->currentIndex();
    // With nothing selected the index is -1 and the limit is 0; index 4 gives 50.
    return index >= 0 && index < static_cast<int>(std::size(kIterationLimits)) ? kIterationLimits[index] : 0;
}

// Locks or unlocks the entry controls around a fit. The model is told first, as FillParameterGrid
// and the cell editing ask it. The edits become read-only and are not disabled, so their values
// can still be selected and copied during the fit.
void CNLSFDialog::SetFittingControls(bool fitting)
{
    m_model->SetFitting(fitting);
    m_vary->setEnabled(!fitting && m_model->currentRow() >= 0);
    m_normalize->setEnabled(!fitting && m_model->currentRow() >= 0);
    for (int id : {CurrentValue, InitialValue, LowerBound, UpperBound})
        m_edits[id]->setReadOnly(fitting);
    m_lmLimit->setEnabled(!fitting);
    m_simplexLimit->setEnabled(!fitting);
}

void CNLSFDialog::OnStartStop()
{
    // The caption decides together with the run's state. Captions set by the worker arrive through
    // post() and can lag behind, so a click on "stop computing errors" after the worker has ended
    // is ignored and does not start a new fit.
    const std::string text = m_buttons[StartStop]->text().toStdString();
    const bool active = m_run->fitActive();
    if (text == platform::loadString(fitString::StopComputingErrors) && !active)
        return;
    // The final curves are a phase of their own that can be stopped although no fit is active any
    // more, so the phase is tested as well.
    if (active || m_parts.fitting.state().work.phase == FitWork::FinalCurves) {
        m_run->RequestFitStop();
        return;
    }
    if (text != platform::loadString(fitString::StartFitting))
        return;
    if (m_model->statusState() >= 10)
        ClearStatusText();
    // A close request left from an earlier run must not close the dialog at the end of this one.
    m_closeAfterStop = false;
    // The set-up stays open until the start's checks have passed: a refusal
    // leaves it as it was.
    if (m_run->StartFitting(IterationLimit(m_lmLimit), IterationLimit(m_simplexLimit)))
        SetFittingControls(true);
}

void CNLSFDialog::OnFitEnded()
{
    // The call was queued, so another fit may be active by the time it is served; that fit's
    // controls then stay locked.
    if (m_run->fitActive())
        return;
    // The run's own OnFitEnded stands on the left of || so that it is called even when
    // m_closeAfterStop is already true.
    const bool close = m_run->OnFitEnded() || m_closeAfterStop;
    // Unlocked before the refill, because FillParameterGrid updates the count of varied parameters
    // only while the model is not fitting.
    SetFittingControls(false);
    FillParameterGrid(1);
    ShowCurrentParameter();
    ShowTotalIterations();
    ShowFitStatistics();
    if (close)
        QDialog::reject();
}

// ---- Keys and closing.

void CNLSFDialog::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter reads a pending entry and does nothing more.
        if (auto* field = qobject_cast<QLineEdit*>(focusWidget()))
            ReadBoxField(static_cast<int>(field->objectName().toInt()));
        // Accepting the key here keeps it from QDialog, which would click a default button.
        event->accept();
        return;
    }
    CSizingDialog::keyPressEvent(event);
}

void CNLSFDialog::reject()
{
    // Escape and the close box take no typed or refused entry of the
    // current parameter's fields with them.
    if (m_run->fitActive()) {
        // The dialog stays open and only asks for the stop. Once the worker has ended, OnFitEnded
        // sees this flag and closes it, so the worker does not lose the object it reports to.
        m_closeAfterStop = true;
        m_run->RequestFitStop(true);
        return;
    }
    QDialog::reject();
}

// ---- The worker's reports, served on the window thread.

void CNLSFDialog::post(std::function<void()> task)
{
    // A queued call runs later in the thread of the dialog, in the order of posting, and is
    // dropped by Qt if the dialog has been destroyed by then. Tasks must therefore capture their
    // data by value, as the arguments of the report are gone when they run.
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

void CNLSFDialog::parametersChanged()
{
    post([this] {
        // A fit changes only varied parameters, so mode 1 leaves the other rows alone on each
        // report.
        FillParameterGrid(1);
        ShowCurrentParameter();
    });
}

void CNLSFDialog::iterationsChanged(int)
{
    // The argument is not used: the number is read from the fitting state when the call is served,
    // so reports that have piled up all show the latest count.
    post([this] { ShowTotalIterations(); });
}

void CNLSFDialog::statisticsChanged()
{
    post([this] { ShowFitStatistics(); });
}

void CNLSFDialog::buttonTextChanged(const std::string& text)
{
    post([this, text] { m_buttons[StartStop]->setText(Q(text)); });
}

void CNLSFDialog::statusTextChanged(const std::string& text)
{
    post([this, text] { SetStatusText(text, false); });
}

void CNLSFDialog::selectParameterRow(int kind, int index)
{
    post([this, kind, index] {
        // Kind -2 stands for a global parameter and -1 for a model parameter; any other value is
        // passed on to identify a local one. The identity is compared with the one
        // ShowParameterRow stored, and if no row has it the selection stays.
        const int32_t identity = kind == -2 ? GlobalRowIdentity(index)
            : kind == -1                    ? ModelRowIdentity(index)
                                            : LocalRowIdentity(index, kind);
        for (int row = 0; row < m_parameterGrid->GetRowCount(); ++row)
            if (m_parameterGrid->GetItemData(row, 0) == identity) {
                m_model->SetCurrentRow(row);
                m_parameterGrid->SelectRow(row);
                m_parameterGrid->EnsureRowVisible(row);
                ShowCurrentParameter();
                return;
            }
    });
}

// Not queued like the reports, because the caller needs the answer of the message box as the
// return value.
int CNLSFDialog::showMessage(const std::string& text, unsigned type)
{
    platform::MessageBoxRequest request;
    request.owner = static_cast<QWidget*>(this);
    request.text = text;
    request.type = type;
    return platform::showProgramMessageBox(std::move(request));
}

void CNLSFDialog::fitEnded()
{
    post([this] { OnFitEnded(); });
}

} // namespace analysis

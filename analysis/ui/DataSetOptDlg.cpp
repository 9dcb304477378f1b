/*
 * Lets the user set the fitting range, t range, time and error factors of each fitted dataset, one
 * grid row per dataset. The constructor builds the controls, fills the grid, selects a row and
 * only then connects the handlers. From there each change goes to FitDatasetOptions, and Show
 * rewrites the controls from a fresh view of the selected row. Number fields are read when they
 * are left, and a refusal kept in m_lastEntry holds back OK. In read-only mode the same dialog
 * displays the values but passes no change on.
 */
#include "analysis/ui/DataSetOptDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

#include "analysis/FitDialogStrings.h"
#include "analysis/FitGraphs.h"
#include "analysis/ui/FitControls.h"
#include "analysis/ui/NLSFNewDataSet.h"
#include "core/DialogLayoutSlots.h"
#include "core/FittingState.h"
#include "core/WindowState.h"
#include "frame/FrameStrings.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/FieldLeaving.h"
#include "frame/ui/LineEditNumber.h"
#include "platform/StringTable.h"
#include "tables/ui/GridCtrl.h"

namespace analysis {

namespace {

// Control identifiers.
enum Id {
    // Each value is both the key in m_controls and the number given to the widget when it is made,
    // so handlers can get from an identifier to its control.
    EntireCurve = 1155,
    AxisLink = 1156,
    StartLabel = 1204,
    RangeStart = 1146,
    EndLabel = 1205,
    RangeEnd = 1148,
    ScopeFunction = 1025,
    ScopeGraph = 1026,
    ScopeAll = 1019,
    AllTimes = 1157,
    TAxisLink = 1158,
    TAxisGraphs = 1289,
    FtLink = 1159,
    FtEntries = 1290,
    TStart = 1151,
    TEnd = 1152,
    Time = 1021,
    CurrentTime = 1291,
    RuleE = 1013, // 1013 .. 1016
    EConstantRadio = 1286,
    EConstant = 1192,
    EFactorRadio = 1287,
    EFactor = 1193,
    F = 1191,
    Z = 1293,
    SelectWeighting = 1473,
    Divide = 1160,
    FactorAll = 1024,
    FactorFunction = 1022,
    RangeGroup = 1339,
    TGroup = 1288,
    TimeGroup = 1292,
    FactorGroup = 1451,
};

// Counted from 0, this is the fifth column, "Use?". It shows a check mark set through SetCheck.
constexpr int kUseColumn = 4;

namespace datasetOptionsText {
// Several names here also occur among the control identifiers, which is why they sit in a
// namespace: EntireCurve is 6 as a text and 1155 as a control.
enum : uint32_t {
    NumberColumn = 1,
    GraphColumn,
    FunctionColumn,
    DatasetColumn,
    UseColumn,
    EntireCurve,
    AxisLink,
    TMin,
    TMax,
    ApplyLimits,
    TGroup,
    AllTimes,
    TAxisLink,
    FtLink,
    TimeGroup,
    T,
    CurrentTime,
    FactorGroup,
    RuleE,
    RuleF,
    RuleSqrt,
    RuleZ,
    E,
    TimesMean,
    F,
    Z,
    Select,
    Divide,
    ApplyFactors,
    AllDatasets,
    SameFunction,
};
} // namespace datasetOptionsText

const platform::StringEntry kDatasetOptionsEnglish[] = {
    {datasetOptionsText::NumberColumn, " No. "},
    {datasetOptionsText::GraphColumn, "Graph"},
    {datasetOptionsText::FunctionColumn, "Fitting function   "},
    {datasetOptionsText::DatasetColumn, "Fitted dataset   "},
    {datasetOptionsText::UseColumn, "Use?"},
    {datasetOptionsText::EntireCurve, "Entire curve"},
    {datasetOptionsText::AxisLink, "Fitting range coincides with the X axis range of the graph"},
    {datasetOptionsText::TMin, "tMin ="},
    {datasetOptionsText::TMax, "tMax ="},
    {datasetOptionsText::ApplyLimits, "Apply these t and x limits to:"},
    {datasetOptionsText::TGroup, "Range of t values of f(x,t) model function:"},
    {datasetOptionsText::AllTimes, "All t values"},
    {datasetOptionsText::TAxisLink, "t axis range of this graph:"},
    {datasetOptionsText::FtLink, "t range of this f(t) function:"},
    {datasetOptionsText::TimeGroup, "Time of f(x) free curve:"},
    {datasetOptionsText::T, "t ="},
    {datasetOptionsText::CurrentTime, "Current time of the graph"},
    {datasetOptionsText::FactorGroup, "Error factors of the selected dataset:"},
    {datasetOptionsText::RuleE, "1 / e"},
    {datasetOptionsText::RuleF, "1 / [f * (|y| + e)]"},
    {datasetOptionsText::RuleSqrt, "1 / sqrt(f * |y| + e)"},
    {datasetOptionsText::RuleZ, "1 / z"},
    {datasetOptionsText::E, "e ="},
    {datasetOptionsText::TimesMean, "* <|y|>"},
    {datasetOptionsText::F, "f ="},
    {datasetOptionsText::Z, "z ="},
    {datasetOptionsText::Select, "Select..."},
    {datasetOptionsText::Divide, "Divide SSE by the number of points"},
    {datasetOptionsText::ApplyFactors, "Apply these error factors to:"},
    {datasetOptionsText::AllDatasets, "All datasets"},
    {datasetOptionsText::SameFunction, "All datasets corresponding to the same fitting function"},
};

// Looks the texts up under this dialog's identifier. Some serve twice: tMin labels both the range
// and the t group, and "e =" both radio buttons.
const frame::DialogTexts DatasetOptionsText(CDataSetOptDlg::kDialogId, kDatasetOptionsEnglish);

} // namespace

// The order matters: the grid must exist before it is filled, and a row must be selected before
// Show, which does nothing without one. Connecting last keeps the filling and the first selection
// from calling back into the model.
CDataSetOptDlg::CDataSetOptDlg(FittingState& fitting, FitGraphs& graphs, ModelHost& host, WindowState& windows,
                               const std::string& numberFormat, bool readOnly, int function, int dataset,
                               QWidget* parent)
    : CSizingDialog(windows.dialogLayout(DialogLayoutSlot::FitDatasetOptions), parent)
    , m_model(std::make_unique<FitDatasetOptions>(fitting, graphs, host, numberFormat, readOnly, this))
    , m_graphs(graphs)
{
    using namespace fitDialogString;
    setWindowTitle(Q(platform::loadString(readOnly ? DatasetOptionsReadOnlyCaption : DatasetOptionsCaption)));
    Build();
    m_grid->SetColumns({DatasetOptionsText(datasetOptionsText::NumberColumn).toStdString(),
                        DatasetOptionsText(datasetOptionsText::GraphColumn).toStdString(),
                        DatasetOptionsText(datasetOptionsText::FunctionColumn).toStdString(),
                        DatasetOptionsText(datasetOptionsText::DatasetColumn).toStdString(),
                        DatasetOptionsText(datasetOptionsText::UseColumn).toStdString()});
    // Rows follow the model's numbering, so a grid row can be passed to the model as it is.
    m_grid->SetRowCount(m_model->rowCount());
    for (int i = 0; i < m_model->rowCount(); ++i) {
        const std::vector<std::string> cells = m_model->RowCells(i);
        for (int col = 0; col < static_cast<int>(cells.size()); ++col)
            m_grid->SetItemText(i, col, cells[static_cast<size_t>(col)]);
        m_grid->SetCheck(i, kUseColumn, m_model->RowUse(i));
    }
    m_grid->FitColumnWidths();
    // If the requested function and dataset have no row, the lookup gives a negative number and
    // the first row is taken instead.
    const int row = m_model->RowOf(function, dataset);
    m_model->Select(row >= 0 ? row : 0);
    // The grid follows what the model reports as selected rather than the row asked for.
    m_grid->SelectRow(m_model->selected());
    m_grid->EnsureRowVisible(m_model->selected());
    Connect();
    Show();
}

CDataSetOptDlg::~CDataSetOptDlg()
{
    // Leaving fields must not reach the model while the dialog goes.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->disconnect(this);
}

// Places all controls at fixed positions for a 640 by 642 dialog, records them in m_controls, and
// finally registers them for resizing. Connect and Show look controls up by identifier, so a new
// one has to be entered in the map here.
void CDataSetOptDlg::Build()
{
    resize(640, 642);
    m_grid = new tables::CGridCtrl(this);
    m_grid->setObjectName("15");
    m_grid->setGeometry(8, 8, 624, 130);
    // The second height takes up the remainder so that whole rows fill the grid. For a height of
    // 130 the row height is 26; with a frame of 1 the remainder is 128 % 26 = 24, which gives 50
    // and leaves 78, exactly three rows.
    const int rowHeight = m_grid->height() / 5;
    m_grid->SetRowHeights(rowHeight, rowHeight + (m_grid->height() - 2 * m_grid->frameWidth()) % rowHeight);
    // The grid is handed the address of m_pending, which ReadNumber sets to 1 while an entry is
    // refused and to 0 once it is accepted.
    m_grid->SetEditPendingFlag(&m_pending);
    // This and the next helpers make one kind of control each and enter it in the map under its
    // identifier.
    auto group = [&](int id, const QString& title, const QRect& place) {
        auto* box = new QGroupBox(title, this);
        box->setObjectName(QString::number(id));
        box->setGeometry(place);
        m_controls[id] = box;
    };
    auto label = [&](int id, const QString& text, const QRect& place) {
        m_controls[id] = MakeLabel(this, id, text, place);
    };
    auto edit = [&](int id, const QRect& place) { m_controls[id] = MakeEdit(this, id, place); };
    auto check = [&](int id, const QString& text, const QRect& place) {
        m_controls[id] = MakeCheck(this, id, text, place);
    };
    auto radio = [&](int id, const QString& text, const QRect& place) {
        m_controls[id] = MakeRadio(this, id, text, place);
    };
    // The title stays empty here because it depends on the selected dataset; Show sets it.
    group(RangeGroup, QString(), {8, 146, 624, 138});
    check(EntireCurve, DatasetOptionsText(datasetOptionsText::EntireCurve), {18, 166, 150, 20});
    check(AxisLink, DatasetOptionsText(datasetOptionsText::AxisLink), {176, 166, 450, 20});
    label(StartLabel, DatasetOptionsText(datasetOptionsText::TMin), {18, 194, 50, 20});
    edit(RangeStart, {70, 192, 150, 22});
    label(EndLabel, DatasetOptionsText(datasetOptionsText::TMax), {240, 194, 50, 20});
    edit(RangeEnd, {292, 192, 150, 22});
    label(1450, DatasetOptionsText(datasetOptionsText::ApplyLimits), {18, 220, 210, 20});
    // The three scope boxes get their wording from the view too, since it varies with the row.
    check(ScopeFunction, "", {230, 218, 396, 20});
    check(ScopeGraph, "", {230, 238, 396, 20});
    check(ScopeAll, "", {230, 258, 396, 20});
    group(TGroup, DatasetOptionsText(datasetOptionsText::TGroup), {8, 290, 624, 102});
    check(AllTimes, DatasetOptionsText(datasetOptionsText::AllTimes), {18, 310, 130, 20});
    // This label and 1265 have no named identifier, yet Show refers to both numbers to grey them
    // with the t group.
    label(1264, DatasetOptionsText(datasetOptionsText::TMin), {160, 310, 46, 20});
    edit(TStart, {208, 308, 140, 22});
    label(1265, DatasetOptionsText(datasetOptionsText::TMax), {360, 310, 46, 20});
    edit(TEnd, {408, 308, 140, 22});
    check(TAxisLink, DatasetOptionsText(datasetOptionsText::TAxisLink), {18, 336, 200, 20});
    m_controls[TAxisGraphs] = MakeCombo(this, TAxisGraphs, {220, 334, 400, 22});
    check(FtLink, DatasetOptionsText(datasetOptionsText::FtLink), {18, 362, 200, 20});
    m_controls[FtEntries] = MakeCombo(this, FtEntries, {220, 360, 400, 22});
    group(TimeGroup, DatasetOptionsText(datasetOptionsText::TimeGroup), {8, 398, 624, 50});
    label(1266, DatasetOptionsText(datasetOptionsText::T), {18, 420, 30, 20});
    edit(Time, {50, 418, 150, 22});
    check(CurrentTime, DatasetOptionsText(datasetOptionsText::CurrentTime), {220, 420, 300, 20});
    group(FactorGroup, DatasetOptionsText(datasetOptionsText::FactorGroup), {8, 454, 624, 146});
    radio(RuleE, DatasetOptionsText(datasetOptionsText::RuleE), {18, 474, 100, 20});
    // The four rule buttons have consecutive identifiers, so a rule number from 0 to 3 is added to
    // RuleE; rule 2, the square root, is 1015.
    radio(RuleE + 1, DatasetOptionsText(datasetOptionsText::RuleF), {120, 474, 170, 20});
    radio(RuleE + 2, DatasetOptionsText(datasetOptionsText::RuleSqrt), {292, 474, 180, 20});
    radio(RuleE + 3, DatasetOptionsText(datasetOptionsText::RuleZ), {474, 474, 80, 20});
    radio(EConstantRadio, DatasetOptionsText(datasetOptionsText::E), {18, 500, 50, 20});
    edit(EConstant, {70, 498, 110, 22});
    radio(EFactorRadio, DatasetOptionsText(datasetOptionsText::E), {196, 500, 50, 20});
    edit(EFactor, {248, 498, 110, 22});
    label(1452, DatasetOptionsText(datasetOptionsText::TimesMean), {362, 500, 60, 20});
    label(1453, DatasetOptionsText(datasetOptionsText::F), {440, 500, 30, 20});
    edit(F, {472, 498, 140, 22});
    label(1472, DatasetOptionsText(datasetOptionsText::Z), {18, 528, 30, 20});
    // This field is not among those Connect reads on leaving; the weighting dataset changes
    // through the Select button.
    m_controls[Z] = MakeEdit(this, Z, {50, 526, 300, 22}, true);
    m_controls[SelectWeighting] =
        MakeButton(this, SelectWeighting, DatasetOptionsText(datasetOptionsText::Select), {356, 524, 90, 26});
    check(Divide, DatasetOptionsText(datasetOptionsText::Divide), {18, 552, 300, 20});
    label(1454, DatasetOptionsText(datasetOptionsText::ApplyFactors), {18, 574, 190, 20});
    check(FactorAll, DatasetOptionsText(datasetOptionsText::AllDatasets), {212, 574, 110, 20});
    check(FactorFunction, DatasetOptionsText(datasetOptionsText::SameFunction), {326, 574, 300, 20});
    // OK and Cancel have the identifiers 1 and 2 and take their texts from the shared ones, not
    // from the table above.
    m_controls[1] = MakeButton(this, 1, DatasetOptionsText.shared(frame::ids::ButtonOk), {456, 608, 84, 26});
    m_controls[2] = MakeButton(this, 2, DatasetOptionsText.shared(frame::ids::ButtonCancel), {548, 608, 84, 26});
    frame::MakeDismissButton(*static_cast<QPushButton*>(m_controls[2]));
    // The group boxes are siblings of the controls drawn inside them, not their parents. They must
    // lie lowest, or they could cover the controls and catch their clicks.
    for (int id : {RangeGroup, TGroup, TimeGroup, FactorGroup})
        m_controls[id]->lower();

    // Everything keeps its distance from the bottom; the grid grows.
    using namespace frame::anchor;
    // One index serves the controls and the grid, and its final value becomes controlCount, so
    // additions belong before that assignment and before SetupLayout.
    int index = 0;
    for (const auto& [id, widget] : m_controls)
        AddControl(Start, Start, End, End, index, widget);
    AddControl(Start, End, Start, End, index, m_grid);
    layout().controlCount = static_cast<int16_t>(index);
    SetupLayout();
}

// Uses find so that an unknown identifier gives null and leaves the map unchanged; the [] operator
// would insert an empty entry.
QWidget* CDataSetOptDlg::control(int id) const
{
    const auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second;
}

// Wires the grid, buttons, lists and number fields to the model. Nearly all handlers have the same
// shape: change the model, then call Show, so that dependent controls are enabled or greyed at
// once.
void CDataSetOptDlg::Connect()
{
    tables::CGridCtrl::Callbacks callbacks;
    callbacks.rowChanged = [this](int row) {
        m_model->Select(row);
        Show();
    };
    callbacks.checkClicked = [this](int row, int col) {
        // Clicks in other columns are ignored, and so is the use mark in a read-only dialog.
        if (col != kUseColumn || m_model->readOnly())
            return;
        m_model->ToggleUse(row);
        // The mark is read back from the model instead of being flipped here, so the grid shows
        // what the model really holds.
        m_grid->SetCheck(row, kUseColumn, m_model->RowUse(row));
    };
    m_grid->SetCallbacks(std::move(callbacks));
    // Check boxes, radio buttons and push buttons all derive from QAbstractButton, so one helper
    // connects them. The change is moved into the handler because it must outlive this call.
    auto clicked = [this](int id, std::function<void()> change) {
        auto* button = static_cast<QAbstractButton*>(m_controls[id]);
        connect(button, &QAbstractButton::clicked, this, [this, change = std::move(change)] {
            // The field the click left is read first; its refusal stands.
            if (m_showing || !frame::LeavingCheck::RunPendingIn(*this))
                return;
            change();
            Show();
        });
    };
    FitDatasetOptions& m = *m_model;
    clicked(EntireCurve, [&m] { m.ToggleEntireCurve(); });
    clicked(AxisLink, [&m] { m.ToggleAxisLink(); });
    // The scopes are numbered from 1, and Show marks a box when the view's scope equals its
    // position plus one.
    clicked(ScopeFunction, [&m] { m.ChooseScope(1); });
    clicked(ScopeGraph, [&m] { m.ChooseScope(2); });
    clicked(ScopeAll, [&m] { m.ChooseScope(3); });
    clicked(AllTimes, [&m] { m.ToggleAllTimes(); });
    clicked(TAxisLink, [&m] { m.ToggleTAxisLink(); });
    clicked(FtLink, [&m] { m.ToggleFtLink(); });
    clicked(CurrentTime, [&m] { m.ToggleCurrentTime(); });
    // The rule is captured by value; the loop variable is gone when the button is clicked.
    for (int rule = 0; rule < 4; ++rule)
        clicked(RuleE + rule, [&m, rule] { m.SetRule(rule); });
    // Mode 0 takes e as a plain constant, mode 1 as a multiple of the mean of |y|, as the texts
    // beside the two fields say.
    clicked(EConstantRadio, [&m] { m.SetEMode(0); });
    clicked(EFactorRadio, [&m] { m.SetEMode(1); });
    clicked(Divide, [&m] { m.ToggleDivide(); });
    clicked(FactorAll, [&m] { m.ChooseFactorScope(1); });
    clicked(FactorFunction, [&m] { m.ChooseFactorScope(2); });
    clicked(SelectWeighting, [this] { OnSelectWeighting(); });
    // OK goes through the same helper, so a pending field is read before OnOk runs and a refused
    // one stops it.
    clicked(1, [this] { OnOk(); });
    // Cancel is connected directly, without the pending check, so that a refused entry cannot keep
    // the user from leaving.
    connect(static_cast<QPushButton*>(m_controls[2]), &QPushButton::clicked, this, [this] { QDialog::reject(); });
    // The activated signal comes from the user only, so refilling the lists in Show does not
    // choose an entry.
    connect(static_cast<QComboBox*>(m_controls[TAxisGraphs]), &QComboBox::activated, this, [this](int entry) {
        m_model->ChooseTAxisGraph(entry);
        Show();
    });
    connect(static_cast<QComboBox*>(m_controls[FtEntries]), &QComboBox::activated, this, [this](int entry) {
        m_model->ChooseFtEntry(entry);
        Show();
    });
    // All of these have an entry in the table of ReadNumber, which is what turns the identifier
    // into a model field.
    for (int id : {RangeStart, RangeEnd, TStart, TEnd, Time, EConstant, EFactor, F}) {
        auto* field = static_cast<QLineEdit*>(m_controls[id]);
        frame::CheckWhenLeftForItsDialog(*field, [this, id] { return ReadNumber(id); });
    }
}

// Reads one number field into the model. True means that nothing stands in the way, including when
// there was nothing to read; false means the entry was refused and the model kept its old value.
bool CDataSetOptDlg::ReadNumber(int id)
{
    // Each number field: what it sets, its names in messages (in a graph of
    // time functions and in one of coordinate functions) and whether it may
    // not be negative.
    struct NumberField {
        int id;
        FitDatasetField field;
        const char* timeName;
        const char* coordinateName;
        bool factor;
    };
    // Both e fields set the same model field E and differ only in the name used in messages. The t
    // fields and the time have the same name in either kind of graph.
    static constexpr NumberField kFields[] = {
        {RangeStart, FitDatasetField::RangeStart, "tMin", "xMin", false},
        {RangeEnd, FitDatasetField::RangeEnd, "tMax", "xMax", false},
        {TStart, FitDatasetField::TStart, "tMin", "tMin", false},
        {TEnd, FitDatasetField::TEnd, "tMax", "tMax", false},
        {Time, FitDatasetField::Time, "t", "t", false},
        {EConstant, FitDatasetField::E, "e", "e", true},
        {EFactor, FitDatasetField::E, "e / <|y|>", "e / <|y|>", true},
        {F, FitDatasetField::F, "f", "f", true},
    };
    auto* edit = static_cast<QLineEdit*>(m_controls[id]);
    const auto found =
        std::find_if(std::begin(kFields), std::end(kFields), [id](const NumberField& f) { return f.id == id; });
    // Unknown identifiers, nested calls, texts being written by Show, unchanged fields and
    // read-only dialogs all count as nothing to read. A refused field stays modified, so it is
    // read again next time.
    if (found == std::end(kFields) || m_reading || m_showing || !edit->isModified() || m_model->readOnly())
        return true;
    // Focus may move while the entry is being read and ask for another reading; the flag makes
    // such a nested call return at once.
    m_reading = true;
    // The start of the range is called tMin for an FtDataset and xMin for the other kinds.
    const std::string name = m_model->kind() == FtDataset ? found->timeName : found->coordinateName;
    double value = 0.0;
    // Error factors have 0 as lower bound, other numbers -1e150. An entry of -1 is thus below the
    // limit for f but within it for the start of the range.
    m_lastEntry = frame::ReadNumberFromEdit(this, edit, value, name, 0, found->factor ? 0.0 : -1e150,
                                            found->factor ? "0" : "-1e150", 0, 1e150, "1e150",
                                            platform::languageStrings().get(), 1, 1, 0, 1, nullptr);
    m_pending = m_lastEntry != 0 ? 1 : 0;
    if (m_lastEntry == 0) {
        // Clearing the mark keeps the same text from being entered again when the field is left a
        // second time.
        edit->setModified(false);
        m_model->SetField(found->field, value);
    }
    m_reading = false;
    return m_lastEntry == 0;
}

// Opens the dataset choice with the row's graph, its fitted dataset and its present weighting
// dataset, and stores the choice only when that dialog is accepted. The caller's click helper
// calls Show afterwards, so the new name appears without a call here.
void CDataSetOptDlg::OnSelectWeighting()
{
    // The selection is checked first because selectedDataset is used right after and needs a
    // selected row.
    if (m_model->readOnly() || m_model->selected() < 0)
        return;
    const DATASETFITDATA& d = m_model->selectedDataset();
    FitWeightingChoice choice;
    choice.graph = m_model->graphOf(m_model->selected());
    choice.reference = d.dataset;
    choice.weighting = d.weightingDataset;
    CNLSF_NewDataSet dialog(m_graphs, choice, this);
    if (dialog.exec() == QDialog::Accepted)
        m_model->SetWeighting(dialog.chosenReference());
}

// Rewrites the controls from one view of the selected row, so the texts, marks and enabled states
// belong to the same moment. In several places a general setting is followed by a narrower one,
// and the later call decides.
void CDataSetOptDlg::Show()
{
    if (m_model->selected() < 0)
        return;
    // While this is set, the click helper and ReadNumber ignore what the rewriting triggers.
    m_showing = true;
    const FitDatasetView v = m_model->View();
    const bool editable = !m_model->readOnly();
    auto checkBox = [this](int id) { return static_cast<QCheckBox*>(m_controls[id]); };
    auto radioButton = [this](int id) { return static_cast<QRadioButton*>(m_controls[id]); };
    auto field = [this](int id) { return static_cast<QLineEdit*>(m_controls[id]); };
    static_cast<QGroupBox*>(m_controls[RangeGroup])->setTitle(Q(v.rangeGroup));
    checkBox(EntireCurve)->setChecked(v.entireCurve);
    checkBox(AxisLink)->setText(Q(v.axisLinkText));
    checkBox(AxisLink)->setChecked(v.axisLink);
    checkBox(AxisLink)->setEnabled(editable);
    static_cast<QLabel*>(m_controls[StartLabel])->setText(Q(v.startLabel));
    static_cast<QLabel*>(m_controls[EndLabel])->setText(Q(v.endLabel));
    SetEditText(field(RangeStart), v.rangeStart);
    SetEditText(field(RangeEnd), v.rangeEnd);
    // The range can be typed only where the view allows it, even in an editable dialog.
    field(RangeStart)->setEnabled(editable && v.rangeEditable);
    field(RangeEnd)->setEnabled(editable && v.rangeEditable);
    const int scopeIds[] = {ScopeFunction, ScopeGraph, ScopeAll};
    for (int s = 0; s < 3; ++s) {
        checkBox(scopeIds[s])->setText(Q(v.scopeTexts[static_cast<size_t>(s)]));
        checkBox(scopeIds[s])->setChecked(v.scope == s + 1);
    }
    // The t range of an f(x,t) dataset.
    checkBox(AllTimes)->setChecked(v.allTimes);
    checkBox(TAxisLink)->setChecked(v.tAxisLink);
    checkBox(FtLink)->setChecked(v.ftLink);
    SetEditText(field(TStart), v.tStart);
    SetEditText(field(TEnd), v.tEnd);
    auto* graphsBox = static_cast<QComboBox*>(m_controls[TAxisGraphs]);
    auto* ftBox = static_cast<QComboBox*>(m_controls[FtEntries]);
    // Both lists are emptied and filled anew because their entries depend on the selected row. The
    // choices are set after the filling, since an index needs its item to exist.
    graphsBox->clear();
    ftBox->clear();
    for (const std::string& entry : v.tAxisGraphs)
        graphsBox->addItem(Q(entry));
    for (const std::string& entry : v.ftEntries)
        ftBox->addItem(Q(entry));
    graphsBox->setCurrentIndex(v.tAxisGraphChoice);
    ftBox->setCurrentIndex(v.ftChoice);
    // The casts give the list a single type, as 1264 and 1265 are plain numbers and a braced list
    // of mixed types would not compile. This loop sets the state of the whole t group; the lines
    // after it refine single controls and must stay behind it.
    for (int id : {int(AllTimes), int(TStart), int(TEnd), int(TAxisLink), int(TAxisGraphs), int(FtLink), int(FtEntries),
                   1264, 1265})
        m_controls[id]->setEnabled(editable && v.tGroup);
    field(TStart)->setEnabled(editable && v.tGroup && v.tEditable);
    field(TEnd)->setEnabled(editable && v.tGroup && v.tEditable);
    checkBox(TAxisLink)->setEnabled(editable && v.tGroup && v.tAxisLinkEnabled);
    // The graph list follows its own check box: it can be used only while the t axis link is on.
    // The list of f(t) functions does the same with its link.
    graphsBox->setEnabled(editable && v.tAxisLink);
    checkBox(FtLink)->setEnabled(editable && v.tGroup && v.ftLinkEnabled);
    ftBox->setEnabled(editable && v.ftLink);
    // The time of an f(x) free curve.
    SetEditText(field(Time), v.time);
    checkBox(CurrentTime)->setChecked(v.currentTime);
    checkBox(CurrentTime)->setEnabled(editable && v.timeGroup);
    // The time can be typed only for a dataset that has one and only while the view leaves it
    // editable.
    field(Time)->setEnabled(editable && v.timeGroup && v.timeEditable);
    // Error factors.
    for (int rule = 0; rule < 4; ++rule) {
        radioButton(RuleE + rule)->setChecked(v.rule == rule);
        radioButton(RuleE + rule)->setEnabled(editable);
    }
    // Rule 3 is 1 / z and has no e, so both e modes lose their mark and are greyed. With rule 2
    // and mode 1, by contrast, the fields for e / <|y|> and f are open and the Select button is
    // greyed.
    const bool rule3 = v.rule == 3;
    radioButton(EConstantRadio)->setChecked(!rule3 && v.eMode == 0);
    radioButton(EFactorRadio)->setChecked(!rule3 && v.eMode == 1);
    radioButton(EConstantRadio)->setEnabled(editable && !rule3);
    radioButton(EFactorRadio)->setEnabled(editable && !rule3);
    SetEditText(field(EConstant), v.eConstant);
    SetEditText(field(EFactor), v.eFactor);
    field(EConstant)->setEnabled(editable && !rule3 && v.eMode == 0);
    field(EFactor)->setEnabled(editable && !rule3 && v.eMode == 1);
    SetEditText(field(F), v.f);
    // Only the formulas of rules 1 and 2 contain f.
    field(F)->setEnabled(editable && (v.rule == 1 || v.rule == 2));
    SetEditText(field(Z), v.z);
    // The weighting field does not depend on editable, so its text stays enabled in a read-only
    // dialog, while the Select button beside it is greyed.
    field(Z)->setEnabled(rule3);
    m_controls[SelectWeighting]->setEnabled(editable && rule3);
    checkBox(Divide)->setChecked(v.divide);
    checkBox(Divide)->setEnabled(editable);
    checkBox(FactorAll)->setChecked(v.factorScope == 1);
    checkBox(FactorFunction)->setChecked(v.factorScope == 2);
    checkBox(FactorAll)->setEnabled(editable && v.factorScopeEnabled);
    checkBox(FactorFunction)->setEnabled(editable && v.factorScopeEnabled);
    // These boxes have no further condition, so being editable is enough.
    for (int id : {EntireCurve, ScopeFunction, ScopeGraph, ScopeAll})
        m_controls[id]->setEnabled(editable);
    m_showing = false;
}

// Gives the function of the selected row, or -1 without a selection, so a caller can carry on with
// the dataset chosen here.
int CDataSetOptDlg::chosenFunction() const
{
    return m_model->selected() >= 0 ? m_model->row(m_model->selected()).function : -1;
}

int CDataSetOptDlg::chosenDataset() const
{
    return m_model->selected() >= 0 ? m_model->row(m_model->selected()).dataset : -1;
}

// Closes the dialog only when the last number read was accepted and the model accepts the
// settings; otherwise it stays open with the focus on a field to correct.
void CDataSetOptDlg::OnOk()
{
    // A read-only dialog has nothing to store, so OK ends it just as Cancel does.
    if (m_model->readOnly()) {
        QDialog::reject();
        return;
    }
    // Enter can press OK while the cursor is still in a field, which is then read here. The object
    // name holds the control identifier as text; a name that is no number gives 0, which matches
    // no field.
    if (auto* field = qobject_cast<QLineEdit*>(focusWidget()))
        ReadNumber(field->objectName().toInt());
    // The code of the last reading is checked, not the result of the call above, so an earlier
    // refusal also keeps the dialog open.
    if (m_lastEntry != 0)
        return;
    FitOptionsRefusal refusal = FitOptionsRefusal::None;
    if (m_model->Ok(refusal)) {
        accept();
        return;
    }
    // The model tells which kind of value it refused. For e the mode of the selected dataset
    // decides between the two fields: a nonzero mode leads to EFactor, zero to EConstant. Any
    // refusal other than f or e leads to the start of the range.
    const int focus = refusal == FitOptionsRefusal::FField ? F
        : refusal == FitOptionsRefusal::EField             ? (m_model->selectedDataset().eMode ? EFactor : EConstant)
                                                           : RangeStart;
    m_controls[focus]->setFocus();
}

} // namespace analysis

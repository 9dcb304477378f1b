/*
 * Builds the page of simulation algorithm settings and keeps its controls in step with the sheet's
 * records. The constructor makes the edits and buttons, files them in maps under their control
 * ids, and then lays them out by looking those ids up, so creation has to come before layout.
 * ShowValues carries data from the records to the controls; OnFieldKillFocus, OnButton and
 * OnLayerSelected carry the user's input back. Record 0 supplies the values of the whole system,
 * while m_shownLayer picks the record for the node grid. The buttons are never trusted to hold
 * state: after a click they are set again from the records.
 */
#include "editor/ui/AlgorithmPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/AlgorithmSettings.h"
#include "editor/FunctionNames.h"
#include "editor/ui/PageControls.h"

namespace {

using namespace editor::algorithm;

// The label of each edit that has one.
const std::map<uint32_t, uint32_t> kLabelOf = {
    {1044, 1045}, {1046, 1047}, {1052, 1053}, {1058, 1496}, {1048, 1049}, {1055, 1459},
    {1056, 1461}, {1062, 1051}, {1345, 1346}, {1431, 1348}, {1406, 1495},
};
// Texts of the dialog that have no control of their own.
constexpr uint32_t kRatiosText = 1910, kMaxRText = 1911, kReferenceText = 1912, kSmoothEveryText = 1913,
                   kLeftText = 1914, kRightText = 1915, kGridBox = 1916, kThreadsBox = 1917, kSeconds = 1918;

} // namespace

// The texts are added before any control is made, because the labels and buttons further down are
// created from an id alone and take their wording from this list.
CAlgorithmPage::CAlgorithmPage(PageSheet& sheet)
    : CParmPage(sheet, kDialogId, "CAlgorithmPage")
{
    editor::RegisterAlgorithmStrings();
    AddControlTexts({
        {1045, "Maximum relative change of concentrations during one time step of simulation (maxChange)"},
        {1047, "Maximum time step of simulation (dtMax)"},
        {1053, "Maximum graph time step (dtMax_graph)"},
        {1496, "Minimum ratio of the simulated process duration and the graph time step (minR_graph)"},
        {1049,
         "The factor f for calculation of threshold concentration (if n < f * nMax, then n is assumed to be "
         "0)  (f)"},
        {1459, "The stationarity criterion: minimum value of the adaptive exponential smoothing factor (alphaMin)"},
        {1461,
         "Interval between time values used to calculate values of external voltage or exposure intensity "
         "according to corresponding time dependences (interval)"},
        {1051, "The maximum duration of transition of the system to a stationary state (maxTime)"},
        {1346, "Initial number of nodes in the layer (nX1)"},
        {1348, "Ratio of maximum and minimum intervals (dxR1)"},
        {1495, "Number of simulation threads (nThreads)"},
        {kRatiosText, "Minimum and maximum ratios of graph time step and sim. time step:   minR= "},
        {kMaxRText, "maxR= "},
        {kReferenceText,
         "The maximum relative change of concentrations at each node must be defined relative to "
         "carriers or traps whose charge density at that node:"},
        {kGreatest, "is greatest"},
        {kFastest, "varies fastest"},
        {kSmoothEveryText, "Smooth carrier concentrations every"},
        {1508, "time steps (if =0, then no smoothing).                     Concentration smoothing method:"},
        {kThreePoint, "three-point"},
        {kFivePoint, "five-point"},
        {kSmoothRates, "Smooth time dependences of concentration rates"},
        {kStopWhenStationary, "Stop simulation upon reaching stationary state."},
        {kSequence,
         "Calculate a sequence of stationary states corresponding to several constant values of external "
         "voltage and/or illumination intensity"},
        {kLayerLabel, "Selected layer:"},
        {kGridBox, "Adjacent node interval calculation parameters:"},
        {kLeftText, "Interval between two leftmost nodes is:"},
        {kRightText, "Interval between two rightmost nodes is:"},
        {kLeftMaximum, "maximum"},
        {kLeftMinimum, "minimum"},
        {kRightMaximum, "maximum"},
        {kRightMinimum, "minimum"},
        {kThreadsBox, "Multithreading parameters:"},
        {kOptimise, "Optimize the number of simulation threads"},
        {kConstantThreads, "Use constant number of simulation threads"},
        {kSeconds, "s"},
    });
    // Edits come from the field table, so the ids used in the layout below must all be present
    // there. An edit gets its own label when kLabelOf has an entry, as 1044 has with 1045; 1050,
    // 1054 and 1403 have none and sit inside rows of text instead.
    for (const editor::AlgorithmField& field : editor::AlgorithmFields()) {
        CParmEdit* edit = MakeEdit(field.control);
        m_fields[field.control] = edit;
        // The id is copied so that the callback can capture it by value; the loop variable is gone
        // by the time focus leaves the edit.
        const uint32_t control = field.control;
        edit->onKillFocus = [this, control] { OnFieldKillFocus(control); };
        if (auto label = kLabelOf.find(control); label != kLabelOf.end()) {
            m_labels[control] = MakeLabel(label->second);
            m_labels[control]->setWordWrap(true);
        }
    }
    // Gives a button its text and object name, files it under its id and routes its clicks to
    // OnButton.
    auto button = [this](QAbstractButton* b, uint32_t id) {
        b->setText(ControlText(id));
        b->setObjectName(QString::number(id));
        // Qt makes radio buttons with the same parent exclude each other. The pairs for the
        // reference carrier and for the smoothing method share the page as parent, so checking one
        // pair would uncheck the other. With this off, the page itself must keep each pair
        // consistent, and a click on a checked radio unchecks it until the stored value is shown
        // again.
        if (auto* radio = qobject_cast<QRadioButton*>(b))
            radio->setAutoExclusive(false);
        m_buttons[id] = b;
        // Qt emits clicked for a user's click but not for setChecked, so showing values through
        // Check does not come back into OnButton.
        connect(b, &QAbstractButton::clicked, this, [this, id](bool checked) { OnButton(id, checked); });
        return b;
    };
    for (uint32_t id : {kGreatest, kFastest, kThreePoint, kFivePoint, kLeftMaximum, kLeftMinimum, kRightMaximum,
                        kRightMinimum, kOptimise, kConstantThreads})
        button(new QRadioButton, id);
    for (uint32_t id : {kSmoothRates, kStopWhenStationary, kSequence})
        button(new QCheckBox, id);

    auto* grid = new QGridLayout;
    int row = 0;
    // Puts a label over columns 0 to 2, its edit in column 3 and, on request, the unit in column
    // 4, then moves to the next row. It fits just the edits listed in kLabelOf, since operator[]
    // would add a null label for another id.
    auto labelled = [&](uint32_t edit, bool seconds) {
        grid->addWidget(m_labels[edit], row, 0, 1, 3);
        grid->addWidget(m_fields[edit], row, 3);
        if (seconds)
            grid->addWidget(MakeLabel(kSeconds), row, 4);
        ++row;
    };
    labelled(1044, false);
    labelled(1046, true);
    auto* ratios = new QHBoxLayout;
    ratios->addWidget(MakeLabel(kRatiosText));
    ratios->addWidget(m_fields[1054]);
    ratios->addWidget(MakeLabel(kMaxRText));
    ratios->addWidget(m_fields[1050]);
    ratios->addStretch();
    grid->addLayout(ratios, row++, 0, 1, 5);
    labelled(1052, true);
    labelled(1058, false);
    auto* reference = MakeLabel(kReferenceText);
    reference->setWordWrap(true);
    grid->addWidget(reference, row, 0, 1, 3);
    grid->addWidget(m_buttons[kGreatest], row, 3);
    // The text and both radios share one row, so the row number advances with the last of the
    // three.
    grid->addWidget(m_buttons[kFastest], row++, 4);
    labelled(1048, false);
    auto* smoothing = new QHBoxLayout;
    smoothing->addWidget(MakeLabel(kSmoothEveryText));
    smoothing->addWidget(m_fields[1403]);
    smoothing->addWidget(MakeLabel(1508));
    smoothing->addWidget(m_buttons[kThreePoint]);
    smoothing->addWidget(m_buttons[kFivePoint]);
    smoothing->addStretch();
    grid->addLayout(smoothing, row++, 0, 1, 5);
    grid->addWidget(m_buttons[kSmoothRates], row++, 0, 1, 5);
    grid->addWidget(m_buttons[kStopWhenStationary], row++, 0, 1, 5);
    labelled(1055, false);
    grid->addWidget(m_buttons[kSequence], row++, 0, 1, 5);
    labelled(1056, true);
    labelled(1062, true);
    grid->setColumnStretch(0, 1);

    auto* nodes = new QGroupBox(ControlText(kGridBox));
    auto* nodeGrid = new QGridLayout(nodes);
    QLabel* layerLabel = MakeLabel(kLayerLabel);
    m_selector = new CSelectorCombo(kLayerSelector);
    m_selector->SetCoveredLabel(layerLabel);
    m_selector->SetDroppedWidth(170);
    // Combo items count from 0 and layers from 1, because record 0 belongs to the whole system:
    // item 0 stands for layer 1 and reads record 1.
    m_selector->longText = [this](int index) {
        return QString("%1:   %2")
            .arg(index + 1)
            .arg(QString::fromStdString(editor::FormattedLayerName(Records().m_records[index + 1], index + 1)));
    };
    m_selector->shortText = [](int index) { return QString::number(index + 1); };
    // The activated signal comes from a user's choice, also of the item already chosen, and not
    // from clear or setCurrentIndex, so refilling the list does not select a layer.
    connect(m_selector, &QComboBox::activated, this, [this](int index) { OnLayerSelected(index); });
    nodeGrid->addWidget(layerLabel, 0, 0);
    nodeGrid->addWidget(m_selector, 0, 1);
    nodeGrid->addWidget(m_labels[1345], 1, 0, 1, 3);
    nodeGrid->addWidget(m_fields[1345], 1, 3);
    nodeGrid->addWidget(m_labels[1431], 2, 0, 1, 3);
    nodeGrid->addWidget(m_fields[1431], 2, 3);
    nodeGrid->addWidget(MakeLabel(kLeftText), 3, 0);
    nodeGrid->addWidget(m_buttons[kLeftMaximum], 3, 1);
    nodeGrid->addWidget(m_buttons[kLeftMinimum], 3, 2);
    nodeGrid->addWidget(MakeLabel(kRightText), 4, 0);
    nodeGrid->addWidget(m_buttons[kRightMaximum], 4, 1);
    nodeGrid->addWidget(m_buttons[kRightMinimum], 4, 2);

    auto* threads = new QGroupBox(ControlText(kThreadsBox));
    auto* threadGrid = new QGridLayout(threads);
    threadGrid->addWidget(m_buttons[kOptimise], 0, 0, 1, 2);
    threadGrid->addWidget(m_buttons[kConstantThreads], 1, 0, 1, 2);
    threadGrid->addWidget(m_labels[1406], 2, 0);
    threadGrid->addWidget(m_fields[1406], 2, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(nodes, 2);
    bottom->addWidget(threads, 1);
    // Installing this layout on the page also gives the page ownership of the widgets in the
    // nested layouts, which is how buttons created without a parent get one.
    auto* page = new QVBoxLayout(this);
    page->addLayout(grid);
    page->addLayout(bottom);
    page->addStretch();
}

// Expects an id the constructor has filed; the map lookup would otherwise add a null pointer and
// use it.
void CAlgorithmPage::Check(uint32_t control, bool checked)
{
    m_buttons[control]->setChecked(checked);
}

// The table entry decides which record is read: a field marked as belonging to a layer uses
// m_shownLayer, others use record 0. The id must be in the table, as the entry is used without a
// test. The label is sought with find so that edits without one pass null and leave no empty entry
// in the map.
void CAlgorithmPage::ShowField(uint32_t control)
{
    const editor::AlgorithmField* field = editor::AlgorithmFieldOf(control);
    auto label = m_labels.find(control);
    ShowParameter(field->layer ? m_shownLayer : 0, field->parm, label != m_labels.end() ? label->second : nullptr,
                  m_fields[control]);
}

// Empties and disables an edit whose setting does not apply at present. A pending check has to run
// first, because the typed text is gone after clear. The modified flag is reset last so that the
// emptied edit does not pass for one the user has changed.
void CAlgorithmPage::ClearFieldOf(uint32_t control)
{
    m_fields[control]->RunPendingCheck();
    m_fields[control]->clear();
    m_fields[control]->setModified(false);
    m_fields[control]->setEnabled(false);
}

void CAlgorithmPage::ShowValues()
{
    editor::SheetRecords& records = Records();
    for (uint32_t control : {1044u, 1048u, 1046u, 1050u, 1054u, 1052u, 1058u, 1403u})
        ShowField(control);
    Check(kSmoothRates, records.IntegerAt(0, SmoothRates) != 0);
    const bool stop = records.IntegerAt(0, StopWhenStationary) != 0;
    Check(kStopWhenStationary, stop);
    // An edit that depends on a flag follows it: 1055 is filled while the stop flag is nonzero and
    // emptied while it is 0. The two edits below follow the sequence flag in the same way.
    stop ? ShowField(1055) : ClearFieldOf(1055);
    const bool sequence = records.IntegerAt(0, StationarySequence) != 0;
    Check(kSequence, sequence);
    for (uint32_t control : {1056u, 1062u})
        sequence ? ShowField(control) : ClearFieldOf(control);
    ShowLayerSettings();
    ShowThreadCount();
}

void CAlgorithmPage::ShowLayerSettings()
{
    editor::SheetRecords& records = Records();
    m_selector->clear();
    // The record count includes record 0, so 4 records give items 0 to 2 for layers 1 to 3. The
    // shown layer has its short text while the list is closed and its long text while it is open.
    for (int i = 0; i + 1 < records.RecordCount(); ++i)
        m_selector->addItem(i + 1 == m_shownLayer && !m_selector->isDropped() ? m_selector->shortText(i)
                                                                              : m_selector->longText(i));
    m_selector->setCurrentIndex(m_shownLayer - 1);
    ShowField(1345);
    ShowField(1431);
    ShowRadios();
}

void CAlgorithmPage::ShowThreadCount()
{
    editor::SheetRecords& records = Records();
    // Normalising may rewrite the stored count, and then the page counts as modified although the
    // user has typed nothing.
    if (editor::NormaliseThreadCount(records))
        SetModified(true);
    // The sign of the count carries the choice: -4 checks the optimise button and empties 1406,
    // while 4 checks the other button and shows the number.
    const bool optimise = records.IntegerAt(0, Threads) < 0;
    Check(kOptimise, optimise);
    Check(kConstantThreads, !optimise);
    optimise ? ClearFieldOf(1406) : ShowField(1406);
}

// The base class decides first; the check across the fields 1054 and 1044 is not run when it has
// already refused.
bool CAlgorithmPage::OnKillActive()
{
    return CParmPage::OnKillActive() && editor::AlgorithmMayLeave(this, Records(), *m_fields[1054], *m_fields[1044]);
}

void CAlgorithmPage::OnLayerSelected(int index)
{
    if (index < 0 || index + 1 == m_shownLayer)
        return;
    // The current layer is shared with the other pages, so they are invalidated before this page
    // takes over the new number and redraws.
    Records().m_currentLayer = static_cast<int16_t>(index + 1);
    m_sheet.InvalidateOtherPages(this);
    m_shownLayer = Records().m_currentLayer;
    ShowValues();
}

// One handler serves all the edits. The table entry tells which parameter the text belongs to, so
// another field needs a table entry and a place in the layout but no handler of its own.
void CAlgorithmPage::OnFieldKillFocus(uint32_t control)
{
    const editor::AlgorithmField* field = editor::AlgorithmFieldOf(control);
    editor::FieldPage page = FieldPage();
    editor::ReadAlgorithmField(page, m_shownLayer, *field, *m_fields[control]);
}

// Each setter reports whether it altered the records, and the page is marked modified on that
// answer alone. For radios the checked argument is ignored, since the id already says which value
// is wanted.
void CAlgorithmPage::OnButton(uint32_t control, bool checked)
{
    editor::SheetRecords& records = Records();
    bool changed = false;
    switch (control) {
    case kGreatest:
    case kFastest: changed = editor::SetChangeReference(records, control == kFastest); break;
    case kThreePoint:
    // The values 3 and 0 are the ones ShowRadios compares with, so both places must change
    // together.
    case kFivePoint: changed = editor::SetSmoothingMethod(records, control == kFivePoint ? 3 : 0); break;
    case kSmoothRates: changed = editor::SetAlgorithmFlag(records, SmoothRates, checked); break;
    case kStopWhenStationary:
        changed = editor::SetAlgorithmFlag(records, StopWhenStationary, checked);
        checked ? ShowField(1055) : ClearFieldOf(1055);
        break;
    case kSequence:
        changed = editor::SetAlgorithmFlag(records, StationarySequence, checked);
        for (uint32_t edit : {1056u, 1062u})
            checked ? ShowField(edit) : ClearFieldOf(edit);
        break;
    case kOptimise:
    case kConstantThreads:
        changed = editor::SetThreadsOptimised(records, control == kOptimise);
        // This pair is not covered by ShowRadios, so it is set again here along with the edit for
        // the count.
        ShowThreadCount();
        break;
    default:
        // The four interval buttons end up here: kLeftMinimum stores false for LeftInterval,
        // kRightMaximum stores true for RightInterval. A new button without a case of its own
        // would be taken for kRightMinimum.
        changed = editor::SetNodeInterval(
            records, m_shownLayer, control == kLeftMaximum || control == kLeftMinimum ? LeftInterval : RightInterval,
            control == kLeftMaximum || control == kRightMaximum);
        break;
    }
    if (changed)
        SetModified(true);
    // The radios show what is stored, also after a click that changed nothing.
    ShowRadios();
}

void CAlgorithmPage::ShowRadios()
{
    editor::SheetRecords& records = Records();
    // Any positive number stands for the fastest-varying reference; zero and below stand for the
    // greatest.
    const bool fastest = records.NumberAt(0, ChangeReference) > 0.0;
    Check(kFastest, fastest);
    Check(kGreatest, !fastest);
    // Another method, set by Curvidor, checks neither button.
    const int method = editor::SmoothingMethod(records);
    if (method == 0 || method == 3) {
        Check(kThreePoint, method == 0);
        Check(kFivePoint, method == 3);
    }
    // Nonzero means the maximum interval. Both values come from the shown layer, so m_shownLayer
    // must be up to date before this runs.
    const bool leftMaximum = records.IntegerAt(m_shownLayer, LeftInterval) != 0;
    const bool rightMaximum = records.IntegerAt(m_shownLayer, RightInterval) != 0;
    Check(kLeftMaximum, leftMaximum);
    Check(kLeftMinimum, !leftMaximum);
    Check(kRightMaximum, rightMaximum);
    Check(kRightMinimum, !rightMaximum);
}

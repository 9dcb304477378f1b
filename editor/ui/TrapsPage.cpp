/*
 * Shows and edits the traps of one layer: the list of traps with names and density, and below it
 * the capture and release processes of the selected trap. The data and the selections live in the
 * sheet records; a handler changes them there and then mostly redraws from them, so the controls
 * are only a view. ShowValues fills the trap half and, through ShowTrapProcesses, both process
 * halves. Capture and release share their code and differ by a kind, 0 or 1, which picks the
 * controls, the ids and the parameter group. Derived pages must fill the model lists before values
 * are shown.
 */
#include "editor/ui/TrapsPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <cstdlib>

#include "blocks/RecordLayout.h"
#include "editor/ChangeMarks.h"
#include "editor/EditorMessages.h"
#include "editor/EditorStrings.h"
#include "editor/LayerRecordView.h"
#include "editor/TrapSets.h"
#include "editor/ui/ModelParmsDialog.h"
#include "editor/ui/NewParmSetDialog.h"
#include "editor/ui/PageControls.h"
#include "editor/ui/TrapDialogs.h"
#include "platform/MessageBox.h"
#include "platform/TextFormat.h"

namespace {

using editor::trapslot::Coefficient;
using editor::trapslot::CoefficientModel;
using editor::trapslot::Density;
using editor::trapslot::DensityModel;
using editor::trapslot::InitialCharge;

// The parameters after a model parameter that its models may use.
constexpr int kModelParameters = 10;
// Limits for the density and for the coefficients of both process kinds.
const editor::NumberBounds kFromZero{false, 0.0, "0", false, 1e150, "1e150"};
// Limits for the initial charge of a process, which may be negative.
const editor::NumberBounds kTrapCharge{false, -10.0, "-10", false, 10.0, "10"};

} // namespace

// Builds the controls that the bulk and the interface page have in common and connects them; no
// values are shown yet. The trap group decides which parameter sets the page works on, the dialog
// id only which texts it uses.
CTrapsPage::CTrapsPage(PageSheet& sheet, int trapGroup, uint32_t dialogId, const char* className)
    : CLayerParmPage(sheet, dialogId, className)
    , m_trapGroup(trapGroup)
{
    const bool bulk = dialogId == CBulkTrapsPage::kDialogId;
    AddControlTexts({
        {kAddOrRemoveTraps, bulk ? "Add or remove bulk traps" : "Add or remove interface traps"},
        {kSelectedTrapLabel, bulk ? "Selected bulk traps:" : "Selected interface traps:"},
        {kDensityLabel, bulk ? "Trap concentration (Nt1):" : "Trap surface density (Ns1):"},
        {kDensityUnit, bulk ? "1/cm^3" : "1/cm^2"},
        {kDensityModelButton, "Model param."},
        {1292, "Add or remove a process"},
        {1305, "Add or remove a process"},
        {1294, "Selected process:"},
        {1306, "Selected process:"},
        {1297, "Captured carriers:"},
        {1309, "Released carriers:"},
        {1302, "Model param."},
        {1314, "Model param."},
        {1372, "cm^2"},
        {1373, "1/s"},
    });

    // The trap half.
    m_trapBox = new QGroupBox(Text(editor::ids::TrapsBox));
    // Kept as a member because the interface page puts its own controls into rows 2 and 3 of this
    // grid.
    m_trapGrid = new QGridLayout(m_trapBox);
    m_trapCount = Named(new QLabel, kTrapCount);
    auto* addOrRemove = new QPushButton(ControlText(kAddOrRemoveTraps));
    addOrRemove->setObjectName(QString::number(kAddOrRemoveTraps));
    QLabel* selectedLabel = MakeLabel(kSelectedTrapLabel);
    m_trapSelector = new CSelectorCombo(kTrapSelector);
    m_trapSelector->SetCoveredLabel(selectedLabel);
    m_trapSelector->SetDroppedWidth(addOrRemove->sizeHint().width());
    m_trapName = MakeEdit(kTrapName);
    m_shortName = MakeEdit(kShortName);
    m_densityLabel = MakeLabel(kDensityLabel);
    m_densityModel = new QComboBox;
    m_densityModel->setObjectName(QString::number(kDensityModel));
    m_density = MakeEdit(kDensity);
    m_densityButton = new QPushButton(ControlText(kDensityModelButton));
    m_densityButton->setObjectName(QString::number(kDensityModelButton));
    m_densityUnit = MakeLabel(kDensityUnit);
    m_trapGrid->addWidget(new QLabel(Text(editor::ids::NumberOfTraps)), 0, 0);
    m_trapGrid->addWidget(m_trapCount, 0, 1);
    m_trapGrid->addWidget(addOrRemove, 0, 2, 1, 2);
    m_trapGrid->addWidget(selectedLabel, 1, 0);
    m_trapGrid->addWidget(m_trapSelector, 1, 1);
    m_trapGrid->addWidget(m_trapName, 1, 2, 1, 3);
    m_trapGrid->addWidget(new QLabel(Text(editor::ids::ShortName)), 2, 2);
    m_trapGrid->addWidget(m_shortName, 2, 3);
    m_trapGrid->addWidget(m_densityLabel, 3, 0, 1, 2);
    m_trapGrid->addWidget(m_densityModel, 3, 2);
    m_trapGrid->addWidget(m_density, 3, 3);
    // The button lies in the same cell as the density edit, so just one of the two may be visible
    // at a time. ShowTrapDensity has to see to that.
    m_trapGrid->addWidget(m_densityButton, 3, 3);
    m_trapGrid->addWidget(m_densityUnit, 3, 4);
    m_trapGrid->setColumnStretch(4, 1);
    m_body->addWidget(m_trapBox, 0, 0, 1, 2);

    // The process half.
    for (int kind = 0; kind < 2; ++kind) {
        auto* box = new QGroupBox(Text(kind == 0 ? editor::ids::CaptureBox : editor::ids::ReleaseBox));
        BuildProcessHalf(kind, box);
        m_body->addWidget(box, 1, kind);
    }

    // All traps of the layer are listed, so here the list index is the set number itself; only the
    // displayed number is one higher. The process selectors differ: they go through a list of set
    // numbers.
    m_trapSelector->longText = [this](int index) { return LongForm(index + 1, SetName(m_trapGroup, index)); };
    m_trapSelector->shortText = [](int index) { return QString::number(index + 1); };
    // activated comes only from the user, so ShowValues may clear and refill the combo boxes
    // without calling these handlers.
    connect(m_trapSelector, &QComboBox::activated, this, [this](int index) { OnTrapSelected(index); });
    connect(addOrRemove, &QPushButton::clicked, this, [this] { AddOrRemoveTraps(); });
    connect(m_densityModel, &QComboBox::activated, this, [this] { OnDensityModelSelected(); });
    connect(m_densityButton, &QPushButton::clicked, this, [this] { OnDensityModelParameters(); });
    m_density->onKillFocus = [this] { OnDensityKillFocus(); };
    m_trapName->onKillFocus = [this] { OnTrapNameKillFocus(false); };
    m_shortName->onKillFocus = [this] { OnTrapNameKillFocus(true); };
    // While a name is edited it shows its template, such as "Bulk trap No. %d".
    for (auto [edit, position] :
         {std::pair{m_trapName, editor::trapslot::Name}, {m_shortName, editor::trapslot::ShortName}}) {
        // The template is looked up when the focus arrives, because layer and selected trap can
        // differ each time. OnTrapNameKillFocus puts the finished name back.
        edit->onSetFocus = [this, edit, position] {
            const int first = SetFirst(m_trapGroup, SelectedTrap());
            if (first >= 0)
                edit->ShowText(QString::fromStdString(Records().m_records[Layer()].params[first + position].text));
        };
    }
}

// Creates the controls of one process kind and stores them in m_processes[kind], from where the
// other methods take them. The ids come from kProcessIds[kind], so both halves have the same
// layout.
void CTrapsPage::BuildProcessHalf(int kind, QGroupBox* box)
{
    const ProcessIds& ids = kProcessIds[kind];
    // The lambdas below capture the kind and not c: capturing c by value would copy the whole
    // struct, with its list of processes still empty.
    ProcessControls& c = m_processes[kind];
    auto* grid = new QGridLayout(box);
    auto* addOrRemove = new QPushButton(ControlText(ids.addOrRemove));
    addOrRemove->setObjectName(QString::number(ids.addOrRemove));
    c.count = Named(new QLabel, ids.count);
    QLabel* selectedLabel = MakeLabel(ids.selectedLabel);
    c.selector = new CSelectorCombo(static_cast<int>(ids.selector));
    c.selector->SetCoveredLabel(selectedLabel);
    c.selector->SetDroppedWidth(addOrRemove->sizeHint().width());
    c.name = MakeEdit(ids.name);
    c.carrier = new CSelectorCombo(static_cast<int>(ids.carrier));
    c.carrier->SetWidens(false);
    c.charge = Named(new QLabel, ids.charge);
    c.initialLabel = Named(new QLabel, ids.initialLabel);
    c.initial = MakeEdit(ids.initial);
    c.coefficientLabel = Named(new QLabel, ids.coefficientLabel);
    c.model = new QComboBox;
    c.model->setObjectName(QString::number(ids.model));
    c.coefficient = MakeEdit(ids.coefficient);
    c.modelButton = new QPushButton(ControlText(ids.modelButton));
    c.modelButton->setObjectName(QString::number(ids.modelButton));
    c.unit = MakeLabel(ids.unit);

    grid->addWidget(new QLabel(Text(editor::ids::NumberOfProcesses)), 0, 0);
    grid->addWidget(c.count, 0, 1);
    grid->addWidget(addOrRemove, 0, 2, 1, 2);
    grid->addWidget(selectedLabel, 1, 0);
    grid->addWidget(c.selector, 1, 1);
    grid->addWidget(c.name, 1, 2, 1, 2);
    grid->addWidget(MakeLabel(ids.carrierLabel), 2, 0);
    grid->addWidget(c.carrier, 2, 1, 1, 2);
    grid->addWidget(c.charge, 2, 3);
    grid->addWidget(c.initialLabel, 3, 0, 1, 2);
    grid->addWidget(c.initial, 3, 2);
    grid->addWidget(c.coefficientLabel, 4, 0, 1, 4);
    grid->addWidget(c.model, 5, 0, 1, 2);
    grid->addWidget(c.coefficient, 5, 2);
    // Shares cell (5, 2) with the coefficient edit, as in the density row, so one of the two has
    // to be hidden.
    grid->addWidget(c.modelButton, 5, 2);
    grid->addWidget(c.unit, 5, 3);

    c.selector->longText = [this, kind](int index) {
        const auto& listed = m_processes[kind].listed;
        // The number shown is the place in the list, the name belongs to the set behind it. With
        // the sets 3 and 7 listed, index 1 gives number 2 and the name of set 7. An index beyond
        // the list gives an empty text.
        return index < static_cast<int>(listed.size()) ? LongForm(index + 1, SetName(ProcessGroup(kind), listed[index]))
                                                       : QString();
    };
    c.selector->shortText = [](int index) { return QString::number(index + 1); };
    // The chosen carrier shows its short name; the list names every carrier.
    c.carrier->longText = [this](int index) {
        // Entry 0 of the carrier list is the blank one for no carrier, so entry n stands for
        // carrier set n - 1.
        return index > 0 ? LongForm(index, SetName(editor::group::Carrier, index - 1)) : QString();
    };
    c.carrier->shortText = [this](int index) {
        const int first = SetFirst(editor::group::Carrier, index - 1);
        if (index <= 0 || first < 0)
            return QString();
        const std::string& shortName =
            Records().m_records[Layer()].params[first + editor::trapslot::CarrierShortName].text;
        // The stored short name is a format template; the entry index, which is the carrier number
        // counted from 1, is put into it.
        return QString::fromStdString(platform::formatText(shortName, {index}));
    };
    connect(addOrRemove, &QPushButton::clicked, this, [this, kind] { AddOrRemoveProcess(kind); });
    connect(c.selector, &QComboBox::activated, this, [this, kind](int index) { SelectProcess(kind, index); });
    connect(c.carrier, &QComboBox::activated, this, [this, kind](int index) { OnProcessCarrierSelected(kind, index); });
    connect(c.model, &QComboBox::activated, this, [this, kind] { OnCoefficientModelSelected(kind); });
    connect(c.modelButton, &QPushButton::clicked, this, [this, kind] { OnCoefficientModelParameters(kind); });
    c.name->onKillFocus = [this, kind] { OnProcessNameKillFocus(kind); };
    c.name->onSetFocus = [this, kind] {
        const int first = SetFirst(ProcessGroup(kind), Records().SelectedSet(Layer(), ProcessGroup(kind)));
        // The selected set is asked for by layer and group, not by trap, so a valid set alone does
        // not show that this trap has a process. The list is therefore checked too.
        if (first >= 0 && !m_processes[kind].listed.empty())
            m_processes[kind].name->ShowText(QString::fromStdString(Records().m_records[Layer()].params[first].text));
    };
    c.initial->onKillFocus = [this, kind] { OnInitialChargeKillFocus(kind); };
    c.coefficient->onKillFocus = [this, kind] { OnCoefficientKillFocus(kind); };
}

// Fills a model combo box and the table that goes with it. Counts are stored by list position, so
// the order of the models must match the model numbers used elsewhere; units are stored by the
// slot given with each. Three models with the counts 1, 1, 2 fill counts[0] to counts[2]. The
// table must have room for every model and slot passed in.
void CTrapsPage::FillModelList(QComboBox* combo, ModelTable& table, std::initializer_list<ModelEntry> models,
                               std::initializer_list<std::pair<int, const char*>> units)
{
    combo->clear();
    int k = 0;
    for (const ModelEntry& model : models) {
        combo->addItem(Text(model.text));
        table.counts[k++] = model.count;
    }
    for (auto [slot, unit] : units)
        table.units[slot] = unit;
}

// Asks record 1 and not the shown layer, so the answer is the same on every layer. The sign of the
// kind does not matter: 3 and -3 both count.
bool CTrapsPage::HasEdges() const
{
    return std::abs(m_sheet.records().m_records[1].groups[m_trapGroup].Kind()) == 3;
}

// The number counts from 0 within the layer; the callers take a negative result as no trap
// selected.
int CTrapsPage::SelectedTrap()
{
    return Records().SelectedSet(Layer(), m_trapGroup);
}

// Works without any parameter set in the group, so labels keep their text when the fields are
// empty. The result is a reference into the record and is only good while the group's templates
// stay in place.
const std::string& CTrapsPage::TemplateDescription(int group, int position)
{
    return Records().m_records[Layer()].groups[group].templates[position].description;
}

// Redraws the whole page from the records. The selected trap decides everything below the
// selector, so the density and both process halves are always shown again with it.
void CTrapsPage::ShowValues()
{
    editor::SheetRecords& records = Records();
    const int traps = records.m_records[Layer()].groups[m_trapGroup].setCount;
    const int selected = SelectedTrap();
    m_trapSelector->clear();
    // The selected entry gets the short text while the list is closed and the long one while it is
    // open; the other entries always get the long text. With trap index 2 selected and the list
    // closed, that entry reads just 3.
    for (int i = 0; i < traps; ++i)
        m_trapSelector->addItem(i == selected && !m_trapSelector->isDropped() ? m_trapSelector->shortText(i)
                                                                              : m_trapSelector->longText(i));
    // Set after the filling, since Qt selects the first added item by itself. A negative index
    // leaves the selector blank.
    m_trapSelector->setCurrentIndex(selected);
    m_trapCount->setText(QString::number(traps));
    m_trapSelector->setEnabled(traps > 0);
    if (selected < 0) {
        ClearField(nullptr, {}, m_trapName);
        ClearField(nullptr, {}, m_shortName);
    } else {
        const int first = SetFirst(m_trapGroup, selected);
        const auto& flags = records.m_marks[Layer()].parmModified;
        m_trapName->setEnabled(true);
        m_trapName->setText(QString::fromStdString(SetName(m_trapGroup, selected)));
        m_trapName->setModified(flags[first] != 0);
        m_shortName->setEnabled(true);
        // The short name directly follows the name in a trap's set, hence first + 1. The stored
        // text is a template that gets the trap number counted from 1: index 0 is shown as 1.
        m_shortName->setText(QString::fromStdString(
            platform::formatText(records.m_records[Layer()].params[first + 1].text, {selected + 1})));
        m_shortName->setModified(flags[first + 1] != 0);
    }
    // With no trap selected this passes a negative start, which ShowTrapDensity takes as the empty
    // case.
    ShowTrapDensity(SetFirst(m_trapGroup, selected));
    ShowTrapProcesses(0);
    ShowTrapProcesses(1);
}

// Takes the first parameter of the trap's set, or a negative value for no trap. In the empty case
// the model is disabled and the edit shown blank, and the button must be hidden because it lies in
// the same cell. With a trap, ShowModelParameter gets all the controls of the row.
void CTrapsPage::ShowTrapDensity(int first)
{
    if (first < 0) {
        m_densityLabel->setText(QString::fromStdString(TemplateDescription(m_trapGroup, DensityModel)));
        m_densityModel->setCurrentIndex(0);
        m_densityModel->setEnabled(false);
        m_density->show();
        ClearField(nullptr, {}, m_density);
        m_densityUnit->show();
        m_densityButton->hide();
        return;
    }
    m_densityModel->setEnabled(true);
    ShowModelParameter(Layer(), first + DensityModel, m_densityLabel, m_densityModel, m_densityModels.counts, m_density,
                       m_densityButton, m_densityUnit);
}

// The page is redrawn even if the same trap was picked again, which sets the entry texts anew. The
// selection is stored and the other page invalidated only on a real change.
void CTrapsPage::OnTrapSelected(int index)
{
    if (index != SelectedTrap()) {
        Records().SelectSet(Layer(), m_trapGroup, index);
        m_sheet.InvalidatePage(PageSheet::InitConcPage);
    }
    ShowValues();
}

// Stores an edited name as a template and then shows the finished name. The redisplay is needed
// even without an edit, because the focus handler had put the raw template into the field: a
// stored %d in the short name of trap 0 becomes 1 again.
void CTrapsPage::OnTrapNameKillFocus(bool shortName)
{
    CParmEdit* edit = shortName ? m_shortName : m_trapName;
    const int trap = SelectedTrap();
    const int first = SetFirst(m_trapGroup, trap);
    if (first < 0)
        return;
    editor::SheetRecords& records = Records();
    if (edit->isModified()) {
        editor::StoreParameterText(records, Layer(), first + (shortName ? 1 : 0), edit->Text());
        SetModified(true);
        m_sheet.InvalidatePage(PageSheet::InitConcPage);
        // The trap's name is part of the names of its functions, its
        // processes and their functions.
        records.UpdateFunctionNames(4, shortName ? editor::group::Carrier : m_trapGroup, 0, Layer());
        if (shortName) {
            ShowTrapProcesses(0);
            ShowTrapProcesses(1);
        }
    }
    edit->setText(shortName ? QString::fromStdString(
                                  platform::formatText(records.m_records[Layer()].params[first + 1].text, {trap + 1}))
                            : QString::fromStdString(SetName(m_trapGroup, trap)));
    // Cleared so that the finished name now in the field does not count as user input and replace
    // the template in the records.
    edit->setModified(false);
}

// A new density model counts as a structural change, but only if SelectFunctionModel returns true.
// It gets kModelParameters as the number of parameters after the model that its models may use.
void CTrapsPage::OnDensityModelSelected()
{
    const int first = SetFirst(m_trapGroup, SelectedTrap());
    if (first >= 0 &&
        SelectFunctionModel(Layer(), first + DensityModel, m_densityLabel, m_densityModel, m_densityModels.counts,
                            m_density, m_densityButton, m_densityUnit, kModelParameters))
        Records().m_changeCode = editor::MarkStructuralChange(Records().m_changeCode);
}

void CTrapsPage::OnDensityKillFocus()
{
    const int first = SetFirst(m_trapGroup, SelectedTrap());
    editor::FieldPage page = FieldPage();
    // The change code is raised only when the read returns true, so merely passing through the
    // field does not have to affect it.
    if (first >= 0 && editor::ReadParameterField(page, Layer(), first + Density, *m_density, kFromZero))
        Records().m_changeCode = editor::MarkStructuralChange(Records().m_changeCode);
}

void CTrapsPage::OnDensityModelParameters()
{
    const int first = SetFirst(m_trapGroup, SelectedTrap());
    if (first < 0)
        return;
    // The dialog starts at the Density parameter, not at the model parameter before it; the model
    // itself comes from the combo box.
    CModelParmsDialog dialog(FieldPage(), Layer(), first + Density, m_densityModels.counts, m_densityModel, {},
                             m_densityModels.units, {}, this);
    if (RunModal(dialog) > 0) {
        SetModified(true);
        Records().m_changeCode = editor::MarkStructuralChange(Records().m_changeCode);
    }
}

// Asks for the action and, where needed, for the place of a new trap before it touches the
// records. Leaving the action or the position dialog without a choice therefore changes nothing.
void CTrapsPage::AddOrRemoveTraps()
{
    editor::SheetRecords& records = Records();
    CNewParmSetDialog dialog(CNewParmSetDialog::kSetDialog, Text(editor::ids::AddOrRemoveTraps),
                             editor::TrapDialogMode(records, Layer(), m_trapGroup), this);
    const int result = RunModal(dialog);
    if (result < 1 || result > 3)
        return;
    const auto action = static_cast<editor::SetAction>(result);
    int32_t edgeCode = 0;
    // Only a trap that is being added needs a place, and only if the group has edges; otherwise
    // the code stays 0. A coinciding trap of a neighbouring layer is offered first. Code 0 means
    // that none was chosen, and only then is the edge asked for.
    if (HasEdges() && action != editor::SetAction::Delete) {
        edgeCode = AskForPrimaryTraps();
        if (edgeCode == 0) {
            CSurfaceTrapPosDialog position(this);
            const int edge = RunModal(position);
            if (edge < 1 || edge > 3)
                return;
            // The dialog's 1, 2 and 3 for left, right and both are choices, not edge codes, and
            // have to be converted before they are stored.
            edgeCode = editor::EdgeCodeOfPosition(edge);
        }
    }
    // If the change is not carried out, the page is neither redrawn nor marked as modified.
    if (!editor::ChangeTrap(records, Layer(), m_trapGroup, action, edgeCode))
        return;
    ShowValues();
    SetModified(true);
    m_sheet.InvalidatePage(PageSheet::InitConcPage);
}

// Returns the edge code of the chosen primary trap, or 0 if there is none. No candidates, the
// answer No and Cancel all give 0, so in each of these cases the caller goes on to ask for the
// edge.
int CTrapsPage::AskForPrimaryTraps()
{
    const auto candidates = editor::PrimaryTrapCandidates(Records(), Layer(), m_trapGroup);
    // Entry 0 holds the traps of the previous layer and entry 1 those of the next. The question is
    // skipped only if both are empty.
    if (candidates[0].empty() && candidates[1].empty())
        return 0;
    if (editor::ShowEditorMessage(platform::loadString(editor::ids::CoincideQuestion),
                                  platform::mb::YesNo | platform::mb::IconQuestion, {}, this) != platform::answer::Yes)
        return 0;
    CPrimaryTrapsDialog dialog(Records(), Layer(), m_trapGroup, candidates, this);
    return RunModal(dialog);
}

// Redraws one process half for the selected trap. c.listed receives the set numbers of its
// processes and c.listSelection an index into that list, negative if it is empty. The other
// process methods rely on these two, so this must run after every change of trap or process sets.
void CTrapsPage::ShowTrapProcesses(int kind)
{
    editor::SheetRecords& records = Records();
    ProcessControls& c = m_processes[kind];
    const int group = ProcessGroup(kind);
    c.selector->clear();
    c.charge->clear();
    c.listed = editor::SetsOfTrap(records, Layer(), group, SelectedTrap());
    c.listSelection = editor::KeepSelectionInList(records, Layer(), group, c.listed);
    for (int i = 0; i < static_cast<int>(c.listed.size()); ++i)
        c.selector->addItem(i == c.listSelection && !c.selector->isDropped() ? c.selector->shortText(i)
                                                                             : c.selector->longText(i));
    c.selector->setCurrentIndex(c.listSelection);
    c.count->setText(QString::number(c.listed.size()));
    c.carrier->clear();
    // The blank entry for no carrier comes first, which moves every carrier up by one.
    c.carrier->addItem(QString());

    const bool listed = c.listSelection >= 0;
    // Stays -1 when no process is listed, so the code after both branches can treat this like a
    // process without a carrier.
    int carrier = -1;
    if (!listed) {
        c.selector->setEnabled(false);
        ClearField(nullptr, {}, c.name);
        ClearField(c.initialLabel, TemplateDescription(group, InitialCharge), c.initial);
        // Without a process there is no parameter to describe, so the label texts come from the
        // group's templates.
        c.coefficientLabel->setText(QString::fromStdString(TemplateDescription(group, CoefficientModel)));
        c.model->setCurrentIndex(0);
        c.coefficient->show();
        ClearField(nullptr, {}, c.coefficient);
        c.unit->show();
    } else {
        c.selector->setEnabled(true);
        const int process = c.listed[c.listSelection];
        const int first = SetFirst(group, process);
        c.name->setEnabled(true);
        c.name->setText(QString::fromStdString(SetName(group, process)));
        c.name->setModified(records.m_marks[Layer()].parmModified[first] != 0);
        // The process stores its carrier as a set number from 0; a negative value means that none
        // has been chosen.
        carrier = records.IntegerAt(Layer(), first + editor::trapslot::ProcessCarrier);
        const int carriers = records.m_records[Layer()].groups[editor::group::Carrier].setCount;
        for (int i = 0; i < carriers; ++i) {
            const bool chosen = i == carrier;
            c.carrier->addItem(chosen && !c.carrier->isDropped() ? c.carrier->shortText(i + 1)
                                                                 : c.carrier->longText(i + 1));
            if (chosen) {
                // Only the chosen carrier fills the charge label, which was cleared above and so
                // stays blank without one. A charge of 0 has a text of its own instead of the
                // number format.
                const int charge =
                    records.IntegerAt(Layer(), SetFirst(editor::group::Carrier, i) + editor::trapslot::CarrierCharge);
                c.charge->setText(charge != 0 ? QString::fromStdString(platform::formatText(
                                                    platform::loadString(editor::ids::CarrierCharge), {charge}))
                                              : Text(editor::ids::CarrierChargeZero));
            }
        }
        ShowParameter(Layer(), first + InitialCharge, c.initialLabel, c.initial);
        ShowModelParameter(Layer(), first + CoefficientModel, c.coefficientLabel, c.model,
                           m_coefficientModels[kind].counts, c.coefficient, c.modelButton, c.unit);
    }
    // Carrier 2 is entry 3, after the blank one. A carrier number with no entry in the list falls
    // back to the blank entry instead of an invalid index.
    c.carrier->setCurrentIndex(listed && carrier >= 0 && carrier + 1 < c.carrier->count() ? carrier + 1 : 0);
    c.carrier->setEnabled(listed);
    const bool hasCarrier = listed && carrier >= 0;
    // Initial charge and coefficient can be edited only once the process has a carrier. This comes
    // after the calls that show the parameters, so it has the last word on the enabled state. The
    // casts give the list a single element type.
    for (QWidget* control : {static_cast<QWidget*>(c.initial), static_cast<QWidget*>(c.model),
                             static_cast<QWidget*>(c.coefficient), static_cast<QWidget*>(c.modelButton)})
        control->setEnabled(hasCarrier);
    // Without a process the coefficient edit was shown above, and the button lies in the same
    // cell. With one, the choice between them is left to ShowModelParameter.
    if (!listed)
        c.modelButton->hide();
}

// Turns the list index into a set number before selecting. The half is redrawn even if the index
// is unchanged or out of range, so the selector always matches the records afterwards.
void CTrapsPage::SelectProcess(int kind, int index)
{
    ProcessControls& c = m_processes[kind];
    if (index != c.listSelection && index >= 0 && index < static_cast<int>(c.listed.size()))
        Records().SelectSet(Layer(), ProcessGroup(kind), c.listed[index]);
    ShowTrapProcesses(kind);
}

void CTrapsPage::AddOrRemoveProcess(int kind)
{
    editor::SheetRecords& records = Records();
    const int group = ProcessGroup(kind);
    uint32_t message = 0;
    const int mode =
        editor::ProcessDialogMode(records, Layer(), group, static_cast<int>(m_processes[kind].listed.size()), message);
    // ProcessDialogMode sets the message id through its reference argument if the dialog must not
    // be opened; the mode is then not used.
    if (message) {
        editor::ShowEditorMessage(platform::loadString(message), platform::mb::Ok | platform::mb::IconStop, {}, this);
        return;
    }
    CNewParmSetDialog dialog(CNewParmSetDialog::kSetDialog,
                             Text(kind == 0 ? editor::ids::AddOrRemoveCapture : editor::ids::AddOrRemoveRelease), mode,
                             this);
    const int result = RunModal(dialog);
    if (result < 1 || result > 3)
        return;
    if (!editor::ChangeProcess(records, Layer(), group, static_cast<editor::SetAction>(result)))
        return;
    // Rebuilds c.listed, whose set numbers date from before the change. Only this half is redrawn,
    // as the action concerns a single process group.
    ShowTrapProcesses(kind);
    SetModified(true);
}

// Works like the trap name: an edited text is stored as it was typed, and then the field shows the
// finished name from SetName.
void CTrapsPage::OnProcessNameKillFocus(int kind)
{
    ProcessControls& c = m_processes[kind];
    if (c.listSelection < 0)
        return;
    const int group = ProcessGroup(kind);
    const int process = c.listed[c.listSelection];
    if (c.name->isModified()) {
        editor::StoreParameterText(Records(), Layer(), SetFirst(group, process), c.name->Text());
        // Replaces just this entry's text, after the new name has been stored so that SetName
        // returns it. The second process of the list gets the number 2 and then its name in
        // brackets.
        c.selector->setItemText(c.listSelection,
                                QString("%1            (%2)")
                                    .arg(c.listSelection + 1)
                                    .arg(QString::fromStdString(SetName(group, process))));
        SetModified(true);
        Records().UpdateFunctionNames(5, group, process, Layer());
    }
    c.name->setText(QString::fromStdString(SetName(group, process)));
    c.name->setModified(false);
}

// Entry 0, the blank one, becomes carrier -1, which clears the choice; entry 3 becomes carrier 2.
// The half is redrawn even if nothing was changed, which brings the list, the charge text and the
// enabled fields back in line with the records.
void CTrapsPage::OnProcessCarrierSelected(int kind, int index)
{
    ProcessControls& c = m_processes[kind];
    if (c.listSelection < 0)
        return;
    if (editor::SetProcessCarrier(Records(), Layer(), ProcessGroup(kind), c.listed[c.listSelection], index - 1))
        SetModified(true);
    ShowTrapProcesses(kind);
}

void CTrapsPage::OnInitialChargeKillFocus(int kind)
{
    ProcessControls& c = m_processes[kind];
    if (c.listSelection < 0)
        return;
    const int group = ProcessGroup(kind);
    const int process = c.listed[c.listSelection];
    editor::FieldPage page = FieldPage();
    if (editor::ReadParameterField(page, Layer(), SetFirst(group, process) + InitialCharge, *c.initial, kTrapCharge)) {
        // Called after the new charge is stored and before the redraw, so that the half shows
        // whatever follows from the change.
        editor::ProcessChargeChanged(Records(), Layer(), group, process);
        ShowTrapProcesses(kind);
    }
}

// Unlike a change of the density model, a change of the coefficient model does not raise the
// change code here.
void CTrapsPage::OnCoefficientModelSelected(int kind)
{
    ProcessControls& c = m_processes[kind];
    if (c.listSelection < 0)
        return;
    SelectFunctionModel(Layer(), SetFirst(ProcessGroup(kind), c.listed[c.listSelection]) + CoefficientModel,
                        c.coefficientLabel, c.model, m_coefficientModels[kind].counts, c.coefficient, c.modelButton,
                        c.unit, kModelParameters);
}

// The value read belongs to the process at c.listSelection, so the field must lose its focus
// before another process is selected.
void CTrapsPage::OnCoefficientKillFocus(int kind)
{
    ProcessControls& c = m_processes[kind];
    if (c.listSelection < 0)
        return;
    editor::FieldPage page = FieldPage();
    editor::ReadParameterField(page, Layer(), SetFirst(ProcessGroup(kind), c.listed[c.listSelection]) + Coefficient,
                               *c.coefficient, kFromZero);
}

// Each kind has its own counts and units, so the table must be picked by the same kind as the
// parameter group. As with the density, the dialog starts at the first coefficient and not at the
// model parameter.
void CTrapsPage::OnCoefficientModelParameters(int kind)
{
    ProcessControls& c = m_processes[kind];
    if (c.listSelection < 0)
        return;
    CModelParmsDialog dialog(FieldPage(), Layer(),
                             SetFirst(ProcessGroup(kind), c.listed[c.listSelection]) + Coefficient,
                             m_coefficientModels[kind].counts, c.model, {}, m_coefficientModels[kind].units, {}, this);
    if (RunModal(dialog) > 0)
        SetModified(true);
}

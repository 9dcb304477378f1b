/*
 * Shows and edits the charge carriers of a layer, and the transmutation, generation and
 * recombination processes that the selected carrier takes part in. ShowValues refills the page
 * from the records, first the carrier and its three model rows, then the three process sections,
 * whose lists depend on the selected carrier. The handlers go the other way: they find the first
 * parameter of the selected set, add the slot of the field, write the record, mark the page
 * modified and redraw or invalidate what depends on it. A negative first parameter means that no
 * set is selected, and the handlers then leave the records alone. Each process section keeps the
 * set and carrier numbers behind its list items, and ShowProcesses must rebuild them before an
 * item is looked up.
 */
#include "editor/ui/CarriersPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "blocks/RecordLayout.h"
#include "editor/CarrierSets.h"
#include "editor/EditorMessages.h"
#include "editor/EditorStrings.h"
#include "editor/LayerRecordView.h"
#include "editor/TrapSets.h"
#include "editor/ui/ModelParmsDialog.h"
#include "editor/ui/NewParmSetDialog.h"
#include "editor/ui/PageControls.h"
#include "editor/ui/SrhRecombDialog.h"
#include "platform/MessageBox.h"
#include "platform/TextFormat.h"

namespace {

using editor::carrierslot::Charge;
using editor::carrierslot::Mass;
using editor::processslot::Coefficient;
using editor::processslot::Model;
using editor::processslot::Secondary;

// The two ranges differ just in the first flag, which belongs to the lower bound 0. The mass is
// read with kAboveZero, the single values of the model rows with kFromZero.
const editor::NumberBounds kFromZero{false, 0.0, "0", false, 1e150, "1e150"};
const editor::NumberBounds kAboveZero{true, 0.0, "0", false, 1e150, "1e150"};
// The model parameters of the three carrier rows: mobility, diffusion, state density.
constexpr int kModelSlots[3] = {editor::carrierslot::MobilityModel, editor::carrierslot::DiffusionModel,
                                editor::carrierslot::StateDensityModel};
// Indexed by process kind: 0 is transmutation, 1 generation, 2 recombination. The frame titles and
// the model lists follow the same order.
constexpr uint32_t kProcessCaptions[3] = {editor::ids::AddOrRemoveTransmutation, editor::ids::AddOrRemoveGeneration,
                                          editor::ids::AddOrRemoveRecombination};
// The Shockley-Read-Hall entry of the recombination models; its parameters
// are chosen in the recombination dialog.
constexpr int kSrhRecombination = 3;

} // namespace

// The strings are registered before the first label or button is made, as those are built from
// ids. The controls are created next, then the model lists are filled, and the callbacks are
// attached last.
CCarriersPage::CCarriersPage(PageSheet& sheet)
    : CLayerParmPage(sheet, kDialogId, "CCarriersPage")
{
    editor::RegisterCarrierStrings();
    AddControlTexts({
        {kAddOrRemoveCarriers, "Add or remove charge carriers"},
        {kSelectedCarrierLabel, "Selected charge carriers:"},
        {1153, "Model param."},
        {1159, "Model param."},
        {1168, "Model param."},
        {1372, "cm^2/V/s"},
        {1373, "cm^2/s"},
        {1377, "1/cm^3"},
        {1258, "Add or remove"},
        {1264, "Add or remove"},
        {1261, "Add or remove"},
        {1269, "Selected transmutation:"},
        {1283, "Selected process:"},
        {1276, "Selected process:"},
        {1163, "Secondary carriers:"},
        {1165, "Carriers of opposite charge:"},
        {1164, "Carriers of opposite charge:"},
        {1374, "1/s"},
        {1375, "1/cm^3/s"},
        {1376, "cm^2"},
        {1275, "Model param."},
        {1289, "Model param."},
        {1282, "Model param."},
    });

    auto* carriers = new QGroupBox;
    auto* grid = new QGridLayout(carriers);
    m_count = Named(new QLabel, kCarrierCount);
    auto* addOrRemove = Named(new QPushButton(ControlText(kAddOrRemoveCarriers)), kAddOrRemoveCarriers);
    QLabel* selectedLabel = MakeLabel(kSelectedCarrierLabel);
    m_selector = new CSelectorCombo(kCarrierSelector);
    m_selector->SetCoveredLabel(selectedLabel);
    m_name = MakeEdit(kName);
    m_shortName = MakeEdit(kShortName);
    // The name edit must exist by now because its preferred width sets the width of the opened
    // list. BuildProcessSection relies on it as well, so the sections are built later.
    m_selector->SetDroppedWidth(m_name->sizeHint().width());
    m_chargeLabel = Named(new QLabel, kChargeLabel);
    m_charge = MakeEdit(kCharge);
    m_massLabel = Named(new QLabel, kMassLabel);
    m_mass = MakeEdit(kMass);
    grid->addWidget(new QLabel(Text(editor::ids::NumberOfCarriers)), 0, 0);
    grid->addWidget(m_count, 0, 1);
    grid->addWidget(addOrRemove, 0, 2, 1, 2);
    grid->addWidget(selectedLabel, 1, 0);
    grid->addWidget(m_selector, 1, 1);
    grid->addWidget(m_name, 1, 2, 1, 2);
    grid->addWidget(new QLabel(Text(editor::ids::ShortName)), 2, 2);
    grid->addWidget(m_shortName, 2, 3);
    grid->addWidget(m_chargeLabel, 3, 0, 1, 2);
    grid->addWidget(m_charge, 3, 2);
    grid->addWidget(m_massLabel, 4, 0, 1, 2);
    grid->addWidget(m_mass, 4, 2);
    for (int row = 0; row < 3; ++row)
        BuildModelRow(row, kModelRows[row], grid, 5 + row);
    grid->setColumnStretch(4, 1);
    m_body->addWidget(carriers, 0, 0, 1, 3);
    for (int kind = 0; kind < editor::kProcessKinds; ++kind)
        m_body->addWidget(BuildProcessSection(kind), 1, kind);

    // The counts give the number of parameters of each model in combo order: one for the constant
    // model, two for Poole-Frenkel, none for the two silicon models. Units and bounds run through
    // the parameters of the models in turn, which makes 1 + 2 = 3 entries here.
    FillModels(m_models[0],
               {editor::ids::ModelConstant, editor::ids::ModelPooleFrenkel, editor::ids::ModelSiElectron,
                editor::ids::ModelSiHole},
               {{1, 2, 0, 0}, {"", "cm^2/V/s", "(cm/V)^(1/2)"}, {kFromZero, kFromZero, kFromZero}});
    FillModels(m_models[1], {editor::ids::ModelConstant, editor::ids::ModelEinstein}, {{1, 0}, {}, {}});
    FillModels(m_models[2], {editor::ids::ModelConstant, editor::ids::ModelFreeParticle}, {{1, 0}, {}, {}});
    FillModels(m_processes[0].coefficient, {editor::ids::ModelConstant}, {{1}, {}, {}});
    // One parameter for the constant model and four for impact ionization, hence five units and
    // five bounds. One of the five must lie above zero.
    FillModels(
        m_processes[1].coefficient, {editor::ids::ModelConstant, editor::ids::ImpactIonization},
        {{1, 4}, {"", "V/cm", "V/cm", "V/cm", "1/cm"}, {kFromZero, kFromZero, kAboveZero, kFromZero, kFromZero}});
    // The counts add up to four parameters, but units and bounds cover just the first two. The
    // other two belong to the Shockley-Read-Hall model, whose parameters have a dialog of their
    // own.
    FillModels(m_processes[2].coefficient,
               {editor::ids::ModelConstant, editor::ids::ModelLangevin, editor::ids::ModelKnownRecombination,
                editor::ids::ModelSrhRecombination},
               {{1, 0, 1, 2}, {"", "cm^3/s"}, {kFromZero, kFromZero}, 11});

    m_selector->longText = [this](int index) { return LongForm(index + 1, SetName(editor::group::Carrier, index)); };
    m_selector->shortText = [](int index) { return QString::number(index + 1); };
    connect(m_selector, &QComboBox::activated, this, [this](int index) { OnCarrierSelected(index); });
    connect(addOrRemove, &QPushButton::clicked, this, [this] { OnAddOrRemoveCarriers(); });
    m_name->onKillFocus = [this] { OnNameKillFocus(false); };
    m_shortName->onKillFocus = [this] { OnNameKillFocus(true); };
    // While an edit has the focus it shows the text as stored in the record, at slot 0 for the
    // name and slot 1 for the short name. Without the focus it shows what SetName or ShortName
    // returns, which OnNameKillFocus puts back.
    for (auto [edit, slot] : {std::pair{m_name, 0}, {m_shortName, 1}}) {
        edit->onSetFocus = [this, edit, slot] {
            const int first = SetFirst(editor::group::Carrier, SelectedCarrier());
            if (first >= 0)
                edit->ShowText(QString::fromStdString(Records().m_records[Layer()].params[first + slot].text));
        };
    }
    m_charge->onKillFocus = [this] { OnChargeKillFocus(); };
    m_mass->onKillFocus = [this] { OnMassKillFocus(); };
}

// Creates the controls of one carrier model and ties them to the handlers by row index. The index
// is captured by value, so the callbacks reach the row through m_models and do not depend on the
// local reference.
void CCarriersPage::BuildModelRow(int index, const ModelRowIds& ids, QGridLayout* grid, int gridRow)
{
    ModelRow& row = m_models[index];
    row.label = Named(new QLabel, ids.label);
    row.combo = Named(new QComboBox, ids.combo);
    row.value = MakeEdit(ids.value);
    row.button = Named(new QPushButton(ControlText(ids.button)), ids.button);
    row.unit = MakeLabel(ids.unit);
    grid->addWidget(row.label, gridRow, 0, 1, 2);
    grid->addWidget(row.combo, gridRow, 2);
    grid->addWidget(row.value, gridRow, 3);
    // The button shares its cell with the value edit. A model is set either by the single number
    // in the edit or through the dialog behind the button, and showing the row decides which of
    // them is visible.
    grid->addWidget(row.button, gridRow, 3);
    grid->addWidget(row.unit, gridRow, 4);
    connect(row.combo, &QComboBox::activated, this, [this, index] { OnModelSelected(index); });
    connect(row.button, &QPushButton::clicked, this, [this, index] { OnModelParameters(index); });
    row.value->onKillFocus = [this, index] { OnModelValueKillFocus(index); };
}

// Builds the group box for one process kind from the ids in kProcessIds. The callbacks capture the
// kind and look the section up when they run, because its lists are replaced on each redraw.
QGroupBox* CCarriersPage::BuildProcessSection(int kind)
{
    static const char* const frames[3] = {"Carrier transmutation parameters", "Bipolar generation parameters",
                                          "Bipolar recombination parameters"};
    const ProcessIds& ids = kProcessIds[kind];
    ProcessSection& s = m_processes[kind];
    auto* box = new QGroupBox(frames[kind]);
    auto* grid = new QGridLayout(box);
    s.count = Named(new QLabel, ids.count);
    auto* addOrRemove = Named(new QPushButton(ControlText(ids.addOrRemove)), ids.addOrRemove);
    QLabel* selectorLabel = MakeLabel(ids.selectorLabel);
    s.selector = new CSelectorCombo(static_cast<int>(ids.selector));
    s.selector->SetCoveredLabel(selectorLabel);
    s.selector->SetDroppedWidth(m_name->sizeHint().width());
    s.name = MakeEdit(ids.name);
    s.partner = new CSelectorCombo(static_cast<int>(ids.partner));
    s.partner->SetWidens(false);
    ModelRow& c = s.coefficient;
    c.label = Named(new QLabel, ids.coefficientLabel);
    c.label->setWordWrap(true);
    c.combo = Named(new QComboBox, ids.model);
    c.value = MakeEdit(ids.value);
    c.button = Named(new QPushButton(ControlText(ids.button)), ids.button);
    c.unit = MakeLabel(ids.unit);

    grid->addWidget(new QLabel(Text(editor::ids::NumberOfProcesses)), 0, 0);
    grid->addWidget(s.count, 0, 1);
    grid->addWidget(addOrRemove, 1, 0, 1, 3);
    grid->addWidget(selectorLabel, 2, 0);
    grid->addWidget(s.selector, 2, 1);
    grid->addWidget(s.name, 3, 0, 1, 3);
    grid->addWidget(MakeLabel(ids.partnerLabel), 4, 0, 1, 3);
    grid->addWidget(s.partner, 5, 0, 1, 3);
    grid->addWidget(c.label, 6, 0, 1, 3);
    grid->addWidget(c.combo, 7, 0, 1, 3);
    grid->addWidget(c.value, 8, 0, 1, 2);
    // As in the carrier rows, the edit and the button take the same cell.
    grid->addWidget(c.button, 8, 0, 1, 2);
    grid->addWidget(c.unit, 8, 2);
    grid->setRowStretch(9, 1);

    // A list position is not a set number, since the list holds just the processes of the selected
    // carrier. With listed = {2, 5}, position 1 is numbered 2 in the list but takes its name from
    // set 5. A position past the end gives an empty text.
    s.selector->longText = [this, kind](int position) {
        const auto& listed = m_processes[kind].listed;
        return position < static_cast<int>(listed.size())
            ? LongForm(position + 1, SetName(editor::ProcessGroupOfKind(kind), listed[position]))
            : QString();
    };
    s.selector->shortText = [](int position) { return QString::number(position + 1); };
    // The chosen secondary carrier shows its short name; the list names every carrier.
    s.partner->longText = [this, kind](int item) {
        // Item 0 stands for no partner and holds -1, which gives an empty text. With partners =
        // {-1, 0, 2}, item 2 is carrier 2 and is numbered 3.
        const auto& partners = m_processes[kind].partners;
        const int carrier = item < static_cast<int>(partners.size()) ? partners[item] : -1;
        return carrier < 0 ? QString() : LongForm(carrier + 1, SetName(editor::group::Carrier, carrier));
    };
    s.partner->shortText = [this, kind](int item) {
        const auto& partners = m_processes[kind].partners;
        const int carrier = item < static_cast<int>(partners.size()) ? partners[item] : -1;
        return carrier < 0 ? QString() : ShortName(carrier);
    };
    connect(addOrRemove, &QPushButton::clicked, this, [this, kind] { OnAddOrRemoveProcess(kind); });
    connect(s.selector, &QComboBox::activated, this, [this, kind](int position) { OnProcessSelected(kind, position); });
    connect(s.partner, &QComboBox::activated, this, [this, kind](int item) { OnPartnerSelected(kind, item); });
    connect(c.combo, &QComboBox::activated, this, [this, kind] { OnProcessModelSelected(kind); });
    connect(c.button, &QPushButton::clicked, this, [this, kind] { OnProcessModelParameters(kind); });
    s.name->onKillFocus = [this, kind] { OnProcessNameKillFocus(kind); };
    s.name->onSetFocus = [this, kind] {
        const int first = SelectedProcessFirst(kind);
        if (first >= 0)
            m_processes[kind].name->ShowText(QString::fromStdString(Records().m_records[Layer()].params[first].text));
    };
    c.value->onKillFocus = [this, kind] { OnProcessValueKillFocus(kind); };
    return box;
}

// The order of the models matters: the combo index is the model number, and the counts in the
// table are looked up by it. Moving an entry means moving its count and checking
// kSrhRecombination, which is compared with that index.
void CCarriersPage::FillModels(ModelRow& row, std::initializer_list<uint32_t> models, ModelTable table)
{
    row.combo->clear();
    for (uint32_t model : models)
        row.combo->addItem(Text(model));
    row.table = std::move(table);
}

int CCarriersPage::SelectedCarrier()
{
    return Records().SelectedSet(Layer(), editor::group::Carrier);
}

// Reads the description from the group's template and not from a set, so labels have a text even
// when the layer has no carrier or process. The result refers into the records and is not a copy.
const std::string& CCarriersPage::TemplateDescription(int group, int position)
{
    return Records().m_records[Layer()].groups[group].templates[position].description;
}

// Goes from the position in the list to the set number and on to that set's first parameter, for
// example from position 1 in {1, 3} to the start of set 3. It returns -1 when nothing is listed or
// the position lies outside the list, which callers test before adding a slot.
int CCarriersPage::SelectedProcessFirst(int kind)
{
    const ProcessSection& s = m_processes[kind];
    if (s.position < 0 || s.position >= static_cast<int>(s.listed.size()))
        return -1;
    return SetFirst(editor::ProcessGroupOfKind(kind), s.listed[s.position]);
}

// Invalidates the pages that depend on the carriers. The page of initial concentrations is
// optional because a new short name leaves it as it is, while a new full name, a new charge or a
// change in the number of carriers does not.
void CCarriersPage::InvalidateCarrierPages(bool withInitialDistribution)
{
    for (int page : {PageSheet::TransmissionPage, PageSheet::BulkTrapsPage, PageSheet::SurfaceTrapsPage,
                     PageSheet::PhotoGenerationPage})
        m_sheet.InvalidatePage(page);
    if (withInitialDistribution)
        m_sheet.InvalidatePage(PageSheet::InitConcPage);
}

// Shows a row of either sort, for a carrier or for a process. Without a set it falls back to a
// fixed empty look: the template's description as label, the first model, an empty edit and no
// button. The description is used in that case alone, so a caller with a valid set may pass an
// empty one.
void CCarriersPage::ShowModelRow(ModelRow& row, int first, int slot, const std::string& description)
{
    if (first < 0) {
        row.label->setText(QString::fromStdString(description));
        row.combo->setCurrentIndex(0);
        row.combo->setEnabled(false);
        row.value->show();
        ClearField(nullptr, {}, row.value);
        row.button->hide();
        row.button->setEnabled(false);
        row.unit->show();
        return;
    }
    // An earlier call without a set may have left these disabled, so they are enabled before the
    // parameter is shown.
    row.combo->setEnabled(true);
    row.value->setEnabled(true);
    ShowModelParameter(Layer(), first + slot, row.label, row.combo, row.table.counts, row.value, row.button, row.unit);
}

void CCarriersPage::ShowValues()
{
    editor::SheetRecords& records = Records();
    const int carriers = records.m_records[Layer()].groups[editor::group::Carrier].setCount;
    const int selected = SelectedCarrier();
    // The list is rebuilt from scratch. The selected carrier gets its short text while the list is
    // closed, and the others get the long one.
    m_selector->clear();
    for (int i = 0; i < carriers; ++i)
        m_selector->addItem(i == selected && !m_selector->isDropped() ? m_selector->shortText(i)
                                                                      : m_selector->longText(i));
    m_selector->setCurrentIndex(selected);
    m_selector->setEnabled(carriers > 0);
    m_count->setText(QString::number(carriers));
    const int first = SetFirst(editor::group::Carrier, selected);
    // With no carrier selected the edits are cleared, and the labels of charge and mass take the
    // template's description in place of a parameter's.
    if (first < 0) {
        ClearField(nullptr, {}, m_name);
        ClearField(nullptr, {}, m_shortName);
        ClearField(m_chargeLabel, TemplateDescription(editor::group::Carrier, Charge), m_charge);
        ClearField(m_massLabel, TemplateDescription(editor::group::Carrier, Mass), m_mass);
    } else {
        const auto& flags = records.m_marks[Layer()].parmModified;
        m_name->setEnabled(true);
        m_name->setText(QString::fromStdString(SetName(editor::group::Carrier, selected)));
        // Qt's setText resets the modified flag of an edit, so the mark kept with the records has
        // to be put back after the text and not before it.
        m_name->setModified(flags[first] != 0);
        m_shortName->setEnabled(true);
        m_shortName->setText(ShortName(selected));
        m_shortName->setModified(flags[first + 1] != 0);
        ShowParameter(Layer(), first + Charge, m_chargeLabel, m_charge);
        ShowParameter(Layer(), first + Mass, m_massLabel, m_mass);
    }
    // A negative first is passed on as it is and puts all three rows into their empty look.
    for (int row = 0; row < 3; ++row)
        ShowModelRow(m_models[row], first, kModelSlots[row],
                     TemplateDescription(editor::group::Carrier, kModelSlots[row]));
    // The sections come last because their lists are made for the carrier selected above.
    for (int kind = 0; kind < editor::kProcessKinds; ++kind)
        ShowProcesses(kind);
}

void CCarriersPage::OnCarrierSelected(int index)
{
    // Choosing the same carrier again invalidates nothing, but the page is still redrawn, which
    // gives the closed selector its short text back.
    if (index != SelectedCarrier()) {
        Records().SelectSet(Layer(), editor::group::Carrier, index);
        for (int page : {PageSheet::TransmissionPage, PageSheet::PhotoGenerationPage, PageSheet::InitConcPage})
            m_sheet.InvalidatePage(page);
    }
    ShowValues();
}

void CCarriersPage::OnAddOrRemoveCarriers()
{
    CNewParmSetDialog dialog(CNewParmSetDialog::kSetDialog, Text(editor::ids::AddOrRemoveCarriers),
                             editor::CarrierDialogMode(Records(), Layer()), this);
    const int result = RunModal(dialog);
    // Results 1 to 3 are cast directly to SetAction, so the dialog's results and the values of
    // that enumeration must agree. Any other result ends the call with the records unchanged.
    if (result < 1 || result > 3)
        return;
    if (!editor::ChangeCarrier(Records(), Layer(), static_cast<editor::SetAction>(result)))
        return;
    // Carriers may have been added or removed, so the page of initial concentrations is included
    // here.
    InvalidateCarrierPages(true);
    ShowValues();
    SetModified(true);
}

// Serves both name edits; the flag picks the edit and the slot, 0 for the name and 1 for the short
// name. With no carrier selected there is nowhere to store the text.
void CCarriersPage::OnNameKillFocus(bool shortName)
{
    CParmEdit* edit = shortName ? m_shortName : m_name;
    const int carrier = SelectedCarrier();
    const int first = SetFirst(editor::group::Carrier, carrier);
    if (first < 0)
        return;
    editor::SheetRecords& records = Records();
    if (edit->isModified()) {
        // The text is stored before the function names are updated, because those names are built
        // with it.
        editor::StoreParameterText(records, Layer(), first + (shortName ? 1 : 0), edit->Text());
        SetModified(true);
        // Carrier names are part of the names of functions and processes.
        if (shortName)
            records.UpdateFunctionNames(4, editor::group::Carrier, 0, Layer());
        else
            records.UpdateFunctionNames(5, editor::group::Carrier, carrier, Layer());
        // ShowValues is needed as well, since the selector and the process sections of this page
        // show carrier names too.
        InvalidateCarrierPages(!shortName);
        ShowValues();
    }
    // Runs also when nothing was typed, to replace the stored text shown during editing by the
    // display form. Resetting the flag afterwards keeps that form from being stored as if it had
    // been typed, and removes a mark ShowValues may have set.
    edit->setText(shortName ? ShortName(carrier) : QString::fromStdString(SetName(editor::group::Carrier, carrier)));
    edit->setModified(false);
}

void CCarriersPage::OnChargeKillFocus()
{
    editor::FieldPage page = FieldPage();
    if (!editor::ReadCarrierCharge(page, Layer(), SelectedCarrier(), *m_charge))
        return;
    // The whole page is redrawn and not just the charge, because the generation and recombination
    // sections offer carriers of opposite charge.
    ShowValues();
    InvalidateCarrierPages(true);
}

void CCarriersPage::OnMassKillFocus()
{
    // The slot is added after the test, since a negative first plus Mass could look like a valid
    // parameter index.
    const int first = SetFirst(editor::group::Carrier, SelectedCarrier());
    editor::FieldPage page = FieldPage();
    if (first >= 0)
        editor::ReadParameterField(page, Layer(), first + Mass, *m_mass, kAboveZero);
}

// The slot holds the model number of this row. The row's controls are handed over together with
// its table so that label, edit, button and unit can follow the new choice.
void CCarriersPage::OnModelSelected(int row)
{
    const int first = SetFirst(editor::group::Carrier, SelectedCarrier());
    ModelRow& r = m_models[row];
    if (first >= 0)
        SelectFunctionModel(Layer(), first + kModelSlots[row], r.label, r.combo, r.table.counts, r.value, r.button,
                            r.unit, r.table.following);
}

void CCarriersPage::OnModelValueKillFocus(int row)
{
    const int first = SetFirst(editor::group::Carrier, SelectedCarrier());
    editor::FieldPage page = FieldPage();
    // The parameters of a model start right after its number, so the single value of the constant
    // model sits at the model's slot plus 1.
    if (first >= 0)
        editor::ReadParameterField(page, Layer(), first + kModelSlots[row] + 1, *m_models[row].value, kFromZero);
}

void CCarriersPage::OnModelParameters(int row)
{
    const int first = SetFirst(editor::group::Carrier, SelectedCarrier());
    if (first < 0)
        return;
    ModelRow& r = m_models[row];
    // The dialog gets the index of the first model parameter, again the model's slot plus 1, and
    // the counts of the models to find its way from there. A result above 0 marks the page
    // modified.
    CModelParmsDialog dialog(FieldPage(), Layer(), first + kModelSlots[row] + 1, r.table.counts, r.combo, {},
                             r.table.units, r.table.bounds, this);
    if (RunModal(dialog) > 0)
        SetModified(true);
}

// Rebuilds one process section for the selected carrier. The list of sets and the position are
// replaced first, as the texts of the selector and SelectedProcessFirst both read them.
void CCarriersPage::ShowProcesses(int kind)
{
    editor::SheetRecords& records = Records();
    ProcessSection& s = m_processes[kind];
    ModelRow& c = s.coefficient;
    const int group = editor::ProcessGroupOfKind(kind);
    const editor::ProcessList list = editor::ListProcesses(records, Layer(), kind);
    s.listed = list.sets;
    s.position = list.position;
    s.selector->clear();
    for (int i = 0; i < static_cast<int>(s.listed.size()); ++i)
        s.selector->addItem(i == s.position && !s.selector->isDropped() ? s.selector->shortText(i)
                                                                        : s.selector->longText(i));
    s.selector->setCurrentIndex(s.position);
    // The number shown is the count of processes involved as reported by ListProcesses, which is
    // kept apart from the length of the list.
    s.count->setText(QString::number(list.involved));
    s.partner->clear();
    // The blank entry goes into both the vector and the combo, so an item index is also an index
    // into partners, and item 0 means that no partner is chosen.
    s.partners = {-1};
    s.partner->addItem(QString());

    const int first = SelectedProcessFirst(kind);
    bool hasPartner = false;
    if (first < 0) {
        s.selector->setEnabled(false);
        ClearField(nullptr, {}, s.name);
        ShowModelRow(c, -1, Model, TemplateDescription(group, Model));
    } else {
        s.selector->setEnabled(true);
        s.name->setEnabled(true);
        s.name->setText(QString::fromStdString(SetName(group, s.listed[s.position])));
        s.name->setModified(records.m_marks[Layer()].parmModified[first] != 0);
        const int secondary = records.IntegerAt(Layer(), first + Secondary);
        int selection = 0;
        // Each partner is appended to the vector before its item is added, because the item's text
        // is looked up there. With partners 0 and 2 and a stored secondary of 2, the vector
        // becomes {-1, 0, 2} and item 2 is selected. A secondary that is not offered leaves the
        // selection at the blank item.
        if (const auto* partners = editor::ProcessPartners(records, Layer(), kind, SelectedCarrier())) {
            for (int16_t partner : *partners) {
                s.partners.push_back(partner);
                const int item = static_cast<int>(s.partners.size()) - 1;
                const bool chosen = partner == secondary;
                s.partner->addItem(chosen && !s.partner->isDropped() ? s.partner->shortText(item)
                                                                     : s.partner->longText(item));
                if (chosen)
                    selection = item;
            }
        }
        s.partner->setCurrentIndex(selection);
        hasPartner = selection > 0;
        ShowModelRow(c, first, Model, {});
    }
    // The partner combo depends just on there being a process, so that a partner can be chosen
    // while the coefficient is still locked.
    s.partner->setEnabled(first >= 0);
    // A rate needs both carriers of the process.
    for (QWidget* control : {static_cast<QWidget*>(c.combo), static_cast<QWidget*>(c.value)})
        control->setEnabled(hasPartner);
    // The button can lose its enabled state here but not gain it: if ShowModelRow left it
    // disabled, a chosen partner does not change that.
    c.button->setEnabled(hasPartner && c.button->isEnabled());
}

void CCarriersPage::OnProcessSelected(int kind, int position)
{
    ProcessSection& s = m_processes[kind];
    // The selection in the records is changed for a new position inside the list; otherwise the
    // call just redraws the section.
    if (position != s.position && position >= 0 && position < static_cast<int>(s.listed.size()))
        Records().SelectSet(Layer(), editor::ProcessGroupOfKind(kind), s.listed[position]);
    ShowProcesses(kind);
}

void CCarriersPage::OnAddOrRemoveProcess(int kind)
{
    uint32_t message = 0;
    // The mode depends on how many processes the section lists. A nonzero message id means that
    // the dialog cannot be offered now, so the text is shown and nothing is changed.
    const int mode = editor::ProcessKindDialogMode(Records(), Layer(), kind,
                                                   static_cast<int>(m_processes[kind].listed.size()), message);
    if (message != 0) {
        editor::ShowEditorMessage(platform::loadString(message), platform::mb::Ok | platform::mb::IconStop, {}, this);
        return;
    }
    CNewParmSetDialog dialog(CNewParmSetDialog::kSetDialog, Text(kProcessCaptions[kind]), mode, this);
    const int result = RunModal(dialog);
    if (result < 1 || result > 3)
        return;
    if (!editor::ChangeCarrierProcess(Records(), Layer(), kind, static_cast<editor::SetAction>(result)))
        return;
    // Processes are not shown by the carrier part of the page, so redrawing this one section is
    // enough.
    ShowProcesses(kind);
    SetModified(true);
}

void CCarriersPage::OnProcessNameKillFocus(int kind)
{
    ProcessSection& s = m_processes[kind];
    const int first = SelectedProcessFirst(kind);
    if (first < 0)
        return;
    const int group = editor::ProcessGroupOfKind(kind);
    // The set number is read from the list by position. The test above has already shown that the
    // position is valid.
    const int set = s.listed[s.position];
    if (s.name->isModified()) {
        editor::StoreParameterText(Records(), Layer(), first, s.name->Text());
        Records().UpdateFunctionNames(5, group, set, Layer());
        SetModified(true);
        // Just the item of the renamed process is rewritten, with its number from 1 and the new
        // name. The rest of the section does not depend on the name and is left alone.
        s.selector->setItemText(
            s.position,
            QString("%1            (%2)").arg(s.position + 1).arg(QString::fromStdString(SetName(group, set))));
    }
    // As with the carrier names, the display form replaces the stored text when the focus leaves,
    // and the flag is reset so that it is not stored later as input.
    s.name->setText(QString::fromStdString(SetName(group, set)));
    s.name->setModified(false);
}

void CCarriersPage::OnPartnerSelected(int kind, int item)
{
    ProcessSection& s = m_processes[kind];
    const int first = SelectedProcessFirst(kind);
    if (first < 0 || item < 0 || item >= static_cast<int>(s.partners.size()))
        return;
    // Item 0 passes -1, which stands for no secondary carrier.
    if (editor::SetSecondaryCarrier(Records(), Layer(), kind, s.listed[s.position], s.partners[item]))
        SetModified(true);
    // The section is redrawn even when nothing was stored, because whether a partner is chosen
    // decides if the coefficient controls are enabled.
    ShowProcesses(kind);
}

void CCarriersPage::OnProcessModelSelected(int kind)
{
    ModelRow& c = m_processes[kind].coefficient;
    const int first = SelectedProcessFirst(kind);
    // A redraw follows when the model selection reports success, and it applies again the rule
    // that the coefficient controls need a partner.
    if (first >= 0 &&
        SelectFunctionModel(Layer(), first + Model, c.label, c.combo, c.table.counts, c.value, c.button, c.unit,
                            c.table.following))
        ShowProcesses(kind);
}

void CCarriersPage::OnProcessValueKillFocus(int kind)
{
    const int first = SelectedProcessFirst(kind);
    editor::FieldPage page = FieldPage();
    // The Coefficient slot holds the value of the constant model, and for the other models it is
    // where their parameters begin.
    if (first >= 0)
        editor::ReadParameterField(page, Layer(), first + Coefficient, *m_processes[kind].coefficient.value, kFromZero);
}

void CCarriersPage::OnProcessModelParameters(int kind)
{
    ModelRow& c = m_processes[kind].coefficient;
    const int first = SelectedProcessFirst(kind);
    if (first < 0)
        return;
    int written = 0;
    // Index 3 means Shockley-Read-Hall in the recombination combo alone, so the kind is tested
    // together with it.
    if (kind == 2 && c.combo->currentIndex() == kSrhRecombination) {
        // The cycle of trap processes the recombination goes through.
        CSRHRecombDialog dialog(Records(), Layer(), SelectedCarrier(), Records().IntegerAt(Layer(), first + Secondary),
                                first + Coefficient, c.table.counts, kSrhRecombination, this);
        written = RunModal(dialog);
    } else {
        CModelParmsDialog dialog(FieldPage(), Layer(), first + Coefficient, c.table.counts, c.combo, {}, c.table.units,
                                 c.table.bounds, this);
        // Both dialogs report in the same way, so one test below decides for either of them
        // whether the page is marked modified.
        written = RunModal(dialog);
    }
    if (written > 0)
        SetModified(true);
}

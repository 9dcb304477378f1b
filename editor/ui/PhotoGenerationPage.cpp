/*
 * Shows and edits the spectral components, the photogeneration processes of the selected carrier
 * and the external illumination. Components and illumination live in record 0, processes in the
 * record of the current layer, and a value within a set is found by its offset from the set's
 * start. ShowValues fills the controls; the handlers write to the records, redraw what depends on
 * the change and mark the page modified. m_listed and m_partners turn list positions into set and
 * carrier numbers; ShowProcesses rebuilds both, so a handler must take what it needs from them
 * before it redraws.
 */
#include "editor/ui/PhotoGenerationPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "blocks/RecordLayout.h"
#include "editor/CarrierSets.h"
#include "editor/ChangeMarks.h"
#include "editor/EditorMessages.h"
#include "editor/EditorStrings.h"
#include "editor/ExternalParameters.h"
#include "editor/LayerRecordView.h"
#include "editor/ParameterBounds.h"
#include "editor/Photogeneration.h"
#include "editor/SpectralComponents.h"
#include "editor/ui/NewParmSetDialog.h"
#include "editor/ui/PageControls.h"
#include "editor/ui/SpectralDialogs.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

namespace {

using namespace editor::photoslot;
using editor::group::Photogeneration;

// The page's three columns are narrow: long labels wrap instead of being cut.
QLabel* Wrapped(QLabel* label)
{
    label->setWordWrap(true);
    return label;
}
using editor::group::SpectralComponent;

constexpr uint32_t kSpecifiedForEach = 135, kQuantumYields = 140, kAddOrRemoveComponentCaption = 142,
                   kAddOrRemoveProcessCaption = 143;
// Texts of the dialog that have no control of their own.
constexpr uint32_t kComponentBox = 1940, kProcessBox = 1941, kIlluminationBox = 1942, kEdgeBox = 1943,
                   kComponentCountText = 1944, kComponentNameText = 1945, kCarrierText = 1946, kProcessCountText = 1947,
                   kProcessNameText = 1948, kFluxTypeText = 1949;
// The quantum-yield models: a constant, or one yield per component.
constexpr int16_t kYieldModels[2] = {1, 1};
// The two differ only in the flag beside the lower limit 0. The weight of a component is read with
// the first; absorption and yield, which may be zero, are read with the second.
const editor::NumberBounds kAboveZero{true, 0.0, "0", false, 1e150, "1e150"};
const editor::NumberBounds kFromZero{false, 0.0, "0", false, 1e150, "1e150"};

void RegisterPhotogenerationStrings()
{
    static const platform::StringEntry english[] = {
        {kSpecifiedForEach, "Specified for each component"},
        {kQuantumYields, "Quantum yields..."},
        {kAddOrRemoveComponentCaption, "Add or remove a spectral component"},
        {kAddOrRemoveProcessCaption, "Add or remove a photogeneration process"},
    };
    platform::addBuiltInStrings(english);
}

} // namespace

// Builds the three columns and hooks up the controls, but shows no record values; ShowValues does
// that. The hooks look up the layer and the start of the set when they run, so they stay right
// after another layer, component or process has been selected.
CPhotoGenerationPage::CPhotoGenerationPage(PageSheet& sheet)
    : CLayerParmPage(sheet, kDialogId, "CPhotoGenerationPage")
{
    // The texts are registered before any control is made, because Text() and ControlText() look
    // them up while the columns are built.
    editor::RegisterExternalStrings();
    RegisterPhotogenerationStrings();
    AddControlTexts({
        {kComponentBox, "Parameters of spectral components"},
        {kComponentCountText, "Number of spectral components:"},
        {kAddOrRemoveComponent, "Add or remove a spectral component"},
        {kComponentLabel, "Selected spectral component:"},
        {kComponentNameText, "Name of the spectral component"},
        {kProcessBox, "Photogeneration process parameters"},
        {kCarrierText, "Selected charge carriers:"},
        {kProcessCountText, "Number of processes:"},
        {kAddOrRemoveProcess, "Add or remove a process"},
        {kProcessLabel, "Selected process:"},
        {kProcessNameText, "Photogeneration process name"},
        {kPartnerLabel, "Carriers of opposite charge:"},
        {kStimulating, "Spectral components stimulating this process..."},
        {kIlluminationBox, "External illumination parameters"},
        {kEdgeBox, "Exposed edge of the system:"},
        {kLeftEdge, "left (least x)"},
        {kRightEdge, "right (greatest x)"},
        {kFluxTypeText, "Time dependence of photon flux density:"},
        {1442, "Parameter No. 1"},
        {1445, "Parameter No. 2"},
        {1448, "Parameter No. 3"},
        {1451, "Parameter No. 4"},
    });

    // Spectral components.
    auto* components = new QGroupBox(ControlText(kComponentBox));
    auto* cg = new QGridLayout(components);
    m_componentCount = Named(new QLabel, kComponentCount);
    auto* addComponent = Named(new QPushButton(ControlText(kAddOrRemoveComponent)), kAddOrRemoveComponent);
    QLabel* componentLabel = MakeLabel(kComponentLabel);
    m_components = new CSelectorCombo(kComponentSelector);
    m_components->SetCoveredLabel(componentLabel);
    m_componentName = MakeEdit(kComponentName);
    m_weightLabel = Named(new QLabel, kWeightLabel);
    m_weight = MakeEdit(kWeight);
    m_absorptionLabel = Named(new QLabel, kAbsorptionLabel);
    m_absorption = MakeEdit(kAbsorption);
    cg->addWidget(Wrapped(MakeLabel(kComponentCountText)), 0, 0);
    cg->addWidget(m_componentCount, 0, 1);
    cg->addWidget(addComponent, 1, 0, 1, 3);
    cg->addWidget(componentLabel, 2, 0);
    cg->addWidget(m_components, 2, 1);
    cg->addWidget(MakeLabel(kComponentNameText), 3, 0, 1, 3);
    cg->addWidget(m_componentName, 4, 0, 1, 3);
    cg->addWidget(m_weightLabel, 5, 0);
    cg->addWidget(m_weight, 5, 1);
    cg->addWidget(m_absorptionLabel, 6, 0);
    cg->addWidget(m_absorption, 6, 1);
    cg->addWidget(new QLabel("1/cm"), 6, 2);
    cg->setRowStretch(7, 1);

    // Photogeneration processes of the selected carrier.
    auto* processes = new QGroupBox(ControlText(kProcessBox));
    auto* pg = new QGridLayout(processes);
    m_carriers = Named(new QComboBox, kCarrierSelector);
    m_processCount = Named(new QLabel, kProcessCount);
    auto* addProcess = Named(new QPushButton(ControlText(kAddOrRemoveProcess)), kAddOrRemoveProcess);
    QLabel* processLabel = MakeLabel(kProcessLabel);
    m_processes = new CSelectorCombo(kProcessSelector);
    m_processes->SetCoveredLabel(processLabel);
    m_processName = MakeEdit(kProcessName);
    m_partner = new CSelectorCombo(kPartner);
    m_partner->SetWidens(false);
    m_yieldLabel = Named(new QLabel, kYieldLabel);
    m_yieldLabel->setWordWrap(true);
    m_yieldModel = Named(new QComboBox, kYieldModel);
    m_yield = MakeEdit(kYield);
    m_yieldText = Named(new QLabel, kYieldText);
    m_yields = Named(new QPushButton(Text(kQuantumYields)), kYields);
    m_stimulating = Named(new QPushButton(ControlText(kStimulating)), kStimulating);
    pg->addWidget(Wrapped(MakeLabel(kCarrierText)), 0, 0);
    pg->addWidget(m_carriers, 0, 1, 1, 2);
    pg->addWidget(MakeLabel(kProcessCountText), 1, 0);
    pg->addWidget(m_processCount, 1, 1);
    pg->addWidget(addProcess, 2, 0, 1, 3);
    pg->addWidget(processLabel, 3, 0);
    pg->addWidget(m_processes, 3, 1);
    pg->addWidget(MakeLabel(kProcessNameText), 4, 0, 1, 3);
    pg->addWidget(m_processName, 5, 0, 1, 3);
    pg->addWidget(Wrapped(MakeLabel(kPartnerLabel)), 6, 0);
    pg->addWidget(m_partner, 6, 1, 1, 2);
    pg->addWidget(m_yieldLabel, 7, 0);
    pg->addWidget(m_yieldModel, 7, 1, 1, 2);
    pg->addWidget(m_yield, 8, 1);
    // The edit and the button share one grid cell, so only one of them may be visible: the edit
    // for a constant yield, the button for one yield per component.
    pg->addWidget(m_yields, 8, 1);
    pg->addWidget(m_yieldText, 8, 2);
    pg->addWidget(m_stimulating, 9, 0, 1, 3);
    pg->setRowStretch(10, 1);

    // The illumination.
    auto* illumination = new QGroupBox(ControlText(kIlluminationBox));
    auto* ig = new QGridLayout(illumination);
    auto* edge = new QGroupBox(ControlText(kEdgeBox));
    auto* edgeLayout = new QHBoxLayout(edge);
    m_left = Named(new QRadioButton(ControlText(kLeftEdge)), kLeftEdge);
    m_right = Named(new QRadioButton(ControlText(kRightEdge)), kRightEdge);
    // Without auto-exclusion a click on the checked button unchecks it. OnEdge then sets both
    // buttons from the record, and that is what keeps exactly one of them checked.
    for (QRadioButton* button : {m_left, m_right}) {
        button->setAutoExclusive(false);
        edgeLayout->addWidget(button);
    }
    m_fluxLabel = Wrapped(Named(new QLabel, kFluxLabel));
    m_flux = MakeEdit(kFlux);
    m_fluxType = Named(new QComboBox, kFluxType);
    // An item's position is the stored flux type: constant 0, square pulses 1, short pulses 2,
    // linear 3. ShowValues and OnFluxTypeSelected use the index as it is, so a changed order would
    // change the meaning of existing records.
    for (uint32_t text : {editor::ids::FluxConstant, editor::ids::FluxSquarePulses, editor::ids::FluxShortPulses,
                          editor::ids::FluxLinear})
        m_fluxType->addItem(Text(text));
    // The next free grid row. The edge box takes row 0, the flux 1, its type 2 and the four
    // parameters 3 to 6, which leaves row 7 to take up the spare height.
    int row = 0;
    ig->addWidget(edge, row++, 0, 1, 3);
    ig->addWidget(m_fluxLabel, row, 0);
    ig->addWidget(m_flux, row, 1);
    ig->addWidget(new QLabel("1/s/cm^2"), row++, 2);
    ig->addWidget(Wrapped(MakeLabel(kFluxTypeText)), row, 0);
    ig->addWidget(m_fluxType, row++, 1, 1, 2);
    for (int r = 0; r < 4; ++r) {
        m_rowLabels[r] = Wrapped(MakeLabel(kRows[r].label));
        m_rowEdits[r] = MakeEdit(kRows[r].edit);
        // The row number is captured by value, so the hook of each edit keeps its own.
        m_rowEdits[r]->onKillFocus = [this, r] { OnRowKillFocus(r); };
        m_rowUnits[r] = Named(new QLabel, kRows[r].unit);
        ig->addWidget(m_rowLabels[r], row, 0);
        ig->addWidget(m_rowEdits[r], row, 1);
        ig->addWidget(m_rowUnits[r], row++, 2);
    }
    ig->setRowStretch(row, 1);

    m_body->addWidget(components, 0, 0);
    m_body->addWidget(processes, 0, 1);
    m_body->addWidget(illumination, 0, 2);

    // The name edit's width is the width of the open selector lists.
    const int dropped = m_processName->sizeHint().width();
    for (CSelectorCombo* selector : {m_components, m_processes, m_partner})
        selector->SetDroppedWidth(dropped);
    // The order counts here as well: index 0 is the constant and 1 the yield per component, and
    // the handlers compare the current index with these numbers.
    m_yieldModel->addItem(Text(editor::ids::ModelConstant));
    m_yieldModel->addItem(Text(kSpecifiedForEach));

    // A selector has two texts for an item: number and name for the open list, the number alone
    // for the closed box. Numbers are shown from one, so component 0 appears as 1.
    m_components->longText = [this](int index) { return LongForm(index + 1, ComponentName(index)); };
    m_components->shortText = [](int index) { return QString::number(index + 1); };
    m_processes->longText = [this](int position) {
        return position < static_cast<int>(m_listed.size())
            ? LongForm(position + 1, SetName(Photogeneration, m_listed[position]))
            : QString();
    };
    m_processes->shortText = [](int position) { return QString::number(position + 1); };
    // Item 0 of m_partners holds -1, the choice of no partner, and gives an empty text. A position
    // beyond the table is treated the same way, so it never indexes past the end.
    m_partner->longText = [this](int item) {
        const int carrier = item < static_cast<int>(m_partners.size()) ? m_partners[item] : -1;
        return carrier < 0 ? QString() : LongForm(carrier + 1, SetName(editor::group::Carrier, carrier));
    };
    m_partner->shortText = [this](int item) {
        const int carrier = item < static_cast<int>(m_partners.size()) ? m_partners[item] : -1;
        return carrier < 0 ? QString() : ShortName(carrier);
    };

    connect(addComponent, &QPushButton::clicked, this, [this] { OnAddOrRemoveComponent(); });
    // QComboBox emits activated only for a choice by the user. The Show methods can therefore
    // clear, refill and set the boxes without calling these handlers.
    connect(m_components, &QComboBox::activated, this, [this](int index) { OnComponentSelected(index); });
    m_componentName->onKillFocus = [this] { OnComponentNameKillFocus(); };
    // While the field has the focus it shows the text as stored; OnComponentNameKillFocus puts the
    // display name back. The two can differ, which is why the text is exchanged at both ends.
    m_componentName->onSetFocus = [this] {
        if (const int first = ComponentFirst(); first >= 0)
            m_componentName->ShowText(QString::fromStdString(Records().m_records[0].params[first].text));
    };
    m_weight->onKillFocus = [this] {
        editor::FieldPage page = FieldPage();
        if (const int first = ComponentFirst(); first >= 0)
            editor::ReadParameterField(page, 0, first + 1, *m_weight, kAboveZero);
    };
    // A component's set holds its name at first, its weight at first + 1 and then one absorption
    // per layer. With Layer() equal to 3 the value is at first + 5, still in record 0 and not in
    // the layer's own record.
    m_absorption->onKillFocus = [this] {
        editor::FieldPage page = FieldPage();
        if (const int first = ComponentFirst(); first >= 0)
            editor::ReadParameterField(page, 0, first + 2 + Layer(), *m_absorption, kFromZero);
    };
    connect(m_carriers, &QComboBox::activated, this, [this](int index) { OnCarrierSelected(index); });
    connect(addProcess, &QPushButton::clicked, this, [this] { OnAddOrRemoveProcess(); });
    connect(m_processes, &QComboBox::activated, this, [this](int position) { OnProcessSelected(position); });
    m_processName->onKillFocus = [this] { OnProcessNameKillFocus(); };
    m_processName->onSetFocus = [this] {
        if (const int first = ProcessFirst(); first >= 0)
            m_processName->ShowText(QString::fromStdString(Records().m_records[Layer()].params[first].text));
    };
    connect(m_partner, &QComboBox::activated, this, [this](int item) { OnPartnerSelected(item); });
    connect(m_yieldModel, &QComboBox::activated, this, [this] { OnYieldModelSelected(); });
    m_yield->onKillFocus = [this] {
        editor::FieldPage page = FieldPage();
        if (const int first = ProcessFirst(); first >= 0)
            editor::ReadParameterField(page, Layer(), first + Yield, *m_yield, kFromZero);
    };
    connect(m_yields, &QPushButton::clicked, this, [this] { OnQuantumYields(); });
    connect(m_stimulating, &QPushButton::clicked, this, [this] { OnStimulatingComponents(); });
    connect(m_left, &QRadioButton::clicked, this, [this] { OnEdge(true); });
    connect(m_right, &QRadioButton::clicked, this, [this] { OnEdge(false); });
    // The flux has a fixed place in record 0, so there is no set to find first and the field can
    // be read even when the model has no component.
    m_flux->onKillFocus = [this] {
        editor::FieldPage page = FieldPage();
        editor::ReadParameterField(page, 0, editor::illumination::Flux, *m_flux,
                                   *editor::ParameterBoundsOf(false, editor::illumination::Flux));
    };
    connect(m_fluxType, &QComboBox::activated, this, [this](int type) { OnFluxTypeSelected(type); });
}

// Gives the index in record 0 of the selected component's first parameter, its name, or -1 when
// nothing is selected or the selection lies beyond the present count. Callers test for -1 before
// they add an offset.
int CPhotoGenerationPage::ComponentFirst() const
{
    const editor::SheetRecords& records = m_sheet.records();
    const int selected = records.SelectedSet(0, SpectralComponent);
    if (selected < 0 || selected >= editor::SpectralComponentCount(records))
        return -1;
    return editor::SetStart(records.m_records[0], SpectralComponent, selected);
}

// Goes by the list as ShowProcesses last built it, not by the selection in the record. With
// m_listed {1, 4} and m_position 1 it gives the start of set 4. After processes are added or
// removed the result means nothing until ShowProcesses has run again.
int CPhotoGenerationPage::ProcessFirst()
{
    if (m_position < 0 || m_position >= static_cast<int>(m_listed.size()))
        return -1;
    return editor::SetStart(Records().m_records[Layer()], Photogeneration, m_listed[m_position]);
}

std::string CPhotoGenerationPage::ComponentName(int component) const
{
    const editor::ParameterRecord& system = m_sheet.records().m_records[0];
    const int first = editor::SetStart(system, SpectralComponent, component);
    return first < 0 ? std::string()
                     : editor::LayerRecordView(system).SetDisplayName(SpectralComponent, component, first);
}

// A name's position in the result is its component's number, the order in which the two dialogs
// get the flags and the yields beside the names.
std::vector<std::string> CPhotoGenerationPage::ComponentNames() const
{
    std::vector<std::string> names;
    for (int c = 0; c < editor::SpectralComponentCount(m_sheet.records()); ++c)
        names.push_back(ComponentName(c));
    return names;
}

void CPhotoGenerationPage::ShowValues()
{
    editor::SheetRecords& records = Records();
    ShowSpectralComponents();
    m_carriers->clear();
    // The carriers belong to the layer, so the box is rebuilt for the current one. A layer without
    // carriers gets a disabled box with index -1, and its selection is not asked for.
    const int carriers = records.m_records[Layer()].groups[editor::group::Carrier].setCount;
    m_carriers->setEnabled(carriers > 0);
    for (int c = 0; c < carriers; ++c)
        m_carriers->addItem(LongForm(c + 1, SetName(editor::group::Carrier, c)));
    m_carriers->setCurrentIndex(carriers > 0 ? records.SelectedSet(Layer(), editor::group::Carrier) : -1);
    ShowProcesses();
    ShowParameter(0, editor::illumination::Flux, m_fluxLabel, m_flux);
    const bool left = records.IntegerAt(0, editor::illumination::LeftExposed) != 0;
    m_left->setChecked(left);
    m_right->setChecked(!left);
    const int type = records.IntegerAt(0, editor::illumination::FluxType);
    m_fluxType->setCurrentIndex(type);
    ShowFluxParameters(type);
}

void CPhotoGenerationPage::ShowSpectralComponents()
{
    editor::SheetRecords& records = Records();
    const int count = editor::SpectralComponentCount(records);
    m_componentCount->setText(QString::number(count));
    m_components->clear();
    // A model whose components have none selected shows its first.
    if (count > 0 && records.SelectedSet(0, SpectralComponent) < 0)
        records.SelectSet(0, SpectralComponent, 0);
    // Taken after the selection above has been put in order, so a negative value here normally
    // means that the model has no components.
    const int first = ComponentFirst();
    if (first < 0) {
        // Without a component there is no parameter to take a label from, so the labels come from
        // the group's templates, which follow the order of the set: 1 for the weight, 2 for the
        // absorption. A shorter template list gives an empty label.
        const auto& templates = records.m_records[0].groups[SpectralComponent].templates;
        m_components->setEnabled(false);
        ClearField(nullptr, {}, m_componentName);
        ClearField(m_weightLabel, templates.size() > 1 ? templates[1].description : std::string(), m_weight);
        ClearField(m_absorptionLabel, templates.size() > 2 ? templates[2].description : std::string(), m_absorption);
        return;
    }
    const int selected = records.SelectedSet(0, SpectralComponent);
    m_components->setEnabled(true);
    // The selected item gets its short text while the list is closed, because the box shows that
    // item; with the list open all items are long.
    for (int c = 0; c < count; ++c)
        m_components->addItem(c == selected && !m_components->isDropped() ? m_components->shortText(c)
                                                                          : m_components->longText(c));
    m_components->setCurrentIndex(selected);
    m_componentName->setEnabled(true);
    m_componentName->setText(QString::fromStdString(ComponentName(selected)));
    m_componentName->setModified(records.m_marks[0].parmModified[first] != 0);
    ShowParameter(0, first + 1, m_weightLabel, m_weight);
    ShowParameter(0, first + 2 + Layer(), m_absorptionLabel, m_absorption);
}

void CPhotoGenerationPage::ShowProcesses()
{
    editor::SheetRecords& records = Records();
    // The list holds the sets of one kind only, so a position in it is not a set number. Both
    // members are replaced before ProcessFirst is called below, since it reads them.
    const editor::ProcessList list = editor::ListProcesses(records, Layer(), editor::kPhotogenerationKind);
    m_listed = list.sets;
    m_position = list.position;
    m_processes->clear();
    for (int i = 0; i < static_cast<int>(m_listed.size()); ++i)
        m_processes->addItem(i == m_position && !m_processes->isDropped() ? m_processes->shortText(i)
                                                                          : m_processes->longText(i));
    m_processes->setCurrentIndex(m_position);
    // This count comes from the listing itself and is not taken from the length of m_listed.
    m_processCount->setText(QString::number(list.involved));
    m_partner->clear();
    // The blank item and the -1 go in together, so that item n of the box always matches
    // m_partners[n]. With partners 2 and 3 the table becomes {-1, 2, 3}, and a stored partner 3
    // selects item 2.
    m_partners = {-1};
    m_partner->addItem(QString());

    const int first = ProcessFirst();
    bool hasPartner = false;
    if (first < 0) {
        // With no process selected the column keeps its shape: the yield edit stays in the shared
        // cell with the template's label, and the buttons that would need a stored process are
        // off.
        const auto& templates = records.m_records[Layer()].groups[Photogeneration].templates;
        m_processes->setEnabled(false);
        ClearField(nullptr, {}, m_processName);
        m_yieldModel->setCurrentIndex(0);
        ClearField(m_yieldLabel, templates.size() > YieldModel ? templates[YieldModel].description : std::string(),
                   m_yield);
        m_yield->setVisible(true);
        m_yieldText->setVisible(true);
        m_yields->setVisible(false);
        m_yields->setEnabled(false);
        m_stimulating->setEnabled(false);
    } else {
        m_processes->setEnabled(true);
        m_processName->setEnabled(true);
        m_processName->setText(QString::fromStdString(SetName(Photogeneration, m_listed[m_position])));
        m_processName->setModified(records.m_marks[Layer()].parmModified[first] != 0);
        const int partner = records.IntegerAt(Layer(), first + Partner);
        // Stays 0, the blank item, when the stored partner is not among the carriers offered or
        // when there is no partner list; the yield controls are then disabled below.
        int selection = 0;
        if (const auto* partners = editor::ProcessPartners(records, Layer(), editor::kPhotogenerationKind,
                                                           records.SelectedSet(Layer(), editor::group::Carrier))) {
            for (int16_t carrier : *partners) {
                // Added before the item's text is asked for, because longText and shortText look
                // the carrier up in m_partners.
                m_partners.push_back(carrier);
                const int item = static_cast<int>(m_partners.size()) - 1;
                const bool chosen = carrier == partner;
                m_partner->addItem(chosen && !m_partner->isDropped() ? m_partner->shortText(item)
                                                                     : m_partner->longText(item));
                if (chosen)
                    selection = item;
            }
        }
        m_partner->setCurrentIndex(selection);
        hasPartner = selection > 0;
        ShowModelParameter(Layer(), first + YieldModel, m_yieldLabel, m_yieldModel, kYieldModels, m_yield, m_yields,
                           m_yieldText);
        const bool perComponent = records.IntegerAt(Layer(), first + YieldModel) != 0;
        if (perComponent)
            m_yields->setText(Text(kQuantumYields));
        // The choice of stimulating components goes with the constant yield. With a yield per
        // component it is off, and OnYieldModelSelected keeps the same rule.
        m_stimulating->setEnabled(!perComponent);
    }
    m_partner->setEnabled(first >= 0);
    // A yield needs both carriers of the process.
    m_yieldModel->setEnabled(hasPartner);
    // These two lines can only take away: a control that ShowModelParameter or the branch without
    // a process has disabled stays disabled even when there is a partner. They must therefore come
    // after both.
    m_yield->setEnabled(hasPartner && m_yield->isEnabled());
    m_yields->setEnabled(hasPartner && m_yields->isEnabled());
}

// Row r shows entry r of FluxParameters(type). OnRowKillFocus relies on the same order to find
// where an entry is stored.
void CPhotoGenerationPage::ShowFluxParameters(int type)
{
    ShowParameterRows(editor::FluxParameters(type), m_rowLabels, m_rowEdits, m_rowUnits, false);
}

bool CPhotoGenerationPage::CheckFluxSettings()
{
    std::array<editor::ParameterField*, 4> rows{m_rowEdits[0], m_rowEdits[1], m_rowEdits[2], m_rowEdits[3]};
    // The type is taken from the record and not from the box. When the user picks another type the
    // box already shows the new one, while the rows still hold the values of the old.
    return editor::CheckFluxSettings(this, Records(), Records().IntegerAt(0, editor::illumination::FluxType), rows);
}

bool CPhotoGenerationPage::OnKillActive()
{
    // The flux settings are checked only once the base class has agreed. If either refuses, the
    // sheet stays on this page, and OK and Apply wait as well.
    return CLayerParmPage::OnKillActive() && CheckFluxSettings();
}

void CPhotoGenerationPage::OnComponentSelected(int index)
{
    if (index >= 0 && index < editor::SpectralComponentCount(Records()))
        Records().SelectSet(0, SpectralComponent, index);
    // Redrawn even if the same component was picked again, since that also puts the short text
    // back into the closed box.
    ShowSpectralComponents();
}

void CPhotoGenerationPage::OnAddOrRemoveComponent()
{
    CNewParmSetDialog dialog(CNewParmSetDialog::kSetDialog, Text(kAddOrRemoveComponentCaption),
                             editor::ComponentDialogMode(Records()), this);
    const int result = RunModal(dialog);
    // Results 1 to 3 are cast directly to SetAction, so the dialog and that enumeration have to
    // agree on the numbers. Any other result, such as 0 from a cancelled dialog, changes nothing.
    if (result < 1 || result > 3)
        return;
    if (!editor::ChangeSpectralComponent(Records(), static_cast<editor::SetAction>(result)))
        return;
    // The process column is left as it is: its two dialogs ask for the number of components and
    // their names each time they open.
    ShowSpectralComponents();
    SetModified(true);
}

void CPhotoGenerationPage::OnComponentNameKillFocus()
{
    const int first = ComponentFirst();
    if (first < 0)
        return;
    const int selected = Records().SelectedSet(0, SpectralComponent);
    if (m_componentName->isModified()) {
        editor::StoreParameterText(Records(), 0, first, m_componentName->Text());
        // The name is read back after the store, so the list gets the new display name. The number
        // is again one more than the component's index.
        m_components->setItemText(
            selected,
            QString("%1            (%2)").arg(selected + 1).arg(QString::fromStdString(ComponentName(selected))));
        m_components->setCurrentIndex(selected);
        SetModified(true);
    }
    // Needed for an unedited field too, because gaining the focus had replaced the display name
    // with the stored text.
    m_componentName->setText(QString::fromStdString(ComponentName(selected)));
    m_componentName->setModified(false);
}

void CPhotoGenerationPage::OnCarrierSelected(int index)
{
    editor::SheetRecords& records = Records();
    if (index < 0 || index == records.SelectedSet(Layer(), editor::group::Carrier))
        return;
    // This changes only which carrier is shown, so the page is not marked modified.
    records.SelectSet(Layer(), editor::group::Carrier, index);
    // These pages show the same current carrier.
    for (int page : {PageSheet::CarriersPage, PageSheet::TransmissionPage, PageSheet::InitConcPage})
        m_sheet.InvalidatePage(page);
    ShowValues();
}

void CPhotoGenerationPage::OnProcessSelected(int position)
{
    // The position is translated through m_listed before it is stored: with m_listed {1, 4} a
    // click on the second item selects set 4. The redraw below follows in every case.
    if (position != m_position && position >= 0 && position < static_cast<int>(m_listed.size()))
        Records().SelectSet(Layer(), Photogeneration, m_listed[position]);
    ShowProcesses();
}

void CPhotoGenerationPage::OnAddOrRemoveProcess()
{
    uint32_t message = 0;
    const int mode = editor::ProcessKindDialogMode(Records(), Layer(), editor::kPhotogenerationKind,
                                                   static_cast<int>(m_listed.size()), message);
    // A message number other than 0 means that nothing can be added or removed now; the reason is
    // shown and the dialog does not open.
    if (message != 0) {
        editor::ShowEditorMessage(platform::loadString(message), platform::mb::Ok | platform::mb::IconStop, {}, this);
        return;
    }
    CNewParmSetDialog dialog(CNewParmSetDialog::kSetDialog, Text(kAddOrRemoveProcessCaption), mode, this);
    const int result = RunModal(dialog);
    if (result < 1 || result > 3)
        return;
    const auto action = static_cast<editor::SetAction>(result);
    if (!editor::ChangeCarrierProcess(Records(), Layer(), editor::kPhotogenerationKind, action))
        return;
    // After anything but a deletion the selected set gets its lists initialised, before
    // ShowProcesses reads it. A deletion brings no new set, so there is nothing to prepare.
    if (action != editor::SetAction::Delete)
        editor::InitialiseProcessLists(Records(), Layer(), Records().SelectedSet(Layer(), Photogeneration));
    ShowProcesses();
    SetModified(true);
}

void CPhotoGenerationPage::OnProcessNameKillFocus()
{
    const int first = ProcessFirst();
    if (first < 0)
        return;
    // Two numbers are in use here: m_position finds the item in the box, while the set number
    // finds the name in the record.
    const int set = m_listed[m_position];
    if (m_processName->isModified()) {
        editor::StoreParameterText(Records(), Layer(), first, m_processName->Text());
        m_processes->setItemText(m_position,
                                 QString("%1            (%2)")
                                     .arg(m_position + 1)
                                     .arg(QString::fromStdString(SetName(Photogeneration, set))));
        m_processes->setCurrentIndex(m_position);
        SetModified(true);
        // Called after the new text has been stored, and only for an edited name, so that merely
        // passing through the field changes nothing elsewhere.
        Records().UpdateFunctionNames(5, Photogeneration, set, Layer());
    }
    m_processName->setText(QString::fromStdString(SetName(Photogeneration, set)));
    m_processName->setModified(false);
}

void CPhotoGenerationPage::OnPartnerSelected(int item)
{
    if (ProcessFirst() < 0 || item < 0 || item >= static_cast<int>(m_partners.size()))
        return;
    // The blank item passes -1, that is, no partner. The redraw that follows then disables the
    // yield controls, or enables them once a partner has been chosen.
    if (editor::SetSecondaryCarrier(Records(), Layer(), editor::kPhotogenerationKind, m_listed[m_position],
                                    m_partners[item]))
        SetModified(true);
    ShowProcesses();
}

void CPhotoGenerationPage::OnYieldModelSelected()
{
    const int first = ProcessFirst();
    if (first < 0 ||
        !SelectFunctionModel(Layer(), first + YieldModel, m_yieldLabel, m_yieldModel, kYieldModels, m_yield, m_yields,
                             m_yieldText, 10))
        return;
    // The index is read only after SelectFunctionModel has accepted the choice; when it returns
    // false, both buttons stay as they were.
    const bool perComponent = m_yieldModel->currentIndex() != 0;
    if (perComponent)
        m_yields->setText(Text(kQuantumYields));
    m_stimulating->setEnabled(!perComponent);
}

void CPhotoGenerationPage::OnStimulatingComponents()
{
    const int first = ProcessFirst();
    if (first < 0)
        return;
    editor::SheetRecords& records = Records();
    // The reference is held while the dialog is open, so no parameter of this record may be added
    // or removed in the meantime.
    editor::Parameter& stored = records.m_records[Layer()].params[first + Stimulating];
    const int count = editor::SpectralComponentCount(records);
    const std::vector<uint8_t> before = editor::StimulatingComponents(stored, count);
    // The dialog works on a copy. Cancel, or OK with the same choice as before, leaves the record
    // and its marks untouched.
    std::vector<uint8_t> chosen = before;
    CActiveSpectDialog dialog(chosen, ComponentNames(), this);
    if (RunModal(dialog) != QDialog::Accepted || chosen == before)
        return;
    editor::StoreStimulatingComponents(stored, chosen);
    // This value does not pass through an edit field, so the marks are set by hand: the
    // parameter's own, the change code of the records and the page's, which enables Apply.
    records.m_marks[Layer()].parmModified[first + Stimulating] = 1;
    records.m_changeCode = editor::MarkValueChange(records.m_changeCode);
    SetModified(true);
}

void CPhotoGenerationPage::OnQuantumYields()
{
    const int first = ProcessFirst();
    // Yields per component exist only under the second model, index 1; under the constant model
    // there is nothing to edit here.
    if (first < 0 || m_yieldModel->currentIndex() != 1)
        return;
    editor::SheetRecords& records = Records();
    editor::Parameter& stored = records.m_records[Layer()].params[first + Yields];
    const std::vector<double> before = editor::QuantumYields(stored, editor::SpectralComponentCount(records),
                                                             editor::DefaultQuantumYield(records, Layer()));
    std::vector<double> yields = before;
    std::vector<std::string> names = ComponentNames();
    // Only the copies handed to the dialog are shortened; the stored names keep their length.
    for (std::string& name : names)
        name = editor::ShortenComponentName(name);
    CSpectPGDialog dialog(yields, names, this);
    // The lists are compared number by number without a tolerance, so even the smallest edit
    // counts as a change, while OK on equal values stores nothing.
    if (RunModal(dialog) != QDialog::Accepted || yields == before)
        return;
    editor::StoreQuantumYields(stored, yields);
    records.m_marks[Layer()].parmModified[first + Yields] = 1;
    records.m_changeCode = editor::MarkValueChange(records.m_changeCode);
    SetModified(true);
}

void CPhotoGenerationPage::OnEdge(bool left)
{
    // If the left edge is stored and its button is clicked again, the click has just unchecked it.
    // The lines below then check it again from the record.
    if (editor::SetExposedEdge(Records(), left))
        SetModified(true);
    // The buttons show what is stored, also after a click that changed nothing.
    const bool stored = Records().IntegerAt(0, editor::illumination::LeftExposed) != 0;
    m_left->setChecked(stored);
    m_right->setChecked(!stored);
}

void CPhotoGenerationPage::OnFluxTypeSelected(int type)
{
    editor::SheetRecords& records = Records();
    const int stored = records.IntegerAt(0, editor::illumination::FluxType);
    if (type == stored)
        return;
    // The values of the old type must be acceptable before its rows give way to others. On refusal
    // the box goes back to the stored type; setting the index in code does not emit activated, so
    // this handler is not entered again.
    if (!CheckFluxSettings()) {
        m_fluxType->setCurrentIndex(stored);
        return;
    }
    if (editor::ChooseFluxType(records, type)) {
        SetModified(true);
        ShowFluxParameters(type);
    }
}

void CPhotoGenerationPage::OnRowKillFocus(int row)
{
    const auto parameters = editor::FluxParameters(Records().IntegerAt(0, editor::illumination::FluxType));
    // The hook sits on all four edits, but a type may use fewer. With two parameters, rows 2 and 3
    // have no place in the record and are left unread.
    if (row >= static_cast<int>(parameters.size()))
        return;
    editor::FieldPage page = FieldPage();
    editor::ReadParameterField(page, 0, parameters[row].parm, *m_rowEdits[row], parameters[row].bounds);
}

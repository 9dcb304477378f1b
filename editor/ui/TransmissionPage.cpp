/*
 * Shows and edits the two sides of one interface, with the same set of controls built twice by
 * BuildSide. m_rules decides what applies to a side; ShowSide asks it for a TransmissionSide and
 * copies that into the widgets. Most handlers first call TakeSide, so that the edit goes to the
 * layer and carrier on display, then change the value through m_rules, mark the sheet as modified
 * if needed and refill both sides with ShowValues. m_shownLayer links the page to the sheet's
 * current layer and has to be up to date before ShowValues runs.
 */
#include "editor/ui/TransmissionPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "blocks/RecordLayout.h"
#include "editor/EditorStrings.h"
#include "editor/FunctionNames.h"
#include "editor/LayerRecordView.h"
#include "editor/ui/ModelParmsDialog.h"
#include "editor/ui/PageControls.h"
#include "platform/TextFormat.h"

namespace {

using editor::edge::Barrier;
using editor::edge::Blocks;
using editor::edge::Ohmic;
using editor::edge::Transparent;

// The range for every number field read directly on this page: 0 to 1e150, with 0 itself allowed.
const editor::NumberBounds kFromZero{false, 0.0, "0", false, 1e150, "1e150"};

// The parameters of the electrode's models: the concentration and the
// effective mass of the elementary model, the factor of the last; entry 0
// belongs to the constant model.
const std::array<QString, 4> kElectrodeUnits{"", "1/cm^3", "* m0", ""};
std::vector<editor::NumberBounds> ElectrodeBounds()
{
    // One entry per parameter, in the order of kElectrodeUnits; index 2 is the one with the unit
    // "* m0". All four start from the common range and only that one is tightened.
    std::vector<editor::NumberBounds> bounds(4, kFromZero);
    bounds[2].lowerStrict = true; // an effective mass above 0
    return bounds;
}

} // namespace

CTransmissionPage::CTransmissionPage(PageSheet& sheet)
    : CParmPage(sheet, kDialogId, "CTransmissionPage")
    , m_rules(sheet.records())
{
    editor::RegisterTransmissionStrings();
    // BuildSide looks up its captions by control id, so the texts of both sides have to be added
    // before either side is built.
    for (const SideIds& ids : kIds)
        AddControlTexts({
            {ids.carrierLabel, "Selected charge carriers:"},
            {ids.blocks, "The interface blocks the selected charge carriers completely"},
            {ids.ohmic, "The interface acts as an ohmic contact for the selected charge carriers"},
            {ids.transparent, "The interface is transparent to the selected charge carriers"},
            {ids.barrier, "The interface acts as a potential barrier for the selected charge carriers"},
            {ids.partnerLabel, "Corresponding charge carriers:"},
            {ids.modelButton, "Model param."},
            {ids.unitFlux, "cm/s"},
            {ids.unitCurrent, "A/cm^2"},
            {ids.schottky, "Schottky effect"},
            {ids.concentrationBox, "Conc. of selected carriers at the interface"},
        });
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(BuildSide(0));
    layout->addWidget(BuildSide(1));
}

QWidget* CTransmissionPage::BuildSide(int side)
{
    const SideIds& ids = kIds[side];
    Side& c = m_sides[side];
    auto named = [](auto* widget, uint32_t id) {
        widget->setObjectName(QString::number(id));
        return widget;
    };
    auto* box = new QGroupBox;
    auto* grid = new QGridLayout(box);
    c.layer = new CSelectorCombo(static_cast<int>(ids.layer));
    c.carrierLabel = MakeLabel(ids.carrierLabel);
    c.layer->SetCoveredLabel(c.carrierLabel);
    c.carrier = new CSelectorCombo(static_cast<int>(ids.carrier));
    c.carrier->SetCoveredLabel(c.carrierLabel);
    for (int value = Blocks; value <= Barrier; ++value) {
        // The setting's value indexes this list as well as c.buttons, so Blocks to Barrier must
        // run from 0 to 3 in exactly this order.
        const uint32_t id = std::array{ids.blocks, ids.ohmic, ids.transparent, ids.barrier}[value];
        c.buttons[value] = named(new QRadioButton(ControlText(id)), id);
        // The page decides which button is checked; none may be.
        c.buttons[value]->setAutoExclusive(false);
        // The clicked signal comes from the user only. The setChecked calls in ShowSide therefore
        // do not run the handler again.
        connect(c.buttons[value], &QRadioButton::clicked, this, [this, side, value] { OnEdgeButton(side, value); });
    }
    c.partnerLabel = MakeLabel(ids.partnerLabel);
    c.partner = named(new QComboBox, ids.partner);
    c.barrierLabel = named(new QLabel, ids.barrierLabel);
    c.barrierLabel->setWordWrap(true);
    c.barrier = MakeEdit(ids.barrierEdit);
    c.injectionLabel = named(new QLabel, ids.injectionLabel);
    c.injectionLabel->setWordWrap(true);
    c.model = named(new QComboBox, ids.model);
    c.value = MakeEdit(ids.value);
    c.modelButton = named(new QPushButton(ControlText(ids.modelButton)), ids.modelButton);
    c.unitFlux = MakeLabel(ids.unitFlux);
    c.unitCurrent = MakeLabel(ids.unitCurrent);
    c.schottky = named(new QCheckBox(ControlText(ids.schottky)), ids.schottky);
    c.concentrationBox = named(new QCheckBox(ControlText(ids.concentrationBox)), ids.concentrationBox);
    c.concentrationName = named(new QLabel, ids.concentrationName);
    c.concentration = MakeEdit(ids.concentration);

    grid->addWidget(c.layer, 0, 0, 1, 3);
    grid->addWidget(c.carrierLabel, 1, 0, 1, 2);
    grid->addWidget(c.carrier, 1, 2);
    // Values 0 to 3 land in rows 2 to 5, which is why the partner row below starts at 6.
    for (int value = Blocks; value <= Barrier; ++value) {
        grid->addWidget(c.buttons[value], 2 + value, 0, 1, 4);
    }
    grid->addWidget(c.partnerLabel, 6, 0, 1, 2);
    grid->addWidget(c.partner, 6, 2, 1, 2);
    grid->addWidget(c.barrierLabel, 7, 0, 1, 2);
    grid->addWidget(c.barrier, 7, 2);
    grid->addWidget(new QLabel("eV"), 7, 3);
    grid->addWidget(c.injectionLabel, 8, 0, 1, 4);
    grid->addWidget(c.model, 9, 0, 1, 2);
    grid->addWidget(c.value, 9, 2);
    // The button shares cell (9, 2) with the value field. Without an injection model ShowInjection
    // hides the button and shows the field; otherwise it hands both to ShowModelParameter.
    grid->addWidget(c.modelButton, 9, 2);
    // Both unit labels sit in one cell; ShowSide picks the current unit for an end and the flux
    // unit for a layer.
    auto* units = new QHBoxLayout;
    units->addWidget(c.unitFlux);
    units->addWidget(c.unitCurrent);
    grid->addLayout(units, 9, 3);
    grid->addWidget(c.schottky, 10, 0, 1, 4);
    grid->addWidget(c.concentrationBox, 11, 0, 1, 4);
    grid->addWidget(c.concentrationName, 12, 0, 1, 2);
    grid->addWidget(c.concentration, 12, 2);
    grid->addWidget(new QLabel("1/cm^3"), 12, 3);
    grid->setRowStretch(13, 1);

    // The closed layer combo shows the layer's number or the end's text; the
    // closed carrier combo the carrier's short name.
    c.layer->longText = [this, side](int index) {
        const int count = Records().RecordCount();
        // Item i stands for the interface between layers i and i + 1, so the left side shows layer
        // i and the right side layer i + 1. With a record count of 4, items 0 to 3 give layers 0
        // to 3 on the left and 1 to 4 on the right, where 0 and 4 are the ends.
        const int layer = side == 0 ? index : index + 1;
        // This test must come before LayerItemText, which indexes the records: the right end's
        // number equals the record count, and record 0 is not shown as a layer.
        if (layer == 0 || layer == count)
            return Text(editor::EndText(Records().IntegerAt(0, editor::kArrangementParm), side));
        return LayerItemText(layer);
    };
    c.layer->shortText = [this, side](int index) {
        const int layer = side == 0 ? index : index + 1;
        // An end has no layer number to show, so the closed combo box keeps its full text.
        if (layer == 0 || layer == Records().RecordCount())
            return m_sides[side].layer->longText(index);
        return QString::number(layer);
    };
    // SideLayer is asked each time a text is needed, not once while building, so the names follow
    // the interface being shown.
    c.carrier->longText = [this, side](int index) { return CarrierItemText(m_rules.SideLayer(side), index); };
    c.carrier->shortText = [this, side](int index) { return CarrierShortName(m_rules.SideLayer(side), index); };

    // The activated signal is sent only when the user picks an item. Refilling the combo boxes in
    // ShowValues thus cannot call these handlers in a loop.
    connect(c.layer, &QComboBox::activated, this, [this, side](int item) { OnLayerChosen(side, item); });
    connect(c.carrier, &QComboBox::activated, this, [this, side](int item) { OnCarrierChosen(side, item); });
    connect(c.partner, &QComboBox::activated, this, [this, side](int item) { OnPartnerChosen(side, item); });
    connect(c.model, &QComboBox::activated, this, [this, side](int model) { OnInjectionModelChosen(side, model); });
    connect(c.modelButton, &QPushButton::clicked, this, [this, side] { OnModelParameters(side); });
    connect(c.schottky, &QCheckBox::clicked, this, [this, side](bool on) { OnSchottky(side, on); });
    connect(c.concentrationBox, &QCheckBox::clicked, this, [this, side](bool on) { OnConcentrationBox(side, on); });
    c.value->onKillFocus = [this, side] { OnValueKillFocus(side); };
    c.barrier->onKillFocus = [this, side] { OnBarrierKillFocus(side); };
    c.concentration->onKillFocus = [this, side] { OnConcentrationKillFocus(side); };
    return box;
}

QString CTransmissionPage::LayerItemText(int layer) const
{
    const auto& records = m_sheet.records().m_records;
    return LongForm(layer, editor::FormattedLayerName(records[layer], layer));
}

QString CTransmissionPage::CarrierItemText(int layer, int carrier) const
{
    const editor::ParameterRecord& record = m_sheet.records().m_records[layer];
    const int first = editor::SetStart(record, editor::group::Carrier, carrier);
    // A negative start means there is no such carrier set in the record, and its parameters must
    // not be indexed with it.
    if (first < 0)
        return {};
    // Carriers count from 0 internally but from 1 on screen.
    return LongForm(carrier + 1,
                    editor::LayerRecordView(record).SetDisplayName(editor::group::Carrier, carrier, first));
}

QString CTransmissionPage::CarrierShortName(int layer, int carrier) const
{
    const editor::ParameterRecord& record = m_sheet.records().m_records[layer];
    const int first = editor::SetStart(record, editor::group::Carrier, carrier);
    if (first < 0)
        return {};
    // The text of the set's second parameter serves as a format that receives the carrier's number
    // counted from 1, so carrier 0 is passed as 1.
    return QString::fromStdString(platform::formatText(record.params[first + 1].text, {carrier + 1}));
}

void CTransmissionPage::ShowValues()
{
    // Both sides read their layers from m_rules, so it has to follow the shown layer before either
    // side is drawn.
    m_rules.FollowLayer(m_shownLayer);
    ShowSide(0);
    ShowSide(1);
}

void CTransmissionPage::FillLayerCombo(int side)
{
    CSelectorCombo* combo = m_sides[side].layer;
    const int items = Records().RecordCount();
    const int selected = m_rules.InterfaceItem(side);
    combo->clear();
    // A closed combo box displays the text of its current item, so only that item gets the short
    // form. While the list is open every item has its long form.
    for (int i = 0; i < items; ++i)
        combo->addItem(i == selected && !combo->isDropped() ? combo->shortText(i) : combo->longText(i));
    combo->setCurrentIndex(selected);
}

void CTransmissionPage::FillCarrierCombo(int side, const editor::TransmissionSide& view)
{
    CSelectorCombo* combo = m_sides[side].carrier;
    combo->clear();
    // Same rule as in the layer combo box: short text only for the chosen carrier, and only while
    // the list is closed.
    for (int i = 0; i < view.carriers; ++i)
        combo->addItem(i == view.carrier && !combo->isDropped() ? combo->shortText(i) : combo->longText(i));
    combo->setCurrentIndex(view.carrier);
    combo->setEnabled(view.carrierEnabled);
}

void CTransmissionPage::FillPartnerCombo(int side, const editor::TransmissionSide& view)
{
    Side& c = m_sides[side];
    c.partner->clear();
    c.partnerLabel->setVisible(view.partnersShown);
    c.partner->setVisible(view.partnersShown);
    // A negative entry becomes a blank item instead of being skipped. Combo positions therefore
    // stay equal to positions in partnerItems, as partnerSelection requires.
    for (int partner : view.partnerItems)
        c.partner->addItem(partner < 0 ? QString() : CarrierItemText(view.other, partner));
    c.partner->setCurrentIndex(view.partnerSelection);
    c.partner->setEnabled(view.partnersEnabled);
}

void CTransmissionPage::ShowInjection(int side, const editor::TransmissionSide& view)
{
    Side& c = m_sides[side];
    QWidget* unit = view.end ? c.unitCurrent : c.unitFlux;
    c.model->clear();
    // A negative parameter means that no injection model applies. The description is still shown,
    // but the model list stays empty and disabled and the value field is cleared.
    if (view.injectionModelParm < 0) {
        c.injectionLabel->setText(QString::fromStdString(view.injectionDescription));
        c.model->setEnabled(false);
        c.modelButton->hide();
        c.value->show();
        unit->show();
        ClearField(nullptr, {}, c.value);
        return;
    }
    // The position of an item is the model number that OnInjectionModelChosen passes on, so new
    // items must not be put between these. The last two exist only where electrodeModels is set.
    c.model->addItem(Text(editor::ids::ModelConstant));
    c.model->addItem(Text(editor::ids::ModelFreeParticles));
    if (view.electrodeModels) {
        c.model->addItem(Text(editor::ids::ModelRichardson));
        c.model->addItem(Text(editor::ids::ModelRichardsonFactor));
    }
    c.model->setEnabled(true);
    // The table of parameter counts has to fit the items just added, so the same flag selects
    // both.
    const auto counts = view.electrodeModels ? std::span<const int16_t>(editor::kElectrodeInjectionCounts)
                                             : std::span<const int16_t>(editor::kLayerInjectionCounts);
    ShowModelParameter(view.layer, view.injectionModelParm, c.injectionLabel, c.model, counts, c.value, c.modelButton,
                       unit);
    // A barrier's injection model is applied again with every refill.
    if (view.reapplied)
        SetModified(true);
}

void CTransmissionPage::ShowSide(int side)
{
    Side& c = m_sides[side];
    FillLayerCombo(side);
    // Everything below is taken from this one result, so the controls of a side agree with each
    // other.
    const editor::TransmissionSide view = m_rules.ShowSide(side);

    c.carrierLabel->setVisible(!view.end);
    c.carrier->setVisible(!view.end);
    FillCarrierCombo(side, view);
    for (int value = Blocks; value <= Barrier; ++value) {
        // If view.checked matches none of the four values, all buttons end up unchecked. That
        // works because automatic exclusion is off.
        c.buttons[value]->setChecked(view.checked == value);
        c.buttons[value]->setEnabled(view.buttonEnabled[value]);
    }
    FillPartnerCombo(side, view);

    // A negative number again means there is no parameter to edit; the label then gets the
    // description and the field is cleared.
    if (view.barrierParm >= 0)
        ShowParameter(view.layer, view.barrierParm, c.barrierLabel, c.barrier);
    else
        ClearField(c.barrierLabel, view.barrierDescription, c.barrier);
    // Set before ShowInjection, which receives the unit label that applies and may still change
    // its visibility.
    c.unitFlux->setVisible(!view.end);
    c.unitCurrent->setVisible(view.end);
    ShowInjection(side, view);

    c.schottky->setVisible(view.end);
    c.schottky->setEnabled(view.schottkyEnabled);
    c.schottky->setChecked(view.schottkyChecked);
    c.concentrationBox->setEnabled(view.concentrationBoxEnabled);
    c.concentrationBox->setChecked(view.concentrationChecked);
    if (view.concentrationParm >= 0) {
        ShowParameter(view.layer, view.concentrationParm, c.concentrationName, c.concentration);
    } else {
        c.concentrationName->clear();
        ClearField(nullptr, {}, c.concentration);
    }
}

void CTransmissionPage::TakeSide(int side)
{
    // False from the rules means there is nothing to take over, and the other pages stay valid.
    // Otherwise the sheet's current layer is adopted and the other pages are invalidated, because
    // they show data of the current layer.
    if (!m_rules.TakeSide(side, m_sides[side].carrier->currentIndex()))
        return;
    m_shownLayer = Records().m_currentLayer;
    m_sheet.InvalidateOtherPages(this);
}

void CTransmissionPage::OnLayerChosen(int side, int item)
{
    const int current = m_rules.ChooseInterface(side, item);
    // A new interface need not change the current layer, so the other pages are invalidated only
    // if it did. This page is refilled in either case.
    if (current != m_shownLayer) {
        m_shownLayer = static_cast<int16_t>(current);
        m_sheet.InvalidateOtherPages(this);
    }
    ShowValues();
}

void CTransmissionPage::OnCarrierChosen(int side, int item)
{
    const int layer = m_rules.SideLayer(side);
    // Read before TakeSide, which hands the combo box's new index to the rules. Afterwards the
    // previous selection could no longer be compared with item.
    const int before = Records().SelectedSet(layer, editor::group::Carrier);
    TakeSide(side);
    if (item != before) {
        m_sheet.InvalidatePage(PageSheet::CarriersPage);
        m_sheet.InvalidatePage(PageSheet::PhotoGenerationPage);
    }
    ShowValues();
}

void CTransmissionPage::OnEdgeButton(int side, int value)
{
    // Comes first so that the setting is applied to the layer and carrier this side displays, even
    // if the other side was edited last.
    TakeSide(side);
    if (m_rules.SetEdgeSetting(side, value))
        SetModified(true);
    // Also puts back the check of a button that changed nothing.
    ShowValues();
}

void CTransmissionPage::OnPartnerChosen(int side, int item)
{
    TakeSide(side);
    // The item is a position in the partner list, not a carrier number.
    if (m_rules.ChooseLinkedCarrier(side, item))
        SetModified(true);
    ShowValues();
}

void CTransmissionPage::OnInjectionModelChosen(int side, int model)
{
    TakeSide(side);
    if (m_rules.ChooseInjectionModel(side, model))
        SetModified(true);
    ShowValues();
}

void CTransmissionPage::ReadField(int side, int parm, CParmEdit* edit)
{
    // The side currently has no such parameter, so whatever the field holds is ignored.
    if (parm < 0)
        return;
    editor::FieldPage page = FieldPage();
    editor::ReadParameterField(page, m_rules.SideLayer(side), parm, *edit, kFromZero);
}

void CTransmissionPage::OnValueKillFocus(int side)
{
    TakeSide(side);
    // ValueParm is evaluated after TakeSide, so it refers to the carrier on display; the two
    // handlers below rely on the same order.
    ReadField(side, m_rules.ValueParm(side), m_sides[side].value);
}

void CTransmissionPage::OnBarrierKillFocus(int side)
{
    TakeSide(side);
    ReadField(side, m_rules.BarrierParm(side), m_sides[side].barrier);
}

void CTransmissionPage::OnConcentrationKillFocus(int side)
{
    TakeSide(side);
    ReadField(side, m_rules.ConcentrationParm(side), m_sides[side].concentration);
}

void CTransmissionPage::OnModelParameters(int side)
{
    TakeSide(side);
    const int first = m_rules.ValueParm(side);
    // Without an injection parameter there is nothing for the dialog to edit.
    if (first < 0)
        return;
    const bool end = m_rules.IsEndSide(side);
    const auto counts = end ? std::span<const int16_t>(editor::kElectrodeInjectionCounts)
                            : std::span<const int16_t>(editor::kLayerInjectionCounts);
    // Units and bounds are given for an end only; a layer side passes both empty. The first
    // parameter and the counts tell the dialog which values belong to each model.
    CModelParmsDialog dialog(FieldPage(), m_rules.SideLayer(side), first, counts, m_sides[side].model, {},
                             end ? std::span<const QString>(kElectrodeUnits) : std::span<const QString>(),
                             end ? ElectrodeBounds() : std::vector<editor::NumberBounds>{}, this);
    // Only a positive result marks the sheet as modified.
    if (RunModal(dialog) > 0)
        SetModified(true);
}

// The box is visible only at an end, where the carrier combo box is hidden. The click has already
// changed its check, and no other control is refilled.
void CTransmissionPage::OnSchottky(int side, bool on)
{
    m_rules.SetSchottky(side, on);
    SetModified(true);
}

void CTransmissionPage::OnConcentrationBox(int side, bool on)
{
    TakeSide(side);
    m_rules.SetConcentrationUsed(side, on);
    SetModified(true);
    // The refill is needed because the concentration field is shown or cleared according to the
    // rules' new state.
    ShowValues();
}

/*
 * Builds three boxes with one shared layout, for the carriers, the bulk traps and the interface
 * traps, and fills each from the record of the shown layer. The section number, 0 to 2, picks the
 * control identifiers, the parameter group and the widgets. A choice in a list or a click on a
 * radio goes to the sheet records or to editor/InitialDistribution first, and ShowSection then
 * redraws the whole box from the record, so a refused choice disappears again. Edits are read back
 * when they lose the focus. Changes to things that other pages also show invalidate those pages.
 */
#include "editor/ui/InitConcPage.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

#include "blocks/RecordLayout.h"
#include "editor/ChargeStates.h"
#include "editor/EditorMessages.h"
#include "editor/EditorStrings.h"
#include "editor/InitialDistribution.h"
#include "editor/LayerRecordView.h"
#include "editor/ui/PageControls.h"
#include "platform/MessageBox.h"

namespace {

using namespace editor::initslot;

// Captions of the three boxes, which the dialog has no identifiers for.
constexpr uint32_t kBoxCaptions[3] = {1900, 1901, 1902};

} // namespace

// The texts are registered before the boxes are built, because BuildSection asks for captions and
// list entries while it creates the widgets.
CInitConcPage::CInitConcPage(PageSheet& sheet)
    : CLayerParmPage(sheet, kDialogId, "CInitConcPage")
{
    editor::RegisterInitialDistributionStrings();
    AddControlTexts({
        {1900, "Free charge carriers"},
        {1901, "Bulk traps"},
        {1902, "Interface traps"},
        {1370, "1/cm^3"},
        {1371, "1/cm^3"},
        {1372, "1/cm^2"},
        {1385, "Initial charge of all selected traps is equal to"},
        {1387, "Initial charge of all selected traps is equal to"},
        {1386, "Initial trap charge is either"},
        {1388, "Initial trap charge is either"},
        {kReferenceLabel, "Reference bulk traps:"},
        {kTimes, "*"},
        {kAdjacentLayer, "(these traps belong to an adjacent layer)"},
    });
    for (int section = 0; section < editor::kInitialSections; ++section)
        m_body->addWidget(BuildSection(section), section, 0);
}

// The carrier box has no filling rows, so its value label sits in row 1 and its value in row 2. In
// the trap boxes the radios and charges take rows 1 and 2, which moves the label to row 3 and the
// value to row 4.
QWidget* CInitConcPage::BuildSection(int section)
{
    const SectionIds& ids = kIds[section];
    Section& s = m_sections[section];
    auto* box = new QGroupBox(ControlText(kBoxCaptions[section]));
    auto* grid = new QGridLayout(box);
    s.set = Named(new QComboBox, ids.set);
    s.valueLabel = Named(new QLabel, ids.valueLabel);
    s.model = Named(new QComboBox, ids.model);
    s.value = MakeEdit(ids.value);
    s.unit = MakeLabel(ids.unit);
    s.model->addItem(Text(editor::ids::ModelConstant));
    s.model->addItem(Text(section == 0 ? editor::ids::ModelFactorOfTraps : editor::ids::ModelFractionOfTraps));
    grid->addWidget(s.set, 0, 0, 1, 4);
    int row = 1;
    if (section > 0) {
        for (int radio = 0; radio < 4; ++radio) {
            const uint32_t id = std::array{ids.allEqual, ids.either, ids.firstSpecified, ids.secondSpecified}[radio];
            s.radios[radio] = Named(new QRadioButton(radio < 2 ? ControlText(id) : QString()), id);
            // All four radios have the box as parent, and Qt would otherwise allow just one check
            // among them. Here "either" stays checked together with one of the two "specified"
            // radios, and ResetSection must be able to clear them all. The price is that a click
            // can also uncheck a radio, which the redraw in OnFillingRadio puts right.
            s.radios[radio]->setAutoExclusive(false);
            connect(s.radios[radio], &QRadioButton::clicked, this,
                    [this, section, radio] { OnFillingRadio(section, radio); });
        }
        for (int which = 0; which < 3; ++which) {
            // The position in this array is the number that OnChargeKillFocus receives: 0 for the
            // common charge, 1 and 2 for the pair.
            s.charges[which] = MakeEdit(std::array{ids.allCharge, ids.firstCharge, ids.secondCharge}[which]);
            s.charges[which]->setMaximumWidth(60);
            s.charges[which]->onKillFocus = [this, section, which] { OnChargeKillFocus(section, which); };
        }
        // The frame marks the charge that the concentration refers to.
        auto framed = [](CParmEdit* edit, uint32_t id) {
            auto* frame = Named(new QFrame, id);
            auto* layout = new QHBoxLayout(frame);
            layout->setContentsMargins(2, 2, 2, 2);
            layout->addWidget(edit);
            return frame;
        };
        // Frame 0 surrounds charge 1 and frame 1 surrounds charge 2, because charge 0 has no
        // frame. Each edit now lives in the layout of its frame, so only the frames are added to
        // the row below.
        s.frames = {framed(s.charges[1], ids.firstFrame), framed(s.charges[2], ids.secondFrame)};
        grid->addWidget(s.radios[0], 1, 0, 1, 2);
        grid->addWidget(s.charges[0], 1, 2);
        grid->addWidget(s.radios[1], 2, 0);
        auto* pair = new QHBoxLayout;
        pair->addWidget(s.radios[2]);
        pair->addWidget(s.frames[0]);
        pair->addWidget(s.radios[3]);
        pair->addWidget(s.frames[1]);
        pair->addStretch();
        grid->addLayout(pair, 2, 1, 1, 3);
        row = 3;
    }
    grid->addWidget(s.valueLabel, row, 0, 1, 4);
    grid->addWidget(s.value, row + 1, 0);
    grid->addWidget(s.unit, row + 1, 1);
    grid->addWidget(s.model, row + 1, 2, 1, 2);
    if (section == 0) {
        m_times = MakeLabel(kTimes);
        m_referenceLabel = MakeLabel(kReferenceLabel);
        m_referenceTraps = Named(new QComboBox, kReferenceTraps);
        grid->addWidget(m_times, row + 2, 0);
        grid->addWidget(m_referenceLabel, row + 2, 1);
        grid->addWidget(m_referenceTraps, row + 2, 2, 1, 2);
        connect(m_referenceTraps, &QComboBox::activated, this, [this](int index) { OnReferenceTrapSelected(index); });
    }
    if (section == 2) {
        m_adjacentLayer = MakeLabel(kAdjacentLayer);
        grid->addWidget(m_adjacentLayer, 0, 4);
    }
    grid->setColumnStretch(4, 1);
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // ShowSection can refill the lists without calling these handlers again.
    connect(s.set, &QComboBox::activated, this, [this, section](int index) { OnSetSelected(section, index); });
    connect(s.model, &QComboBox::activated, this, [this, section](int model) { OnModelSelected(section, model); });
    s.value->onKillFocus = [this, section] { OnValueKillFocus(section); };
    return box;
}

// Takes the description from the parameter templates of the group, which exist without any set.
// ShowSection uses it to caption the value when there is no value to show; position counts within
// one set.
const std::string& CInitConcPage::LastDescription(int group, int position)
{
    return Records().m_records[Layer()].groups[group].templates[position].description;
}

// Puts a box into its empty state, with the lists disabled and the extras hidden. ShowSection
// starts from here and turns on just what applies, so each of its early returns leaves the
// remaining controls blank.
void CInitConcPage::ResetSection(int section)
{
    Section& s = m_sections[section];
    s.set->clear();
    s.set->setEnabled(false);
    s.model->setCurrentIndex(-1);
    s.model->setEnabled(false);
    ClearField(nullptr, {}, s.value);
    // The relative model hides the unit, so it has to be brought back for the other cases.
    s.unit->show();
    if (section > 0) {
        for (QRadioButton* radio : s.radios) {
            radio->setChecked(false);
            radio->setEnabled(false);
        }
        for (CParmEdit* charge : s.charges)
            ClearField(nullptr, {}, charge);
        for (QFrame* frame : s.frames)
            frame->setFrameShape(QFrame::NoFrame);
    }
    if (section == 2)
        m_adjacentLayer->hide();
    if (section == 0) {
        m_referenceTraps->setEnabled(false);
        m_referenceTraps->hide();
        m_referenceLabel->hide();
        m_times->hide();
    }
}

void CInitConcPage::ShowValues()
{
    for (int section = 0; section < editor::kInitialSections; ++section)
        ShowSection(section);
}

void CInitConcPage::ShowSection(int section)
{
    editor::SheetRecords& records = Records();
    Section& s = m_sections[section];
    const int group = editor::InitialSectionGroup(section);
    const editor::ParameterRecord& record = records.m_records[Layer()];
    ResetSection(section);
    const int sets = record.groups[group].setCount;
    const int valueParm = editor::InitialValueParm(section);
    // Without a set there is no stored value to read, and the caption comes from the last template
    // of a set, at paramsPerSet - 1.
    if (sets == 0) {
        s.valueLabel->setText(QString::fromStdString(LastDescription(group, record.groups[group].paramsPerSet - 1)));
        return;
    }
    const editor::LayerRecordView view(record);
    s.set->setEnabled(true);
    for (int i = 0; i < sets; ++i)
        s.set->addItem(LongForm(i + 1, view.SetDisplayName(group, i, editor::SetStart(record, group, i))));
    const int selected = records.SelectedSet(Layer(), group);
    s.set->setCurrentIndex(selected);
    const int first = editor::InitialSetFirst(records, Layer(), section);
    // A negative start means that no set can be shown; the list of sets stays usable.
    if (first < 0)
        return;

    if (section > 0) {
        const int32_t edgeCode = records.IntegerAt(Layer(), first + EdgeCode);
        // Traps at a secondary edge are edited with the adjacent layer, so here the box shows the
        // note and the caption but enables neither radios nor model.
        if (section == 2 && editor::IsSecondaryEdgeCode(edgeCode)) {
            m_adjacentLayer->show();
            s.valueLabel->setText(QString::fromStdString(LastDescription(group, TrapValue)));
            return;
        }
        s.radios[0]->setEnabled(true);
        s.radios[1]->setEnabled(true);
        const int mode = records.IntegerAt(Layer(), first + FillingMode);
        // With one common charge for all traps there is no concentration to give, so the model and
        // the value stay empty.
        if (mode == editor::filling::AllEqual) {
            s.radios[0]->setChecked(true);
            ShowParameter(Layer(), first + AllCharge, nullptr, s.charges[0]);
            s.valueLabel->setText(QString::fromStdString(LastDescription(group, TrapValue)));
            return;
        }
        s.radios[1]->setChecked(true);
        s.radios[2]->setEnabled(true);
        s.radios[3]->setEnabled(true);
        // Any mode other than FirstSpecified counts as the second here. For SecondSpecified the
        // result is 1, which checks radio 3 and draws the frame around charge 2.
        const int specified = mode == editor::filling::FirstSpecified ? 0 : 1;
        s.radios[2 + specified]->setChecked(true);
        s.frames[specified]->setFrameShape(QFrame::Box);
        ShowParameter(Layer(), first + FirstCharge, nullptr, s.charges[1]);
        ShowParameter(Layer(), first + SecondCharge, nullptr, s.charges[2]);
    }
    const int model = records.IntegerAt(Layer(), first + editor::InitialModelParm(section));
    // A relative value is a factor or a fraction, so it carries no unit.
    if (model == editor::initmodel::Relative)
        s.unit->hide();
    if (section == 0 && model == editor::initmodel::Relative) {
        m_times->show();
        m_referenceLabel->show();
        m_referenceTraps->show();
        // ResetSection hides this list but does not empty it, so without this call the names would
        // pile up with each redraw.
        m_referenceTraps->clear();
        const int traps = record.groups[editor::group::BulkTrap].setCount;
        for (int i = 0; i < traps; ++i)
            m_referenceTraps->addItem(LongForm(
                i + 1,
                view.SetDisplayName(editor::group::BulkTrap, i, editor::SetStart(record, editor::group::BulkTrap, i))));
        m_referenceTraps->setEnabled(traps > 0);
        // The stored reference is a position counted from 0, the same as the list index, while the
        // names in the list are numbered from 1.
        m_referenceTraps->setCurrentIndex(records.IntegerAt(Layer(), first + ReferenceTrap));
    }
    s.model->setEnabled(true);
    // The model number serves directly as the list index, so the order of the two entries added in
    // BuildSection must match the model constants. A number without an entry leaves the list with
    // no choice.
    s.model->setCurrentIndex(model); // the charge-density model has no entry
    ShowParameter(Layer(), first + valueParm, s.valueLabel, s.value);
}

// An empty text means that there is no conflict. Otherwise the text is shown and false keeps the
// user where they are.
bool CInitConcPage::ChargeDensityCheck()
{
    const std::string conflict = editor::ChargeDensityConflict(Records(), Layer());
    if (conflict.empty())
        return true;
    editor::ShowEditorMessage(conflict, platform::mb::Ok | platform::mb::IconStop, {}, this);
    return false;
}

// The base class goes first, and the conflict is looked for only once it has agreed to leave.
bool CInitConcPage::OnKillActive()
{
    return CLayerParmPage::OnKillActive() && ChargeDensityCheck();
}

// The base class asks this before it switches to another layer and before it opens the dialog that
// adds or deletes layers.
bool CInitConcPage::MayLeaveLayer()
{
    return ChargeDensityCheck();
}

// The selected set belongs to the sheet records and is shared with other pages. A new carrier set
// affects three of them, a new trap set only the page of its kind. Choosing the same set again
// just redraws the box.
void CInitConcPage::OnSetSelected(int section, int index)
{
    const int group = editor::InitialSectionGroup(section);
    if (index != Records().SelectedSet(Layer(), group)) {
        Records().SelectSet(Layer(), group, index);
        if (section == 0) {
            for (int page : {PageSheet::CarriersPage, PageSheet::PhotoGenerationPage, PageSheet::TransmissionPage})
                m_sheet.InvalidatePage(page);
        } else {
            m_sheet.InvalidatePage(section == 1 ? PageSheet::BulkTrapsPage : PageSheet::SurfaceTrapsPage);
        }
    }
    ShowSection(section);
}

// The redraw comes even when nothing changed, since the list already shows the user's choice and
// must return to the stored model. It also shows or hides the controls that depend on the model.
void CInitConcPage::OnModelSelected(int section, int model)
{
    if (editor::SelectInitialModel(Records(), Layer(), section, model))
        SetModified(true);
    ShowSection(section);
}

void CInitConcPage::OnValueKillFocus(int section)
{
    editor::FieldPage page = FieldPage();
    editor::ReadInitialValue(page, Layer(), section, *m_sections[section].value);
}

// Nothing else in the box depends on the reference trap, so no redraw follows.
void CInitConcPage::OnReferenceTrapSelected(int index)
{
    if (editor::SetReferenceTrap(Records(), Layer(), index))
        SetModified(true);
}

// Works out the next filling mode from the stored mode and not from the checks on screen. From
// AllEqual, radio 1 leads to FirstSpecified, then radio 3 to SecondSpecified, and radio 0 back to
// AllEqual. Radio 1 in either of the two specified modes keeps the mode as it is.
void CInitConcPage::OnFillingRadio(int section, int radio)
{
    const int first = editor::InitialSetFirst(Records(), Layer(), section);
    if (first < 0)
        return;
    const int mode = Records().IntegerAt(Layer(), first + FillingMode);
    // Each radio acts only from the modes it leads away from.
    int next = mode;
    if (radio == 0 && mode != editor::filling::AllEqual)
        next = editor::filling::AllEqual;
    else if (radio == 1 && mode == editor::filling::AllEqual)
        next = editor::filling::FirstSpecified;
    else if (radio == 2 && mode == editor::filling::SecondSpecified)
        next = editor::filling::FirstSpecified;
    else if (radio == 3 && mode == editor::filling::FirstSpecified)
        next = editor::filling::SecondSpecified;
    if (editor::SetFillingMode(Records(), Layer(), section, next)) {
        SetModified(true);
        m_sheet.InvalidatePage(section == 1 ? PageSheet::BulkTrapsPage : PageSheet::SurfaceTrapsPage);
    }
    // Also puts back the check of a radio that changed nothing.
    ShowSection(section);
}

// Only the trap boxes have charge edits, so section is 1 or 2 here and the choice between two
// pages is enough.
void CInitConcPage::OnChargeKillFocus(int section, int which)
{
    editor::FieldPage page = FieldPage();
    if (editor::ReadTrapCharge(page, Layer(), section, which, *m_sections[section].charges[which]))
        m_sheet.InvalidatePage(section == 1 ? PageSheet::BulkTrapsPage : PageSheet::SurfaceTrapsPage);
}

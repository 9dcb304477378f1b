/*
 * Provides the part that the layer pages have in common: the layer count, the selector, the layer
 * name and its placement options, above a grid that derived pages fill. The current layer is kept
 * in the sheet records and shared by all pages, so a change of layer or name invalidates the
 * others and redraws this one. ShowLayer is the central redraw; it ends with ShowValues, where the
 * derived page fills its own controls.
 */
#include "editor/ui/LayerParmPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "blocks/RecordLayout.h"
#include "editor/CarrierSets.h"
#include "editor/EditorStrings.h"
#include "editor/FunctionNames.h"
#include "editor/LayerOptions.h"
#include "editor/LayerRecordView.h"
#include "editor/TrapSets.h"
#include "editor/ui/NewParmSetDialog.h"
#include "editor/ui/PageControls.h"
#include "platform/TextFormat.h"

CLayerParmPage::CLayerParmPage(PageSheet& sheet, uint32_t dialogId, const char* className)
    : CParmPage(sheet, dialogId, className)
{
    AddControlTexts({{kAddOrDeleteLayer, "Add or delete a layer"},
                     {kSelectedLayerLabel, "Selected layer:"},
                     {kNameBefore, "Insert before function name"},
                     {kNameAfter, "Insert after function name"}});
    auto* countLabel = new QLabel(Text(editor::ids::NumberOfLayers));
    m_count = new QLabel;
    m_count->setObjectName(QString::number(kLayerCount));
    m_addOrDelete = new QPushButton(ControlText(kAddOrDeleteLayer));
    m_addOrDelete->setObjectName(QString::number(kAddOrDeleteLayer));
    QLabel* selectedLabel = MakeLabel(kSelectedLayerLabel);
    m_selector = new CSelectorCombo(kLayerSelector);
    m_selector->SetCoveredLabel(selectedLabel);
    m_name = MakeEdit(kLayerName);
    m_before = new QCheckBox(ControlText(kNameBefore));
    m_before->setObjectName(QString::number(kNameBefore));
    m_after = new QCheckBox(ControlText(kNameAfter));
    m_after->setObjectName(QString::number(kNameAfter));

    auto* layers = new QGridLayout;
    layers->addWidget(countLabel, 0, 0);
    layers->addWidget(m_count, 0, 1);
    layers->addWidget(m_addOrDelete, 0, 2);
    layers->addWidget(selectedLabel, 1, 0);
    layers->addWidget(m_selector, 1, 1);
    layers->addWidget(m_name, 1, 2, 1, 2);
    layers->addWidget(m_before, 2, 2);
    layers->addWidget(m_after, 2, 3);
    layers->setColumnStretch(3, 1);
    // Derived constructors run after this one and add their controls to this grid.
    m_body = new QGridLayout;
    auto* page = new QVBoxLayout(this);
    page->addLayout(layers);
    page->addLayout(m_body);
    page->addStretch();

    // The current layer's entry is its number; the list names every layer.
    m_selector->longText = [this](int index) {
        // List positions count from 0 and layers from 1, as record 0 is not a layer. Position 0
        // thus reads record 1 and starts with "1:".
        return QString("%1:   %2")
            .arg(index + 1)
            .arg(QString::fromStdString(editor::FormattedLayerName(Records().m_records[index + 1], index + 1)));
    };
    m_selector->shortText = [](int index) { return QString::number(index + 1); };
    connect(m_selector, &QComboBox::activated, this, [this](int index) { OnLayerSelected(index); });
    connect(m_addOrDelete, &QPushButton::clicked, this, [this] { OnAddOrDeleteLayer(); });
    connect(m_before, &QCheckBox::clicked, this, [this](bool checked) { OnNamePlacement(kNameBefore, checked); });
    connect(m_after, &QCheckBox::clicked, this, [this](bool checked) { OnNamePlacement(kNameAfter, checked); });
    m_name->onKillFocus = [this] { OnLayerNameKillFocus(); };
    // While it is edited the name shows its template, such as "Layer %d".
    m_name->onSetFocus = [this] {
        if (Layer() >= 1 && Layer() < Records().RecordCount())
            m_name->ShowText(QString::fromStdString(Records().m_records[Layer()].name));
    };
}

// Takes the layer from the shared records, so it must run after m_currentLayer has been set. With
// four records it shows three layers.
void CLayerParmPage::ShowLayer()
{
    editor::SheetRecords& records = Records();
    m_shownLayer = records.m_currentLayer;
    const int layers = records.RecordCount() - 1;
    m_count->setText(QString::number(layers));
    m_selector->clear();
    // While the list is closed, the entry of the current layer is just its number; while it is
    // open, every entry has the long form.
    for (int i = 0; i < layers; ++i)
        m_selector->addItem(i + 1 == m_shownLayer && !m_selector->isDropped() ? m_selector->shortText(i)
                                                                              : m_selector->longText(i));
    m_selector->setCurrentIndex(m_shownLayer - 1);
    m_name->setText(QString::fromStdString(editor::FormattedLayerName(records.m_records[m_shownLayer], m_shownLayer)));
    // This has to follow setText, which clears the modified flag of a line edit.
    m_name->setModified(records.m_marks[m_shownLayer].nameModified);
    ShowLayerOptions();
    ShowValues();
}

// The sign of the stored placement decides: negative is before, positive is after, and zero leaves
// both boxes unchecked.
void CLayerParmPage::ShowLayerOptions()
{
    const int32_t placement = Records().m_records[Records().m_currentLayer].nameMode;
    m_before->setChecked(placement < 0);
    m_after->setChecked(placement > 0);
}

void CLayerParmPage::OnLayerSelected(int index)
{
    if (index < 0 || index + 1 == Records().m_currentLayer)
        return;
    if (!MayLeaveLayer()) {
        // The selector already shows the refused choice, so it is set back to the layer still on
        // display.
        m_selector->setCurrentIndex(m_shownLayer - 1);
        return;
    }
    Records().m_currentLayer = static_cast<int16_t>(index + 1);
    m_sheet.InvalidateOtherPages(this);
    ShowLayer();
}

void CLayerParmPage::OnLayerNameKillFocus()
{
    editor::SheetRecords& records = Records();
    if (Layer() < 1 || Layer() >= records.RecordCount())
        return;
    const bool modified = m_name->isModified();
    if (modified) {
        // OnLayerNameChanged is given no layer number, so the current layer is set to the edited
        // one first.
        records.m_currentLayer = static_cast<int16_t>(Layer());
        records.OnLayerNameChanged(m_name->Text());
        SetModified(true);
        m_sheet.InvalidateOtherPages(this);
        // The selector's list names the layer.
        m_shownLayer = -1;
        ShowLayer();
    }
    // The field has shown the template since it got the focus, so the formatted name is put back
    // even if nothing was typed.
    m_name->setText(QString::fromStdString(editor::FormattedLayerName(records.m_records[Layer()], Layer())));
    m_name->setModified(false);
}

// The results 1 to 3 are the layer actions; any other result, such as 0, leaves the records alone.
// The page is redrawn and marked as modified only after the action has succeeded.
void CLayerParmPage::OnAddOrDeleteLayer()
{
    if (!MayLeaveLayer())
        return;
    editor::SheetRecords& records = Records();
    CNewParmSetDialog dialog(CNewParmSetDialog::kLayerDialog, Text(editor::ids::AddOrDeleteLayer),
                             editor::LayerDialogMode(records.RecordCount() - 1), this);
    const int result = RunModal(dialog);
    if (result < 1 || result > 3)
        return;
    if (!records.AddOrDeleteLayer(static_cast<editor::LayerAction>(result)))
        return;
    m_sheet.InvalidateOtherPages(this);
    ShowLayer();
    SetModified(true);
}

// The two boxes act as one setting with three states. If "before" is checked (-1) and the user
// checks "after", the placement becomes 1 and the redraw unchecks "before". Unchecking a box gives
// 0.
void CLayerParmPage::OnNamePlacement(uint32_t box, bool checked)
{
    const int32_t placement = !checked ? 0 : box == kNameBefore ? -1 : 1;
    editor::ChangeNamePlacement(Records(), Records().m_currentLayer, placement);
    ShowLayerOptions();
    SetModified(true);
}

// Gives the index of the set's first parameter in the layer's record, or -1 for a layer out of
// range or a negative set. The set is not compared with the number of sets, so that is up to the
// caller.
int CLayerParmPage::SetFirst(int group, int set)
{
    if (Layer() < 1 || Layer() >= Records().RecordCount() || set < 0)
        return -1;
    return editor::SetStart(Records().m_records[Layer()], group, set);
}

std::string CLayerParmPage::SetName(int group, int set)
{
    const int first = SetFirst(group, set);
    if (first < 0)
        return {};
    return editor::LayerRecordView(Records().m_records[Layer()]).SetDisplayName(group, set, first);
}

// The stored short name is a format that receives the carrier number counted from 1, so "c%d" for
// carrier 0 becomes "c1". Without a valid layer or carrier the result is empty.
QString CLayerParmPage::ShortName(int carrier)
{
    const int first = SetFirst(editor::group::Carrier, carrier);
    if (first < 0)
        return {};
    const std::string& format = Records().m_records[Layer()].params[first + editor::carrierslot::ShortName].text;
    return QString::fromStdString(platform::formatText(format, {carrier + 1})).trimmed();
}

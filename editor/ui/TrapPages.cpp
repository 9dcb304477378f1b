// The bulk trap page with the regions of its traps, and the interface trap
// page with the edges of its traps.
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "blocks/RecordLayout.h"
#include "editor/ChangeMarks.h"
#include "editor/EditorMessages.h"
#include "editor/EditorStrings.h"
#include "editor/FunctionNames.h"
#include "editor/LayerRecordView.h"
#include "editor/TrapSets.h"
#include "editor/ui/NewParmSetDialog.h"
#include "editor/ui/PageControls.h"
#include "editor/ui/TrapsPage.h"
#include "platform/MessageBox.h"

namespace {

// Limits handed over with each of the five region values when its field loses focus: 0 and 1e150,
// each as a number and as the text that stands for it.
const editor::NumberBounds kFromZero{false, 0.0, "0", false, 1e150, "1e150"};

} // namespace

// The base constructor has already built the trap half and the two process halves, so this one
// only adds the region box and fills the model lists, which the base leaves empty. The texts are
// added first because the ControlText and MakeLabel calls below ask for them by control id.
CBulkTrapsPage::CBulkTrapsPage(PageSheet& sheet)
    : CTrapsPage(sheet, editor::group::BulkTrap, kDialogId, "CBulkTrapsPage")
{
    AddControlTexts({{kAddOrRemoveRegion, "Add or remove a region"},
                     {kRegionSelector, "Selected region:"},
                     {kRegionCount, "Trap region parameters"},
                     {1497, "Region width (wt1)"},
                     {1498, "Region offset (at1)"},
                     {1499, "Maximum concentration (Ntmax1)"},
                     {1500, "Left half-distance (ha1)"},
                     {1501, "Right half-distance (hb1)"}});
    auto* box = new QGroupBox(ControlText(kRegionCount));
    auto* grid = new QGridLayout(box);
    m_regionCount = new QLabel;
    m_regionCount->setObjectName(QString::number(kRegionCount));
    auto* addOrRemove = new QPushButton(ControlText(kAddOrRemoveRegion));
    addOrRemove->setObjectName(QString::number(kAddOrRemoveRegion));
    m_regionSelector = new QComboBox;
    m_regionSelector->setObjectName(QString::number(kRegionSelector));
    grid->addWidget(new QLabel(Text(editor::ids::NumberOfRegions)), 0, 0);
    grid->addWidget(m_regionCount, 0, 1);
    grid->addWidget(addOrRemove, 0, 2);
    grid->addWidget(new QLabel(ControlText(kRegionSelector)), 0, 3);
    grid->addWidget(m_regionSelector, 0, 4);
    const QString units[5] = {Text(editor::ids::UnitMicrometre), Text(editor::ids::UnitMicrometre), "1/cm^3",
                              Text(editor::ids::UnitMicrometre), Text(editor::ids::UnitMicrometre)};
    // Five values in two columns of three rows: i = 0 to 2 go to rows 1 to 3 from column 0, i = 3
    // and 4 to rows 1 and 2 from column 3. For i = 4 the row is 1 + 4 % 3 = 2, with the label in
    // column 3, the edit in 4 and the unit in 5. Row 0 holds the count, the button and the
    // selector.
    for (int i = 0; i < 5; ++i) {
        m_regionLabels[i] = MakeLabel(kRegionLabels[i]);
        m_regionEdits[i] = MakeEdit(kRegionEdits[i]);
        const int row = 1 + i % 3, column = i < 3 ? 0 : 3;
        grid->addWidget(m_regionLabels[i], row, column);
        grid->addWidget(m_regionEdits[i], row, column + 1);
        grid->addWidget(new QLabel(units[i]), row, column + 2);
        // Edit i belongs to the parameter at FirstRegionValue + i of a region. The handler gets
        // that position and subtracts FirstRegionValue to find the edit again, so labels, edits
        // and parameters must keep the same order.
        m_regionEdits[i]->onKillFocus = [this, i] { OnRegionValueKillFocus(editor::trapslot::FirstRegionValue + i); };
    }
    // Rows 0 and 1 of the body are taken by the trap box and the process boxes of the base class.
    m_body->addWidget(box, 2, 0, 1, 2);
    connect(addOrRemove, &QPushButton::clicked, this, [this] { AddOrRemoveRegion(); });
    // Qt sends activated only for a choice of the user, so ShowRegions can clear and refill the
    // list without setting off SelectRegion.
    connect(m_regionSelector, &QComboBox::activated, this, [this](int index) { SelectRegion(index); });

    FillModelList(m_densityModel, m_densityModels, {{editor::ids::ModelConstant, 1}}, {});
    FillModelList(m_processes[0].model, m_coefficientModels[0],
                  {{editor::ids::ModelConstant, 1}, {editor::ids::ModelKnownCapture, 1}}, {{1, "cm^3/s"}});
    // The place of a model in the list is also its index in the counts, which become 1, 1, 2 here.
    // The units go by slot number instead: slots 1 to 3 are set and slot 0 is left as it is.
    FillModelList(m_processes[1].model, m_coefficientModels[1],
                  {{editor::ids::ModelConstant, 1},
                   {editor::ids::ModelShockleyReadHall, 1},
                   {editor::ids::ModelModifiedStateDensity, 2}},
                  {{1, "eV"}, {2, "eV"}, {3, "1/cm^3"}});
}

void CBulkTrapsPage::ShowValues()
{
    CTrapsPage::ShowValues();
    ShowRegions();
}

// Rebuilds the region list for the selected trap. m_regions holds set numbers within the layer,
// while m_regionPosition is an index into m_regions and negative if there is no region. If the
// trap owns the sets 2 and 5, the selector offers 1 and 2, and position 1 stands for set 5.
void CBulkTrapsPage::ShowRegions()
{
    editor::SheetRecords& records = Records();
    m_regionSelector->clear();
    m_regions = editor::SetsOfTrap(records, Layer(), editor::group::Region, SelectedTrap());
    m_regionPosition = editor::KeepSelectionInList(records, Layer(), editor::group::Region, m_regions);
    for (size_t i = 0; i < m_regions.size(); ++i)
        m_regionSelector->addItem(QString::number(i + 1));
    m_regionCount->setText(QString::number(m_regions.size()));
    // A Qt combo box makes the first item added to it current by itself, so the position is set
    // after the filling; -1 leaves the selector blank.
    m_regionSelector->setCurrentIndex(m_regionPosition);
    m_regionSelector->setEnabled(!m_regions.empty());
    ShowRegionValues();
}

void CBulkTrapsPage::ShowRegionValues()
{
    // The position is turned into a set number before the first parameter is looked up. Without a
    // region the fields are cleared, but the labels still get their descriptions from the group's
    // template.
    const int first = m_regionPosition >= 0 ? SetFirst(editor::group::Region, m_regions[m_regionPosition]) : -1;
    for (int i = 0; i < 5; ++i) {
        const int position = editor::trapslot::FirstRegionValue + i;
        if (first >= 0)
            ShowParameter(Layer(), first + position, m_regionLabels[i], m_regionEdits[i]);
        else
            ClearField(m_regionLabels[i], TemplateDescription(editor::group::Region, position), m_regionEdits[i]);
    }
}

void CBulkTrapsPage::SelectRegion(int index)
{
    // The signal also comes when the user picks the current entry again; then there is nothing to
    // do.
    if (index == m_regionPosition || index < 0 || index >= static_cast<int>(m_regions.size()))
        return;
    // The selection is kept twice: as a set number in the records and as a list index in this
    // page. Both must change together, because the values are shown through the index, while
    // ChangeRegion is called without a region number.
    Records().SelectSet(Layer(), editor::group::Region, m_regions[index]);
    m_regionPosition = index;
    ShowRegionValues();
}

// The position counts from the start of the region's parameter set, so adding it to the set's
// first parameter gives the index in the layer's record. Whether the change code is raised depends
// on the modified mark of that parameter, not on what the read returns.
void CBulkTrapsPage::OnRegionValueKillFocus(int position)
{
    if (m_regionPosition < 0)
        return;
    const int parm = SetFirst(editor::group::Region, m_regions[m_regionPosition]) + position;
    editor::FieldPage page = FieldPage();
    editor::ReadParameterField(page, Layer(), parm, *m_regionEdits[position - editor::trapslot::FirstRegionValue],
                               kFromZero);
    // A region changes where the trap is: computed data no longer fit.
    editor::SheetRecords& records = Records();
    if (records.m_marks[Layer()].parmModified[parm])
        records.m_changeCode = editor::MarkStructuralChange(records.m_changeCode);
}

// A region needs a trap to belong to, so without a selected trap there is only a message. The
// dialog mode is worked out from the number of regions of this trap, not of the whole layer.
void CBulkTrapsPage::AddOrRemoveRegion()
{
    editor::SheetRecords& records = Records();
    if (SelectedTrap() < 0) {
        editor::ShowEditorMessage(platform::loadString(editor::ids::NoBulkTraps),
                                  platform::mb::Ok | platform::mb::IconStop, {}, this);
        return;
    }
    CNewParmSetDialog dialog(CNewParmSetDialog::kSetDialog, Text(editor::ids::AddOrDeleteRegion),
                             editor::RegionDialogMode(records, Layer(), static_cast<int>(m_regions.size())), this);
    const int result = RunModal(dialog);
    // Results 1 to 3 are cast directly to SetAction, so the dialog's results and that enumeration
    // must stay in step. Everything else ends here with the records unchanged.
    if (result < 1 || result > 3)
        return;
    if (!editor::ChangeRegion(records, Layer(), static_cast<editor::SetAction>(result)))
        return;
    // m_regions still holds the set numbers from before the change, so the list is built anew
    // before anything else uses it.
    ShowRegions();
    SetModified(true);
}

CSurfaceTrapsPage::CSurfaceTrapsPage(PageSheet& sheet)
    : CTrapsPage(sheet, editor::group::InterfaceTrap, kDialogId, "CSurfaceTrapsPage")
{
    AddControlTexts({{kEdgeLabel, "(the traps are at the right edge of the layer)"},
                     {kCoincideBox, "Selected traps coincide with these traps of an adjacent layer:"},
                     {kLayerLabel, "Layer:"},
                     {kTrapsLabel, "Traps:"}});
    m_edge = MakeLabel(kEdgeLabel);
    // The base class uses row 2 of this grid only from column 2 on, for the short name, so columns
    // 0 and 1 are free for the edge text.
    m_trapGrid->addWidget(m_edge, 2, 0, 1, 2);
    m_coincide = new QGroupBox(ControlText(kCoincideBox));
    m_coincide->setObjectName(QString::number(kCoincideBox));
    auto* grid = new QGridLayout(m_coincide);
    m_neighbourLayer = new QLabel;
    m_neighbourLayer->setObjectName(QString::number(kNeighbourLayer));
    m_primaryTrap = new QLabel;
    m_primaryTrap->setObjectName(QString::number(kPrimaryTrap));
    grid->addWidget(MakeLabel(kLayerLabel), 0, 0);
    grid->addWidget(m_neighbourLayer, 0, 1);
    grid->addWidget(MakeLabel(kTrapsLabel), 1, 0);
    grid->addWidget(m_primaryTrap, 1, 1);
    grid->setColumnStretch(1, 1);
    // In the place of the density row, which it replaces for a secondary trap.
    m_trapGrid->addWidget(m_coincide, 3, 0, 1, 5);
    // The box shares its cells with the density row, so it stays hidden until ShowTrapDensity
    // meets a secondary trap.
    m_coincide->hide();

    FillModelList(m_densityModel, m_densityModels, {{editor::ids::ModelConstant, 1}}, {});
    FillModelList(m_processes[0].model, m_coefficientModels[0],
                  {{editor::ids::ModelConstant, 1}, {editor::ids::ModelKnownCapture, 1}}, {{1, "cm^3/s"}});
    FillModelList(m_processes[1].model, m_coefficientModels[1],
                  {{editor::ids::ModelConstant, 1},
                   {editor::ids::ModelShockleyReadHall, 1},
                   {editor::ids::ModelModifiedStateDensity, 2}},
                  {{1, "eV"}, {2, "eV"}, {3, "1/cm^3"}});
}

// Shows either the density row or, for a trap that coincides with one of a neighbouring layer, the
// name of that primary trap. The edge code tells both: 2 and above points to the next layer, -2
// and below to the previous one, and the distance from 2 is the trap number counted from 0. On
// layer 4, code 3 means trap 1 of layer 5, and code -2 means trap 0 of layer 3.
void CSurfaceTrapsPage::ShowTrapDensity(int first)
{
    editor::SheetRecords& records = Records();
    const int32_t edge = first >= 0 ? records.IntegerAt(Layer(), first + editor::trapslot::EdgeCode) : 0;
    m_edge->setText(first >= 0 && HasEdges() ? Text(editor::EdgeTextId(edge)) : QString());
    const bool secondary = first >= 0 && HasEdges() && (edge >= 2 || edge <= -2);
    m_coincide->setVisible(secondary);
    m_edge->setVisible(!secondary);
    for (QWidget* densityRow :
         std::initializer_list<QWidget*>{m_densityLabel, m_densityModel, m_density, m_densityButton, m_densityUnit})
        densityRow->setVisible(!secondary);
    // The loop above has shown the density edit and the model button, which lie in the same cell.
    // The base method has to run after it to settle the row; without a trap, for example, it hides
    // the button again.
    if (!secondary) {
        CTrapsPage::ShowTrapDensity(first);
        return;
    }
    const int neighbour = edge <= -2 ? Layer() - 1 : Layer() + 1;
    const int primary = edge <= -2 ? -edge - 2 : edge - 2;
    // Neighbours are accepted from 1 to RecordCount() - 1, so a code that points past the first or
    // last layer never indexes the records.
    if (neighbour < 1 || neighbour >= records.RecordCount())
        return;
    const editor::ParameterRecord& record = records.m_records[neighbour];
    m_neighbourLayer->setText(QString::fromStdString(editor::FormattedLayerName(record, neighbour)));
    // A negative start means that the neighbour has no such trap; its name is then left blank.
    const int primaryFirst = editor::SetStart(record, m_trapGroup, primary);
    m_primaryTrap->setText(primaryFirst < 0 ? QString()
                                            : QString::fromStdString(editor::LayerRecordView(record).SetDisplayName(
                                                  m_trapGroup, primary, primaryFirst)));
}

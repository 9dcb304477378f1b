/*
 * Shows and edits the values of record 0 that describe the temperature, the electrodes and the
 * circuit around them. The constructor builds the controls, keeps most of them in maps keyed by
 * control number and connects them to the handlers; ShowValues fills them from the record. Edits
 * are read when they lose the focus, while a button stores its choice and has the whole page shown
 * again. Showing also changes the record: parameters the present configuration does not use are
 * retired on the way. The time dependence is checked before its type changes and before the page
 * is left.
 */
#include "editor/ui/ExternalParmsPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/ExternalParameters.h"
#include "editor/ui/CircuitPicture.h"
#include "editor/ui/PageControls.h"
#include "platform/TextFormat.h"

namespace {

using namespace editor::external;

// The label of each edit.
const std::map<uint32_t, uint32_t> kLabelOf = {
    {1335, 1334}, {1342, 1341}, {1344, 1343}, {1347, 1348}, {1349, 1350}, {1366, 1367}, {1368, 1369}, {1370, 1371},
};
// Texts of the dialog that have no control of their own.
constexpr uint32_t kConfigurationBox = 1930, kVariedText = 1931, kSourceBox = 1932, kTimeText = 1933;

} // namespace

// Creates the controls first and lays them out afterwards, because the layout code fetches them
// from the maps by number. A control placed before its map entry is filled would be a null
// pointer.
CExternalParmsPage::CExternalParmsPage(PageSheet& sheet)
    : CParmPage(sheet, kDialogId, "CExternalParmsPage")
{
    editor::RegisterExternalStrings();
    AddControlTexts({
        {1334, "Temperature (T)"},
        {kTwoElectrodes, "Two electrodes"},
        {kLeftElectrode, "One electrode at the left edge of the system"},
        {kRightElectrode, "One electrode at the right edge of the system"},
        {kConfigurationBox, "Electrode configuration"},
        {1341, "System left edge coordinate (x0)"},
        {1343, "System right edge coordinate (x1)"},
        {1348, "Initial potential of the left electrode (U0)"},
        {1350, "Initial potential of the right electrode (U1)"},
        {kVariedText, "Electrode whose potential is varied:"},
        {kVariedLeft, "left"},
        {kVariedRight, "right"},
        {kSourceBox, "Initial potential of external voltage source (U2)"},
        {kSourceFollows, "U2 = U1"},
        {kSourceValue, "U2 ="},
        {1367, "Electrode area (S)"},
        {1369, "External resistance (R)"},
        {1371, "External capacitance (C)"},
        {kTimeText, "Time dependence of the external voltage source potential:"},
        {1354, "Parameter No. 1"},
        {1356, "Parameter No. 2"},
        {1361, "Parameter No. 3"},
        {1364, "Parameter No. 4"},
    });
    // 1374 has no entry in kLabelOf and so gets no label; the radio button kSourceValue stands in
    // front of it instead.
    for (uint32_t control : {1335u, 1342u, 1344u, 1347u, 1349u, 1374u, 1366u, 1368u, 1370u}) {
        m_fields[control] = MakeEdit(control);
        m_fields[control]->onKillFocus = [this, control] { OnFieldKillFocus(control); };
        if (auto label = kLabelOf.find(control); label != kLabelOf.end())
            m_labels[control] = MakeLabel(label->second);
    }
    for (uint32_t id : {kTwoElectrodes, kLeftElectrode, kRightElectrode, kX0Entered, kX1Entered, kVariedLeft,
                        kVariedRight, kSourceFollows, kSourceValue}) {
        // The two edge buttons carry no text because the label of their edit follows in the same
        // grid row.
        auto* button = new QRadioButton(id == kX0Entered || id == kX1Entered ? QString() : ControlText(id));
        button->setObjectName(QString::number(id));
        // Qt would otherwise treat radio buttons with the same parent as one group, so that
        // choosing an edge could clear the varied electrode. It would also keep ShowValues from
        // unchecking a whole group. The price is that a click on a checked button unchecks it,
        // which OnButton puts right by showing the stored state again.
        button->setAutoExclusive(false);
        m_buttons[id] = button;
        // The clicked signal comes from the user and not from setChecked, so ShowValues can set
        // the buttons without running OnButton.
        connect(button, &QRadioButton::clicked, this, [this, id] { OnButton(id); });
    }
    m_voltageType = new QComboBox;
    m_voltageType->setObjectName(QString::number(kVoltageType));
    // The position in the list is the stored VoltageType: 0 constant, 1 pulses, 2 linear, 3 sine.
    // Reordering the items would change the meaning of stored values.
    for (uint32_t text : {editor::ids::VoltageConstant, editor::ids::VoltagePulses, editor::ids::VoltageLinear,
                          editor::ids::VoltageSine})
        m_voltageType->addItem(Text(text));
    connect(m_voltageType, &QComboBox::activated, this, [this](int type) { OnVoltageTypeSelected(type); });

    auto* grid = new QGridLayout;
    int row = 0;
    auto unit = [](const char* text) { return new QLabel(text); };
    // Lays out one grid row: radio button in column 0, label over columns 1 and 2, edit in 3, unit
    // in 4. The edit must have a label in m_labels, which is why 1374 is placed by hand in the
    // source box.
    auto labelled = [&](uint32_t edit, const char* unitText, QRadioButton* radio = nullptr) {
        if (radio)
            grid->addWidget(radio, row, 0);
        grid->addWidget(m_labels[edit], row, 1, 1, 2);
        grid->addWidget(m_fields[edit], row, 3);
        grid->addWidget(unit(unitText), row, 4);
        ++row;
    };
    labelled(1335, "K");
    auto* configuration = new QGroupBox(ControlText(kConfigurationBox));
    auto* configurationLayout = new QVBoxLayout(configuration);
    for (uint32_t id : {kTwoElectrodes, kLeftElectrode, kRightElectrode})
        configurationLayout->addWidget(m_buttons[id]);
    grid->addWidget(configuration, row++, 0, 1, 5);
    labelled(1342, "um", m_buttons[kX0Entered]);
    labelled(1344, "um", m_buttons[kX1Entered]);
    labelled(1347, "V");
    labelled(1349, "V");
    auto* varied = new QHBoxLayout;
    varied->addWidget(MakeLabel(kVariedText));
    varied->addWidget(m_buttons[kVariedLeft]);
    varied->addWidget(m_buttons[kVariedRight]);
    varied->addStretch();
    grid->addLayout(varied, row++, 0, 1, 5);
    auto* source = new QGroupBox(ControlText(kSourceBox));
    auto* sourceLayout = new QHBoxLayout(source);
    sourceLayout->addWidget(m_buttons[kSourceFollows]);
    sourceLayout->addWidget(m_buttons[kSourceValue]);
    sourceLayout->addWidget(m_fields[1374]);
    sourceLayout->addWidget(unit("V"));
    sourceLayout->addStretch();
    grid->addWidget(source, row++, 0, 1, 5);
    labelled(1366, "cm^2");
    labelled(1368, "Om");
    labelled(1370, "F");
    // The row is not advanced here, since the combo box shares it with this text.
    grid->addWidget(MakeLabel(kTimeText), row, 0, 1, 3);
    grid->addWidget(m_voltageType, row++, 3, 1, 2);
    // These four rows serve whichever voltage type is chosen; ShowVoltageParameters gives them
    // their parameters, so the units start empty.
    for (int r = 0; r < 4; ++r) {
        m_rowLabels[r] = MakeLabel(kRows[r].label);
        m_rowLabels[r]->setWordWrap(true);
        m_rowEdits[r] = MakeEdit(kRows[r].edit);
        m_rowEdits[r]->onKillFocus = [this, r] { OnRowKillFocus(r); };
        m_rowUnits[r] = new QLabel;
        m_rowUnits[r]->setObjectName(QString::number(kRows[r].unit));
        grid->addWidget(m_rowLabels[r], row, 0, 1, 3);
        grid->addWidget(m_rowEdits[r], row, 3);
        grid->addWidget(m_rowUnits[r], row++, 4);
    }
    grid->setColumnStretch(2, 1);

    // The picture stands in the top right corner, 20 pixels from the top.
    m_picture = new CCircuitPicture;
    m_picture->setObjectName("CircuitPicture");
    auto* pictureColumn = new QVBoxLayout;
    pictureColumn->addSpacing(20);
    pictureColumn->addWidget(m_picture);
    pictureColumn->addStretch();
    auto* page = new QHBoxLayout(this);
    page->addLayout(grid, 1);
    page->addLayout(pictureColumn);
}

// The control must be one ExternalFieldOf knows, as its result is used unchecked. A control
// without a label, such as 1374, passes a null one.
void CExternalParmsPage::ShowField(uint32_t control, bool activate)
{
    const editor::ExternalField* field = editor::ExternalFieldOf(control);
    auto label = m_labels.find(control);
    ShowParameter(0, field->parm, label != m_labels.end() ? label->second : nullptr, m_fields[control], activate);
}

void CExternalParmsPage::Clear(uint32_t control)
{
    ClearField(nullptr, {}, m_fields[control]);
}

void CExternalParmsPage::ShowVoltageParameters(int type)
{
    ShowParameterRows(editor::VoltageParameters(type), m_rowLabels, m_rowEdits, m_rowUnits, true);
}

// Both texts are made from the record and replace those given in the constructor. A parameter
// named "U2" labels the second button "U2 =".
void CExternalParmsPage::ShowSourceTexts()
{
    editor::SheetRecords& records = Records();
    m_buttons[kSourceFollows]->setText(QString::fromStdString(editor::SourceFollowsText(records)));
    m_buttons[kSourceValue]->setText(
        QString::fromStdString(platform::formatText("%s =", {records.m_records[0].params[U2].name})));
}

// Shows whether U2 follows or has its own value. When it follows, its parameter is retired and
// edit 1374 cleared; otherwise the parameter is activated and shown again.
void CExternalParmsPage::ShowSourceButtons()
{
    editor::SheetRecords& records = Records();
    const bool follows = records.IntegerAt(0, SourceFollows) != 0;
    m_buttons[kSourceFollows]->setChecked(follows);
    m_buttons[kSourceValue]->setChecked(!follows);
    if (follows) {
        editor::RetireSourcePotential(records);
        Clear(1374);
    } else {
        ShowField(1374, true);
    }
}

// Brings every control in line with the record. It can be repeated at will and is also how a
// changed electrode count takes effect on the circuit, whose parameters are retired or activated
// here.
void CExternalParmsPage::ShowValues()
{
    editor::SheetRecords& records = Records();
    ShowField(1335);
    const int electrodes = records.IntegerAt(0, Electrodes);
    m_buttons[kLeftElectrode]->setChecked(electrodes == 0);
    m_buttons[kRightElectrode]->setChecked(electrodes == 1);
    m_buttons[kTwoElectrodes]->setChecked(electrodes == TwoElectrodes);
    ShowField(1342);
    ShowField(1344);
    // A positive type of X0 marks the left edge as the entered one. The edit of the other edge
    // still shows its value but is disabled, after both have been shown.
    const bool x0Entered = records.m_records[0].params[X0].type > 0;
    m_buttons[kX0Entered]->setChecked(x0Entered);
    m_buttons[kX1Entered]->setChecked(!x0Entered);
    m_fields[x0Entered ? 1344 : 1342]->setEnabled(false);
    ShowSourceTexts();

    const bool two = electrodes == TwoElectrodes;
    m_picture->setVisible(two);
    // One electrode has no circuit: its parameters are retired, and their edits, buttons and
    // voltage type are emptied and disabled. The return matters, since the code below would
    // activate them again.
    if (!two) {
        editor::RetireCircuit(records);
        for (uint32_t control : {1347u, 1349u, 1374u, 1366u, 1368u, 1370u})
            Clear(control);
        for (uint32_t id : {kVariedLeft, kVariedRight, kSourceFollows, kSourceValue}) {
            m_buttons[id]->setChecked(false);
            m_buttons[id]->setEnabled(false);
        }
        // Index -1 leaves the combo box without a selection, and the same -1 asks for the
        // parameter rows of no voltage type.
        m_voltageType->setCurrentIndex(-1);
        m_voltageType->setEnabled(false);
        ShowVoltageParameters(-1);
        return;
    }
    // Two electrodes use their potentials and the circuit again, also after
    // one electrode had retired them.
    ShowField(1347, true);
    ShowField(1349, true);
    const bool right = records.IntegerAt(0, VariedElectrode) != 0;
    m_buttons[kVariedLeft]->setEnabled(true);
    m_buttons[kVariedRight]->setEnabled(true);
    m_buttons[kVariedLeft]->setChecked(!right);
    m_buttons[kVariedRight]->setChecked(right);
    m_picture->SetRightVaried(right);
    // The choice between following and an own value is open only with a non-zero resistance; at
    // zero the buttons still show the stored choice but cannot be clicked.
    const bool resistance = records.NumberAt(0, Resistance) != 0.0;
    m_buttons[kSourceFollows]->setEnabled(resistance);
    m_buttons[kSourceValue]->setEnabled(resistance);
    ShowSourceButtons();
    for (uint32_t control : {1366u, 1368u, 1370u})
        ShowField(control, true);
    const int type = records.IntegerAt(0, VoltageType);
    m_voltageType->setEnabled(true);
    m_voltageType->setCurrentIndex(type);
    ShowVoltageParameters(type);
}

// Checks the rows against the stored type, not the one in the combo box. OnVoltageTypeSelected
// relies on this, because by then the combo box already shows the new type.
bool CExternalParmsPage::CheckVoltageSettings()
{
    std::array<editor::ParameterField*, 4> rows{m_rowEdits[0], m_rowEdits[1], m_rowEdits[2], m_rowEdits[3]};
    return editor::CheckVoltageSettings(this, Records(), Records().IntegerAt(0, VoltageType), rows);
}

// The base class goes first; if it refuses, the voltage settings are not checked.
bool CExternalParmsPage::OnKillActive()
{
    return CParmPage::OnKillActive() && CheckVoltageSettings();
}

void CExternalParmsPage::OnFieldKillFocus(uint32_t control)
{
    editor::SheetRecords& records = Records();
    // Taken before the edit is read, because reading may overwrite the resistance and the
    // comparison below needs the old value.
    const double resistanceBefore = records.NumberAt(0, Resistance);
    editor::FieldPage page = FieldPage();
    const int stored = editor::ReadExternalField(page, *editor::ExternalFieldOf(control), *m_fields[control]);
    // A newly stored edge can move the other one, so that one is shown again and kept disabled,
    // and the layer page is invalidated.
    if (stored && (control == 1342 || control == 1344)) {
        ShowField(control == 1342 ? 1344 : 1342);
        m_fields[control == 1342 ? 1344 : 1342]->setEnabled(false);
        m_sheet.InvalidatePage(PageSheet::LayerPage);
    }
    if (control == 1368 && records.IntegerAt(0, Electrodes) == TwoElectrodes) {
        // ResistanceChanged tells whether the source choice is still offered. The buttons are
        // shown again when it is not and the old resistance was non-zero; if it was zero already,
        // just their enabled state is set.
        const bool offered = editor::ResistanceChanged(records, resistanceBefore);
        if (!offered && resistanceBefore != 0.0)
            ShowSourceButtons();
        m_buttons[kSourceFollows]->setEnabled(offered);
        m_buttons[kSourceValue]->setEnabled(offered);
    }
}

void CExternalParmsPage::OnRowKillFocus(int row)
{
    const auto parameters = editor::VoltageParameters(Records().IntegerAt(0, VoltageType));
    // Rows beyond the parameters of the type have nothing to store. With two parameters, rows 0
    // and 1 are read and rows 2 and 3 are ignored.
    if (row >= static_cast<int>(parameters.size()))
        return;
    editor::FieldPage page = FieldPage();
    editor::ReadVoltageField(page, parameters[row], *m_rowEdits[row]);
}

// Stores the choice a button stands for. Each setter reports whether the record changed, and only
// then is the sheet marked as modified.
void CExternalParmsPage::OnButton(uint32_t control)
{
    editor::SheetRecords& records = Records();
    bool changed = false;
    switch (control) {
    case kTwoElectrodes:
    case kLeftElectrode:
    case kRightElectrode:
        // Stored as 0 for the left electrode, 1 for the right one, or TwoElectrodes, the values
        // ShowValues compares with.
        changed = editor::SetElectrodes(records,
                                        control == kTwoElectrodes       ? TwoElectrodes
                                            : control == kLeftElectrode ? 0
                                                                        : 1);
        if (changed) {
            m_sheet.InvalidatePage(PageSheet::TransmissionPage);
            m_sheet.InvalidatePage(PageSheet::CarriersPage);
        }
        break;
    case kX0Entered:
    case kX1Entered: changed = editor::SetEnteredEdge(records, control == kX0Entered); break;
    case kVariedLeft:
    case kVariedRight: changed = editor::SetVariedElectrode(records, control == kVariedRight); break;
    case kSourceFollows:
    case kSourceValue: changed = editor::SetSourceFollows(records, control == kSourceFollows); break;
    default: break;
    }
    if (changed)
        SetModified(true);
    // The buttons show what is stored, also after a click that changed nothing.
    ShowValues();
}

void CExternalParmsPage::OnVoltageTypeSelected(int type)
{
    editor::SheetRecords& records = Records();
    const int stored = records.IntegerAt(0, VoltageType);
    // Picking the current type again skips the check and leaves the parameters alone.
    if (type == stored)
        return;
    // The old type's parameters must pass before they are given up. If they fail, the combo box
    // goes back to the stored type; setCurrentIndex does not emit activated, so this handler is
    // not entered again.
    if (!CheckVoltageSettings()) {
        m_voltageType->setCurrentIndex(stored);
        return;
    }
    if (editor::ChooseVoltageType(records, type)) {
        SetModified(true);
        ShowVoltageParameters(type);
    }
}

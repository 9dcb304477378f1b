/*
 * Builds a modeless tool window and keeps its widgets in step with one served program window, held
 * in m_target, which may be null. BindToDocument sets that pointer and refills the window from it;
 * a target without curves turns the window compact and leaves the argument group untouched. Push
 * buttons, radio buttons and the dataset list act through AfterLeftField, so a number still
 * waiting in a field is stored or refused before the action runs. Actions on the argument group
 * change the target's record through the tools functions, mark the change and then redraw the
 * controls from that record. m_combo mirrors the rows of the dataset list and has to be refilled
 * before its flags are consulted.
 */
#include "graph/ui/FormulaToolsDlg.h"

#include "frame/CommandIds.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/FieldLeaving.h"
#include "frame/ui/LineEditNumber.h"
#include "graph/FormulaToolsTarget.h"
#include "platform/LanguageTable.h"
#include "platform/TextFormat.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string RangeText(double value)
{
    // Six significant digits: 0.123456789 shows as 0.123457. The text can be coarser than the
    // stored double, so reading an untouched field back would lose precision.
    return platform::formatText("%-.6g", {value});
}

// The code of the language in force: its table's string 0, English without one.
std::string ActiveLanguageCode()
{
    // The local shared_ptr keeps the table alive while `code` points into it; the return copies
    // the string before the table is released.
    const std::shared_ptr<const platform::StringTable> table = platform::languageStrings();
    const std::string* code = table ? table->find(platform::kLanguageCodeStringId) : nullptr;
    return code ? *code : std::string("EN");
}

namespace toolsText {
// The values count up from 0 (Ft is 3, Count is 23) and are the keys of kToolsEnglish, so a name
// put in the middle renumbers the ones after it.
enum : uint32_t {
    Caption = 0,
    ProgramCaption,
    InsertReference,
    Ft,
    Fx,
    FreeCurve,
    Subroutine,
    Dll,
    BuiltIn,
    Name,
    Global,
    Local,
    Arrays,
    CurveFormat,
    Compile,
    Apply,
    ArgumentGroup,
    AxisRange,
    Independent,
    Dataset,
    XMin,
    XMax,
    Points,
    Count,
};
} // namespace toolsText

// Entries are paired by identifier, not by position. ProgramCaption holds the one %s that
// ShowTitle fills, so a replacement text needs the same placeholder.
const platform::StringEntry kToolsEnglish[] = {
    {toolsText::Caption, "Formula editor tools"},
    {toolsText::ProgramCaption, "Program editor tools: %s"},
    {toolsText::InsertReference, "Insert reference to a function:"},
    {toolsText::Ft, "f(t)"},
    {toolsText::Fx, "f(x,t)"},
    {toolsText::FreeCurve, "free curve"},
    {toolsText::Subroutine, "subroutine"},
    {toolsText::Dll, "DLL"},
    {toolsText::BuiltIn, "Built-in function:"},
    {toolsText::Name, "Name and formal parameters"},
    {toolsText::Global, "Global parameters"},
    {toolsText::Local, "Local parameters"},
    {toolsText::Arrays, "Arrays"},
    {toolsText::CurveFormat, "Curve format and name"},
    {toolsText::Compile, "Compile"},
    {toolsText::Apply, "Apply"},
    {toolsText::ArgumentGroup, "Function argument values"},
    {toolsText::AxisRange, "Argument values correspond to the X axis range"},
    {toolsText::Independent, "Independent set of values:"},
    {toolsText::Dataset, "Use this set of argument values:"},
    {toolsText::XMin, "xMin ="},
    {toolsText::XMax, ",   xMax ="},
    {toolsText::Points, "Number of points N ="},
    {toolsText::Count, ",  N ="},
};

const frame::DialogTexts ToolsText(CFormulaToolsDlg::kDialogId, kToolsEnglish);

} // namespace

// The controls are registered in m_controls as they are made. The lines near the end look some of
// them up by identifier, and control() gives null for one not yet registered, so they have to stay
// behind the code that makes the widgets.
CFormulaToolsDlg::CFormulaToolsDlg(Hooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , m_hooks(std::move(hooks))
{
    setWindowTitle(ToolsText(toolsText::Caption));
    // Showing the window leaves the activation where it is, so the user can go on typing in the
    // program window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);

    layout->addWidget(new QLabel(ToolsText(toolsText::InsertReference), this));
    auto* references = new QHBoxLayout;
    // m_target is tested at the click, not here, because the served window changes during the
    // dialog's life; without one the click does nothing. The numbers 1, 2 and 3 tell the target
    // which of the three reference buttons was pressed.
    references->addWidget(AddButton(InsertFt, ToolsText(toolsText::Ft), [this] {
        if (m_target)
            m_target->InsertReference(1);
    }));
    references->addWidget(AddButton(InsertFx, ToolsText(toolsText::Fx), [this] {
        if (m_target)
            m_target->InsertReference(2);
    }));
    references->addWidget(AddButton(InsertFc, ToolsText(toolsText::FreeCurve), [this] {
        if (m_target)
            m_target->InsertReference(3);
    }));
    // The command buttons depend on the runCommand hook and not on m_target. The hook must be set:
    // it is called without a test, and an empty std::function throws when called.
    references->addWidget(AddButton(SubroutinesButton, ToolsText(toolsText::Subroutine),
                                    [this] { m_hooks.runCommand(cmd::Subroutines); }));
    references->addWidget(
        AddButton(DllButton, ToolsText(toolsText::Dll), [this] { m_hooks.runCommand(cmd::UserDllFunctions); }));
    layout->addLayout(references);

    auto* builtIns = new QHBoxLayout;
    builtIns->addWidget(new QLabel(ToolsText(toolsText::BuiltIn), this));
    m_builtIns = new QComboBox(this);
    m_builtIns->setObjectName(QString::number(BuiltInCombo));
    // Each item carries its function's number as data, so OnBuiltInChosen relies on neither the
    // row's position nor its text. The length is passed along because a string_view need not end
    // in a zero byte.
    for (std::string_view name : tools::BuiltInNames())
        m_builtIns->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
                            tools::BuiltInNumber(name));
    m_controls[BuiltInCombo] = m_builtIns;
    // `activated` comes from the user's choice and not from changes made by code. It also comes
    // when the current item is picked again, so the same call can be inserted twice in a row.
    connect(m_builtIns, &QComboBox::activated, this, [this](int item) { OnBuiltInChosen(item); });
    builtIns->addWidget(m_builtIns, 1);
    layout->addLayout(builtIns);
    layout->addWidget(AddButton(NameButton, ToolsText(toolsText::Name),
                                [this] { m_hooks.runCommand(cmd::NameAndFormalParameters); }));

    // Creates m_group, so it has to run before the next line adds that group to the layout.
    BuildArgumentGroup();
    layout->addWidget(m_group);

    auto* dialogs = new QGridLayout;
    dialogs->addWidget(
        AddButton(GlobalButton, ToolsText(toolsText::Global), [this] { m_hooks.runCommand(cmd::GlobalParameters); }), 0,
        0);
    dialogs->addWidget(
        AddButton(LocalButton, ToolsText(toolsText::Local), [this] { m_hooks.runCommand(cmd::LocalParameters); }), 0,
        1);
    dialogs->addWidget(
        AddButton(ArraysButton, ToolsText(toolsText::Arrays), [this] { m_hooks.runCommand(cmd::Arrays); }), 1, 0);
    dialogs->addWidget(AddButton(CurveFormatButton, ToolsText(toolsText::CurveFormat),
                                 [this] { m_hooks.runCommand(cmd::CurveFormatAndName); }),
                       1, 1);
    dialogs->addWidget(
        AddButton(CompileButton, ToolsText(toolsText::Compile), [this] { m_hooks.runCommand(cmd::Compile); }), 2, 0);
    dialogs->addWidget(
        AddButton(ApplyButton, ToolsText(toolsText::Apply), [this] { m_hooks.runCommand(cmd::ApplyCodeChanges); }), 2,
        1);
    layout->addLayout(dialogs);

    m_status = new QLabel(this);
    m_status->setObjectName(QString::number(Status));
    m_status->setWordWrap(true);
    QPalette red = m_status->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    m_status->setPalette(red);
    m_controls[Status] = m_status;
    layout->addWidget(m_status);
    for (int note : {RangeNote1, RangeNote2, RangeEditedMark})
        control(note)->hide();
    // SetCompact returns early while the mode is unchanged and m_compact starts as false, so the
    // look of the full mode has to be set up here by hand.
    control(NameButton)->hide();
    // The window takes the layout's size hint and follows it, so it shrinks when SetCompact hides
    // the argument group; the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Makes a button that can be found both by object name (the identifier in decimal) and through
// m_controls. A button whose state follows a command also needs its pair in UpdateButtons.
QPushButton* CFormulaToolsDlg::AddButton(int id, const QString& text, std::function<void()> action)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::number(id));
    // In a QDialog, Enter would otherwise press an auto-default button while the user is finishing
    // a number in a field.
    button->setAutoDefault(false);
    // The action waits for the field that was left, so Compile or Apply, for example, doesn't run
    // past an entry that was refused.
    connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] { AfterLeftField(action); });
    m_controls[id] = button;
    return button;
}

// The three small helpers give each control its object name and its place in m_controls. The radio
// buttons share m_group as parent, which makes them exclusive without a button group.
void CFormulaToolsDlg::BuildArgumentGroup()
{
    m_group = new QGroupBox(ToolsText(toolsText::ArgumentGroup), this);
    m_group->setObjectName(QString::number(ArgumentGroup));
    m_controls[ArgumentGroup] = m_group;
    auto* grid = new QGridLayout(m_group);
    auto edit = [this](int id) {
        auto* field = new QLineEdit(m_group);
        field->setObjectName(QString::number(id));
        m_controls[id] = field;
        // OnFieldEdited runs when the field is left, and its false result is what tells the
        // leaving check that the entry was refused.
        frame::CheckWhenLeft(*field, [this, id] { return OnFieldEdited(id); });
        return field;
    };
    // With identifier 0 a label gets no object name and stays out of m_controls, so control()
    // can't find it.
    auto label = [this](int id, const QString& text) {
        auto* made = new QLabel(text, m_group);
        if (id)
            made->setObjectName(QString::number(id));
        if (id)
            m_controls[id] = made;
        return made;
    };
    auto radio = [this](int id, const QString& text) {
        auto* made = new QRadioButton(text, m_group);
        made->setObjectName(QString::number(id));
        m_controls[id] = made;
        return made;
    };
    m_axis = radio(AxisRadio, ToolsText(toolsText::AxisRange));
    m_independent = radio(IndependentRadio, ToolsText(toolsText::Independent));
    m_dataset = radio(DatasetRadio, ToolsText(toolsText::Dataset));
    // `clicked` is used because setChecked doesn't emit it: UpdateArgumentSourceControls can set
    // the buttons from the record without starting these handlers again.
    connect(m_axis, &QRadioButton::clicked, this, [this] { AfterLeftField([this] { OnAxisRange(); }); });
    connect(m_independent, &QRadioButton::clicked, this, [this] { AfterLeftField([this] { OnIndependentSet(); }); });
    connect(m_dataset, &QRadioButton::clicked, this, [this] { AfterLeftField([this] { OnXDataset(); }); });
    m_axisPoints = edit(AxisPointsEdit);
    m_minimum = edit(MinimumEdit);
    m_maximum = edit(MaximumEdit);
    m_setCount = edit(SetCountEdit);
    m_datasets = new QComboBox(m_group);
    m_datasets->setObjectName(QString::number(DatasetCombo));
    m_controls[DatasetCombo] = m_datasets;
    connect(m_datasets, &QComboBox::activated, this,
            [this](int item) { AfterLeftField([this, item] { OnDatasetItem(item); }); });
    m_minimumLabel = label(MinimumLabel, ToolsText(toolsText::XMin));
    m_maximumLabel = label(MaximumLabel, ToolsText(toolsText::XMax));

    grid->addWidget(m_axis, 0, 0, 1, 6);
    grid->addWidget(label(1369, ToolsText(toolsText::Points)), 1, 1, 1, 3, Qt::AlignRight);
    grid->addWidget(m_axisPoints, 1, 4);
    grid->addWidget(m_independent, 2, 0, 1, 6);
    grid->addWidget(m_minimumLabel, 3, 1);
    grid->addWidget(m_minimum, 3, 2);
    grid->addWidget(m_maximumLabel, 3, 3);
    grid->addWidget(m_maximum, 3, 4);
    auto* count = new QHBoxLayout;
    count->addWidget(label(1370, ToolsText(toolsText::Count)));
    count->addWidget(m_setCount);
    count->addWidget(label(RangeEditedMark, "*"));
    grid->addLayout(count, 3, 5);
    grid->addWidget(m_dataset, 4, 0, 1, 6);
    grid->addWidget(m_datasets, 5, 1, 1, 5);
    grid->addWidget(label(RangeNote1, ""), 6, 0, 1, 3);
    grid->addWidget(label(RangeNote2, ""), 6, 3, 1, 3);
    grid->setColumnMinimumWidth(0, 16);
    for (QLineEdit* field : {m_axisPoints, m_minimum, m_maximum, m_setCount})
        field->setFixedWidth(90);
    m_datasets->setMinimumContentsLength(24);
    // The width is fixed by room for 24 characters plus an icon, so long dataset names don't widen
    // this fixed-size window.
    m_datasets->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

// Gives null for an identifier that was never registered. Callers here that use the result without
// a test pass identifiers registered during construction.
QWidget* CFormulaToolsDlg::control(int id) const
{
    const auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second;
}

bool CFormulaToolsDlg::active() const
{
    return QApplication::activeWindow() == this;
}

// Compact mode swaps the argument group and CurveFormatButton for NameButton and disables
// InsertFc. The enabled state of InsertFc is set here alone, since UpdateButtons doesn't cover it.
void CFormulaToolsDlg::SetCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    m_group->setVisible(!compact);
    control(CurveFormatButton)->setVisible(!compact);
    control(NameButton)->setVisible(compact);
    control(InsertFc)->setEnabled(!compact);
}

void CFormulaToolsDlg::BindToDocument(FormulaToolsTarget* target)
{
    // While this is set, a WindowActivate event doesn't make event() resolve the range a second
    // time in the middle of the refill.
    m_binding = true;
    // A field left but not read yet was typed for the window served so far.
    if (target != m_target)
        frame::LeavingCheck::DropPendingIn(*m_group);
    m_target = target;
    // Without a target the texts and button states stay as they were last shown; the handlers of
    // the argument group test m_target and do nothing.
    if (!target) {
        m_binding = false;
        return;
    }
    ShowTitle(target->toolsTitle());
    const CurveSet* graph = target->formulaCurves();
    // The absence of formula curves is what selects compact mode; the range labels and the
    // argument group are filled only when there are some.
    SetCompact(graph == nullptr);
    if (graph) {
        const tools::RangeLabels labels = tools::RangeFieldLabels(target->inTimeGraph(), ActiveLanguageCode());
        m_minimumLabel->setText(Q(labels.minimum));
        m_maximumLabel->setText(Q(labels.maximum));
        UpdateArgumentSourceControls();
    }
    UpdateButtons();
    ShowStatus(target->toolsStatus());
    m_binding = false;
}

void CFormulaToolsDlg::ShowStatus(const std::string& text)
{
    m_status->setText(Q(text));
}

// The title goes in as an argument and not as part of the format, so a percent sign in it is
// harmless. With the English text, "Decay" gives "Program editor tools: Decay".
void CFormulaToolsDlg::ShowTitle(const std::string& programTitle)
{
    setWindowTitle(Q(platform::formatText(ToolsText(toolsText::ProgramCaption).toStdString(), {programTitle})));
}

void CFormulaToolsDlg::UpdateButtons()
{
    // Without the hook the buttons keep their present state.
    if (!m_hooks.commandEnabled)
        return;
    // The reference buttons are left out because they run no command. Each identifier listed must
    // be registered, since the result of control() is used directly.
    for (const auto& [id, command] : std::map<int, int>{{SubroutinesButton, cmd::Subroutines},
                                                        {DllButton, cmd::UserDllFunctions},
                                                        {GlobalButton, cmd::GlobalParameters},
                                                        {LocalButton, cmd::LocalParameters},
                                                        {ArraysButton, cmd::Arrays},
                                                        {CurveFormatButton, cmd::CurveFormatAndName},
                                                        {NameButton, cmd::NameAndFormalParameters},
                                                        {CompileButton, cmd::Compile},
                                                        {ApplyButton, cmd::ApplyCodeChanges}})
        control(id)->setEnabled(m_hooks.commandEnabled(command));
}

// Refills m_combo and the widget together, so row i of the list is item i of m_combo.items and of
// m_combo.flags. OnXDataset, OnDatasetItem and OnFieldEdited rely on that match.
void CFormulaToolsDlg::FillDatasetCombo()
{
    const CurveSet* graph = m_target ? m_target->formulaCurves() : nullptr;
    if (!graph)
        return;
    const tools::SystemSets sets = m_target->systemSets();
    m_combo = tools::FillXDatasetCombo(*graph, m_target->formulaNumber(), m_target->argumentRecord(), sets,
                                       m_target->ownXDataset());
    // Silences the index changes that clearing, adding and selecting would report while the list
    // is half filled.
    const QSignalBlocker blocker(m_datasets);
    m_datasets->clear();
    for (const std::string& item : m_combo.items)
        m_datasets->addItem(Q(item));
    m_datasets->setCurrentIndex(m_combo.selected);
    // With no selected row (-1) there is no dataset to use, so the radio button can't be chosen.
    m_dataset->setEnabled(m_combo.selected >= 0);
}

// Needs a target and an m_combo filled for it; callers run FillDatasetCombo first.
void CFormulaToolsDlg::EnableRangeFields()
{
    const tools::ArgumentSource source = tools::SourceOf(m_target->argumentRecord());
    // The bounds test comes first because `selected` can be -1. A flag of 0 closes the fields and
    // another value opens them, also a negative one: with flag -1 the user can type, but
    // OnFieldEdited then refuses the entry.
    const bool userDataset = m_combo.selected >= 0 && m_combo.flags[static_cast<size_t>(m_combo.selected)] != 0;
    const bool rangeFields =
        source == tools::ArgumentSource::IndependentSet || (source == tools::ArgumentSource::XDataset && userDataset);
    for (QLineEdit* field : {m_minimum, m_maximum, m_setCount})
        field->setEnabled(rangeFields);
}

void CFormulaToolsDlg::UpdateArgumentSourceControls()
{
    if (!m_target || !m_target->formulaCurves())
        return;
    // Comes first because EnableRangeFields reads the flags that this refills.
    FillDatasetCombo();
    const formula::EQDATA& record = m_target->argumentRecord();
    const tools::ArgumentSource source = tools::SourceOf(record);
    m_axis->setChecked(source == tools::ArgumentSource::AxisRange);
    m_independent->setChecked(source == tools::ArgumentSource::IndependentSet);
    m_dataset->setChecked(source == tools::ArgumentSource::XDataset);
    m_axisPoints->setEnabled(source == tools::ArgumentSource::AxisRange);
    // The record's own point count is shown for the axis range alone. For the other sources the
    // field is disabled and emptied, so no number appears that isn't in use.
    if (source == tools::ArgumentSource::AxisRange)
        m_axisPoints->setText(Q(platform::formatText("%d", {record.ownPointCount})));
    else
        m_axisPoints->clear();
    EnableRangeFields();
    m_datasets->setEnabled(source == tools::ArgumentSource::XDataset);
    // Resolve before showing: the next call only copies the target's argument fields into the
    // widgets.
    m_target->ResolveArgumentRange();
    UpdateArgumentRangeFields();
    // These texts came from the record and not from the user. With the flag cleared, OnFieldEdited
    // leaves them alone when the field is left.
    for (QLineEdit* field : {m_axisPoints, m_minimum, m_maximum, m_setCount})
        field->setModified(false);
}

// Doesn't touch the radio buttons, the numbers or their modified flags, so a half-typed entry
// survives a change in the graph's sets. The range fields are enabled anew because the selected
// set's flag may differ after the refill.
void CFormulaToolsDlg::FollowXDatasets()
{
    if (!m_target || !m_target->formulaCurves())
        return;
    FillDatasetCombo();
    EnableRangeFields();
}

// Besides showing the fields it can clear rangeEdited in the target, so it is not a pure display
// step. It doesn't resolve the range; callers that want fresh values do that first.
void CFormulaToolsDlg::UpdateArgumentRangeFields()
{
    if (!m_target || !m_target->formulaCurves())
        return;
    tools::ArgumentFields& fields = m_target->argumentFields();
    m_setCount->setText(Q(platform::formatText("%d", {fields.n})));
    // A count of 0 leaves both limits blank. With n = 5 and a range from 0 to 1.5 the fields read
    // 5, 0 and 1.5.
    m_minimum->setText(fields.n > 0 ? Q(RangeText(fields.xMin)) : QString());
    m_maximum->setText(fields.n > 0 ? Q(RangeText(fields.xMax)) : QString());
    const tools::ArgumentSource source = tools::SourceOf(m_target->argumentRecord());
    // An axis range is never the user's own entry, nor is an independent set in state 0, so the
    // mark is dropped for both. For an X dataset it stays. This has to precede the line that shows
    // or hides the mark.
    if (source == tools::ArgumentSource::AxisRange ||
        (source == tools::ArgumentSource::IndependentSet && fields.rangeState == 0))
        fields.rangeEdited = false;
    control(RangeNote2)->setVisible(source == tools::ArgumentSource::IndependentSet && fields.rangeState == 2);
    control(RangeNote1)->hide();
    control(RangeEditedMark)->setVisible(fields.rangeEdited);
}

void CFormulaToolsDlg::FollowArgumentRange()
{
    if (!m_target || !m_target->formulaCurves() || m_target->argumentFields().rangeEdited)
        return;
    // One field being typed in holds back all three, because the refresh rewrites them together
    // and would wipe the entry.
    for (const QLineEdit* field : {m_minimum, m_maximum, m_setCount})
        if (field->isModified())
            return;
    m_target->ResolveArgumentRange();
    UpdateArgumentRangeFields();
}

void CFormulaToolsDlg::OnBuiltInChosen(int item)
{
    if (!m_target || item < 0)
        return;
    const tools::InsertedCall call = tools::BuiltInCall(m_builtIns->itemData(item).toInt());
    if (call.text.empty())
        return;
    // The new column is worked out from the caret's position before the insertion, as arguments
    // are evaluated before the call.
    m_target->InsertAtCaret(call.text, tools::CaretColumnAfter(m_target->caretColumn(), call));
    // The editor takes the keys again.
    if (parentWidget())
        parentWidget()->activateWindow();
}

// Needs a target. The change is marked before the controls are rebuilt and the range resolved from
// the changed record.
void CFormulaToolsDlg::ArgumentsChanged()
{
    m_target->MarkArgumentsChanged();
    UpdateArgumentSourceControls();
}

// When the choice changes nothing, the controls are still redrawn: Qt has already checked the
// clicked button, and the redraw puts back what the record says. The next two handlers do the
// same.
void CFormulaToolsDlg::OnAxisRange()
{
    if (m_target && m_target->formulaCurves() && tools::ChooseAxisRange(m_target->argumentRecord()))
        ArgumentsChanged();
    else
        UpdateArgumentSourceControls();
}

void CFormulaToolsDlg::OnIndependentSet()
{
    if (!m_target || !m_target->formulaCurves())
        return;
    // toInt gives 0 for a blank or unreadable count, so ChooseIndependentSet may be handed 0.
    if (tools::ChooseIndependentSet(m_target->argumentRecord(), m_target->argumentFields(), m_setCount->text().toInt()))
        ArgumentsChanged();
    else
        UpdateArgumentSourceControls();
}

void CFormulaToolsDlg::OnXDataset()
{
    if (!m_target || !m_target->formulaCurves())
        return;
    if (!tools::ChooseXDataset(m_target->argumentRecord(), m_target->argumentFields())) {
        UpdateArgumentSourceControls();
        return;
    }
    // The result is not needed: choosing the source has already changed the record, so the change
    // is reported whichever row is current.
    tools::SelectXDatasetItem(m_target->argumentRecord(), m_combo, m_target->systemSets(), m_datasets->currentIndex());
    ArgumentsChanged();
}

void CFormulaToolsDlg::OnDatasetItem(int item)
{
    // Picking the row already in force is no change and must not discard a range the user entered.
    if (!m_target || !m_target->formulaCurves() || item == m_combo.selected)
        return;
    if (tools::SelectXDatasetItem(m_target->argumentRecord(), m_combo, m_target->systemSets(), item))
        m_target->MarkArgumentsChanged();
    // A range typed for the former set doesn't carry over. Clearing the mark also lets
    // FollowArgumentRange update the fields again.
    m_target->argumentFields().rangeEdited = false;
    UpdateArgumentSourceControls();
}

void CFormulaToolsDlg::AfterLeftField(const std::function<void()>& action)
{
    // The field the click left is read first; its refusal stands.
    if (frame::LeavingCheck::RunPendingIn(*this))
        action();
}

bool CFormulaToolsDlg::OnFieldEdited(int id)
{
    auto* field = qobject_cast<QLineEdit*>(control(id));
    // An untouched field counts as accepted. This keeps full precision: 0.123456789, shown as
    // 0.123457, is not overwritten by its rounded text when the user just passes through.
    if (!m_target || !m_target->formulaCurves() || !field || !field->isModified())
        return true;
    // Cleared before reading, so if a message moves the focus and this runs again for the same
    // field, the inner call returns at once. `refused` sets it again.
    field->setModified(false);
    frame::LineEditField entry(*field);
    const tools::FieldRead read{this, active()};
    formula::EQDATA& record = m_target->argumentRecord();
    tools::ArgumentFields& fields = m_target->argumentFields();
    // A refused entry stays the user's: the field is read again when it is
    // left again.
    const auto refused = [field] {
        field->setModified(true);
        return false;
    };
    // The axis point count is no range entry: rangeState and rangeEdited stay as they are, and the
    // range is resolved again with the new count.
    if (id == AxisPointsEdit) {
        if (!tools::ReadAxisPointCount(entry, read, record.ownPointCount))
            return refused();
        m_target->MarkArgumentsChanged();
        m_target->ResolveArgumentRange();
        UpdateArgumentRangeFields();
        return true;
    }
    // X values of a set that has free curves among its members are theirs.
    if (tools::SourceOf(record) == tools::ArgumentSource::XDataset && m_combo.selected >= 0 &&
        m_combo.flags[static_cast<size_t>(m_combo.selected)] < 0) {
        // Unlike `refused`, this drops what the user typed: the fields are refilled from the
        // target, and the modified flag stays clear.
        tools::RefuseFreeCurveSet(this);
        m_target->ResolveArgumentRange();
        UpdateArgumentRangeFields();
        return false;
    }
    const bool timeGraph = m_target->inTimeGraph();
    bool stored = false;
    if (id == MinimumEdit)
        stored = tools::ReadRangeLimit(entry, read, timeGraph ? "tMin" : "xMin", fields.xMin);
    else if (id == MaximumEdit)
        stored = tools::ReadRangeLimit(entry, read, timeGraph ? "tMax" : "xMax", fields.xMax);
    else if (id == SetCountEdit && tools::ReadSetCount(entry, read, fields.n)) {
        // For an independent set the record's xDatasetLink carries the point count, so it has to
        // follow fields.n: after an entry of 50 both hold 50. For an X dataset it must stay
        // untouched.
        if (tools::SourceOf(record) == tools::ArgumentSource::IndependentSet)
            record.xDatasetLink = fields.n;
        stored = true;
    }
    if (!stored)
        return refused();
    // State 1 is neither the 0 that lets UpdateArgumentRangeFields drop the mark of an independent
    // set nor the 2 that shows RangeNote2.
    fields.rangeState = 1;
    // From here on FollowArgumentRange and window activation leave the range alone, so the user's
    // values are not resolved away.
    fields.rangeEdited = true;
    m_target->MarkArgumentsChanged();
    control(RangeNote1)->hide();
    control(RangeNote2)->hide();
    control(RangeEditedMark)->show();
    return true;
}

// QDialog's own reject would hide the window without passing through closeEvent, and the `closed`
// hook would not run.
void CFormulaToolsDlg::reject()
{
    // Escape closes the window as its close box does.
    close();
}

void CFormulaToolsDlg::closeEvent(QCloseEvent* event)
{
    // Closing only hides the window; it is no longer wanted.
    if (m_hooks.closed)
        m_hooks.closed();
    // The base handler is not called, since it would call reject(), which leads back to close().
    // Ignoring the event makes close() report false, and the dialog object lives on to be shown
    // again.
    hide();
    event->ignore();
}

// Coming back to the window resolves the range anew, since the graph may have changed meanwhile,
// unless a bind is in progress or the user entered the range. The base class still gets each
// event.
bool CFormulaToolsDlg::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !m_binding && m_target && m_target->formulaCurves() &&
        !m_target->argumentFields().rangeEdited) {
        m_target->ResolveArgumentRange();
        UpdateArgumentRangeFields();
    } else if (event->type() == QEvent::WindowDeactivate) {
        m_binding = false;
    }
    return QDialog::event(event);
}

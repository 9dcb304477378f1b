/*
 * Builds the time limits dialog and acts as the view of TimingDialogLogic, which makes the
 * decisions. User input goes to the logic through the connections made in ConnectControls, and the
 * logic's answers arrive through the Show methods, EnableControls and RunPrecisionDialog. Two
 * timers drive the logic as well: one is started and stopped by ShowControls, the other runs for
 * the life of the dialog and refreshes the memory figures. The controls have to exist before the
 * logic is created, and the logic before anything is allowed to call it.
 */
#include "frame/ui/TimingDialog.h"

#include "frame/DialogStrings.h"
#include "frame/FrameStrings.h"
#include "frame/TimeLimitsStrings.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/FieldLeaving.h"
#include "frame/ui/PrecisionDialog.h"
#include "platform/StringTable.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace frame {

namespace {

constexpr int kEditLength = 50;

// Added to the edit index: index 2 gives 1 + 2 = 3, "Final time:". Index 3 would run into
// kLastTimeLabel, which is why the initial time takes its label from elsewhere.
constexpr uint32_t kFirstEditLabel = 1; // one per edit but the initial time's
constexpr uint32_t kLastTimeLabel = 4;
constexpr uint32_t kLastTimeTip = 5;
constexpr uint32_t kAmountGroup = 6;
// Takes the ids 7 to 11, one for each row of the figures grid. A sixth figure would collide with
// kPrecisionGroup.
constexpr uint32_t kFirstFigureLabel = 7; // five
constexpr uint32_t kPrecisionGroup = 12;
constexpr uint32_t kPrimaryFunctions = 13;
constexpr uint32_t kAllFunctions = 14;
constexpr uint32_t kSetPrecision = 15;
constexpr uint32_t kKeepFirst = 16;
constexpr uint32_t kDeleteModelData = 17;

const platform::StringEntry kTimingDialogStrings[] = {
    {0, "Time limits and amount of data"},
    {kFirstEditLabel, "Minimum visible time:"},
    {kFirstEditLabel + 1, "Time of the currently computed f(t) point:"},
    {kFirstEditLabel + 2, "Final time:"},
    {kLastTimeLabel, "Time of the last computed point of f(t) curves:"},
    {kLastTimeTip, "Minimum visible time := time of the last computed point"},
    {kAmountGroup, "Amount of data"},
    {kFirstFigureLabel, "Number of time values in memory:"},
    {kFirstFigureLabel + 1, "Computation time (h : min : s):"},
    {kFirstFigureLabel + 2, "Model, curve and array data (kB):"},
    {kFirstFigureLabel + 3, "Used memory (kB):"},
    {kFirstFigureLabel + 4, "Available physical memory (kB):"},
    {kPrecisionGroup, "f(x,t) function values in double precision"},
    {kPrimaryFunctions, "Primary functions"},
    {kAllFunctions, "All functions"},
    {kSetPrecision, "Set precision of f(x,t) function values..."},
    {kKeepFirst, "Don't delete model data corresponding to the initial time"},
    {kDeleteModelData, "Delete model data"},
};

const DialogTexts TimingText(CTimingDialog::kDialogId, kTimingDialogStrings);
constexpr const char* kMark = "! ! !";

QString FromText(const std::string& text)
{
    return QString::fromStdString(text);
}

// The fixed-width font keeps the digits of the right-aligned figures in line, and the text can be
// selected for copying.
QLabel* Figure(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The warning marks and warned figures are drawn in red.
void SetRed(QLabel& label, bool red)
{
    label.setStyleSheet(red ? QStringLiteral("color: red;") : QString());
}

// Starts hidden; ShowMemory decides when a mark is seen. It is placed in the grid from the start,
// so showing it needs no change to the layout.
QLabel* Mark(QWidget* parent)
{
    auto* mark = new QLabel(QString::fromLatin1(kMark), parent);
    SetRed(*mark, true);
    mark->setVisible(false);
    return mark;
}

// Push buttons in a QDialog are auto-default unless told otherwise, and one with the focus would
// then take the Enter key. Switching this off leaves Enter to the OK button, which is created
// without this helper.
QPushButton* Button(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    return button;
}

} // namespace

void CTimingDialog::RegisterStrings()
{
    RegisterTimeLimitsStrings();
    TimingText.Register();
}

CTimingDialog::CTimingDialog(ModelHost& host, const UserArrays& arrays, const std::string& numberFormat,
                             TimeLimitsEnvironment environment, QWidget* parent)
    : QDialog(parent)
{
    RegisterStrings();
    setWindowTitle(TimingText(0));
    // The logic receives the dialog as its view and may write to the controls, so they are built
    // first. The lambdas in ConnectControls read m_model only when a signal arrives.
    BuildControls();
    m_model = std::make_unique<TimingDialogLogic>(host, arrays, numberFormat, std::move(environment), *this);
    ConnectControls();
    // Only the interval is set here. The timer starts when ShowControls is told that a run needs
    // it.
    m_runTimer.setInterval(kRunTimerMs);
    m_memoryTimer.setInterval(kMemoryTimerMs);
    connect(&m_runTimer, &QTimer::timeout, this, [this] { m_model->OnRunTimer(); });
    connect(&m_memoryTimer, &QTimer::timeout, this, [this] {
        // The timer is started before the dialog is shown, so ticks that come earlier are dropped.
        if (m_painted)
            m_model->UpdateMemoryDisplay();
    });
    m_memoryTimer.start();
    // Comes last, when the controls, connections and timer intervals are in place for whatever the
    // logic shows or starts.
    m_model->OnInitDialog();
}

CTimingDialog::~CTimingDialog()
{
    // Both timers call into the logic, so they are stopped while it still exists.
    m_runTimer.stop();
    m_memoryTimer.stop();
    // The children outlive this part of the dialog: an edit that loses the
    // focus while it is destroyed must not reach the model, which is gone.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
}

void CTimingDialog::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* times = new QGridLayout;
    layout->addLayout(times);
    // Grid row for each edit index. The last edit, index 3, goes into row 1, so the order on
    // screen differs from the order of the indexes.
    const int rows[EditCount] = {0, 2, 3, 1};
    for (int i = 0; i < EditCount; ++i) {
        m_edits[i] = new QLineEdit(this);
        m_edits[i]->setMaxLength(kEditLength);
        m_fields[i] = std::make_unique<LineEditField>(*m_edits[i]);
        // The initial time's label follows the run (ShowControls).
        QLabel* label =
            new QLabel(i == InitialEdit ? QString() : TimingText(kFirstEditLabel + static_cast<uint32_t>(i)), this);
        if (i == InitialEdit)
            m_currentTimeLabel = label;
        times->addWidget(label, rows[i], 0);
        times->addWidget(m_edits[i], rows[i], 1);
    }
    m_edits[MinimumEdit]->setObjectName(QStringLiteral("minimumTime"));
    m_edits[NextEdit]->setObjectName(QStringLiteral("nextTime"));
    m_edits[FinalEdit]->setObjectName(QStringLiteral("finalTime"));
    m_edits[InitialEdit]->setObjectName(QStringLiteral("currentTime"));
    times->addWidget(new QLabel(TimingText(kLastTimeLabel), this), 4, 0);
    m_lastTime = new QLineEdit(this);
    m_lastTime->setReadOnly(true);
    times->addWidget(m_lastTime, 4, 1);
    m_lastTimeButton = Button(QString(), this);
    m_lastTimeButton->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    m_lastTimeButton->setToolTip(TimingText(kLastTimeTip));
    times->addWidget(m_lastTimeButton, 4, 2);

    auto* amount = new QGroupBox(TimingText(kAmountGroup), this);
    auto* figures = new QGridLayout(amount);
    // Pointers to the members, so that one loop can create the labels and store them. The order
    // has to match the text ids from kFirstFigureLabel on, or figures would appear under the wrong
    // label.
    QLabel** figureFields[] = {&m_timeCount, &m_computeTime, &m_amount, &m_used, &m_available};
    for (int i = 0; i < 5; ++i) {
        figures->addWidget(new QLabel(TimingText(kFirstFigureLabel + static_cast<uint32_t>(i)), amount), i, 0);
        *figureFields[i] = Figure(amount);
        figures->addWidget(*figureFields[i], i, 1, Qt::AlignRight);
    }
    m_resetComputeTime = Button(QStringLiteral("= 0:00:00"), amount);
    figures->addWidget(m_resetComputeTime, 1, 2);
    m_amountMark = Mark(amount);
    m_usedMark = Mark(amount);
    m_memoryMark = Mark(amount);
    // Rows 2 to 4 put each mark beside its own figure: the data amount, the used memory and the
    // available memory.
    figures->addWidget(m_amountMark, 2, 2);
    figures->addWidget(m_usedMark, 3, 2);
    figures->addWidget(m_memoryMark, 4, 2);
    layout->addWidget(amount);

    auto* precision = new QGroupBox(TimingText(kPrecisionGroup), this);
    auto* precisionRow = new QHBoxLayout(precision);
    m_primary = new QCheckBox(TimingText(kPrimaryFunctions), precision);
    m_all = new QCheckBox(TimingText(kAllFunctions), precision);
    m_precision = Button(TimingText(kSetPrecision), precision);
    precisionRow->addWidget(m_primary);
    precisionRow->addWidget(m_all);
    precisionRow->addWidget(m_precision);
    layout->addWidget(precision);

    m_keepFirst = new QCheckBox(TimingText(kKeepFirst), this);
    layout->addWidget(m_keepFirst);

    auto* buttons = new QHBoxLayout;
    m_startStop = Button(TimingText.shared(timeLimitsString::StartButton), this);
    m_delete = Button(TimingText(kDeleteModelData), this);
    // Created directly and not through Button, since this is the one button that Enter should
    // press.
    m_ok = new QPushButton(TimingText.shared(ids::ButtonOk), this);
    m_ok->setDefault(true);
    m_cancel = Button(QString(), this);
    m_cancel->setText(TimingText.shared(ids::ButtonCancel));
    m_apply = Button(TimingText.shared(ids::ButtonApply), this);
    buttons->addWidget(m_startStop);
    buttons->addWidget(m_delete);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_apply);
    layout->addLayout(buttons);
}

void CTimingDialog::ConnectControls()
{
    for (int i = 0; i < EditCount; ++i) {
        const Edit which = static_cast<Edit>(i);
        // textEdited is emitted for the user's changes but not for setText, so figures written by
        // the Show methods do not count as entries. The check boxes below use clicked for the same
        // reason.
        connect(m_edits[i], &QLineEdit::textEdited, this, [this, which] { m_model->OnEditChanged(which); });
        CheckWhenLeftForItsDialog(*m_edits[i], [this, which] { return m_model->OnEditLeft(which); });
    }
    connect(m_lastTimeButton, &QPushButton::clicked, this, [this] { m_model->OnLastStoredTime(); });
    connect(m_resetComputeTime, &QPushButton::clicked, this, [this] { m_model->OnResetComputeTime(); });
    connect(m_keepFirst, &QCheckBox::clicked, this, [this](bool checked) { m_model->OnKeepFirstTime(checked); });
    connect(m_primary, &QCheckBox::clicked, this, [this](bool checked) { m_model->OnPrimaryFunctions(checked); });
    connect(m_all, &QCheckBox::clicked, this, [this](bool checked) { m_model->OnAllFunctions(checked); });
    connect(m_precision, &QPushButton::clicked, this, [this] { m_model->OnSetPrecision(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { m_model->OnDeleteModelData(); });
    // A field left for the button is read first; its refusal stands.
    connect(m_startStop, &QPushButton::clicked, this, [this] {
        if (LeavingCheck::RunPendingIn(*this))
            m_model->OnStartStop(false);
    });
    connect(m_apply, &QPushButton::clicked, this, [this] {
        if (LeavingCheck::RunPendingIn(*this))
            m_model->OnApply();
    });
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    MakeDismissButton(*m_cancel);
    // Leaves without RunPendingIn, so this handler does not ask for an unfinished entry to be
    // valid first.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// An id that is not listed yields the OK button, so a mistyped id goes unnoticed. The same holds
// for checkBox, which falls back to m_all, and figure, which falls back to m_available.
QPushButton& CTimingDialog::button(int id) const
{
    switch (id) {
    case 11: return *m_startStop;
    case 4: return *m_delete;
    case 1174: return *m_resetComputeTime;
    case 1133: return *m_lastTimeButton;
    case 5: return *m_apply;
    case 1187: return *m_precision;
    case 2: return *m_cancel;
    default: return *m_ok;
    }
}

QCheckBox& CTimingDialog::checkBox(int id) const
{
    return id == 1183 ? *m_keepFirst : id == 1184 ? *m_primary : *m_all;
}

QLabel& CTimingDialog::figure(int id) const
{
    switch (id) {
    case 1135: return *m_timeCount;
    case 1139: return *m_computeTime;
    case 1136: return *m_amount;
    case 1145: return *m_used;
    case 1141: return *m_memoryMark;
    case 1164: return *m_amountMark;
    case 1147: return *m_usedMark;
    default: return *m_available;
    }
}

void CTimingDialog::OnOK()
{
    // The field being edited is checked before the logic sees OK. If the check fails, the dialog
    // stays open and OnOK of the logic is not called.
    if (!LeavingCheck::RunPendingIn(*this))
        return;
    switch (m_model->OnOK()) {
    case TimingDialogLogic::Ending::Accepted: accept(); break;
    // Pressing OK can also end with a Rejected result, so callers have to look at the result and
    // not at the button pressed.
    case TimingDialogLogic::Ending::Cancelled: QDialog::reject(); break;
    case TimingDialogLogic::Ending::StayOpen: break;
    }
}

void CTimingDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Set at the first show and not cleared here, so later memory ticks go through even while the
    // dialog is hidden.
    m_painted = true;
}

void CTimingDialog::SetText(QLineEdit& edit, const std::string& text)
{
    edit.setText(FromText(text));
    // setText leaves the cursor at the end; moving it to the start makes a text longer than the
    // field show its beginning.
    edit.setCursorPosition(0);
}

void CTimingDialog::ShowTexts(const TimingTexts& texts)
{
    ShowRunFigures(texts.run);
    SetText(*m_edits[MinimumEdit], texts.minimumTime);
    SetText(*m_edits[FinalEdit], texts.finalTime);
}

// Leaves the minimum and final time alone, so a refresh of the run's figures does not overwrite
// what the user is typing there. ShowTexts adds those two.
void CTimingDialog::ShowRunFigures(const RunFigures& figures)
{
    SetText(*m_edits[InitialEdit], figures.currentTime);
    SetText(*m_lastTime, figures.lastTime);
    SetText(*m_edits[NextEdit], figures.nextTime);
    m_timeCount->setText(FromText(figures.timeCount));
    m_computeTime->setText(FromText(figures.computeTime));
}

void CTimingDialog::ShowControls(const TimingControls& controls)
{
    m_currentTimeLabel->setText(FromText(controls.currentTimeLabel));
    m_edits[InitialEdit]->setReadOnly(controls.currentTimeReadOnly);
    for (Edit limit : {MinimumEdit, NextEdit, FinalEdit})
        m_edits[limit]->setReadOnly(controls.limitsReadOnly);
    m_startStop->setText(FromText(controls.startStopText));
    m_delete->setEnabled(controls.deleteEnabled);
    m_resetComputeTime->setEnabled(controls.resetComputeTimeEnabled);
    m_lastTimeButton->setEnabled(controls.lastTimeButtonEnabled);
    m_apply->setEnabled(controls.applyEnabled);
    m_primary->setEnabled(controls.primaryEnabled);
    m_all->setEnabled(controls.allEnabled);
    m_precision->setEnabled(controls.precisionButtonEnabled);
    m_primary->setChecked(controls.primaryChecked);
    m_all->setChecked(controls.allChecked);
    m_keepFirst->setChecked(controls.keepFirstChecked);
    // Starting an active QTimer begins its interval anew. Without the isActive test, calls that
    // come faster than the interval would keep pushing the next tick away.
    if (controls.runTimer && !m_runTimer.isActive())
        m_runTimer.start();
    else if (!controls.runTimer)
        m_runTimer.stop();
}

void CTimingDialog::ShowMemory(const MemoryMarks& memory)
{
    m_amount->setText(FromText(memory.figures.amount));
    m_used->setText(FromText(memory.figures.used));
    m_available->setText(FromText(memory.figures.available));
    // The available memory has a warning of its own, while the amount of data and the used memory
    // turn red together. Color and mark are separate flags, so a figure can be red while its mark
    // is hidden.
    SetRed(*m_available, memory.figures.memoryWarning);
    SetRed(*m_amount, memory.figures.dataWarning);
    SetRed(*m_used, memory.figures.dataWarning);
    m_memoryMark->setVisible(memory.memoryMarkShown);
    m_amountMark->setVisible(memory.dataMarksShown);
    m_usedMark->setVisible(memory.dataMarksShown);
}

// Sets all listed controls alike. Passing true also enables those that ShowControls had disabled,
// so their individual states have to be shown again afterwards. The last computed time is not
// listed, as it only displays.
void CTimingDialog::EnableControls(bool enabled)
{
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_startStop, m_delete, m_resetComputeTime, m_lastTimeButton, m_apply, m_precision, m_ok, m_cancel,
             m_keepFirst, m_primary, m_all, m_edits[0], m_edits[1], m_edits[2], m_edits[3]})
        control->setEnabled(enabled);
}

bool CTimingDialog::RunPrecisionDialog(const std::vector<std::string>& names, std::vector<int32_t>& flags,
                                       std::optional<PrecisionChoice::CoupledEntries> coupled)
{
    CPrecisionDialog dialog(names, flags, coupled, this);
    // exec() runs its own event loop until the dialog closes, so the timers of this dialog keep
    // calling the logic meanwhile. True is returned only when the choice was accepted.
    return dialog.exec() == QDialog::Accepted;
}

void CTimingDialog::BringToFront()
{
    raise();
    activateWindow();
}

} // namespace frame

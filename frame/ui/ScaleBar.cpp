#include "frame/ui/ScaleBar.h"

#include "frame/SliderDialogs.h"
#include "frame/ui/AnswerAwaited.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/FieldLeaving.h"
#include "frame/ui/LineEditNumber.h"
#include "frame/ui/PacedTimer.h"
#include "frame/ui/SliderDialogs.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace frame {

namespace {

constexpr double kLargestTime = 1e150;
constexpr int kEditWidth = 110;
constexpr int kSpeedWidth = 60;
constexpr int kLanguageWidth = 65, kLanguageHeight = 25;

// The bar's texts: its labels, and for each described control a tip
// (kTipBase + n) and a status-bar prompt (kPromptBase + n).
constexpr uint32_t kAutoText = 1;
constexpr uint32_t kTSyncText = 2;
constexpr uint32_t kXSyncText = 3;
constexpr uint32_t kTSyncAllText = 4;
constexpr uint32_t kXSyncAllText = 5;
constexpr uint32_t kLanguageText = 6;
constexpr uint32_t kSpeedText = 7;
constexpr uint32_t kTipBase = 20;
constexpr uint32_t kPromptBase = 40;
constexpr uint32_t kDescribedCount = 15;

const platform::StringEntry kScaleBarStrings[] = {
    {kAutoText, "Auto"},
    {kTSyncText, "t-sync"},
    {kXSyncText, "x-sync"},
    {kTSyncAllText, "t-sync all"},
    {kXSyncAllText, "x-sync all"},
    {kLanguageText, "Language"},
    {kSpeedText, "Speed"},
    // In the order of Describe().
    {kTipBase + 0, "tMin (t of a graph of coordinate functions)"},
    {kPromptBase + 0,
     "Lower limit of the time axis of the active graph; for a graph of coordinate functions its current time"},
    {kTipBase + 1, "tMax"},
    {kPromptBase + 1, "Upper limit of the time axis of the active graph"},
    {kTipBase + 2, "tCur"},
    {kPromptBase + 2, "Current time of the active graph"},
    {kTipBase + 3, "Current time"},
    {kPromptBase + 3, "Moves the current time of the active graph; a right click sets the slider limits"},
    {kTipBase + 4, "Animation speed"},
    {kPromptBase + 4, "Speed of the time slider animation; a right click sets the animation options"},
    {kTipBase + 5, "Follow the newest time"},
    {kPromptBase + 5, "The active graph follows the newest simulated time"},
    {kTipBase + 6, "Shift window"},
    {kPromptBase + 6, "The time window moves by whole widths when the current time leaves it"},
    {kTipBase + 7, "Time synchronisation"},
    {kPromptBase + 7, "Synchronises the time of the active graph with other graphs"},
    {kTipBase + 8, "Time synchronisation of all graphs"},
    {kPromptBase + 8, "Synchronises the time of all graphs"},
    {kTipBase + 9, "X synchronisation"},
    {kPromptBase + 9, "Synchronises the X axis limits of the active graph with other graphs of coordinate functions"},
    {kTipBase + 10, "X synchronisation of all graphs"},
    {kPromptBase + 10, "Synchronises the X axis limits of all graphs of coordinate functions"},
    {kTipBase + 11, "Slider limits"},
    {kPromptBase + 11, "Sets the slider limits and the time multiplier of the active graph"},
    {kTipBase + 12, "Animation options"},
    {kPromptBase + 12, "Sets the options of the time slider animation"},
    {kTipBase + 13, "Animation"},
    {kPromptBase + 13, "Starts or stops the animation of the time slider"},
    {kTipBase + 14, "User interface language"},
    {kPromptBase + 14, "Chooses the user interface language"},
};

const DialogTexts BarText(CScaleBar::kDialogId, kScaleBarStrings);

QSlider* makeSlider(QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(0, kSliderPositions);
    return slider;
}

QLineEdit* makeEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    // Room for the widest time text, twelve characters, in any font.
    QStyleOptionFrame frame;
    frame.initFrom(edit);
    const QSize text(edit->fontMetrics().horizontalAdvance(QStringLiteral("-0.000000000 ")), edit->sizeHint().height());
    const int wanted = edit->style()->sizeFromContents(QStyle::CT_LineEdit, &frame, text, edit).width();
    edit->setFixedWidth(std::max(kEditWidth, wanted));
    return edit;
}

} // namespace

CScaleBar::CScaleBar(Hooks hooks, QWidget* parent)
    : QWidget(parent)
    , m_hooks(std::move(hooks))
{
    RegisterStrings();
    m_tMin = makeEdit(this);
    m_tMax = makeEdit(this);
    m_tCur = makeEdit(this);
    m_storedTime = new QLabel(this);
    m_storedTime->setFixedWidth(m_tMax->width());
    m_storedTime->hide();
    m_timeSlider = makeSlider(this);
    m_timeSlider->setTickPosition(QSlider::TicksBelow);
    m_timeSlider->setTickInterval(13107);
    m_speedSlider = makeSlider(this);
    m_speedSlider->setFixedWidth(kSpeedWidth);
    ShowSpeed();
    m_auto = new QCheckBox(BarText(kAutoText), this);
    m_shift = new QCheckBox(QStringLiteral("[<-->]"), this);
    m_tSync = new QCheckBox(BarText(kTSyncText), this);
    m_xSync = new QCheckBox(BarText(kXSyncText), this);
    m_tSyncAll = new QCheckBox(BarText(kTSyncAllText), this);
    m_xSyncAll = new QCheckBox(BarText(kXSyncAllText), this);
    m_tSyncAll->setTristate(true);
    m_xSyncAll->setTristate(true);
    m_run = new QPushButton(this);
    m_run->setObjectName(QStringLiteral("runButton"));
    m_sliderLimits = new QPushButton(QStringLiteral("..."), this);
    m_animationOptions = new QPushButton(QStringLiteral("..."), this);
    for (QPushButton* button : {m_sliderLimits, m_animationOptions})
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 12);
    m_language = new QPushButton(BarText(kLanguageText), this);
    m_language->setFixedSize(kLanguageWidth, kLanguageHeight);
    m_animationTimer = new PacedTimer([this] { OnAnimationTick(); }, this);
    Describe();

    // The time slider starts at the bar's left edge and widens with the bar
    // until its right end reaches kSliderRightEnd; the room beyond goes
    // before "Language", which keeps to the right edge. The other controls
    // follow the slider, "Speed" over the speed slider.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 4, 2);
    m_timeSlider->setMinimumWidth(kSliderDesignWidth);
    layout->addWidget(m_timeSlider, 1);
    layout->addWidget(m_tCur);
    layout->addWidget(m_sliderLimits);
    layout->addWidget(m_auto);
    layout->addWidget(m_shift);
    layout->addWidget(m_tMin);
    layout->addWidget(m_tMax);
    layout->addWidget(m_storedTime);
    layout->addWidget(m_tSync);
    layout->addWidget(m_tSyncAll);
    layout->addWidget(m_xSync);
    layout->addWidget(m_xSyncAll);
    layout->addWidget(m_run);
    layout->addWidget(m_animationOptions);
    auto* speed = new QVBoxLayout;
    speed->setSpacing(0);
    speed->addWidget(new QLabel(BarText(kSpeedText), this), 0, Qt::AlignHCenter);
    speed->addWidget(m_speedSlider);
    layout->addLayout(speed);
    layout->addStretch(0);
    layout->addWidget(m_language);
    FitSliderToTimeEdit();

    connect(m_timeSlider, &QSlider::valueChanged, this, [this](int value) { OnSliderMoved(value); });
    connect(m_speedSlider, &QSlider::valueChanged, this, [this](int value) { OnSpeedMoved(value); });
    connect(m_run, &QPushButton::clicked, this, [this] { StartStopAnimation(); });
    connect(m_sliderLimits, &QPushButton::clicked, this, [this] { OnSliderLimits(); });
    connect(m_animationOptions, &QPushButton::clicked, this, [this] { OnSliderAnimationOptions(); });
    connect(m_language, &QPushButton::clicked, this, [this] {
        if (!Refused() && m_hooks.language)
            m_hooks.language();
    });
    for (QWidget* watched : WatchedControls())
        watched->installEventFilter(this);
    // Whatever leaves a time edit (Tab, a click, a menu key, another window
    // taking the activation), its entry is taken once that has been delivered.
    CheckWhenLeft(*m_tMin, [this] { return OnFirstEdit(); });
    CheckWhenLeft(*m_tMax, [this] { return OnMaximumEdit(); });
    CheckWhenLeft(*m_tCur, [this] { return OnCurrentEdit(); });
    connect(m_auto, &QCheckBox::clicked, this, [this](bool checked) { OnAuto(checked); });
    connect(m_shift, &QCheckBox::clicked, this, [this](bool checked) { OnShiftWindow(checked); });
    connect(m_tSync, &QCheckBox::clicked, this, [this](bool checked) { OnSync(checked, m_hooks.setTimeSync); });
    connect(m_xSync, &QCheckBox::clicked, this, [this](bool checked) { OnSync(checked, m_hooks.setXSync); });
    connect(m_tSyncAll, &QCheckBox::clicked, this, [this] {
        OnSyncAll(*m_tSyncAll, m_hooks.syncDefaults ? m_hooks.syncDefaults().tSyncAll : 0, m_hooks.setTimeSyncAll);
    });
    connect(m_xSyncAll, &QCheckBox::clicked, this, [this] {
        OnSyncAll(*m_xSyncAll, m_hooks.syncDefaults ? m_hooks.syncDefaults().xSyncAll : 0, m_hooks.setXSyncAll);
    });
    ShowRunState();
    SyncTimeSlider();
}

CScaleBar::~CScaleBar()
{
    // An edit with the focus finishes its editing, and the focus moves, while
    // the QWidget part deletes the controls; by then the bar is gone and must
    // neither take the entry nor watch the focus.
    for (QLineEdit* edit : {m_tMin, m_tMax, m_tCur})
        delete LeavingCheck::Of(*edit);
    for (QWidget* watched : WatchedControls())
        watched->removeEventFilter(this);
}

void CScaleBar::RegisterStrings()
{
    BarText.Register();
}

void CScaleBar::Describe()
{
    QWidget* const described[kDescribedCount] = {
        m_tMin,     m_tMax,  m_tCur,     m_timeSlider,   m_speedSlider,      m_auto, m_shift,   m_tSync,
        m_tSyncAll, m_xSync, m_xSyncAll, m_sliderLimits, m_animationOptions, m_run,  m_language};
    // The tip shows beside the pointer, the prompt in the status bar.
    for (uint32_t i = 0; i < kDescribedCount; ++i) {
        described[i]->setToolTip(BarText(kTipBase + i));
        described[i]->setStatusTip(BarText(kPromptBase + i));
    }
}

void CScaleBar::SyncTimeSlider()
{
    TimeBarGraph* graph = ActiveGraph();
    // An entry left but not yet taken was typed over another graph's times.
    if (graph != m_shownGraph) {
        LeavingCheck::DropPendingIn(*this);
        m_shownGraph = graph;
    }
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_tMin, m_tMax, m_tCur, m_timeSlider, m_speedSlider, m_auto, m_shift, m_tSync,
                                         m_tSyncAll, m_run, m_sliderLimits, m_animationOptions})
        control->setEnabled(graph != nullptr);
    m_syncing = true;
    if (!graph) {
        StopAnimation();
        // Emptied as shown text, not as typing (which clear() would count):
        // the next graph's times show in them again.
        for (QLineEdit* edit : {m_tMin, m_tMax, m_tCur})
            edit->setText(QString());
        m_tMax->show();
        m_tCur->hide();
        FitSliderToTimeEdit();
        m_storedTime->hide();
        m_lastSliderPos = 0.0; // back at the start, as the bar begins
        m_timeSlider->setValue(0);
        ShowSyncDefaults();
        m_syncing = false;
        return;
    }
    const GraphTimeState s = graph->timeState();
    const TimeWindow& w = s.window;
    if (s.timeGraph) {
        ShowTime(*m_tMin, w.minimum, s.timeMultiplier);
        ShowTime(*m_tMax, w.maximum, s.timeMultiplier);
        ShowTime(*m_tCur, s.currentTime, s.timeMultiplier);
        m_tMax->show();
        m_tCur->setVisible(graph->showsTimeEdit());
        m_storedTime->hide();
    } else {
        ShowTime(*m_tMin, s.currentTime, s.timeMultiplier);
        m_tMax->hide();
        m_tCur->hide();
        // Past the last stored time the label is emptied rather than hidden:
        // the slider keeps its width under a drag or an animation.
        m_storedTime->setText(s.storedTime ? QString::fromStdString(StoredTimeText(*s.storedTime, s.timeMultiplier))
                                           : QString());
        m_storedTime->show();
    }
    FitSliderToTimeEdit();
    const int32_t position = ShownSliderPosition(s.currentTime, w.sliderMinimum, w.sliderMaximum);
    m_lastSliderPos = position;
    m_timeSlider->setValue(position);
    m_auto->setChecked(graph->autoFollow());
    m_shift->setChecked(s.shiftWindow);
    m_tSync->setChecked(s.timeSynced);
    m_xSync->setChecked(s.xSynced);
    // Only graphs of coordinate functions share their X limits.
    m_xSync->setEnabled(!s.timeGraph);
    m_xSyncAll->setEnabled(!s.timeGraph);
    ShowSyncAllStates();
    m_syncing = false;
}

void CScaleBar::FitSliderToTimeEdit()
{
    const int edit = m_tCur->isVisibleTo(this) ? m_tCur->width() + layout()->spacing() : 0;
    m_timeSlider->setMaximumWidth(std::max(kSliderRightEnd - edit, kSliderDesignWidth));
}

void CScaleBar::ShowTime(QLineEdit& edit, double time, double multiplier)
{
    // A number being typed stays until the typing ends: a run's tick moves
    // the window every 50 ms and would replace it under the typing hand.
    if (edit.isModified())
        return;
    const QString text = QString::fromStdString(TimeText(time, multiplier));
    if (edit.text() == text)
        return;
    // A time selected whole (Ctrl+A) stays selected as the time moves on, so
    // that what is typed next replaces it.
    const bool wholeSelected = edit.hasSelectedText() && edit.selectedText() == edit.text();
    edit.setText(text);
    if (wholeSelected)
        edit.selectAll();
    else
        edit.setCursorPosition(0); // a field narrower than its number shows the number's start
}

void CScaleBar::OnSync(bool synced, const std::function<void(bool)>& apply)
{
    if (!Refused()) {
        EndGraphEditing();
        if (apply)
            apply(synced);
    }
    SyncTimeSlider();
}

void CScaleBar::OnSyncAll(QCheckBox& box, int32_t state, const std::function<void(bool)>& apply)
{
    if (Refused())
        return;
    EndGraphEditing();
    const bool synced = NextSyncAllState(state) == 1;
    box.setCheckState(synced ? Qt::Checked : Qt::Unchecked);
    if (apply)
        apply(synced);
    SyncTimeSlider();
}

void CScaleBar::ShowSyncAllStates()
{
    if (!m_hooks.syncDefaults)
        return;
    const SyncDefaults states = m_hooks.syncDefaults();
    const auto checkState = [](int32_t state) {
        return state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
    };
    m_tSyncAll->setCheckState(checkState(states.tSyncAll));
    m_xSyncAll->setCheckState(checkState(states.xSyncAll));
}

void CScaleBar::ShowSyncDefaults()
{
    m_xSync->setEnabled(false);
    m_xSyncAll->setEnabled(false);
    if (!m_hooks.syncDefaults)
        return;
    // What a new graph starts with: it joins the synchronised graphs while
    // their "all" box is checked.
    const SyncDefaults states = m_hooks.syncDefaults();
    m_auto->setChecked(states.autoState != 0);
    m_shift->setChecked(states.shiftWindow != 0);
    m_tSync->setChecked(states.tSyncAll == 1);
    m_xSync->setChecked(states.xSyncAll == 1);
    ShowSyncAllStates();
}

void CScaleBar::SetCurrentTime(double value, bool typed, double typedTime)
{
    TimeBarGraph* graph = ActiveGraph();
    if (!graph || CalculationRunning())
        return;
    GraphTimeState s = graph->timeState();
    const double time = typed ? typedTime : SliderValueTime(value, m_lastSliderPos, s);
    std::optional<TimeWindow> group;
    if (!s.timeGraph && s.timeSynced && m_hooks.groupTimeWindow)
        group = m_hooks.groupTimeWindow();
    const bool moved = frame::SetCurrentTime(s, time, group ? &*group : nullptr);
    graph->ApplyTimeState(s, moved && s.timeGraph);
    // The group's time graphs take the window with the time.
    if (group && moved && m_hooks.setGroupTimeWindow)
        m_hooks.setGroupTimeWindow(*group);
    if (s.timeSynced && m_hooks.syncGraphsTime)
        m_hooks.syncGraphsTime();
    SyncTimeSlider();
    // A typed time counts as its position rounded: the next step of the
    // slider starts from there.
    m_lastSliderPos =
        typed ? std::round(SliderPosition(typedTime, s.window.sliderMinimum, s.window.sliderMaximum)) : value;
    if (animating() && m_lastSliderPos >= kSliderPositions)
        StopAnimation();
}

bool CScaleBar::animating() const
{
    return m_animationTimer->isActive();
}

void CScaleBar::StartStopAnimation()
{
    if (Refused())
        return;
    EndGraphEditing();
    if (animating()) {
        StopAnimation();
        return;
    }
    // The speed may have been set while a graph of another slider range was
    // active: the animation is paced for the range of the graph it plays.
    if (const TimeBarGraph* graph = ActiveGraph()) {
        const TimeWindow w = graph->timeState().window;
        SetAnimationSpeed(m_animation, m_speedSlider->value(), w.sliderMaximum - w.sliderMinimum);
    }
    m_animationStep = AnimationStep(m_animation, m_lastSliderPos);
    if (m_animationStep > 0)
        m_animationTimer->start(m_animation.interval);
    ShowRunState();
}

void CScaleBar::StopAnimation()
{
    m_animationTimer->stop();
    ShowRunState();
}

void CScaleBar::OnAnimationTick()
{
    TimeBarGraph* graph = ActiveGraph();
    if (!graph) {
        StopAnimation();
        return;
    }
    // The replay waits for the calculation, and for the answer to a message
    // or a modal dialog: the time holds still behind it.
    if (CalculationRunning() || AnswerAwaited())
        return;
    if (m_animation.constantIncrement) {
        const GraphTimeState s = graph->timeState();
        const double next = std::min(s.currentTime + m_animation.timeIncrement, s.window.sliderMaximum);
        if (next == s.currentTime) {
            StopAnimation();
            return;
        }
        SetCurrentTime(0, true, next);
        return;
    }
    const double value = std::min(m_lastSliderPos + m_animationStep, static_cast<double>(kSliderPositions));
    if (value == m_lastSliderPos) {
        StopAnimation();
        return;
    }
    m_syncing = true;
    m_timeSlider->setValue(static_cast<int>(std::lround(value)));
    m_syncing = false;
    SetCurrentTime(value, false);
}

bool CScaleBar::eventFilter(QObject* watched, QEvent* event)
{
    // Going into a time edit or pressing on the time slider ends the graph's
    // point display and shape editing; the edit or the slider then acts.
    const bool intoEdit = event->type() == QEvent::FocusIn && watched != m_timeSlider && watched != m_speedSlider;
    const bool onSlider = watched == m_timeSlider && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if ((intoEdit || onSlider) && !CalculationRunning())
        EndGraphEditing();
    const bool slider = watched == m_timeSlider || watched == m_speedSlider;
    if (!slider || event->type() != QEvent::MouseButtonPress ||
        static_cast<QMouseEvent*>(event)->button() != Qt::RightButton)
        return QWidget::eventFilter(watched, event);
    if (static_cast<QWidget*>(watched)->isEnabled()) {
        if (watched == m_timeSlider)
            OnSliderLimits();
        else
            OnSliderAnimationOptions();
    }
    return true;
}

void CScaleBar::OnSliderLimits()
{
    TimeBarGraph* graph = ActiveGraph();
    if (!graph || Refused())
        return;
    graph->EndEditing();
    const GraphTimeState s = graph->timeState();
    CSliderRangeDialog dialog(
        s, graph->showsTimeEdit(), graph->numberFormat(),
        [graph](double& low, double& high) { graph->OptimalSliderRange(low, high); }, window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const SliderRangeValues v = dialog.values();
    if (v.sliderMin == s.window.sliderMinimum && v.sliderMax == s.window.sliderMaximum &&
        v.timeMultiplier == s.timeMultiplier && v.showTimeEdit == graph->showsTimeEdit())
        return;
    graph->SetSliderRange(v.sliderMin, v.sliderMax, v.timeMultiplier, v.showTimeEdit);
    FollowNewSliderRange(m_animation, v.sliderMax - v.sliderMin);
    ShowSpeed();
    // A current time that the new range leaves out goes to the end the knob
    // shows it at, as a time typed beyond the range does.
    const double kept = std::clamp(s.currentTime, v.sliderMin, std::max(v.sliderMin, v.sliderMax));
    if (kept != s.currentTime) {
        SetCurrentTime(0, true, kept);
        return;
    }
    if (s.timeSynced && m_hooks.syncGraphsTime)
        m_hooks.syncGraphsTime();
    SyncTimeSlider();
}

void CScaleBar::OnSliderAnimationOptions()
{
    TimeBarGraph* graph = ActiveGraph();
    if (!graph || Refused())
        return;
    graph->EndEditing();
    const TimeWindow w = graph->timeState().window;
    CSliderSpeedDialog dialog(m_animation, w.sliderMaximum - w.sliderMinimum, window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_animation = dialog.settings();
    ShowSpeed();
}

void CScaleBar::SetAnimation(const AnimationSettings& settings)
{
    StopAnimation();
    m_animation = settings;
    ShowSpeed();
}

void CScaleBar::ShowSpeed()
{
    const QSignalBlocker quiet(m_speedSlider);
    m_speedSlider->setValue(SpeedPosition(m_animation));
}

void CScaleBar::OnSliderMoved(int value)
{
    if (m_syncing || value == m_lastSliderPos || Refused())
        return;
    SetCurrentTime(value, false);
}

void CScaleBar::OnSpeedMoved(int position)
{
    if (Refused())
        return;
    const TimeBarGraph* graph = ActiveGraph();
    const TimeWindow w = graph ? graph->timeState().window : TimeWindow{};
    SetAnimationSpeed(m_animation, position, w.sliderMaximum - w.sliderMinimum);
    // With both animation options on, the slider only shows the time.
    if (m_animation.constantInterval && m_animation.constantIncrement)
        ShowSpeed();
    if (animating()) {
        StopAnimation();
        StartStopAnimation();
    }
}

std::array<QWidget*, 5> CScaleBar::WatchedControls() const
{
    return {m_timeSlider, m_speedSlider, m_tMin, m_tMax, m_tCur};
}

void CScaleBar::EndGraphEditing()
{
    if (TimeBarGraph* graph = ActiveGraph())
        graph->EndEditing();
}

bool CScaleBar::Refused()
{
    if (!CalculationRunning())
        return false;
    SyncTimeSlider();
    ShowSpeed();
    return true;
}

CScaleBar::Read CScaleBar::ReadEdit(QLineEdit& edit, const char* name, double lower, const std::string& lowerText,
                                    bool strictLower, double upper, const std::string& upperText, bool strictUpper,
                                    double& value)
{
    // While a calculation runs the typed text stays, still to be taken.
    if (!edit.isModified() || CalculationRunning())
        return Read::Unchanged;
    edit.setModified(false);
    const int result =
        ReadNumberFromEdit(window(), &edit, value, name, strictLower ? 1 : 0, lower, lowerText, strictUpper ? 1 : 0,
                           upper, upperText, platform::languageStrings().get(), 1, 1, 0, 0, nullptr);
    if (result != entry::Ok) {
        SyncTimeSlider(); // the refused text goes, the graph's value comes back
        return Read::Refused;
    }
    return Read::Taken;
}

bool CScaleBar::OnFirstEdit()
{
    TimeBarGraph* graph = ActiveGraph();
    if (!graph)
        return true;
    const GraphTimeState s = graph->timeState();
    const double m = s.timeMultiplier;
    double value = 0;
    if (!s.timeGraph) {
        const Read read = ReadEdit(*m_tMin, "t", -kLargestTime, "-1e150", false, kLargestTime, "1e150", false, value);
        if (read == Read::Taken)
            SetCurrentTime(0, true, value / m);
        return read != Read::Refused;
    }
    const Read read =
        ReadEdit(*m_tMin, "tMin", -kLargestTime, "-1e150", false, m * s.window.maximum, "tMax", true, value);
    if (read == Read::Taken)
        ApplyTimeWindow(*graph, value / m, s.window.maximum);
    return read != Read::Refused;
}

bool CScaleBar::OnMaximumEdit()
{
    TimeBarGraph* graph = ActiveGraph();
    if (!graph)
        return true;
    const GraphTimeState s = graph->timeState();
    const double m = s.timeMultiplier;
    double value = 0;
    const Read read =
        ReadEdit(*m_tMax, "tMax", m * s.window.minimum, "tMin", true, kLargestTime, "1e150", false, value);
    if (read == Read::Taken)
        ApplyTimeWindow(*graph, s.window.minimum, value / m);
    return read != Read::Refused;
}

void CScaleBar::ApplyTimeWindow(TimeBarGraph& graph, double minimum, double maximum)
{
    graph.SetTimeWindow(minimum, maximum);
    if (graph.timeState().timeSynced && m_hooks.syncGraphsTime)
        m_hooks.syncGraphsTime();
    SyncTimeSlider();
}

bool CScaleBar::OnCurrentEdit()
{
    TimeBarGraph* graph = ActiveGraph();
    if (!graph)
        return true;
    double value = 0;
    const Read read = ReadEdit(*m_tCur, "tCur", -kLargestTime, "-1e150", false, kLargestTime, "1e150", false, value);
    if (read == Read::Taken)
        SetCurrentTime(0, true, value / graph->timeState().timeMultiplier);
    return read != Read::Refused;
}

void CScaleBar::OnAuto(bool checked)
{
    if (Refused())
        return;
    if (m_hooks.setAutoFollow)
        m_hooks.setAutoFollow(checked);
    SyncTimeSlider();
}

void CScaleBar::OnShiftWindow(bool checked)
{
    if (Refused())
        return;
    if (m_hooks.setShiftWindow)
        m_hooks.setShiftWindow(checked);
}

void CScaleBar::ShowRunState()
{
    // The run button shows what a click does: start or stop the replay.
    m_run->setIcon(style()->standardIcon(animating() ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay));
}

} // namespace frame

#pragma once
#include "frame/GraphRegistry.h"
#include "frame/TimeBar.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace frame {

class PacedTimer;

// CScaleBar: the time bar at the bottom of the main frame. It shows the
// active graph's time window (tMin, tMax) and current time (tCur; the time
// "t" of a coordinate graph in the first edit), moves the current time with
// its slider, replays it with the run button at the speed of the speed
// slider, and switches "Auto", "[<-->]", "t-sync" and "x-sync" of the
// active graph and "t-sync all" and "x-sync all" of every graph. Without a
// graph it is disabled.
class CScaleBar : public QWidget {
public:
    static constexpr uint32_t kDialogId = 4105;
    static void RegisterStrings();

    struct Hooks {
        // The graph the bar works on, or null.
        std::function<TimeBarGraph*()> activeGraph;
        // The active graph's time state goes to the other t-sync members.
        std::function<void()> syncGraphsTime;
        // The X window the time graphs of the t-sync group show (none before
        // a time graph showed one), and a new one for them: a coordinate
        // graph of the group moves it with its current time.
        std::function<std::optional<TimeWindow>()> groupTimeWindow;
        std::function<void(const TimeWindow& window)> setGroupTimeWindow;
        // The active graph joins or leaves the t-sync members.
        std::function<void(bool synced)> setTimeSync;
        // The same for the x-sync members.
        std::function<void(bool synced)> setXSync;
        // "t-sync all" and "x-sync all" were set or cleared.
        std::function<void(bool synced)> setTimeSyncAll;
        std::function<void(bool synced)> setXSyncAll;
        // "Auto" and "[<-->]" were set or cleared for the active graph (and
        // the graphs synchronised with it).
        std::function<void(bool follow)> setAutoFollow;
        std::function<void(bool shift)> setShiftWindow;
        // The states the "all" boxes show.
        std::function<SyncDefaults()> syncDefaults;
        // The "Language" button: the user interface language dialog.
        std::function<void()> language;
        // A formula calculation runs: its Break dialog serves the windows
        // meanwhile, and the bar then changes nothing.
        std::function<bool()> calculationRunning;
    };

    // The time slider's width at the narrowest bar, and the farthest its
    // right end goes (with the current-time edit, the edit's right end).
    static constexpr int kSliderDesignWidth = 100;
    static constexpr int kSliderRightEnd = 618;

    explicit CScaleBar(Hooks hooks, QWidget* parent = nullptr);
    ~CScaleBar() override;

    // Shows the active graph's state (called whenever that graph publishes
    // its time state, or another graph becomes active).
    void SyncTimeSlider();
    // Moves the current time to slider value `value`, or to `typedTime`.
    void SetCurrentTime(double value, bool typed, double typedTime = 0.0);
    // The "..." buttons and right clicks on the sliders: the slider limits
    // dialog on the active graph, and the animation options dialog.
    void OnSliderLimits();
    void OnSliderAnimationOptions();
    void StartStopAnimation();
    void StopAnimation();
    bool animating() const;
    // The animation settings of a project; the speed slider shows them.
    void SetAnimation(const AnimationSettings& settings);

    QSlider& timeSlider() const { return *m_timeSlider; }
    QSlider& speedSlider() const { return *m_speedSlider; }
    QLineEdit& firstEdit() const { return *m_tMin; }
    QLineEdit& maximumEdit() const { return *m_tMax; }
    QLineEdit& currentEdit() const { return *m_tCur; }
    QLabel& storedTimeText() const { return *m_storedTime; }
    QCheckBox& autoBox() const { return *m_auto; }
    QCheckBox& shiftBox() const { return *m_shift; }
    QCheckBox& timeSyncBox() const { return *m_tSync; }
    QCheckBox& xSyncBox() const { return *m_xSync; }
    QCheckBox& timeSyncAllBox() const { return *m_tSyncAll; }
    QCheckBox& xSyncAllBox() const { return *m_xSyncAll; }
    QPushButton& runButton() const { return *m_run; }
    QPushButton& sliderLimitsButton() const { return *m_sliderLimits; }
    QPushButton& animationOptionsButton() const { return *m_animationOptions; }
    QPushButton& languageButton() const { return *m_language; }
    AnimationSettings m_animation;

protected:
    // Right clicks on the time slider and the speed slider; a press on the
    // time slider and the focus of a time edit.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Gives every control its tool tip and status-bar prompt.
    void Describe();
    void OnAnimationTick();
    // The speed slider shows the animation time.
    void ShowSpeed();
    void OnSliderMoved(int value);
    // The speed slider sets the animation time and what the animation
    // options make depend on it.
    void OnSpeedMoved(int position);
    // A time edit's entry taken; false when it was refused.
    bool OnFirstEdit();
    bool OnMaximumEdit();
    bool OnCurrentEdit();
    void OnAuto(bool checked);
    void OnShiftWindow(bool checked);
    // A click on "t-sync" or "x-sync": the graph's editing ends and the
    // frame's hook takes the new setting, unless a calculation runs.
    void OnSync(bool synced, const std::function<void(bool)>& apply);
    // A click on an "all" box: the box takes the state that follows the
    // frame's, and the frame's hook the new setting.
    void OnSyncAll(QCheckBox& box, int32_t state, const std::function<void(bool)>& apply);
    void ShowSyncAllStates();
    // Without a graph the boxes show, disabled, the states a new graph takes.
    void ShowSyncDefaults();
    // The shown current-time edit takes its room from the time slider's end.
    void FitSliderToTimeEdit();
    // An edit shows `time` times the multiplier.
    static void ShowTime(QLineEdit& edit, double time, double multiplier);
    // Reads an edit's typed text into `value`: unchanged when nothing was
    // typed or a calculation runs (the text waits), refused when the user was
    // told.
    enum class Read { Taken, Unchanged, Refused };
    Read ReadEdit(QLineEdit& edit, const char* name, double lower, const std::string& lowerText, bool strictLower,
                  double upper, const std::string& upperText, bool strictUpper, double& value);
    void ShowRunState();

    TimeBarGraph* ActiveGraph() const { return m_hooks.activeGraph ? m_hooks.activeGraph() : nullptr; }
    bool CalculationRunning() const { return m_hooks.calculationRunning && m_hooks.calculationRunning(); }
    // While a calculation runs a control shows the graph's state again and
    // its action is dropped; true then.
    bool Refused();
    // The active graph's point display and shape editing end before the bar
    // acts on it.
    void EndGraphEditing();
    // The controls whose presses and focus the bar watches.
    std::array<QWidget*, 5> WatchedControls() const;
    // A time graph takes the window typed into tMin or tMax; the other
    // t-sync members follow.
    void ApplyTimeWindow(TimeBarGraph& graph, double minimum, double maximum);

    Hooks m_hooks;
    QLineEdit* m_tMin = nullptr;
    QLineEdit* m_tMax = nullptr;
    QLineEdit* m_tCur = nullptr;
    QLabel* m_storedTime = nullptr; // in place of m_tMax in coordinate graphs
    QSlider* m_timeSlider = nullptr;
    QSlider* m_speedSlider = nullptr;
    QPushButton* m_run = nullptr;
    QPushButton* m_sliderLimits = nullptr;
    QPushButton* m_animationOptions = nullptr;
    QPushButton* m_language = nullptr;
    QCheckBox* m_auto = nullptr;
    QCheckBox* m_shift = nullptr;
    QCheckBox* m_tSync = nullptr;
    QCheckBox* m_xSync = nullptr;
    QCheckBox* m_tSyncAll = nullptr;
    QCheckBox* m_xSyncAll = nullptr;
    PacedTimer* m_animationTimer = nullptr;
    double m_lastSliderPos = 0.0;
    double m_animationStep = 0.0;
    bool m_syncing = false; // the controls are being set from the graph
    // The graph whose times the bar shows, only compared, never used.
    TimeBarGraph* m_shownGraph = nullptr;
};

} // namespace frame

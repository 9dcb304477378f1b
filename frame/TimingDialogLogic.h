#pragma once
// The logic of the dialog "Time limits and amount of data" (CTimingDialog):
// the time window of the model data (minimum visible time, next f(t) time,
// final and initial times), the precision of the stored f(x,t) data, the
// running simulation's figures and the memory watch. It works on the model
// host and shows through TimingDialogView; frame/ui/TimingDialog is the
// widget over it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "frame/MemoryWatch.h"
#include "frame/NumberEntry.h"
#include "frame/ProgressTick.h"
#include "frame/WorkingPrecision.h"
#include "platform/SystemInfo.h"

class ModelHost;
struct UserArrays;

namespace frame {

// The figures a running simulation changes (the 21 ms display).
struct RunFigures {
    std::string currentTime; // edit 1007
    std::string lastTime;    // 1134: the last stored time, empty without one
    std::string nextTime;    // edit 1068
    std::string timeCount;   // 1135
    std::string computeTime; // 1139
};

// Everything the dialog's refresh writes into its fields.
struct TimingTexts {
    RunFigures run;
    std::string minimumTime; // edit 1005
    std::string finalTime;   // edit 1006
};

// Which controls are enabled, checked and labelled how.
struct TimingControls {
    std::string currentTimeLabel; // "Current simulation time:" or "Initial simulation time:"
    bool currentTimeReadOnly = false;
    bool limitsReadOnly = false; // edits 1005, 1068 and 1006 during a run
    std::string startStopText;
    bool deleteEnabled = false;
    bool resetComputeTimeEnabled = false;
    bool lastTimeButtonEnabled = false;
    bool applyEnabled = false;
    bool primaryEnabled = false;
    bool allEnabled = false;
    bool precisionButtonEnabled = false;
    bool primaryChecked = false;
    bool allChecked = false;
    bool keepFirstChecked = false;
    bool runTimer = false; // the 21 ms display runs
};

// The memory display with the blinking marks of one tick.
struct MemoryMarks {
    MemoryDisplay figures;
    bool memoryMarkShown = false;
    bool dataMarksShown = false;
};

// The dialog's controls as the logic sees them.
class TimingDialogView {
public:
    enum Edit { MinimumEdit, NextEdit, FinalEdit, InitialEdit, EditCount }; // 1005, 1068, 1006, 1007

    virtual ~TimingDialogView() = default;
    virtual NumberEditField& field(Edit edit) = 0;
    virtual void ShowTexts(const TimingTexts& texts) = 0;
    virtual void ShowRunFigures(const RunFigures& figures) = 0;
    virtual void ShowControls(const TimingControls& controls) = 0;
    virtual void ShowMemory(const MemoryMarks& memory) = 0;
    // Every button, check box and editable field, while the precision changes.
    virtual void EnableControls(bool enabled) = 0;
    // The precision dialog on `flags`; true when it ended with OK.
    virtual bool RunPrecisionDialog(const std::vector<std::string>& names, std::vector<int32_t>& flags,
                                    std::optional<PrecisionChoice::CoupledEntries> coupled) = 0;
    virtual void BringToFront() = 0;
    // The owner of the dialog's message boxes.
    virtual void* owner() = 0;
};

// What the dialog needs of the program besides the model host.
struct TimeLimitsEnvironment {
    std::function<platform::MemoryStatus()> systemMemory = platform::systemMemory;
    std::function<uint64_t()> processMemory = platform::processMemoryBytes;
    // Bytes the graphs keep of formula and model curves, and of free curves.
    std::function<uint64_t()> graphDataBytes;
    std::function<uint64_t()> freeCurveBytes;
    // The stored data changed precision: the graphs take all model data anew.
    std::function<void()> reloadModelGraphs;
    // The main window's status text.
    std::function<void(const std::string&)> showStatus;
    std::function<std::string()> statusText;
    // The main frame's memory-watch flags (warnings given, questions asked
    // during this run); the dialog keeps its own without a frame.
    ProgressState* frameProgress = nullptr;
};

class TimingDialogLogic {
public:
    using Edit = TimingDialogView::Edit;

    // `numberFormat` is the project's first number format.
    TimingDialogLogic(ModelHost& host, const UserArrays& arrays, std::string numberFormat,
                      TimeLimitsEnvironment environment, TimingDialogView& view);

    // Takes the stored precision and options and shows everything.
    void OnInitDialog();
    // Shows the store's times and the controls; starts or stops the 21 ms
    // display with the run.
    void Refresh();
    // The precision check boxes and whether Apply is offered.
    void RefreshPrecisionChecks();

    // The user changed the text of an edit.
    void OnEditChanged(Edit edit);
    // The edit lost the focus: its number is read (when its text changed);
    // false when it was refused.
    bool OnEditLeft(Edit edit);
    // Button 1133: the minimum visible time becomes the last stored time.
    void OnLastStoredTime();
    // Button 1174 "= 0:00:00".
    void OnResetComputeTime();
    // Check box 1183 "Don't delete model data corresponding to the initial time".
    void OnKeepFirstTime(bool checked);
    // Check boxes 1184 "Primary functions" and 1185 "All functions".
    void OnPrimaryFunctions(bool checked);
    void OnAllFunctions(bool checked);
    // Button 1187: the precision dialog on the working flags.
    void OnSetPrecision();
    // Button 4 "Delete model data".
    void OnDeleteModelData();
    // Button 11, and the memory watch's restart (unattended).
    void OnStartStop(bool unattended);
    // Button 5 "Apply": applies the changes, true when they were applied.
    bool Apply();
    void OnApply();
    // OK: whether the dialog ends, and as accepted or cancelled.
    enum class Ending { StayOpen, Accepted, Cancelled };
    Ending OnOK();

    // The 21 ms display of a running simulation.
    void OnRunTimer();
    // The 200 ms memory display and its questions.
    void UpdateMemoryDisplay();

    const WorkingPrecision& precision() const { return m_precision; }
    double workingMinimum() const { return m_workingMinimum; }
    double workingNext() const { return m_workingNext; }
    bool modified() const { return m_modified; }

private:
    bool simulationRunning() const;
    uint64_t FreeCurveBytes() const { return m_environment.freeCurveBytes ? m_environment.freeCurveBytes() : 0; }
    bool HasStoredData() const;
    TimingControls Controls() const;
    RunFigures ReadRunFigures() const;
    std::string Format(double value, const std::string& format) const;
    double Rounded(double value) const;
    int ReadEntry(Edit edit, uint32_t nameId, double& value, double upper, uint32_t upperNameId);
    int Ask(uint32_t textId, uint32_t captionId, unsigned type) const;
    void StoreOptions();
    void ClearModified();
    // Apply's steps: the precision change, and the new time limits.
    bool ApplyPrecision();
    bool ConvertPrecision();
    bool ApplyTimes();
    // The memory watch's question: stops the run, asks and restarts it on Yes.
    void AskToContinue(uint32_t questionId);
    bool& warned(MemoryWarning which);

    ModelHost& m_host;
    const UserArrays& m_arrays;
    std::string m_numberFormat;
    TimeLimitsEnvironment m_environment;
    TimingDialogView& m_view;

    double m_workingMinimum = 0.0;
    double m_workingNext = 0.0;
    WorkingPrecision m_precision;
    int32_t m_keepFirst = 0;
    bool m_modified = false;
    bool m_initialModified = false;
    bool m_nextModified = false;
    std::array<bool, TimingDialogView::EditCount> m_editChanged = {};
    std::string m_displayFormat;
    bool m_shownValues = false;
    bool m_asking = false;
    bool m_blink = false;
    ProgressState m_ownProgress;
};

} // namespace frame

#pragma once
// The rules of the time bar's two small dialogs without their widgets:
// "Slider limits and time multiplier" (dialog 142) on the active graph's
// slider range and time multiplier, and "Slider animation options" (dialog
// 141) on the time bar's animation settings.
#include "frame/NumberEntry.h"
#include "frame/TimeBar.h"

#include <array>
#include <string>

namespace frame {

// The edits of a dialog and where its messages go.
class SliderDialogView {
public:
    virtual ~SliderDialogView() = default;
    virtual NumberEditField& field(int edit) = 0;
    virtual void* owner() = 0;
};

// What the slider limits dialog edits of a graph, as stored.
struct SliderRangeValues {
    double sliderMin = 0.0;
    double sliderMax = 1.0;
    double timeMultiplier = 1.0;
    bool showTimeEdit = false;
};

class SliderRangeDialogLogic {
public:
    enum Edit { MinimumEdit, MaximumEdit, MultiplierEdit, EditCount }; // 1051, 1052, 1018

    // `state` is the graph's time state (its X limits and current time are
    // checked against a new multiplier); `numberFormat` the project's first.
    SliderRangeDialogLogic(const GraphTimeState& state, bool showTimeEdit, std::string numberFormat,
                           SliderDialogView& view);

    void OnInitDialog();
    void OnEditChanged(Edit edit);
    // Reads a changed edit; false when it was refused.
    bool OnEditLeft(Edit edit);
    // "Optimal limits": the model's time range (widened by the caller).
    void OnOptimalLimits(double low, double high);
    // OK: the multiplier checks and the lower limit against the upper one;
    // false after a message.
    bool OnOK();

    int errorCode() const { return m_errorCode; }
    // The check box "Show the current time edit control": checked and fixed
    // in a coordinate graph.
    bool timeEditBoxEnabled() const { return m_state.timeGraph; }
    SliderRangeValues values() const { return m_values; }
    void SetShowTimeEdit(bool show) { m_values.showTimeEdit = show; }

private:
    void ShowLimits();
    void Show(Edit edit, double value);
    int Read(Edit edit, uint32_t nameId, double lower, const std::string& lowerText, double upper,
             const std::string& upperText, double& value);
    void Refuse(const std::string& text);

    GraphTimeState m_state;
    SliderRangeValues m_values;
    std::string m_numberFormat;
    SliderDialogView& m_view;
    std::array<bool, EditCount> m_changed{};
    int m_errorCode = entry::Ok;
};

// What follows OK of the slider limits dialog when something changed: the
// animation time, when both animation options are on, becomes the time of the
// new range at the set interval and increment.
void FollowNewSliderRange(AnimationSettings& animation, double range);

class AnimationDialogLogic {
public:
    // 1005 animation time, 1007 its minimum, 1008 its maximum (seconds), 1012
    // the interval (ms), 1015 the increment of the current time.
    enum Edit { TimeEdit, ShortestEdit, LongestEdit, IntervalEdit, IncrementEdit, EditCount };

    // `range` is the active graph's slider range (maximum - minimum).
    AnimationDialogLogic(const AnimationSettings& settings, double range, SliderDialogView& view);

    void OnInitDialog();
    void OnEditChanged(Edit edit);
    bool OnEditLeft(Edit edit);
    // The option boxes: at least one stays on.
    void SetConstantInterval(bool on);
    void SetConstantIncrement(bool on);
    // The edits the options leave to the user.
    bool editable(Edit edit) const;
    // OK: the animation time within its bounds; false after a message. On
    // success settings() holds the new animation.
    bool OnOK();

    int errorCode() const { return m_errorCode; }
    bool constantInterval() const { return m_constantInterval; }
    bool constantIncrement() const { return m_constantIncrement; }
    const AnimationSettings& settings() const { return m_settings; }

private:
    // Computes the value the options make dependent and shows it.
    void ComputeDependent();
    void ShowAll();
    void Show(Edit edit, double value);

    AnimationSettings m_settings;
    double m_range;
    SliderDialogView& m_view;
    double m_time, m_shortest, m_longest; // seconds
    double m_interval;                    // ms
    double m_increment;
    bool m_constantInterval;
    bool m_constantIncrement;
    std::array<bool, EditCount> m_changed{};
    int m_errorCode = entry::Ok;
};

} // namespace frame

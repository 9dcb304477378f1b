#include "frame/SliderDialogs.h"

#include "frame/DialogStrings.h"
#include "frame/MessageBoxes.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace frame {

namespace {

constexpr double kLargest = 1e150;
constexpr double kLongestAnimation = 1000000; // seconds, and ms of the interval

bool Outside(double shown)
{
    return !(shown >= -kLargest && shown <= kLargest);
}

int ReadEntry(SliderDialogView& view, int edit, const std::string& name, int strict, double lower,
              const std::string& lowerText, double upper, const std::string& upperText, double& value)
{
    return ReadNumberFromEdit(view.owner(), &view.field(edit), value, name, strict, lower, lowerText, strict, upper,
                              upperText, platform::languageStrings().get(), 1, 1, 0, 1, nullptr);
}

} // namespace

SliderRangeDialogLogic::SliderRangeDialogLogic(const GraphTimeState& state, bool showTimeEdit, std::string numberFormat,
                                               SliderDialogView& view)
    : m_state(state)
    , m_numberFormat(std::move(numberFormat))
    , m_view(view)
{
    RegisterDialogStrings();
    m_values.sliderMin = state.window.sliderMinimum;
    m_values.sliderMax = state.window.sliderMaximum;
    m_values.timeMultiplier = state.timeMultiplier;
    // A coordinate graph always shows its current time in the bar.
    m_values.showTimeEdit = showTimeEdit || !state.timeGraph;
}

void SliderRangeDialogLogic::Show(Edit edit, double value)
{
    m_view.field(edit).setText(platform::formatDouble(value, m_numberFormat));
    m_changed[static_cast<size_t>(edit)] = false;
}

void SliderRangeDialogLogic::ShowLimits()
{
    Show(MinimumEdit, m_values.sliderMin * m_values.timeMultiplier);
    Show(MaximumEdit, m_values.sliderMax * m_values.timeMultiplier);
}

void SliderRangeDialogLogic::OnInitDialog()
{
    ShowLimits();
    Show(MultiplierEdit, m_values.timeMultiplier);
}

void SliderRangeDialogLogic::OnEditChanged(Edit edit)
{
    m_changed[static_cast<size_t>(edit)] = true;
}

int SliderRangeDialogLogic::Read(Edit edit, uint32_t nameId, double lower, const std::string& lowerText, double upper,
                                 const std::string& upperText, double& value)
{
    m_errorCode = ReadEntry(m_view, edit, platform::loadString(nameId), 0, lower, lowerText, upper, upperText, value);
    return m_errorCode;
}

bool SliderRangeDialogLogic::OnEditLeft(Edit edit)
{
    if (!m_changed[static_cast<size_t>(edit)])
        return true;
    double value = 0.0;
    if (edit == MultiplierEdit) {
        if (Read(edit, ids::TimeMultiplierName, 1e-150, "1e-150", kLargest, "1e150", value) != entry::Ok)
            return false;
        m_values.timeMultiplier = value;
        m_changed[MultiplierEdit] = false;
        ShowLimits();
        return true;
    }
    const uint32_t name = edit == MinimumEdit ? ids::SliderLowerName : ids::SliderUpperName;
    if (Read(edit, name, -kLargest, "-1e150", kLargest, "1e150", value) != entry::Ok)
        return false;
    (edit == MinimumEdit ? m_values.sliderMin : m_values.sliderMax) = value / m_values.timeMultiplier;
    m_changed[static_cast<size_t>(edit)] = false;
    return true;
}

void SliderRangeDialogLogic::OnOptimalLimits(double low, double high)
{
    m_values.sliderMin = low;
    m_values.sliderMax = high;
    ShowLimits();
}

void SliderRangeDialogLogic::Refuse(const std::string& text)
{
    ShowMessageBox(platform::languageStrings().get(), m_view.owner(), text, nullptr,
                   platform::mb::Ok | platform::mb::IconStop);
    m_view.field(MultiplierEdit).selectAllAndFocus();
}

bool SliderRangeDialogLogic::OnOK()
{
    const double m = m_values.timeMultiplier;
    if (Outside(m * m_values.sliderMin) || Outside(m * m_values.sliderMax)) {
        Refuse(platform::loadString(ids::SliderLimitsTooLarge));
        return false;
    }
    const TimeWindow& w = m_state.window;
    if (m_state.timeGraph && (Outside(m * w.minimum) || Outside(m * w.maximum))) {
        Refuse(platform::loadString(ids::AxisMultiplierTooLarge) + "\n" +
               platform::formatText(platform::loadString(ids::AxisLimitsOfMultiplier), {m * w.minimum, m * w.maximum}));
        return false;
    }
    if (Outside(m * m_state.currentTime)) {
        Refuse(platform::loadString(ids::CurrentTimeTooLarge) + "\n" +
               platform::formatText(platform::loadString(ids::CurrentTimeOfMultiplier), {m * m_state.currentTime}));
        return false;
    }
    // The lower limit may not pass the upper one.
    double lower = 0.0;
    if (Read(MinimumEdit, ids::SliderLowerName, -kLargest, "-1e150", m * m_values.sliderMax,
             platform::loadString(ids::SliderUpperBound), lower) != entry::Ok)
        return false;
    m_values.sliderMin = lower / m;
    return true;
}

void FollowNewSliderRange(AnimationSettings& animation, double range)
{
    if (!animation.constantInterval || !animation.constantIncrement || !(animation.timeIncrement > 0))
        return;
    const double time = std::round(range * animation.interval / animation.timeIncrement);
    if (std::isfinite(time))
        animation.animationTime =
            static_cast<int32_t>(std::clamp(time, 0.0, double(std::numeric_limits<int32_t>::max())));
}

AnimationDialogLogic::AnimationDialogLogic(const AnimationSettings& settings, double range, SliderDialogView& view)
    : m_settings(settings)
    , m_range(range)
    , m_view(view)
    , m_time(settings.animationTime / 1000.0)
    , m_shortest(settings.shortestTime / 1000.0)
    , m_longest(settings.longestTime / 1000.0)
    , m_interval(settings.interval)
    , m_increment(settings.timeIncrement)
    , m_constantInterval(settings.constantInterval)
    , m_constantIncrement(settings.constantIncrement)
{
    RegisterDialogStrings();
    if (!m_constantInterval && !m_constantIncrement)
        m_constantInterval = true;
}

void AnimationDialogLogic::Show(Edit edit, double value)
{
    const bool time = edit == TimeEdit || edit == ShortestEdit || edit == LongestEdit;
    m_view.field(edit).setText(platform::formatText(time ? "%-.5g" : "%-.6g", {value}));
    m_changed[static_cast<size_t>(edit)] = false;
}

void AnimationDialogLogic::ShowAll()
{
    Show(TimeEdit, m_time);
    Show(ShortestEdit, m_shortest);
    Show(LongestEdit, m_longest);
    Show(IntervalEdit, m_interval);
    Show(IncrementEdit, m_increment);
}

void AnimationDialogLogic::OnInitDialog()
{
    ComputeDependent();
    ShowAll();
}

void AnimationDialogLogic::ComputeDependent()
{
    // Without a slider range there is nothing to pace.
    if (!(m_range > 0))
        return;
    if (!m_constantInterval) {
        m_interval = 1000.0 * m_time / (m_range / m_increment);
        Show(IntervalEdit, m_interval);
    } else if (m_constantIncrement) {
        m_time = m_range * (m_interval / 1000.0) / m_increment;
        Show(TimeEdit, m_time);
    } else {
        m_increment = m_range / (m_time / (m_interval / 1000.0));
        Show(IncrementEdit, m_increment);
    }
}

bool AnimationDialogLogic::editable(Edit edit) const
{
    switch (edit) {
    case TimeEdit: return !(m_constantInterval && m_constantIncrement);
    case IntervalEdit: return m_constantInterval;
    case IncrementEdit: return m_constantIncrement;
    default: return true;
    }
}

void AnimationDialogLogic::SetConstantInterval(bool on)
{
    m_constantInterval = on;
    if (!on)
        m_constantIncrement = true;
    ComputeDependent();
}

void AnimationDialogLogic::SetConstantIncrement(bool on)
{
    m_constantIncrement = on;
    if (!on)
        m_constantInterval = true;
    ComputeDependent();
}

void AnimationDialogLogic::OnEditChanged(Edit edit)
{
    m_changed[static_cast<size_t>(edit)] = true;
}

bool AnimationDialogLogic::OnEditLeft(Edit edit)
{
    if (!m_changed[static_cast<size_t>(edit)])
        return true;
    static constexpr uint32_t kNames[EditCount] = {ids::AnimationTimeName, ids::ShortestAnimationName,
                                                   ids::LongestAnimationName, ids::UpdateIntervalName,
                                                   ids::TimeIncrementName};
    const bool increment = edit == IncrementEdit;
    double value = 0.0;
    m_errorCode = ReadEntry(m_view, edit, platform::loadString(kNames[edit]), 1, 0.0, "0",
                            increment ? kLargest : kLongestAnimation, increment ? "1e150" : "1000000", value);
    if (m_errorCode != entry::Ok)
        return false;
    m_changed[static_cast<size_t>(edit)] = false;
    switch (edit) {
    case TimeEdit: m_time = value; break;
    case ShortestEdit: m_shortest = value; return true;
    case LongestEdit: m_longest = value; return true;
    case IntervalEdit: m_interval = value; break;
    case IncrementEdit: m_increment = value; break;
    case EditCount: return true;
    }
    ComputeDependent();
    return true;
}

bool AnimationDialogLogic::OnOK()
{
    double time = 0.0;
    m_errorCode = ReadEntry(m_view, TimeEdit, platform::loadString(ids::AnimationTimeName), 0, m_shortest,
                            platform::loadString(ids::ShortestAnimationBound), m_longest,
                            platform::loadString(ids::LongestAnimationBound), time);
    if (m_errorCode != entry::Ok)
        return false;
    const auto ms = [](double seconds) { return static_cast<int32_t>(std::lround(seconds * 1000.0)); };
    m_settings.animationTime = ms(time);
    m_settings.shortestTime = ms(m_shortest);
    m_settings.longestTime = ms(m_longest);
    m_settings.interval = static_cast<int32_t>(std::lround(m_interval));
    m_settings.timeIncrement = m_increment;
    m_settings.constantInterval = m_constantInterval;
    m_settings.constantIncrement = m_constantIncrement;
    return true;
}

} // namespace frame

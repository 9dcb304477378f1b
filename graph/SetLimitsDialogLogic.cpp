/*
 * Keeps one graph's limits in stored units while the edits show them times their multipliers.
 * Typing only marks an edit as changed; leaving it reads the number, checks its range and stores
 * it, limits being divided by their multiplier first. A new multiplier leaves the stored limits
 * alone and rewrites the shown ones. OK then tests the products once more, because a new
 * multiplier can push a limit that nobody retyped out of range. The starting state of the apply
 * boxes is worked out separately, from the graph's kind and the graph counts alone.
 */
#include "graph/SetLimitsDialogLogic.h"

#include "frame/DialogStrings.h"
#include "frame/MessageBoxes.h"
#include "graph/AxisLimits.h"
#include "graph/Multipliers.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

namespace graph {

namespace {

// Lower bound of a typed multiplier: it stays above zero because typed limits are divided by it.
constexpr double kSmallestMultiplier = 1e-150;

// The table of these rules is indexed with the enum value, so its rows must keep the order of
// LimitsEdit. A row out of place would check a limit against the range of a multiplier and name
// the wrong entry in the message.
struct EntryRule {
    const char* timeGraphName; // a literal name, or null for `nameId`
    const char* coordinateGraphName;
    uint32_t nameId;
    uint32_t coordinateNameId;
    bool multiplier;
    bool alternativeWording;
};

// By LimitsEdit.
constexpr EntryRule kEntryRules[kLimitsEditCount] = {
    {"tMin", "xMin", 0, 0, false, false},
    {"tMax", "xMax", 0, 0, false, false},
    {nullptr, nullptr, frame::ids::TimeMultiplierName, frame::ids::XMultiplierName, true, false},
    {"yMin", "yMin", 0, 0, false, false},
    {"yMax", "yMax", 0, 0, false, false},
    {nullptr, nullptr, frame::ids::YMultiplierName, frame::ids::YMultiplierName, true, false},
    {nullptr, nullptr, frame::ids::SliderLowerName, frame::ids::SliderLowerName, false, true},
    {nullptr, nullptr, frame::ids::SliderUpperName, frame::ids::SliderUpperName, false, true},
    {nullptr, nullptr, frame::ids::CurrentTimeName, frame::ids::CurrentTimeName, false, false},
    {nullptr, nullptr, frame::ids::TimeMultiplierName, frame::ids::TimeMultiplierName, true, false},
};

std::string EntryName(const EntryRule& rule, bool timeGraph)
{
    if (const char* name = timeGraph ? rule.timeGraphName : rule.coordinateGraphName)
        return name;
    return platform::loadString(timeGraph ? rule.nameId : rule.coordinateNameId);
}

bool Outside(double value, double multiplier)
{
    const double shown = value * multiplier;
    // Written as a negated range test so that NaN, for which both comparisons are false, counts as
    // outside too.
    return !(shown >= -kLargestShownValue && shown <= kLargestShownValue);
}

} // namespace

// For the only time graph among 3 graphs, ExistingTimeGraphs starts checked and fixed, while the
// other 2 are coordinate graphs and leave their boxes free to choose.
ApplyBoxes InitialApplyBoxes(bool timeGraph, int timeGraphCount, int graphCount)
{
    ApplyBoxes boxes{};
    const int coordinateGraphCount = graphCount - timeGraphCount;
    auto fix = [&boxes](ApplyBox box) { boxes[static_cast<size_t>(box)] = {true, false}; };
    if (timeGraph && timeGraphCount == 1)
        fix(ApplyBox::ExistingTimeGraphs);
    if (!timeGraph && coordinateGraphCount == 1) {
        fix(ApplyBox::ExistingXGraphsTime);
        fix(ApplyBox::ExistingXGraphs);
    }
    if (coordinateGraphCount == 0)
        boxes[static_cast<size_t>(ApplyBox::ExistingXGraphsTime)].enabled = false;
    if (timeGraphCount == 0)
        boxes[static_cast<size_t>(ApplyBox::ExistingTimeGraphs)].enabled = false;
    return boxes;
}

SetLimitsDialogLogic::SetLimitsDialogLogic(const GraphLimitValues& values, bool timeGraph, std::string numberFormat,
                                           SetLimitsView& view)
    : m_values(values)
    , m_timeGraph(timeGraph)
    , m_numberFormat(std::move(numberFormat))
    , m_view(view)
{
    frame::RegisterDialogStrings();
    // A time graph's X axis is its time axis: one multiplier serves both.
    if (m_timeGraph)
        m_values.timeMultiplier = m_values.xMultiplier;
}

void SetLimitsDialogLogic::OnInitDialog()
{
    FillMultiplierEdits();
    FillLimitEdits();
}

void SetLimitsDialogLogic::Show(LimitsEdit edit, double value)
{
    m_view.field(edit).setText(platform::formatDouble(value, m_numberFormat));
    // Cleared after the text is set, so that a change reported by setText itself does not make a
    // filled-in value look typed.
    m_changed[static_cast<size_t>(edit)] = false;
}

void SetLimitsDialogLogic::FillMultiplierEdits()
{
    Show(LimitsEdit::XMultiplier, m_values.xMultiplier);
    Show(LimitsEdit::YMultiplier, m_values.yMultiplier);
    // On a time graph the X multiplier edit stands for both; the constructor and OnEditLeft keep
    // the two values equal.
    if (!m_timeGraph)
        Show(LimitsEdit::TimeMultiplier, m_values.timeMultiplier);
}

// All seven edits are rewritten from the stored values, so a typed text that was not yet read is
// replaced and its change mark goes with it.
void SetLimitsDialogLogic::FillLimitEdits()
{
    const GraphLimitValues& v = m_values;
    Show(LimitsEdit::XMin, v.xMin * v.xMultiplier);
    Show(LimitsEdit::XMax, v.xMax * v.xMultiplier);
    Show(LimitsEdit::YMin, v.yMin * v.yMultiplier);
    Show(LimitsEdit::YMax, v.yMax * v.yMultiplier);
    Show(LimitsEdit::SliderMin, v.sliderMin * v.timeMultiplier);
    Show(LimitsEdit::SliderMax, v.sliderMax * v.timeMultiplier);
    Show(LimitsEdit::CurrentTime, v.currentTime * v.timeMultiplier);
}

void SetLimitsDialogLogic::OnEditChanged(LimitsEdit edit)
{
    m_changed[static_cast<size_t>(edit)] = true;
}

bool SetLimitsDialogLogic::OnEditLeft(LimitsEdit edit)
{
    const size_t index = static_cast<size_t>(edit);
    // An untouched edit is not read back: its text is rounded to the number format and would
    // replace the more exact stored value.
    if (!m_changed[index])
        return true;
    const EntryRule& rule = kEntryRules[index];
    const double lower = rule.multiplier ? kSmallestMultiplier : -kLargestShownValue;
    const std::string lowerText = rule.multiplier ? "1e-150" : "-1e150";
    double value = 0.0;
    m_errorCode =
        frame::ReadNumberFromEdit(m_view.owner(), &m_view.field(edit), value, EntryName(rule, m_timeGraph), 0, lower,
                                  lowerText, 0, kLargestShownValue, "1e150", platform::languageStrings().get(), 1, 1,
                                  rule.alternativeWording ? 1 : 0, 1, nullptr);
    // The change mark stays set after a refusal, so leaving the edit again reads the text once
    // more.
    if (m_errorCode != frame::entry::Ok)
        return false;
    m_changed[index] = false;
    GraphLimitValues& v = m_values;
    // Limits are divided by the multiplier in force now: with a multiplier of 1000 a typed 5 is
    // stored as 0.005.
    switch (edit) {
    case LimitsEdit::XMin: v.xMin = value / v.xMultiplier; break;
    case LimitsEdit::XMax: v.xMax = value / v.xMultiplier; break;
    case LimitsEdit::YMin: v.yMin = value / v.yMultiplier; break;
    case LimitsEdit::YMax: v.yMax = value / v.yMultiplier; break;
    case LimitsEdit::SliderMin: v.sliderMin = value / v.timeMultiplier; break;
    case LimitsEdit::SliderMax: v.sliderMax = value / v.timeMultiplier; break;
    case LimitsEdit::CurrentTime: v.currentTime = value / v.timeMultiplier; break;
    case LimitsEdit::XMultiplier:
        // The stored limits keep their values and only their texts change: a stored 0.005 shown as
        // 5 at multiplier 1000 is shown as 5000 at 1000000. On a time graph the slider limits and
        // the current time follow too.
        v.xMultiplier = value;
        if (m_timeGraph)
            v.timeMultiplier = value;
        FillLimitEdits();
        break;
    case LimitsEdit::YMultiplier:
        v.yMultiplier = value;
        FillLimitEdits();
        break;
    case LimitsEdit::TimeMultiplier:
        v.timeMultiplier = value;
        FillLimitEdits();
        break;
    }
    return true;
}

void SetLimitsDialogLogic::OnOptimalLimits(double low, double high)
{
    // The range arrives in stored units, so it is kept undivided and multiplied only for display.
    m_values.sliderMin = low;
    m_values.sliderMax = high;
    Show(LimitsEdit::SliderMin, low * m_values.timeMultiplier);
    Show(LimitsEdit::SliderMax, high * m_values.timeMultiplier);
}

LimitsEdit SetLimitsDialogLogic::TimeMultiplierEdit() const
{
    return m_timeGraph ? LimitsEdit::XMultiplier : LimitsEdit::TimeMultiplier;
}

void SetLimitsDialogLogic::Refuse(const std::string& text, LimitsEdit edit)
{
    frame::ShowMessageBox(platform::languageStrings().get(), m_view.owner(), text, nullptr,
                          platform::mb::Ok | platform::mb::IconStop);
    // The focus is set after the message, so that the box cannot take it away from the edit again.
    m_view.field(edit).selectAllAndFocus();
}

// Tests the stored values and not the texts, so a changed edit must have gone through OnEditLeft
// first. The first refusal ends the check, and just one message appears.
bool SetLimitsDialogLogic::CheckOK()
{
    const GraphLimitValues& v = m_values;
    const MultiplierLimits limits{v.xMin, v.xMax, v.currentTime, v.sliderMin, v.sliderMax};
    const MultiplierRefusal refusal = CheckMultipliers(limits, v.xMultiplier, v.timeMultiplier);
    if (refusal != MultiplierRefusal::None) {
        Refuse(MultiplierRefusalText(refusal),
               refusal == MultiplierRefusal::AxisLimits ? LimitsEdit::XMultiplier : TimeMultiplierEdit());
        return false;
    }
    // CheckMultipliers is given no Y values, so the Y axis is tested here. A stored yMax of 1e100
    // with a Y multiplier of 1e60 would be shown as 1e160 and is refused, though each number
    // passes on its own.
    if (Outside(v.yMin, v.yMultiplier) || Outside(v.yMax, v.yMultiplier)) {
        Refuse(MultiplierRefusalText(MultiplierRefusal::AxisLimits), LimitsEdit::YMultiplier);
        return false;
    }
    return true;
}

} // namespace graph

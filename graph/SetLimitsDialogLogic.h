#pragma once
// The rules of "Axis and slider limits" (dialog 162) without its widgets:
// the values it edits, shown multiplied by their multipliers and kept
// divided by them, the check of each entry as its edit is left, "Optimal
// limits", the multiplier checks of OK and the initial state of the boxes
// that hand the multipliers on to other graphs and the defaults.
#include "frame/NumberEntry.h"

#include <array>
#include <string>

namespace graph {

// The values of one graph that the dialog edits, as stored.
struct GraphLimitValues {
    double xMin = 0.0;
    double xMax = 1.0;
    double xMultiplier = 1.0;
    double yMin = 0.0;
    double yMax = 1.0;
    double yMultiplier = 1.0;
    double sliderMin = 0.0;
    double sliderMax = 1.0;
    double currentTime = 0.0;
    double timeMultiplier = 1.0;
    bool logAbsY = false;
    bool timeSynced = false;
};

enum class LimitsEdit {
    XMin,           // 1012
    XMax,           // 1009
    XMultiplier,    // 1016
    YMin,           // 1008
    YMax,           // 1010
    YMultiplier,    // 1017
    SliderMin,      // 1013
    SliderMax,      // 1014
    CurrentTime,    // 1015
    TimeMultiplier, // 1018, coordinate graphs only
};
inline constexpr int kLimitsEditCount = 10;

// The boxes that hand the multipliers on: "Apply time multiplier to:" and
// "Apply x multiplier to:".
enum class ApplyBox {
    ExistingTimeGraphs,     // 1395
    ExistingXGraphsTime,    // 1392
    NewGraphs,              // 1393
    NewProjectsTime,        // 1396
    ExistingXGraphs,        // 1152
    NewXGraphs,             // 1153
    NewProjectsXMultiplier, // 1397
};
inline constexpr int kApplyBoxCount = 7;

struct ApplyBoxState {
    bool checked = false;
    bool enabled = true;
};
using ApplyBoxes = std::array<ApplyBoxState, kApplyBoxCount>;

// The boxes at the start: the graph's own kind is always reached when it is
// the only graph of its kind (checked and fixed); a kind that has no graph
// cannot be chosen.
ApplyBoxes InitialApplyBoxes(bool timeGraph, int timeGraphCount, int graphCount);

// The dialog's edits and where its messages go.
class SetLimitsView {
public:
    virtual ~SetLimitsView() = default;
    virtual frame::NumberEditField& field(LimitsEdit edit) = 0;
    virtual void* owner() = 0;
};

class SetLimitsDialogLogic {
public:
    // `numberFormat` is the project's number format of the shown values.
    SetLimitsDialogLogic(const GraphLimitValues& values, bool timeGraph, std::string numberFormat, SetLimitsView& view);

    // Fills every edit: the multipliers, then the limits.
    void OnInitDialog();
    // Writes the limits, slider limits and current time times their
    // multipliers; none of them counts as changed afterwards.
    void FillLimitEdits();

    // The user changed the text of an edit.
    void OnEditChanged(LimitsEdit edit);
    // The edit lost the focus: a changed text is read and kept; false when it
    // was refused (the user was told and the edit has the focus again).
    bool OnEditLeft(LimitsEdit edit);
    // "Optimal limits": the model's time range becomes the slider range.
    void OnOptimalLimits(double low, double high);

    // The checks of OK on the multipliers; false after a message, with the
    // multiplier edit that caused it focused.
    bool CheckOK();

    // The error code of the last read entry (0 when it was taken); OK waits
    // while it is set.
    int errorCode() const { return m_errorCode; }

    const GraphLimitValues& values() const { return m_values; }
    bool timeGraph() const { return m_timeGraph; }

private:
    void Show(LimitsEdit edit, double value);
    void FillMultiplierEdits();
    // The multiplier edit that a time multiplier refusal selects.
    LimitsEdit TimeMultiplierEdit() const;
    void Refuse(const std::string& text, LimitsEdit edit);

    GraphLimitValues m_values;
    bool m_timeGraph;
    std::string m_numberFormat;
    SetLimitsView& m_view;
    std::array<bool, kLimitsEditCount> m_changed{};
    int m_errorCode = frame::entry::Ok;
};

} // namespace graph

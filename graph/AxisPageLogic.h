#pragma once
// An axis page of "Margins and axis options" without its widgets: a working
// copy of one axis record with the axis limits and multiplier (and, on the
// Y page, the log10(|y|) switch), the checks of the typed values as their
// edits are left, the check of the limits as a whole, and which format the
// format edit stands for.
#include "core/AxisOptions.h"
#include "frame/NumberEntry.h"

#include <array>
#include <string>

namespace graph {

enum class AxisEdit { Minimum, Maximum, Multiplier, Format };
inline constexpr int kAxisEditCount = 4;

// What the log10 rule shows of the tick label controls: the exponent
// controls ("Decimal exponent:", "1.2E6", "1.2x10^6") while log10 is off,
// else the "10" box.
struct LogRuleControls {
    bool exponentShown = true;
    // Which exponent button is checked: "1.2E6" when set.
    bool exponentWithE = true;
    bool tenBoxShown = false;
    bool tenBoxChecked = false;

    bool operator==(const LogRuleControls&) const = default;
};

class AxisPageView {
public:
    virtual ~AxisPageView() = default;
    virtual frame::NumberEditField& field(AxisEdit edit) = 0;
    virtual void* owner() = 0;
    virtual void ShowLogRule(const LogRuleControls& controls) = 0;
};

// What the X page of a time graph checks a new multiplier against besides
// the limits: the graph's slider limits and current time.
struct TimeAxisValues {
    bool timeGraph = false;
    double sliderMin = 0.0;
    double sliderMax = 0.0;
    double currentTime = 0.0;
};

// The longest tick label format the record holds.
inline constexpr size_t kLongestTickFormat = 99;

// A tick label format the sheet stores: one ParseAxisLabelFormat accepts,
// that fits the record's 99 characters.
bool AcceptableTickFormat(const std::string& text);

class AxisPageLogic {
public:
    // `validationFailed` is the sheet's failure flag; `numberFormat` the
    // project's format of the limits and the multiplier.
    AxisPageLogic(bool yAxis, bool& validationFailed, AxisPageView& view, std::string numberFormat,
                  TimeAxisValues time = {});

    // The graph's values, taken once when the sheet opens.
    void SetLimits(double minimum, double maximum, double multiplier, bool logAbsY = false);
    // Every field of `record` that this page edits; the X page leaves the
    // fields that the Y record carries for both (the Y-only rescale rule and
    // the log10 label formats) and the multiplier alone.
    void Load(const AXISOPTIONS& record);
    // The working record, for the page's switches and lists to read and
    // write; Set marks the page modified unless the controls are refreshing.
    const AXISOPTIONS& record() const { return m_record; }
    void Set(int32_t AXISOPTIONS::*field, int32_t value);
    // The face name of the tick labels, cut to the record's field.
    void SetFontName(const std::string& name);
    bool reloadPending() const { return m_reload; }
    // The controls were filled from the working values.
    void Reloaded() { m_reload = false; }
    void MarkReload() { m_reload = true; }

    // Fills the limit edits (times the multiplier) and the multiplier edit;
    // and the format edit with the format it stands for.
    void ShowLimits();
    void ShowFormat();

    void OnEditChanged(AxisEdit edit);
    // A changed edit is read and kept; false after a refusal that sets the
    // sheet's failure flag. A refused tick label format is put back and
    // does not count as a failure.
    bool OnEditLeft(AxisEdit edit);
    bool ReadChangedEdits();
    // The minimum edit read again must lie below maximum x multiplier.
    bool CheckLimits();

    // The Y page's log10(|y|) switch and its "10" box (checked: noTenPrefix 0):
    // the format edit then stands for another format. Switching log10 off
    // shows the exponent buttons as the record has them.
    void SetLog10(bool on);
    void SetTenPrefix(bool checked);
    LogRuleControls logRule() const;
    void ShowLogRule();
    // The record field the format edit stands for.
    FixedText<100>& formatTarget();

    bool yAxis() const { return m_yAxis; }
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    double multiplier() const { return m_multiplier; }
    bool logAbsY() const { return m_logAbsY; }
    // The Y page's limits after the graph rescaled them.
    void SetRange(double minimum, double maximum);
    bool modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

private:
    std::string Shown(double value) const;
    bool ReadMultiplier();
    void RefuseMultiplier(const std::string& text, double previous);

    bool m_yAxis;
    bool& m_validationFailed;
    AxisPageView& m_view;
    std::string m_numberFormat;
    TimeAxisValues m_time;
    AXISOPTIONS m_record;
    double m_minimum = 0.0;
    double m_maximum = 1.0;
    double m_multiplier = 1.0;
    bool m_logAbsY = false;
    std::array<bool, kAxisEditCount> m_changed{};
    bool m_reload = true;
    bool m_modified = false;
};

} // namespace graph

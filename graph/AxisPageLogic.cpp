/*
 * Runs one axis page of the options sheet: it holds the limits, multiplier and axis record, and
 * exchanges them as text with the edits of the view. Limits are stored in axis units and shown
 * times the multiplier. OnEditChanged marks an edit, OnEditLeft reads it back if marked, and the
 * Show methods rewrite the text and clear the marks. Failed number checks are reported through the
 * validation flag, a reference shared with the caller. Settings that decide which format is edited
 * must change only after the pending format text has been read.
 */
#include "graph/AxisPageLogic.h"

#include "frame/DialogStrings.h"
#include "frame/MessageBoxes.h"
#include "graph/AxisLabelFormat.h"
#include "graph/AxisLimits.h"
#include "graph/AxisSheetStrings.h"
#include "graph/Multipliers.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

namespace graph {

namespace {

constexpr double kSmallestMultiplier = 1e-150;
// The format edit reads this much of its text.
constexpr size_t kFormatEditLimit = 999;

size_t Index(AxisEdit edit)
{
    return static_cast<size_t>(edit);
}

// The negated test makes a product that is not a number count as outside.
bool Outside(double value, double multiplier)
{
    const double shown = value * multiplier;
    return !(shown >= -kLargestShownValue && shown <= kLargestShownValue);
}

std::string TrimmedLeft(std::string text)
{
    // For a text of blanks alone the search gives npos, and the erase then empties it.
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

} // namespace

bool AcceptableTickFormat(const std::string& text)
{
    return text.size() <= kLongestTickFormat && ParseAxisLabelFormat(text).has_value();
}

AxisPageLogic::AxisPageLogic(bool yAxis, bool& validationFailed, AxisPageView& view, std::string numberFormat,
                             TimeAxisValues time)
    : m_yAxis(yAxis)
    , m_validationFailed(validationFailed)
    , m_view(view)
    , m_numberFormat(std::move(numberFormat))
    , m_time(time)
{
    // Both string sets are registered before any method here loads a message by its id.
    RegisterAxisSheetStrings();
    frame::RegisterDialogStrings();
}

void AxisPageLogic::SetLimits(double minimum, double maximum, double multiplier, bool logAbsY)
{
    m_minimum = minimum;
    m_maximum = maximum;
    m_multiplier = multiplier;
    m_logAbsY = m_yAxis && logAbsY;
}

void AxisPageLogic::SetRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void AxisPageLogic::Load(const AXISOPTIONS& record)
{
    AXISOPTIONS loaded = record;
    // A loaded record does not bring its multiplier along, and on the X page the fields that serve
    // the Y axis alone keep their present values too.
    loaded.multiplier = m_record.multiplier;
    if (!m_yAxis) {
        loaded.rescaleOnTimeOrXChange = m_record.rescaleOnTimeOrXChange;
        loaded.logLabelFormat = m_record.logLabelFormat;
        loaded.noTenPrefix = m_record.noTenPrefix;
        loaded.logExponentFormat = m_record.logExponentFormat;
    }
    m_record = loaded;
    // While this is set, Set and SetFontName store new values without marking the page as
    // modified.
    m_reload = true;
}

void AxisPageLogic::Set(int32_t AXISOPTIONS::*field, int32_t value)
{
    if (m_record.*field == value)
        return;
    m_record.*field = value;
    if (!m_reload)
        m_modified = true;
}

void AxisPageLogic::SetFontName(const std::string& name)
{
    SetFixedText(m_record.fontName, name);
    if (!m_reload)
        m_modified = true;
}

std::string AxisPageLogic::Shown(double value) const
{
    return TrimmedLeft(platform::formatDouble(value, m_numberFormat));
}

// With multiplier 1000 a stored minimum of 0.002 is shown as 2. The marks are cleared last, so
// they end up false even if setting a text reports a change.
void AxisPageLogic::ShowLimits()
{
    m_view.field(AxisEdit::Multiplier).setText(Shown(m_multiplier));
    m_view.field(AxisEdit::Minimum).setText(Shown(m_minimum * m_multiplier));
    m_view.field(AxisEdit::Maximum).setText(Shown(m_maximum * m_multiplier));
    m_changed[Index(AxisEdit::Minimum)] = m_changed[Index(AxisEdit::Maximum)] = m_changed[Index(AxisEdit::Multiplier)] =
        false;
}

// Picks the record field behind the one format edit. The answer depends on m_logAbsY and
// noTenPrefix, so changing either redirects the edit to another field.
FixedText<100>& AxisPageLogic::formatTarget()
{
    if (!m_yAxis || !m_logAbsY)
        return m_record.labelFormat;
    return m_record.noTenPrefix == 0 ? m_record.logExponentFormat : m_record.logLabelFormat;
}

void AxisPageLogic::ShowFormat()
{
    m_view.field(AxisEdit::Format).setText(TrimmedLeft(std::string(FixedTextView(formatTarget()))));
    m_changed[Index(AxisEdit::Format)] = false;
}

void AxisPageLogic::OnEditChanged(AxisEdit edit)
{
    m_changed[Index(edit)] = true;
}

bool AxisPageLogic::OnEditLeft(AxisEdit edit)
{
    // An untouched edit is not read back, so a stored limit keeps digits that the shown text may
    // have dropped.
    if (!m_changed[Index(edit)])
        return true;
    if (edit == AxisEdit::Multiplier)
        return ReadMultiplier();
    // A bad format is reported and the stored one shown again, but the result is still true:
    // unlike a bad number, it does not hold the user in the edit.
    if (edit == AxisEdit::Format) {
        const std::string text = m_view.field(edit).firstLine().substr(0, kFormatEditLimit);
        if (AcceptableTickFormat(text)) {
            SetFixedText(formatTarget(), text);
            m_modified = true;
        } else {
            frame::ShowMessageBox(platform::languageStrings().get(), m_view.owner(),
                                  platform::loadString(axisString::BadTickFormat), nullptr,
                                  platform::mb::Ok | platform::mb::IconStop);
        }
        ShowFormat();
        return true;
    }
    const bool isMinimum = edit == AxisEdit::Minimum;
    double value = 0.0;
    const int code = frame::ReadNumberFromEdit(
        m_view.owner(), &m_view.field(edit), value,
        platform::loadString(isMinimum ? axisString::MinimumValue : axisString::MaximumValue), 0, -kLargestShownValue,
        "-1e150", 0, kLargestShownValue, "1e150", platform::languageStrings().get(), 1, 1, 0, 1, nullptr);
    // The mark stays set after a refusal, so the next attempt reads the edit again.
    if (code != frame::entry::Ok) {
        m_validationFailed = true;
        return false;
    }
    // The typed number is a shown value: 5 with multiplier 1000 is stored as 0.005.
    m_validationFailed = false;
    (isMinimum ? m_minimum : m_maximum) = value / m_multiplier;
    m_changed[Index(edit)] = false;
    m_modified = true;
    return true;
}

// Takes a new multiplier on trial. The limits in axis units stay as they are, so the check is
// whether their shown values still fit: a maximum of 1e60 with multiplier 1e100 would show 1e160
// and is refused. On a refusal the previous multiplier comes back through RefuseMultiplier.
bool AxisPageLogic::ReadMultiplier()
{
    double value = 0.0;
    const int code =
        frame::ReadNumberFromEdit(m_view.owner(), &m_view.field(AxisEdit::Multiplier), value,
                                  platform::loadString(axisString::Multiplier), 0, kSmallestMultiplier, "1e-150", 0,
                                  kLargestShownValue, "1e150", platform::languageStrings().get(), 1, 1, 0, 1, nullptr);
    if (code != frame::entry::Ok) {
        m_validationFailed = true;
        return false;
    }
    const double previous = m_multiplier;
    m_multiplier = value;
    // Rewrites all three number edits, so the limits appear under the new multiplier before any
    // refusal message.
    ShowLimits();
    if (Outside(m_minimum, value) || Outside(m_maximum, value)) {
        RefuseMultiplier(MultiplierRefusalText(MultiplierRefusal::AxisLimits), previous);
        return false;
    }
    // On the X page of a time graph the slider range and the current time are shown with the same
    // multiplier, so they must fit too.
    if (!m_yAxis && m_time.timeGraph) {
        if (Outside(m_time.sliderMin, value) || Outside(m_time.sliderMax, value)) {
            RefuseMultiplier(MultiplierRefusalText(MultiplierRefusal::SliderLimits) + " " +
                                 platform::formatText(platform::loadString(frame::ids::AxisLimitsOfMultiplier),
                                                      {m_time.sliderMin * value, m_time.sliderMax * value}),
                             previous);
            return false;
        }
        if (Outside(m_time.currentTime, value)) {
            RefuseMultiplier(MultiplierRefusalText(MultiplierRefusal::CurrentTime) + " " +
                                 platform::formatText(platform::loadString(frame::ids::CurrentTimeOfMultiplier),
                                                      {m_time.currentTime * value}),
                             previous);
            return false;
        }
    }
    m_validationFailed = false;
    m_modified = true;
    return true;
}

void AxisPageLogic::RefuseMultiplier(const std::string& text, double previous)
{
    frame::ShowMessageBox(platform::languageStrings().get(), m_view.owner(), text, nullptr,
                          platform::mb::Ok | platform::mb::IconStop);
    m_validationFailed = true;
    // The old value must be restored before ShowLimits, which computes the texts from it;
    // selecting comes last because the text has been rewritten by then.
    m_multiplier = previous;
    ShowLimits();
    m_view.field(AxisEdit::Multiplier).selectAllAndFocus();
}

// Stops at the first refused number, leaving the edits after it unread and still marked.
bool AxisPageLogic::ReadChangedEdits()
{
    for (int i = 0; i < kAxisEditCount; ++i) {
        if (!OnEditLeft(static_cast<AxisEdit>(i)))
            return false;
    }
    return true;
}

// Reads the minimum again with the stored maximum, as shown, for its upper bound. The number read
// is dropped, since this is only a check, and the maximum edit must have been read beforehand for
// the bound to be current.
bool AxisPageLogic::CheckLimits()
{
    double value = 0.0;
    const int code = frame::ReadNumberFromEdit(
        m_view.owner(), &m_view.field(AxisEdit::Minimum), value, platform::loadString(axisString::MinimumValue), 0,
        -kLargestShownValue, "-1e150", 1, m_maximum * m_multiplier, platform::loadString(axisString::MaximumValueBound),
        platform::languageStrings().get(), 1, 1, 0, 1, nullptr);
    if (code != frame::entry::Ok) {
        m_validationFailed = true;
        return false;
    }
    return true;
}

void AxisPageLogic::SetLog10(bool on)
{
    if (!m_yAxis || on == m_logAbsY)
        return;
    // Pending text belongs to the format chosen under the old setting, so it is stored before
    // m_logAbsY switches the target.
    OnEditLeft(AxisEdit::Format);
    m_logAbsY = on;
    m_modified = true;
    ShowFormat();
    ShowLogRule();
}

void AxisPageLogic::SetTenPrefix(bool checked)
{
    // The same order matters here: noTenPrefix selects between the exponent and plain log formats.
    // The field is the inverse of the box, so checked stores 0.
    OnEditLeft(AxisEdit::Format);
    Set(&AXISOPTIONS::noTenPrefix, checked ? 0 : 1);
    ShowFormat();
    ShowLogRule();
}

// The E-notation choice and the ten-prefix box exclude each other: the first shows on a linear
// axis, the second on a log10 axis.
LogRuleControls AxisPageLogic::logRule() const
{
    const bool log = m_yAxis && m_logAbsY;
    LogRuleControls controls;
    controls.exponentShown = !log;
    controls.exponentWithE = m_record.exponentWithE != 0;
    controls.tenBoxShown = log;
    controls.tenBoxChecked = m_record.noTenPrefix == 0;
    return controls;
}

void AxisPageLogic::ShowLogRule()
{
    m_view.ShowLogRule(logRule());
}

} // namespace graph

/*
 * Holds the settings in parallel arrays with one slot per copy and moves them as whole
 * DefaultSettings records. StoreSettings() writes such a record and Settings() reads it back; the
 * constructor, SetSettings() and ApplyProgramDefaultsToProject() all go through this pair. Some
 * arrays run from built-in to project and others the opposite way, so both functions work with two
 * indices, c and r.
 */
#include "core/AppSettings.h"

namespace {

// Settings kept in the order project, program default, built-in.
constexpr size_t reversedIndex(SettingCopy copy)
{
    // The built-in copy, 0, lands in slot 2 and the project copy, 2, in slot 0; the program
    // default is slot 1 in either order.
    return 2 - static_cast<size_t>(copy);
}

constexpr size_t kTimeKind = static_cast<size_t>(AxisGraphKind::TimeFunctions);
constexpr size_t kCoordinateKind = static_cast<size_t>(AxisGraphKind::CoordinateFunctions);
constexpr size_t kFirstFont = static_cast<size_t>(GraphFontKind::First);
constexpr size_t kSecondFont = static_cast<size_t>(GraphFontKind::Second);

constexpr size_t copyIndex(SettingCopy copy)
{
    return static_cast<size_t>(copy);
}

} // namespace

AppSettings::AppSettings()
{
    DefaultSettings builtIn;
    builtIn.timeMultiplier = 1.0;
    builtIn.curveIdOptions[2] = 20;
    builtIn.axis[kTimeKind] = BuiltInAxisSettings(AxisGraphKind::TimeFunctions);
    builtIn.axis[kCoordinateKind] = BuiltInAxisSettings(AxisGraphKind::CoordinateFunctions);
    SetFixedText(builtIn.axisTitles[kTimeKind], "t");
    SetFixedText(builtIn.axisTitles[kCoordinateKind], "x");
    builtIn.fonts[kFirstFont] = BuiltInGraphFont(GraphFontKind::First);
    builtIn.fonts[kSecondFont] = BuiltInGraphFont(GraphFontKind::Second);
    builtIn.calcOptions = BuiltInCalcOptions();
    SetFixedText(builtIn.numberFormats[0], "%-.14g");
    SetFixedText(builtIn.numberFormats[1], "%-.7g");
    SetFixedText(builtIn.numberFormats[2], "%-.14g");
    builtIn.importOptions = BuiltInImportOptions();
    builtIn.infoFontSize = 13;
    builtIn.infoPlacement = 1;

    // The built-in copy is written only here; the project copy starts equal
    // too, so that an object that never runs start-up is consistent.
    for (SettingCopy copy : {SettingCopy::BuiltIn, SettingCopy::ProgramDefault, SettingCopy::Project})
        StoreSettings(copy, builtIn);

    // Header lines split at tabs, value lines at blanks or tabs. For the paste these sets are
    // final, because SetDelimiters() ignores that road.
    for (FixedText<100>(&pair)[2] : m_delimiters) {
        SetFixedText(pair[0], "\t");
        SetFixedText(pair[1], " \t");
    }
    m_arrayViewTemplate = ArrayViewTemplate();
}

DefaultSettings AppSettings::Settings(SettingCopy copy) const
{
    const size_t c = copyIndex(copy);
    const size_t r = reversedIndex(copy);
    DefaultSettings settings;
    settings.timeMultiplier = m_timeMultiplier[c];
    for (size_t option = 0; option < 3; ++option)
        settings.curveIdOptions[option] = m_curveIdOptions[option][c];
    for (size_t kind = 0; kind < 2; ++kind) {
        settings.axis[kind] = m_axisDefaults[kind][c];
        settings.axisTitles[kind] = m_axisTitles[kind][c];
        settings.fonts[kind] = m_graphFonts[kind][c];
    }
    settings.calcOptions = m_calcOptions[c];
    // The defaults array has only two columns, built-in and program default. The project's index 2
    // would lie outside it, so its formats come from their own member.
    for (size_t format = 0; format < 3; ++format)
        settings.numberFormats[format] =
            copy == SettingCopy::Project ? m_numberFormat[format] : m_numberFormatDefaults[format][c];
    settings.importOptions = m_importOptions[r];
    settings.infoFontSize = m_infoFontSize[r];
    settings.infoPlacement = m_infoPlacement[r];
    return settings;
}

void AppSettings::SetSettings(SettingCopy copy, const DefaultSettings& settings)
{
    // A request for the built-in copy is dropped silently; only the constructor writes it, by
    // calling StoreSettings() directly.
    if (copy == SettingCopy::BuiltIn)
        return;
    StoreSettings(copy, settings);
}

// Exact mirror of Settings(): a field added to one must be added to the other with the same index,
// c or r, or it is lost or read from the wrong copy.
void AppSettings::StoreSettings(SettingCopy copy, const DefaultSettings& settings)
{
    const size_t c = copyIndex(copy);
    const size_t r = reversedIndex(copy);
    m_timeMultiplier[c] = settings.timeMultiplier;
    for (size_t option = 0; option < 3; ++option)
        m_curveIdOptions[option][c] = settings.curveIdOptions[option];
    for (size_t kind = 0; kind < 2; ++kind) {
        m_axisDefaults[kind][c] = settings.axis[kind];
        m_axisTitles[kind][c] = settings.axisTitles[kind];
        m_graphFonts[kind][c] = settings.fonts[kind];
    }
    m_calcOptions[c] = settings.calcOptions;
    for (size_t format = 0; format < 3; ++format) {
        if (copy == SettingCopy::Project)
            m_numberFormat[format] = settings.numberFormats[format];
        else
            m_numberFormatDefaults[format][c] = settings.numberFormats[format];
    }
    m_importOptions[r] = settings.importOptions;
    m_infoFontSize[r] = settings.infoFontSize;
    m_infoPlacement[r] = settings.infoPlacement;
}

void AppSettings::SetDelimiters(TextRoad road, std::string_view header, std::string_view values)
{
    if (road == TextRoad::Paste)
        return;
    SetFixedText(m_delimiters[static_cast<size_t>(road)][0], header);
    SetFixedText(m_delimiters[static_cast<size_t>(road)][1], values);
}

void AppSettings::ApplyProgramDefaultsToProject()
{
    // Settings() returns a separate record, so the program defaults stay unchanged. Delimiters and
    // free-curve import settings are not part of it and keep their project values.
    StoreSettings(SettingCopy::Project, Settings(SettingCopy::ProgramDefault));
    SetArrayViewWordFromCalcOptions(m_arrayViewTemplate, m_calcOptions[copyIndex(SettingCopy::ProgramDefault)]);
}

bool AppSettings::ProgramDefaultsAreBuiltIn() const
{
    // Compares the two assembled records, so a field that Settings() fails to fill would look
    // equal here and its change would go unnoticed.
    return Settings(SettingCopy::ProgramDefault) == Settings(SettingCopy::BuiltIn);
}

#pragma once
// The settings of new projects, graphs and programs in their three copies:
// the built-in value (never changed), the program default (replaced from the
// defaults file at start, changed by the options and axis sheets, written
// back on exit) and the project value (taken from the program defaults for
// every new project, saved with the project). Besides the copies that the
// defaults file keeps (DefaultSettings): the delimiter sets of the roads
// that read text and the other settings of the free-curve import, and the
// templates that new curves and array windows start from.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/DefaultSettings.h"
#include "core/FixedText.h"
#include "core/FreeCurveImportOptions.h"
#include "core/SettingsRecords.h"

class AppSettings {
public:
    // Every copy holds the built-in values.
    AppSettings();

    // One copy of the settings that the defaults file keeps and that a new
    // project takes from the program defaults; and replacing one. The
    // built-in copy cannot be replaced.
    DefaultSettings Settings(SettingCopy copy) const;
    void SetSettings(SettingCopy copy, const DefaultSettings& settings);
    // Start-up and every new project: the project takes the program defaults;
    // the view template of new array windows takes its word from the
    // calculation options.
    void ApplyProgramDefaultsToProject();
    // True when the program defaults equal the built-in values, so that no
    // defaults file is needed.
    bool ProgramDefaultsAreBuiltIn() const;

    // The project's number format `format` (0 to 2).
    std::string_view numberFormat(size_t format) const { return FixedTextView(m_numberFormat[format]); }
    void SetNumberFormat(size_t format, std::string_view text) { SetFixedText(m_numberFormat[format], text); }

    // The delimiter sets (header line, value lines) of the three roads that
    // read text: pasted plot data (fixed), the free-curve import and the
    // model data import (both kept with the project, and kept by a new
    // project until a project file brings others).
    enum class TextRoad { Paste = 0, FreeCurves = 1, ModelData = 2 };
    using DelimiterPair = FixedText<100>[2];
    const DelimiterPair& delimiters(TextRoad road) const { return m_delimiters[static_cast<size_t>(road)]; }
    // The header and value delimiters of a road, each cut to its field; the
    // paste's stay as they are.
    void SetDelimiters(TextRoad road, std::string_view header, std::string_view values);
    // The other settings of the free-curve import.
    FreeCurveImportOptions& freeCurveImport() { return m_freeCurveImport; }
    const FreeCurveImportOptions& freeCurveImport() const { return m_freeCurveImport; }

    // The defaults file: where it lies, and whether a program default was
    // changed so that it is written on exit.
    const std::string& defaultsFilePath() const { return m_defaultsFilePath; }
    void setDefaultsFilePath(std::string path) { m_defaultsFilePath = std::move(path); }
    bool writeDefaultsOnExit() const { return m_writeDefaultsOnExit != 0; }
    void setWriteDefaultsOnExit(bool write) { m_writeDefaultsOnExit = write ? 1 : 0; }

    // The template of the view state of a new array window.
    const ARRAYVIEWDATA& arrayViewTemplate() const { return m_arrayViewTemplate; }
    // New project calculation options: new array windows take their
    // recalculate-after-editing word.
    void SetArrayViewRecalculation(const CalcOptions& options)
    {
        SetArrayViewWordFromCalcOptions(m_arrayViewTemplate, options);
    }

private:
    void StoreSettings(SettingCopy copy, const DefaultSettings& settings);

    // Indexed by SettingCopy unless noted.
    FixedText<100> m_delimiters[3][2] = {}; // by TextRoad
    FreeCurveImportOptions m_freeCurveImport;
    PRGVIEWDATA m_importOptions[3];      // project, program default, built-in
    int32_t m_curveIdOptions[3][3] = {}; // [option][copy]
    double m_timeMultiplier[3] = {};
    AXISOPTIONS m_axisDefaults[2][3];       // [AxisGraphKind][copy]
    FixedText<200> m_axisTitles[2][3] = {}; // [time, coordinate][copy]
    GraphFontBlock m_graphFonts[2][3];      // [GraphFontKind][copy]
    CalcOptions m_calcOptions[3];
    FixedText<30> m_numberFormat[3] = {};            // the project's number formats
    FixedText<30> m_numberFormatDefaults[3][2] = {}; // [format][built-in, program default]
    int32_t m_infoFontSize[3] = {};                  // project, program default, built-in
    int32_t m_infoPlacement[3] = {};                 // project, program default, built-in
    int32_t m_writeDefaultsOnExit = 0;
    std::string m_defaultsFilePath;
    ARRAYVIEWDATA m_arrayViewTemplate;
};

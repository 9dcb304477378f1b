/*
 * Connects the language choice and the defaults file to the application's state at start and exit.
 * ReadApplicationDefaults() stores the file path in the settings, and
 * WriteApplicationSettingsFiles() later writes to that same path, so the reading step has to come
 * first.
 */
#include "core/AppSettingsFiles.h"

#include <algorithm>
#include <iterator>

#include "core/AppSettings.h"
#include "core/BuildDate.h"
#include "core/ProgramVersion.h"

void ChooseApplicationLanguage(LanguageState& language, HOSTSERVICES& services,
                               const platform::ProgramLocation& program,
                               const FirstStartLanguageDialog& firstStartDialog)
{
    language = ChooseLanguageAtStart(program, SettingsFolder(program), firstStartDialog);
    // Codes have at most three characters.
    const std::string code = language.languageCode.substr(0, sizeof services.languageCode - 1);
    // Clearing the whole field first leaves a terminator after the code, which was cut to one less
    // than the field, and no remains of an earlier, longer code.
    std::fill(std::begin(services.languageCode), std::end(services.languageCode), '\0');
    std::copy(code.begin(), code.end(), services.languageCode);
}

void ReadApplicationDefaults(AppSettings& settings, const platform::ProgramLocation& program)
{
    settings.setDefaultsFilePath(SettingsFilePath(SettingsFolder(program), program, ".defaults"));
    // When no defaults are returned, the program default copy keeps what it held, which after
    // construction is the built-in values.
    if (std::optional<DefaultSettings> defaults =
            ReadDefaultsFile(settings.defaultsFilePath(), settings.Settings(SettingCopy::BuiltIn)))
        settings.SetSettings(SettingCopy::ProgramDefault, *defaults);
}

void WriteApplicationSettingsFiles(const LanguageState& language, const AppSettings& settings,
                                   const ProgramBuild& build)
{
    WriteLanguageFileOnExit(language);
    // The flag concerns the defaults file alone; the language file has already had its turn above.
    if (!settings.writeDefaultsOnExit())
        return;
    const DefaultsFileWriter writer{{kProgramVersion[0], kProgramVersion[1], kProgramVersion[2], kProgramVersion[3]},
                                    build.buildDate,
                                    build.buildRevision};
    WriteDefaultsFileOnExit(settings.defaultsFilePath(), writer, settings.Settings(SettingCopy::ProgramDefault),
                            settings.Settings(SettingCopy::BuiltIn));
}

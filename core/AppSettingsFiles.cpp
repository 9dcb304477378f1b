#include "core/AppSettingsFiles.h"

#include "core/AppSettings.h"
#include "core/BuildDate.h"
#include "core/ProgramVersion.h"

void ChooseApplicationLanguage(LanguageState& language, const platform::ProgramLocation& program,
                               const FirstStartLanguageDialog& firstStartDialog)
{
    language = ChooseLanguageAtStart(program, SettingsFolder(program), firstStartDialog);
}

void ReadApplicationDefaults(AppSettings& settings, const platform::ProgramLocation& program)
{
    settings.setDefaultsFilePath(SettingsFilePath(SettingsFolder(program), program, ".defaults"));
    if (std::optional<DefaultSettings> defaults =
            ReadDefaultsFile(settings.defaultsFilePath(), settings.Settings(SettingCopy::BuiltIn)))
        settings.SetSettings(SettingCopy::ProgramDefault, *defaults);
}

void WriteApplicationSettingsFiles(const LanguageState& language, const AppSettings& settings,
                                   const ProgramBuild& build)
{
    WriteLanguageFileOnExit(language);
    if (!settings.writeDefaultsOnExit())
        return;
    const DefaultsFileWriter writer{{kProgramVersion[0], kProgramVersion[1], kProgramVersion[2], kProgramVersion[3]},
                                    build.buildDate,
                                    build.buildRevision};
    WriteDefaultsFileOnExit(settings.defaultsFilePath(), writer, settings.Settings(SettingCopy::ProgramDefault),
                            settings.Settings(SettingCopy::BuiltIn));
}

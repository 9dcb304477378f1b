/*
 * Moves the editor options between the dialog's struct and the copies of the settings: the
 * project's values are read for showing, the built-in ones for a reset, and the choices are
 * written to the project and, on request, to the program defaults.
 */
#include "frame/InformationEditorOptions.h"

#include "core/AppSettings.h"

namespace frame {

namespace {

InformationEditorOptions OptionsOf(const AppSettings& settings, SettingCopy copy)
{
    const DefaultSettings values = settings.Settings(copy);
    // Nothing stored feeds `newProjects`, so it starts off each time.
    return {values.infoFontSize, values.infoPlacement != 0, false};
}

void Store(AppSettings& settings, SettingCopy copy, const InformationEditorOptions& options)
{
    // Starts from the whole stored record, so that SetSettings puts the other settings back
    // unchanged.
    DefaultSettings values = settings.Settings(copy);
    if (options.fontSize > 0)
        values.infoFontSize = options.fontSize;
    values.infoPlacement = options.remember ? 1 : 0;
    settings.SetSettings(copy, values);
}

} // namespace

InformationEditorOptions CurrentInformationEditorOptions(const AppSettings& settings)
{
    return OptionsOf(settings, SettingCopy::Project);
}

InformationEditorOptions ResetInformationEditorOptions(const AppSettings& settings,
                                                       const InformationEditorOptions& shown)
{
    InformationEditorOptions options = OptionsOf(settings, SettingCopy::BuiltIn);
    // OptionsOf gives false here, so the choice shown is carried over by hand.
    options.newProjects = shown.newProjects;
    return options;
}

void ApplyInformationEditorOptions(AppSettings& settings, const InformationEditorOptions& options)
{
    Store(settings, SettingCopy::Project, options);
    if (!options.newProjects)
        return;
    Store(settings, SettingCopy::ProgramDefault, options);
    settings.setWriteDefaultsOnExit(true);
}

} // namespace frame

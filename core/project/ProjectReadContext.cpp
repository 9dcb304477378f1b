/*
 * Gathers the starting values for reading a project file from a freshly constructed AppSettings,
 * and packs text import settings into the form a project stores.
 */
#include "core/project/ProjectReadContext.h"

#include <algorithm>

#include "core/AppSettings.h"
#include "core/ProgramVersion.h"

ProjectReadContext BuiltInReadContext()
{
    const AppSettings settings;
    ProjectReadContext context;
    std::copy(std::begin(kProgramVersion), std::end(kProgramVersion), context.programVersion.begin());
    context.project = settings.Settings(SettingCopy::BuiltIn);
    // Copied from `project`, so that must be filled first.
    context.builtInProgramWindows = context.project.importOptions;
    context.arrayViewTemplate = settings.arrayViewTemplate();
    context.textExchange = TextExchangeOf(settings);
    return context;
}

TextExchangeOptions TextExchangeOf(const AppSettings& settings)
{
    TextExchangeOptions options;
    // `line` runs on across both roads: free curves fill the first slots, model data the next, the
    // order in which RestoreTextExchange takes them back.
    size_t line = 0;
    for (AppSettings::TextRoad road : {AppSettings::TextRoad::FreeCurves, AppSettings::TextRoad::ModelData})
        for (const FixedText<100>& set : settings.delimiters(road))
            options.delimiters[line++] = std::string(FixedTextView(set));
    options.importOptions = {settings.freeCurveImport().skipLines, settings.freeCurveImport().reserved};
    return options;
}

#include "core/AppSettingsFiles.h"

#include "core/GraphApp.h"
#include "core/ProgramVersion.h"

#include <algorithm>

LanguageState LanguageStateOf(const CGraphApp& app)
{
    LanguageState state;
    state.languageCode = std::string(FixedTextView(app.m_languageCode));
    state.languageName = app.m_languageName;
    state.languageMenuText = app.m_languageMenuText;
    state.nextLanguage = std::string(FixedTextView(app.m_nextLanguage));
    state.rewriteLanguageFile = app.m_rewriteLanguageFile != 0;
    state.langFilePath = app.m_langFilePath;
    state.resources = app.m_hResources;
    state.languages.entries.clear();
    const size_t count = std::min(app.m_languages.codes.size(), app.m_languages.names.size());
    for (size_t i = 0; i < count; ++i)
        state.languages.entries.push_back({app.m_languages.codes[i], app.m_languages.names[i]});
    return state;
}

void StoreLanguageState(const LanguageState& state, CGraphApp& app)
{
    SetFixedText(app.m_languageCode, state.languageCode);
    app.m_languageName = state.languageName;
    app.m_languageMenuText = state.languageMenuText;
    SetFixedText(app.m_nextLanguage, state.nextLanguage);
    app.m_rewriteLanguageFile = state.rewriteLanguageFile ? 1 : 0;
    app.m_langFilePath = state.langFilePath;
    app.m_hResources = state.resources;
    app.m_languages.count = static_cast<int32_t>(state.languages.count());
    app.m_languages.codes.clear();
    app.m_languages.names.clear();
    for (const LanguageEntry& entry : state.languages.entries) {
        app.m_languages.codes.push_back(entry.code);
        app.m_languages.names.push_back(entry.name);
    }
}

void ChooseApplicationLanguage(CGraphApp& app, const ProgramLocation& program,
                               const FirstStartLanguageDialog& firstStartDialog)
{
    StoreLanguageState(ChooseLanguageAtStart(program, SettingsFolder(program), firstStartDialog), app);
}

void ReadApplicationDefaults(CGraphApp& app, const ProgramLocation& program)
{
    app.m_defaultsFilePath = SettingsFilePath(SettingsFolder(program), program, ".defaults");
    if (std::optional<DefaultSettings> defaults =
            ReadDefaultsFile(app.m_defaultsFilePath, app.Settings(SettingCopy::BuiltIn)))
        app.SetSettings(SettingCopy::ProgramDefault, *defaults);
}

void WriteApplicationSettingsFiles(const CGraphApp& app)
{
    WriteLanguageFileOnExit(LanguageStateOf(app));
    if (!app.m_writeDefaultsOnExit)
        return;
    const DefaultsFileWriter writer{{kProgramVersion[0], kProgramVersion[1], kProgramVersion[2], kProgramVersion[3]},
                                    app.m_buildDate,
                                    app.m_buildRevision};
    WriteDefaultsFileOnExit(app.m_defaultsFilePath, writer, app.Settings(SettingCopy::ProgramDefault),
                            app.Settings(SettingCopy::BuiltIn));
}

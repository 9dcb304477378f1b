#include "app/StartupSteps.h"

#include "core/GraphApp.h"

void ChooseUserInterfaceLanguage(CGraphApp& app, const std::string& /*programPath*/)
{
    // The language file and the language libraries are read here once the
    // language choice is wired (core/LanguageChoice.h). Until then the
    // built-in English is in force.
    SetFixedText(app.m_languageCode, "EN");
    app.m_languageName = "English";
    app.m_languageMenuText = "Language";
    app.m_hResources = nullptr;
}

void ReadProgramDefaultsFile(CGraphApp& /*app*/)
{
    // The defaults file is read and verified here once it is wired
    // (core/DefaultsFile.h); the program defaults keep their built-in values.
}

void WriteSettingsFiles(CGraphApp& app)
{
    // Language file and defaults file are written here once they are wired;
    // with the built-in English and defaults neither needs writing.
    (void)app;
}

#pragma once
#include "core/DefaultsFile.h"
#include "core/LanguageChoice.h"

class CGraphApp;

// The start-up and exit steps of the language file and the defaults file on
// the application object's members. Both files lie in SettingsFolder(program).

// The language members of `app` as one record, and back.
LanguageState LanguageStateOf(const CGraphApp& app);
void StoreLanguageState(const LanguageState& state, CGraphApp& app);

// Start-up: chooses the language (the language file, on the first start the
// dialog) and makes its texts the ones in force; the next language is the one
// in force.
void ChooseApplicationLanguage(CGraphApp& app, const ProgramLocation& program,
                               const FirstStartLanguageDialog& firstStartDialog);

// Start-up, after the language: finds the defaults file (its path goes to
// m_defaultsFilePath), reads and verifies it into the program defaults.
void ReadApplicationDefaults(CGraphApp& app, const ProgramLocation& program);

// Exit: writes the language file when a language was chosen for the next
// start or the file is to be rewritten, then the defaults file when a program
// default was written during the run.
void WriteApplicationSettingsFiles(const CGraphApp& app);

#pragma once
#include "core/DefaultsFile.h"
#include "core/LanguageChoice.h"
#include "interface/PluginInterface.h"

class AppSettings;
struct ProgramBuild;

// The start-up and exit steps of the language file and the defaults file.
// Both files lie in SettingsFolder(program).

// Start-up: chooses the language (the language file, on the first start the
// dialog) and makes its texts the ones in force; the next language is the one
// in force. The model's services carry its code to the model and to the
// parameter editor.
void ChooseApplicationLanguage(LanguageState& language, HOSTSERVICES& services,
                               const platform::ProgramLocation& program,
                               const FirstStartLanguageDialog& firstStartDialog);

// Start-up, after the language: finds the defaults file (its path goes to the
// settings), reads and verifies it into the program defaults.
void ReadApplicationDefaults(AppSettings& settings, const platform::ProgramLocation& program);

// Exit: writes the language file when a language was chosen for the next
// start or the file is to be rewritten, then the defaults file (with the
// program's version and build) when a program default was written during the
// run.
void WriteApplicationSettingsFiles(const LanguageState& language, const AppSettings& settings,
                                   const ProgramBuild& build);

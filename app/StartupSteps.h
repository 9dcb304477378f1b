#pragma once
#include <string>

class CGraphApp;

// Steps of start-up and shut-down whose full form comes with later work. Each
// keeps the program in the state the full step leaves when it finds nothing:
// the built-in English, the built-in defaults.

// Chooses the user interface language and loads its texts. For now: English.
void ChooseUserInterfaceLanguage(CGraphApp& app, const std::string& programPath);
// Finds, reads and verifies the defaults file into the program defaults. For
// now the program defaults stay the built-in values.
void ReadProgramDefaultsFile(CGraphApp& app);
// Writes the language file and the defaults file when they need it. For now
// nothing needs writing.
void WriteSettingsFiles(CGraphApp& app);

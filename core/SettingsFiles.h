#pragma once
#include "platform/NoCase.h"
#include "platform/ProgramLocation.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Where the program keeps its two settings files (the language file and the
// defaults file) and how it reads and replaces them.
//
// The files live next to the program. When the program folder cannot be
// written (an installed program), they live in the user's configuration
// folder instead: $XDG_CONFIG_HOME/Curvidor, or ~/.config/Curvidor.

// The folder (with trailing '/') that holds the settings files: the program
// folder when it can be written, else the user's configuration folder.
std::string SettingsFolder(const platform::ProgramLocation& program);
// The user's configuration folder for the program, with trailing '/'.
std::string UserSettingsFolder(std::string_view applicationName);

// The path of a settings file with `extension` (".lang", ".defaults") in
// `folder`: named after the application when that file exists; else after the
// program file when its name differs and that file exists; else after the
// application (where a new file will be written).
std::string SettingsFilePath(const std::string& folder, const platform::ProgramLocation& program,
                             std::string_view extension);

// Replaces the file at `path` with `bytes`: writes a sibling temporary file and
// renames it over the old one, so a failed write leaves the old file intact.
// Creates missing parent folders. A file that exists but may not be written is
// left alone. False when anything fails.
bool ReplaceFileContents(const std::string& path, std::string_view bytes);

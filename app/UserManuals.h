#pragma once
// The Help menu's manuals: the program's own ("Curvidor user manual") and
// the one the loaded model names. A manual lies in the program folder's
// "Documentation/<language code>/", or in "Documentation/EN/" when the
// language in force has none; the first of those that opens is shown by the
// desktop's viewer, else the user is told the file could not be opened.
#include <functional>
#include <string>
#include <vector>

namespace manuals {

// Asks the desktop to show the file at `path`; false when it cannot.
using OpenFile = std::function<bool(const std::string& path)>;

// The places, in order and without repeats, where manual `fileName` is
// looked for. A name that is no plain file name (empty, "." or "..", or
// holding a '/') has none: the texts that name manuals come from language
// tables and plug-ins and must not lead out of the documentation folders.
std::vector<std::string> ManualPlaces(const std::string& programFolder, const std::string& languageCode,
                                      const std::string& fileName);

// Opens manual `fileName` from the first of its places that is a regular
// file and opens; otherwise shows "File "%s" could not be opened for
// reading." over `owner`. True when a manual opened.
bool OpenManual(const std::string& programFolder, const std::string& languageCode, const std::string& fileName,
                const OpenFile& open, void* owner);

// The file name of the program's own manual in the language in force.
std::string ProgramManualName();

} // namespace manuals

#pragma once
// The Help menu's manuals: the program's own ("Curvidor user manual") and
// the one the loaded model names. A manual lies in the program folder's
// "Documentation/<language code>/", or in "Documentation/EN/" when the
// language in force has none; the first of those that is a file is shown by
// the desktop's viewer. When there is none, or the desktop cannot show it
// (no viewer), the user is told the file could not be opened.
#include <functional>
#include <string>
#include <vector>

namespace manuals {

// Asks the desktop to show the file at `path`; `failed` runs when it cannot,
// at once or once the desktop's opener has given up.
using OpenFile = std::function<void(const std::string& path, std::function<void()> failed)>;
// The window a message is shown over, asked when the message comes.
using Owner = std::function<void*()>;

// The places, in order and without repeats, where manual `fileName` is
// looked for. A name that is no plain file name (empty, "." or "..", or
// holding a '/') has none: the texts that name manuals come from language
// tables and plug-ins and must not lead out of the documentation folders.
std::vector<std::string> ManualPlaces(const std::string& programFolder, const std::string& languageCode,
                                      const std::string& fileName);

// Hands manual `fileName` to the desktop from the first of its places that is
// a regular file. "File "%s" could not be opened for reading." is shown over
// `owner` with the file name when there is none, and with the path of the
// file when the desktop cannot show it. False when there was none.
bool OpenManual(const std::string& programFolder, const std::string& languageCode, const std::string& fileName,
                const OpenFile& open, const Owner& owner);

// The file name of the program's own manual in the language in force.
std::string ProgramManualName();

} // namespace manuals

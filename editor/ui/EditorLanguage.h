#pragma once
// The editor's language: its own table of the language Curvidor uses, found
// next to the program by the program's loader, with the editor's button texts
// (strings 6 to 9) serving the shared message boxes.
#include <string>

namespace editor {

// The editor's texts in the built-in English: its own over those it shares
// with Curvidor's frame (its title, string 57344, among them), and its title
// on the message boxes shown without a caption.
void UseEditorTexts();

// Loads the table of `code` for the program at `programPath` and makes it
// the active language; English needs none. On failure the loader's message
// is shown and English stays. Returns the code in force.
std::string LoadEditorLanguage(const std::string& code, const std::string& programPath);

} // namespace editor

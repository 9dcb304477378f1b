#pragma once
#include <string>

namespace editor {

// The editor's own message boxes: the program's title as caption unless one
// is given, and the buttons labelled from the editor's language table while
// one is loaded, over `owner` when given. Returns the answer (platform::answer).
int ShowEditorMessage(const std::string& text, unsigned type, const std::string& caption = {}, void* owner = nullptr);

} // namespace editor

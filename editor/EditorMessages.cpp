#include "editor/EditorMessages.h"

#include "platform/MessageBox.h"
#include "platform/StringTable.h"

namespace editor {

int ShowEditorMessage(const std::string& text, unsigned type, const std::string& caption, void* owner)
{
    platform::MessageBoxRequest request;
    request.owner = owner;
    request.text = text;
    request.caption = caption;
    request.type = type;
    request.relabelButtons = platform::languageStrings() != nullptr;
    return platform::showMessageBox(std::move(request));
}

} // namespace editor

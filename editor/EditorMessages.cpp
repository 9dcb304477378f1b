/*
 * Packs its arguments into one platform message box request, passes an empty caption on as it is,
 * and returns the answer.
 */
#include "editor/EditorMessages.h"

#include "platform/MessageBox.h"

namespace editor {

int ShowEditorMessage(const std::string& text, unsigned type, const std::string& caption, void* owner)
{
    platform::MessageBoxRequest request;
    request.owner = owner;
    request.text = text;
    request.caption = caption;
    request.type = type;
    return platform::showProgramMessageBox(std::move(request));
}

} // namespace editor

/*
 * Fills one message box request with texts looked up by the identifiers of CoreStrings.h and shows
 * it; any nonzero `fragmentation`, not just 1, selects the longer text.
 */
#include "core/ClipboardError.h"

#include "core/CoreStrings.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

void ShowClipboardError(void* owner, int fragmentation)
{
    platform::MessageBoxRequest request;
    request.owner = owner;
    request.text =
        platform::loadString(fragmentation != 0 ? coreString::CopyingErrorFragmentation : coreString::CopyingError);
    request.caption = platform::loadString(coreString::ApplicationName);
    request.type = platform::mb::IconExclamation;
    request.relabelButtons = true;
    platform::showMessageBox(std::move(request));
}

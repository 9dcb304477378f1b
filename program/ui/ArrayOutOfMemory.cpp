/*
 * Loads caption and text by number and shows them in an error box with one OK button over `owner`.
 */
#include "program/ui/ArrayOutOfMemory.h"

#include "frame/MessageBoxes.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "program/ArrayStrings.h"
#include "tables/GridStrings.h"

void ShowArrayOutOfMemory(QWidget* owner, uint32_t text)
{
    // Both tables register first, since `text` may stand in either.
    tables::RegisterGridStrings();
    program::RegisterArrayStrings();
    const std::string caption = platform::loadString(tables::ids::OutOfMemoryCaption);
    frame::ShowMessageBox(platform::languageStrings().get(), owner, platform::loadString(text), caption.c_str(),
                          platform::mb::Ok | platform::mb::IconStop);
}

/*
 * Builds the title dialog's caption from the string table and cuts typed text down to a one-line
 * name.
 */
#include "graph/GraphTitleEntry.h"

#include "graph/GraphStrings.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

namespace {

constexpr size_t kLongestTitle = 499;

} // namespace

std::string GraphTitleCaption(int32_t windowNumber)
{
    RegisterGraphStrings();
    return platform::formatText(platform::loadString(graphString::GraphTitleCaption), {windowNumber + 1});
}

std::string GraphTitleFromEntry(const std::string& typed)
{
    // Without a line break find_first_of gives npos, and substr keeps the whole text.
    std::string line = typed.substr(0, typed.find_first_of("\r\n"));
    if (line.size() > kLongestTitle)
        line.resize(kLongestTitle);
    return line;
}

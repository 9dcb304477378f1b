#include "frame/DialogStrings.h"

#include "platform/StringTable.h"

#include <mutex>

namespace frame {

namespace {

const platform::StringEntry kDialogStrings[] = {
    {2863, "Reset window dimensions"},
    {2411, "A line can not be longer than %d characters."},
};

} // namespace

void RegisterDialogStrings()
{
    static std::once_flag once;
    std::call_once(once, [] { platform::addBuiltInStrings(kDialogStrings); });
}

} // namespace frame

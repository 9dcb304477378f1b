#include "editor/ChangeMarks.h"

namespace editor {

namespace {

// Raises the keyed codes from `weakestRaised` down to -99 (and 0) to `to`,
// and the set-change codes below `to` - 100 (and -100) to `to` - 100.
int32_t Raise(int32_t code, int32_t to, int32_t weakestRaised)
{
    if (code == 0 || (code <= weakestRaised && code >= -99))
        return to;
    if (code == -100 || code < to - 100)
        return to - 100;
    return code;
}

} // namespace

int32_t MarkValueChange(int32_t code)
{
    return Raise(code, -6, -7);
}

int32_t MarkPartialChange(int32_t code, int32_t pageCode)
{
    return Raise(code, pageCode, pageCode - 1);
}

int32_t MarkStructuralChange(int32_t code)
{
    return Raise(code, -1, -2);
}

int32_t MarkSetChange(int32_t code)
{
    return code >= -99 && code <= 0 ? code - 100 : code;
}

} // namespace editor

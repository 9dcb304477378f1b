#pragma once
// The call of a subroutine as the subroutine list inserts it into a program
// editor: its name and a blank for each formal parameter, "loc( )" for an
// array or function parameter ("name( , loc( ), )"), with the caret placed
// at the first parameter.
#include <string>
#include <string_view>

#include "formula/FuncArgInfo.h"

namespace frame {

struct CallSkeleton {
    std::string text;
    // Where the caret goes, counted from the insertion point.
    int caretOffset = 0;
};

// `name` is the subroutine's; at most 50 characters of it are used.
CallSkeleton BuildCallSkeleton(std::string_view name, const formula::FUNCARGINFO& formals);

// The caret's column after the skeleton was inserted at `insertionColumn`:
// never beyond column 255.
int CaretColumnAfter(const CallSkeleton& skeleton, int insertionColumn);

} // namespace frame

/*
 * Builds the text of a subroutine call from its name and formal parameters and works out where the
 * caret goes. Text and caret offset use the same shortened name, so they agree for long names too.
 */
#include "frame/CallSkeleton.h"

#include <algorithm>

#include "formula/Opcodes.h"
#include "platform/TextFormat.h"

namespace frame {

namespace {

constexpr size_t kLongestName = 50;
constexpr int kLastCaretColumn = 255;

} // namespace

CallSkeleton BuildCallSkeleton(std::string_view name, const formula::FUNCARGINFO& formals)
{
    const std::string_view shownName = name.substr(0, std::min(name.size(), kLongestName));
    const std::string reference = platform::formatText("%s( )", {formula::opcodeName(formula::OpLoc)});
    CallSkeleton skeleton;
    skeleton.text = std::string(shownName) + "(";
    const int count = formals.formalCount();
    for (int i = 0; i < count; ++i) {
        const bool byReference = formals.signatures[static_cast<size_t>(i)] != formula::kFormalValue;
        // A value formal is one blank; a reference gets a blank only after a comma, so a leading
        // one gives "name(loc( )".
        if (i > 0 || !byReference)
            skeleton.text += ' ';
        if (byReference)
            skeleton.text += reference;
        if (i + 1 < count)
            skeleton.text += ',';
    }
    skeleton.text += ')';
    // Just after the first blank, or after the blank inside the first "loc( ".
    const bool firstByReference = count > 0 && formals.signatures[0] != formula::kFormalValue;
    // For "sub" this is 5, or 9 with a reference first, the 4 being the length of "loc(". Without
    // formals, 5 is just behind "sub()".
    skeleton.caretOffset = static_cast<int>(shownName.size()) + 2 + (firstByReference ? 4 : 0);
    return skeleton;
}

int CaretColumnAfter(const CallSkeleton& skeleton, int insertionColumn)
{
    return std::min(insertionColumn + skeleton.caretOffset, kLastCaretColumn);
}

} // namespace frame

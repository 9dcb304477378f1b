#pragma once
// The paste protocol of the workspace's object lists (parameters,
// subroutines, user library functions, arrays): each pasted record's name is
// checked; an accepted name is inserted, a clash with an object of the same
// list asks the overwrite prompt, whose "Yes to All" and "No to All" answer
// the later clashes the same way, and any other refusal is reported. The
// soft conflicts of the accepted names are listed at the end.
#include "program/IdentifierRules.h"

#include <functional>
#include <string>
#include <vector>

namespace program {

// The overwrite prompt's answers.
enum OverwriteAnswer {
    OverwriteCancel = 2,
    OverwriteYes = 3,
    OverwriteYesToAll = 4,
    OverwriteNo = 5,
    OverwriteNoToAll = 6
};

class PasteProtocol {
public:
    enum class Step {
        Insert,  // the name was accepted (as check.name): insert the record
        Replace, // replace the object at check.position
        Skip,    // leave the record out without a word
        Warn,    // leave it out with RefusalMessage
        Stop,    // end the paste; what was pasted stays
    };

    // What becomes of a record whose name got `check` in a list of
    // `listSize` objects; `askOverwrite` runs the overwrite prompt for a
    // clash with an object of the list and gives its answer.
    Step Next(const IdentifierCheck& check, int listSize, const std::function<int()>& askOverwrite);

    // The soft conflicts of the names accepted so far.
    const std::vector<IdentifierConflict>& conflicts() const { return m_conflicts; }

    // The warning for a refused record named `name`.
    static std::string RefusalMessage(const IdentifierCheck& check, const std::string& name);

private:
    bool m_yesToAll = false;
    bool m_noToAll = false;
    std::vector<IdentifierConflict> m_conflicts;
};

} // namespace program

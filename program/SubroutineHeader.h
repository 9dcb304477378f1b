#pragma once
// The header of a subroutine as its name dialog checks it on OK: the name,
// then the formal parameters line by line; on success the formal-parameter
// descriptor and the names of other objects the new names coincide with.
#include "formula/FuncArgInfo.h"
#include "program/IdentifierRules.h"

#include <string>
#include <vector>

namespace program {

struct SubroutineHeaderCheck {
    enum Field { None, Name, Formals };
    Field refused = None; // the field whose text was refused
    std::string message;  // why
    int line = 0;         // of the formal parameters, when they were refused
    std::string name;     // the accepted name
    formula::FUNCARGINFO arguments;
    std::vector<IdentifierConflict> conflicts;
};

// `index`: the subroutine's own place in `names.subroutines`, so that its
// own name is no clash.
SubroutineHeaderCheck CheckSubroutineHeader(const std::string& name, const std::string& formals, int index,
                                            const NameSpaces& names);

} // namespace program

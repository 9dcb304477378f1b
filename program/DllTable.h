#pragma once
// The project's table of user library functions: declarations bound to
// library files and exports, the list lines that show them, and Apply, which
// puts a working list of declarations into the project's table. Libraries
// are loaded by their canonical absolute paths only; a declaration whose
// library or export is not found stays in the table unbound.
#include "core/FormulaData.h"
#include "program/DllFunctionBlock.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace program {

// One declaration with what binding it found.
struct BoundDeclaration {
    DllDeclaration declaration;
    formula::UserFunction function; // address null when not bound
    std::optional<platform::FileIdentity> file;

    bool bound() const { return function.address != nullptr; }
};

// Whether the libraries at these canonical paths may be loaded (loading runs
// their code); with `ask`, the user may be asked about them. Null: every
// library may.
using LibraryPermission = std::function<bool(const std::vector<std::string>& canonicalPaths, bool ask)>;

// Loads the declaration's library, when `permission` allows it, and
// resolves its export; else the declaration stays unbound.
BoundDeclaration BindDeclaration(const DllDeclaration& declaration, const LibraryPermission& permission = {},
                                 bool ask = false);

// The list line of entry `number` (1-based): "%d\t%s:  %s (%d), %s" of the
// number, the name in programs, the exported name, the argument count and
// the path, with " (???)" after the name of an unbound entry.
std::string DllListLine(int number, const BoundDeclaration& entry);

// The declarations of the project's table.
std::vector<DllDeclaration> DeclarationsOf(const DllFunctions& table);

// Apply: with `unappliedChanges`, or when a library file of the table was
// replaced or removed since it was bound (device, inode, modification), the
// table is bound anew from `working`: every library is released first, so a
// replaced file is loaded again. `permission` is asked once about all the
// libraries; those it refuses stay unbound. Returns whether the table
// changed; the caller then compiles the programs anew.
bool ApplyDllFunctions(DllFunctions& table, const std::vector<DllDeclaration>& working, bool unappliedChanges,
                       const LibraryPermission& permission = {});

// Rounds a typed argument count to the nearest integer, halves upward.
int RoundArgumentCount(double typed);

// The prototype hint and the call example of the definition dialog.
std::string DllPrototypeHint(int argumentCount);
std::string DllCallExample(const std::string& programName, int argumentCount);

} // namespace program

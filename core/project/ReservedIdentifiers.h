#pragma once
// Names in an older project that later versions of the language took for
// their own built-ins: the user's objects that bear them are renamed (the
// built-in name, an underscore and a number) so that the project compiles
// as before, and the caller lists the built-in names concerned.
#include <vector>

#include "core/ReservedNames.h"
#include "core/project/ProjectImage.h"

// Renames, in `image` read from a file of image.header.writer, the last
// subroutine, array, global parameter and library function (by the name
// programs call it) and, in each formula and subroutine, the last local
// parameter that bears a name reserved since that file's version (compared
// ignoring case). Returns the reserved names for which something was renamed.
std::vector<ReservedName> RenameReservedIdentifiers(ProjectImage& image, const ReservedSinceTables& tables);

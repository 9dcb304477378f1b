#pragma once
#include "core/LanguageList.h"
#include "platform/ProgramLocation.h"

// The languages whose tables are found next to the program: English first,
// then each code of a language folder (Resources/<code>/ and <code>/) and each
// code of a table file named "<base>_<code>_resources.lang-table" (in
// Resources/ and the program folder) whose table passes the checks, the bases
// being the application's name and the program file's name. Codes have 1 to 3
// characters and no blank or underscore; each is listed once.
LanguageList ScanAvailableLanguages(const platform::ProgramLocation& program);

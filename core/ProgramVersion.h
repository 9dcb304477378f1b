#pragma once
#include <cstdint>

// The program's version a.b.c.d. A model plug-in is accepted when its fourth
// number equals the third; the project files and the defaults file carry it.
inline constexpr int32_t kProgramVersion[4] = {1, 21, 4, 4};

#pragma once
// A project whose formulas follow the time, made by the running program as a
// user makes one and saved by its own writer: the bundled model's run to
// 1e-5 s (101 stored times) shown in a graph of time functions, whose X axis
// moves with the current time, and two of coordinate functions, with eight
// formulas that read the model's data at the current time, an integral and
// loops over the stored times among them, so that nearly every step of the
// time bar's animation computes them again.
#include <string>

class CGraphApp;
class CCurvidorProgram;

// Builds the project in the program's empty project (one graph of time
// functions, as New leaves it) with the bundled model (beside this program,
// or `library`), saves it as `path` and leaves it open with its graph of time
// functions active. Returns what went wrong, empty when it was saved.
std::string MakePlayingProject(CGraphApp& app, CCurvidorProgram& program, const std::string& path,
                               const std::string& library = {});

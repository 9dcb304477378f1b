#pragma once
// Two projects with a bit of everything a user's project holds, made by the
// running program and saved by its own writer into the sandbox before the
// walk starts, so that the walk opens, saves and closes such projects over
// each other: the bundled model's short run shown in a graph of time
// functions and one of coordinate functions, a text label, a report in the
// information window, a global parameter, a subroutine and a formula with a
// local parameter in their windows, and the programming tools shown.
#include <string>
#include <vector>

class CGraphApp;
class CCurvidorProgram;
class CGraphView;

namespace frame {
class CMainFrame;
}

// Builds and saves "rich-a.kpf" and "rich-b.kpf" in `folder`, then leaves
// the program with the second one open. Returns what went wrong, empty when
// both were saved.
std::string MakeRichProjects(CGraphApp& app, CCurvidorProgram& program, const std::string& folder);

// What the walk's projects are made with: the bundled model (beside this
// program, or `library`) loaded and run to `finalTime` with its defaults but
// for the `parameters` ("NAME=value"; what went wrong, empty when it ran),
// and a graph made the active window.
std::string RunBundledModel(CGraphApp& app, double finalTime, const std::string& library = {},
                            const std::vector<std::string>& parameters = {});
void ActivateGraph(frame::CMainFrame& frame, CGraphView& view);

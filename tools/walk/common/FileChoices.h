#pragma once
// What a walk answers in a file dialog, whichever way it gives the answer: a
// file of the sandbox that the dialog's filter offers (the fixture projects,
// what the walk saved, good and bad text files) or the program's own model
// and editor, a new name there to save under, or a folder of the sandbox.
// The walk never leaves the sandbox.
#include <string>
#include <vector>

class WalkRandom;
class WalkSandbox;

namespace walk_files {

enum class Asked { Open, Save, Folder };

// The file patterns of a filter as a file dialog shows it: "Projects
// (*.kpf)" gives "*.kpf"; a filter without patterns gives "*".
std::vector<std::string> FilterPatterns(const std::string& filter);

// The path to answer with. `programFolder` holds the model and the editor,
// which an Open answers with `programPercent` times in a hundred where the
// filter offers them, else as one file among all.
std::string ChoosePath(WalkRandom& random, const WalkSandbox& sandbox, Asked asked, const std::string& filter,
                       const std::string& programFolder, int programPercent = 0);

} // namespace walk_files

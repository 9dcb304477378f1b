#pragma once
// The project image of the live project, for saving. Every section whose
// state the program's core holds is taken from the parts; the sections the
// layers above hold are the caller's: the windows (graphs, information and
// program windows), the time bar and its animation, and the fitting state
// (analysis::CaptureFitState). Sections nothing holds stay as they are in
// the image the caller passes, which is the image of the file the project
// was read from (or that of a new project), so they are written back
// unchanged.
#include <string>

#include "core/project/ProjectImage.h"
#include "core/project/ProjectParts.h"

// Fills `image` for saving to `projectPath`. The model data are not in the
// image; they stream from the store (ModelStoreSource). A running simulation
// must have been stopped.
void CaptureProjectImage(ProjectParts& parts, const std::string& projectPath, ProjectImage& image);

// The image of a project that was never saved: the sections a file read into
// a new project would have.
ProjectImage NewProjectImage();

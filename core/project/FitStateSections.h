#pragma once
// The fitting state as the project file keeps it (sections M1 to M5), each
// field placed once for both ways: the sections of the live state for
// saving, and the state the sections of a file describe, unchecked (the
// fitting checks it against the opened project, analysis/FitStateRestore).
// Between runs the engine's working values travel too, so a stopped or
// finished fit continues after the project was saved and opened again.
#include <cstddef>

#include "core/FitRecords.h"
#include "core/project/ProjectImage.h"

// The sections of `state`; M1 holds `globalParameters` records, missing ones
// are copies of `parameterTemplate`.
FittingSections CaptureFitState(const FitState& state, size_t globalParameters, const PARMFITDATA& parameterTemplate);

// The state the sections hold. The datasets' node-table words are cleared
// and their in-use and model counts counted anew; the engine's work exists
// when the result names at least one parameter and its tables are whole.
FitState FitStateOfSections(const FittingSections& sections);

#pragma once
// When the open project holds nothing a user could lose, the save question
// is not asked. The question before New, Open and Close looks at what the
// user sees (the project started, a model, data, graph windows, the
// information text, library functions, additional times) and at the
// programs, parameters and arrays, which a replaced project loses as a
// closed one does.
#include <cstdint>

struct ProjectContents {
    bool started = false; // New project, a load or an import of model data
    bool modelLoaded = false;
    int32_t storedTimes = 0;
    int graphWindows = 0;
    bool infoTextOrWindow = false;
    int libraryFunctions = 0;
    bool additionalTimes = false;
    int subroutines = 0;
    int globalParameters = 0;
    int userArrays = 0;
};

bool ProjectIsEmpty(const ProjectContents& contents);

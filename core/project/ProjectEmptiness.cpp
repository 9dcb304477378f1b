#include "core/project/ProjectEmptiness.h"

bool ProjectIsEmpty(const ProjectContents& c, EmptinessCheck check)
{
    const bool seenEmpty = !c.started && !c.modelLoaded && c.storedTimes <= 0 && c.graphWindows == 0 &&
        !c.infoTextOrWindow && c.libraryFunctions == 0 && !c.additionalTimes;
    if (check == EmptinessCheck::BeforeReplacing)
        return seenEmpty;
    return seenEmpty && c.subroutines == 0 && c.globalParameters == 0 && c.userArrays == 0;
}

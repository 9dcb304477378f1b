/*
 * Says yes only when every field shows nothing held; a storedTimes below zero counts as none.
 */
#include "core/project/ProjectEmptiness.h"

bool ProjectIsEmpty(const ProjectContents& c)
{
    return !c.started && !c.modelLoaded && c.storedTimes <= 0 && c.graphWindows == 0 && !c.infoTextOrWindow &&
        c.libraryFunctions == 0 && !c.additionalTimes && c.subroutines == 0 && c.globalParameters == 0 &&
        c.userArrays == 0;
}

/*
 * Builds on the lower layer: Low() gives 1, so High() returns 2.
 */
#include "high/High.h"

int High()
{
    return Low() + 1;
}

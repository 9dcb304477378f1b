/*
 * Adds one to Window(), which gives 3, so Panel() returns 4.
 */
#include "high/ui/Panel.h"

#include "high/ui/Window.h"

int Panel()
{
    return Window() + 1;
}

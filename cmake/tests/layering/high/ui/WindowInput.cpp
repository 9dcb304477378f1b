// planted: a slice of the window (no header of its own) that includes the
// panel, which includes the window: a circle within the folder
#include "high/ui/Panel.h"

int WindowInput()
{
    return Panel();
}

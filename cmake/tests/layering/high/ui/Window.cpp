/*
 * Sums High() and Low(), 2 + 1, so Window() returns 3.
 */
#include <QWidget>

#include "high/High.h"
#include "low/Low.h"

int Window()
{
    return High() + Low();
}

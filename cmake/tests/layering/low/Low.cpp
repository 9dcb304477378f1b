#include "low/Low.h"

#include <QString> // planted: low links no Qt
#include <vector>

// planted: low does not link high, and high includes low
#include "high/High.h"

int Low()
{
    return 1;
}

#include "shared/Common.h"

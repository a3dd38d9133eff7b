#include "vexor/platform/low.h"

#include "vexor/player/high.h"

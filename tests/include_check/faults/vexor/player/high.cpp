#include "vexor/player/high.h"

#include "game/a.h"

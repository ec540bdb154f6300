#include "zylbase/operands.h"

namespace {
WORD gDestination = 1;
}

extern "C" WORD opGetDest(void)
{
    return gDestination;
}

extern "C" WORD opSetDest(WORD buffer)
{
    WORD previous = gDestination;
    gDestination = buffer;
    return previous;
}

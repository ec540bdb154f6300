/*
 * Holds one status word for the process, overwritten by each finish call, success included, and
 * translates mathematics library results.
 */
#include "status.h"

#include "pfw/pfw.h"

namespace pfw {

namespace {
uint16_t statusWord = PFW_STATUS_OK;
}

uint16_t finish(uint16_t status)
{
    statusWord = status;
    return status;
}

uint16_t currentStatus()
{
    return statusWord;
}

uint16_t fromMath(uint16_t result)
{
    if (result == 0)
        return PFW_STATUS_OK;
    return result == 1 ? PFW_STATUS_NO_MEMORY : PFW_STATUS_BAD_INPUT;
}

}  // namespace pfw

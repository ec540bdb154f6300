/*
 * Serves one profile switch as a flag, non-zero meaning on.
 */
#include "settings.h"

#include <zylutil/profile.h>

namespace pfw {

bool simpleRegression()
{
    static const bool on = appGetProfileInt("pfw", "SimpleRegression", 0, 0) != 0;
    return on;
}

}  // namespace pfw

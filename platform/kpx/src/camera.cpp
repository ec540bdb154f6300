// Live acquisition: there is no camera in this build, so acquisition never
// runs.
#include "kpx/camera.h"

extern "C" BOOL camGetAcquisitionStatus(void)
{
    return FALSE;
}

extern "C" WORD camGetAcquisitionBuffer(void)
{
    return KPX_NO_BUFFER;
}

extern "C" int camGetAcquisitionView(void)
{
    return 0;
}

extern "C" LONG camGetProp(int /*property*/, int /*reserved*/)
{
    return 0;
}

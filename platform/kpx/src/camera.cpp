// Live acquisition: there is no camera in this build, so acquisition runs
// only when a test stands one in.
#include "kpx/camera.h"

namespace {

struct SimulatedAcquisition {
    BOOL running = FALSE;
    WORD buffer = KPX_NO_BUFFER;
    int view = 0;
};

SimulatedAcquisition& acquisition()
{
    static SimulatedAcquisition state;
    return state;
}

}  // namespace

extern "C" BOOL camGetAcquisitionStatus(void)
{
    return acquisition().running;
}

extern "C" WORD camGetAcquisitionBuffer(void)
{
    return acquisition().running ? acquisition().buffer : KPX_NO_BUFFER;
}

extern "C" int camGetAcquisitionView(void)
{
    return acquisition().running ? acquisition().view : 0;
}

extern "C" LONG camGetProp(int /*property*/, int /*reserved*/)
{
    return 0;
}

extern "C" void kpxSimulateAcquisition(BOOL running, WORD buffer, int view)
{
    acquisition() = running ? SimulatedAcquisition{TRUE, buffer, view} : SimulatedAcquisition{};
}

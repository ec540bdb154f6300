#include "zylbase/operation_checks.h"

#include <kpx/buffers.h>
#include <kpx/camera.h>
#include <zylbase/image_buffers.h>

#include <map>
#include <mutex>

namespace {

std::mutex& optionObjectsLock()
{
    static std::mutex lock;
    return lock;
}

std::map<int, LONG>& optionObjects()
{
    // Measurement marks cycle through their colours (203), and the one mark
    // colour when they do not is overlay entry 9 (200).
    static std::map<int, LONG> objects{{200, 9}, {203, 1}};
    return objects;
}

}  // namespace

extern "C" BOOL appGetAcquisitionStatus(void)
{
    return camGetAcquisitionStatus();
}

extern "C" LONG optObjectGetSet(int object, BOOL set, LONG value)
{
    std::lock_guard<std::mutex> hold(optionObjectsLock());
    LONG& stored = optionObjects()[object];
    const LONG previous = stored;
    if (set)
        stored = value;
    return previous;
}

extern "C" BOOL imgPreCheck(WORD source, WORD destination, int /*operation*/, DWORD /*flags*/)
{
    return !imgIsEmpty(source) && !imgIsBusy(destination) ? TRUE : FALSE;
}

extern "C" BOOL imgPostCheck(WORD /*source*/, WORD /*destination*/)
{
    return TRUE;
}

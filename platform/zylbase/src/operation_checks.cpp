#include "zylbase/operation_checks.h"

#include <kpx/buffers.h>
#include <kpx/camera.h>
#include <zylbase/file_settings.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_files.h>

#include <algorithm>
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

// The save options kept by the settings they stand for: their value is the
// one a save takes now, and setting them changes what the next save does.
bool saveOption(int object, BOOL set, LONG value, LONG* previous)
{
    switch (object) {
        case 100:
            *previous = tifGetCompression();
            if (set) tifSetCompression(int(value));
            return true;
        case 101:
            *previous = LONG(WORD(jpgGetQuality()));
            if (set) zylbase::setFileSetting(zylbase::kJpegQualityKey, std::min(int(WORD(value)), 100));
            return true;
        case 102:
            *previous = LONG(jpgGetCompressionMode());
            if (set) zylbase::setFileSetting(zylbase::kJpegModeKey, int(value));
            return true;
        default:
            return false;
    }
}

}  // namespace

extern "C" BOOL appGetAcquisitionStatus(void)
{
    return camGetAcquisitionStatus();
}

extern "C" LONG optObjectGetSet(int object, BOOL set, LONG value)
{
    LONG previous = 0;
    if (saveOption(object, set, value, &previous))
        return previous;
    std::lock_guard<std::mutex> hold(optionObjectsLock());
    LONG& stored = optionObjects()[object];
    previous = stored;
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

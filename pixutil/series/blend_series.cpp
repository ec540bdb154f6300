// Series of blends into consecutive buffers.
#include <zylbase/image_buffers.h>

#include "pixutil/blend.h"

extern "C" DWORD bmpxDoBlendImages(DWORD first, DWORD second, DWORD destination, DWORD weight) {
    return bmpxBlendImages(first, second, destination, weight);
}

extern "C" int bmpxBlendImageSeries(DWORD first, DWORD second, DWORD firstDestination, LONG start, LONG step,
                                    LONG end) {
    // A step of 0 would write one blend into ever higher buffers.
    if (step <= 0) return 0;
    const int imageCount = opGetImageCount();
    int destination = int(firstDestination & 0xFF);
    for (double weight = start; weight <= end; weight += step, ++destination) {
        // The series stops before any buffer it must not overwrite.
        if (destination < 1 || destination > imageCount || imgIsSame(WORD(destination), WORD(first)) ||
            imgIsSame(WORD(destination), WORD(second)) || imgIsBusy(WORD(destination)))
            return 0;
        if (!bmpxDoBlendImages(first, second, DWORD(destination), DWORD(LONG(weight)))) return 0;
    }
    return 1;
}

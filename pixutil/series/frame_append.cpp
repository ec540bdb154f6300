// Appending a loaded image to an image stack as its new last frame.
#include "frame_append.h"

#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <kpx/stacks.h>
#include <zylbase/image_buffers.h>

#include <cstring>
#include <vector>

namespace pixutil {
namespace frame_append_local {

// Adds one image to a stack as a further frame, copying it row by row. The checks on size, type
// and palette run first, because the copy uses one row buffer for both images and the stack is
// changed only once they have passed.
constexpr int kZPositionOfFrame = 3;

bool sameSizeAndKind(WORD first, WORD second) {
    WORD firstWidth = 0, firstHeight = 0, secondWidth = 0, secondHeight = 0;
    // The dimension calls fill the widths and heights, so they must stay ahead of the comparisons
    // that read them.
    return bmpGetType(first) == bmpGetType(second) &&
           bmpGetDimension(first, &firstWidth, &firstHeight) == bmpGetDimension(second, &secondWidth, &secondHeight) &&
           firstWidth == secondWidth && firstHeight == secondHeight;
}

bool sameColours(WORD first, WORD second) {
    if (bmpGetType(first) != KPX_TYPE_PALETTE) return true;
    // 256 entries of 3 bytes each.
    BYTE firstTable[768], secondTable[768];
    return bmpReadLUT(first, 0, 256, firstTable) == 256 && bmpReadLUT(second, 0, 256, secondTable) == 256 &&
           std::memcmp(firstTable, secondTable, sizeof firstTable) == 0;
}

}  // namespace frame_append_local

bool canBeFramesOfOneStack(WORD image, WORD stack) {
    using namespace frame_append_local;
    return sameSizeAndKind(image, stack) && sameColours(image, stack);
}

bool appendImageAsFrame(WORD image, WORD stack) {
    using namespace frame_append_local;
    if (imgIsBusy(stack) || !canBeFramesOfOneStack(image, stack)) return false;
    WORD width = 0, height = 0;
    // The returned value serves as bytes per pixel. Allocating before the append means a lack of
    // memory cannot leave a blank frame behind.
    std::vector<BYTE> row(size_t(bmpGetDimension(image, &width, &height)) * width);
    if (!bmpAppendFrame(stack, 1)) return false;
    // Frames count from 0: a stack that had 4 now has 5, and the new one is frame 4.
    bmpSetFrame(stack, bmpGetFrameCount(stack) - 1);
    for (int y = 0; y < height; ++y) {
        bmpReadRow(image, 0, y, width, row.data(), 0);
        bmpWriteRow(stack, 0, y, width, row.data(), 0);
    }
    double z = 0;
    if (bmpGetZOffsetArrayFromStack(image, &z, nullptr, 0) == 1)
        bmpSetFrameProp(stack, bmpGetFrame(stack), kZPositionOfFrame, &z);
    return true;
}

}  // namespace pixutil

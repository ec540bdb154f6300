// Whether two image buffers can be blended into a third.
#include "pixutil/blend.h"

#include <kpx/buffers.h>
#include <zylbase/image_buffers.h>

// Accepts two buffers of the same known type and matching dimensions, with either no destination
// or one that is idle and differs from both sources.
extern "C" DWORD bmpxCheckImageBuffersForBlending(DWORD first, DWORD second,
                                                  DWORD destination) {
  const WORD a = WORD(first & 0xFF);
  const WORD b = WORD(second & 0xFF);
  const int type = bmpGetType(a);
  if (type == 0 || bmpGetType(b) == 0 || type != bmpGetType(b))
    return 0;
  if (bmpGetDimension(a, nullptr, nullptr) !=
      bmpGetDimension(b, nullptr, nullptr))
    return 0;
  // 0xFFFF stands for no destination, so the checks on it are skipped.
  if ((destination & 0xFFFF) == 0xFFFF)
    return 1;
  const WORD d = WORD(destination & 0xFF);
  return !imgIsBusy(d) && d != a && d != b;
}

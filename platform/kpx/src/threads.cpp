// The engine's limit on worker threads is the drawing layer's, whose
// workers both share.
#include "kpx/threads.h"

#include <win/row_bands.h>

extern "C" int kpxSetThreadLimit(int threads) {
    return threads < 0 ? -1 : int(winbands::setMostThreads(unsigned(threads)));
}

// Image buffers of a few megabytes are made and freed many times a second
// while images are opened, converted and saved. The C library hands freed
// blocks of that size back to the system at once, so each new buffer costs
// its page faults again (most of the time of a batch export in a virtual
// machine). A process heap keeps such blocks for reuse: blocks below 32 MB
// come from the heap, and up to 256 MB of freed memory at its top is kept.
#include <malloc.h>

namespace {

[[maybe_unused]] const bool kHeapKeepsFreedBlocks = [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    return true;
}();

}  // namespace

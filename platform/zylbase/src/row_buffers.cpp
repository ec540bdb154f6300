/*
 * Expands packed one-bit pixels, highest bit first, to bytes of 0 or 255.
 */
#include "zylbase/row_buffers.h"

void bufDecompress1(const BYTE* bits, BYTE* bytes, DWORD count) {
    for (DWORD x = 0; x < count; ++x) bytes[x] = ((bits[x / 8] >> (7 - x % 8)) & 1) ? 255 : 0;
}

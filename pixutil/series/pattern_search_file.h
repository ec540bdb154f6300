#pragma once
// The option file of the pattern search (BMPX_SEARCHOPT_FILE_BYTES bytes,
// little-endian) and its load and save through the utility library's
// parameter-file dialog.
#include <pixutil/pattern_search.h>

#include <cstddef>
#include <cstdint>

namespace pixutil {

// The file's bytes for the record: flags without BMPX_SEARCH_LOADFILE,
// the regions only with BMPX_SEARCH_ROIS (zeros otherwise).
void encodeSearchOptionsFile(const tagBMPX_SEARCHOPTIONS& options, uint8_t bytes[BMPX_SEARCHOPT_FILE_BYTES]);

// Reads the first BMPX_SEARCHOPT_FILE_BYTES of `size` bytes into the
// record: flags, step, zoom, cut, and both regions only when the flags
// read hold BMPX_SEARCH_ROIS. BMPX_SEARCHOPT_FILE_BYTES when read; -1 for
// a short file; -2 for another version, a step outside 1 to 7, a zoom
// outside (0, 1] or a cut outside [-1, 1] (NaN included). The record is
// untouched unless the whole file is accepted.
int decodeSearchOptionsFile(const uint8_t* bytes, size_t size, tagBMPX_SEARCHOPTIONS* options);

}  // namespace pixutil

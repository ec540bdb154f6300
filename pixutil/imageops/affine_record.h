#pragma once
// What the affine transformation's parts share: the record's checks, its
// file form and the calibration rule.
#include <pixutil/affine.h>

#include <cstddef>
#include <cstdint>

namespace pixutil {

// A record the functions can work with: an interpolation of 1, 2 or 4 and
// finite numbers.
bool affineRecordUsable(const tagBMPX_AFFINTRAFO& trafo);

// Whether the source's calibration still holds after the record's
// transformation: both axes calibrated, no shear, a rotation only with
// equal pixel sizes or by quarter turns, a stretch only along an axis.
bool affineCalibrationSurvives(WORD source, const tagBMPX_AFFINTRAFO& trafo);

// Whether the buffer holds a palette image of one byte a pixel, the only
// kind that may keep its indices uninterpolated.
bool onePixelPaletteImage(WORD buffer);

// The transformation file's bytes (BMPX_TRAFO_FILE_BYTES) of a record.
void encodeAffinTrafoFile(const tagBMPX_AFFINTRAFO& trafo, uint8_t* bytes);

// Reads a whole transformation file: 0 with `trafo` set, -2 for another
// version or an unusable record, -1 for another length. `trafo` is written
// only on success; its file name comes terminated.
int decodeAffinTrafoFile(const uint8_t* bytes, size_t size, tagBMPX_AFFINTRAFO* trafo);

}  // namespace pixutil

#pragma once
// Interactive two-image alignment: the translation of an affine
// transformation corrected so that the transformed image lines up with the
// image in Source 2, by a reference pattern the user marks in the one and
// finds again in a search region marked in the other.
#include <win/types.h>

#include "pixutil/affine.h"

extern "C" {

// Flag of bmpxAlignImages: the found vertical position counts as 0 (the
// record's translation Y then grows by the reference rectangle's top).
#define BMPX_ALIGN_IGNORE_Y 0x2

// Shows the grey copy of `transformed` alone and lets the user drag the
// reference pattern (confirmed with the right button), then both images
// side by side for the search region in `source2`; the pattern search
// (step 2) finds the pattern there, its place is drawn into Source 2's
// overlay and shown for five seconds, and the displacement is added to the
// record's translation X and taken from its translation Y. With a
// `destination` other than 0xFFFF the corrected transformation is applied
// to `transformed` into it at once. A null `trafo` works on an identity
// record. TRUE when a pattern was found with a correlation of at least 0
// (and the destination was made); FALSE, the record unchanged, for images
// of different width or height (at once, without a prompt), a rectangle
// not confirmed, a failed conversion, region, search or transformation, or
// a negative best correlation.
BOOL bmpxAlignImages(DWORD transformed, DWORD source2, DWORD destination, DWORD flags, tagBMPX_AFFINTRAFO* trafo);

}  // extern "C"

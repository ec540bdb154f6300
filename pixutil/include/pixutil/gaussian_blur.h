#pragma once
// The Gaussian blur dialog: standard deviation and radius (kept in the
// user profile, section "System", key "GaussianBlur"), a live preview of
// the blur within a preview rectangle on a copy of the source, and
// "E&xecute", which blurs the source's region into the destination's. The
// blur itself is the outside filter library's (zylvtk, bound by name from
// the program's folder).
//
// Image buffer references: the low 8 bits are the buffer number, bits 8 to
// 15 a region-of-interest register of that buffer.
#include <win/types.h>

extern "C" {

// Runs the dialog on the source. Its result: 1 OK (the parameters saved,
// no image changed), 2 Cancel, 1605 "E&xecute" (the parameters saved, the
// source's region blurred into the destination's, which becomes the
// displayed image; an empty destination takes the source's image first).
// 0 when the dialog could not be offered (no preview buffer, the filter
// library or its blur missing) or the blur after "E&xecute" failed. The
// last two arguments are not used.
int bmpxGaussianBlur(unsigned short src, unsigned short dest, unsigned reserved1, unsigned reserved2);

}  // extern "C"

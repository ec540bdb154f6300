#pragma once
// Fibre thread lengths: dark threads crossing a bright fibre that runs down
// an 8-bit grey image, found, traced and measured in the image's calibrated
// units, with the results drawn into the image's overlay.
#include <win/types.h>

extern "C" {

// Measures the threads of the image `buffer` (its low 16 bits): the
// fibre's edges (red) and the traced threads (blue) go into overlay plane
// 7, each thread labelled "Length of thread N: LENGTH UNIT" and the whole
// "Time for measurement: T ms"; the last look-ahead of the tracer stays in
// plane 15. `valleyWidth` bounds the valley search in rows (10 suits
// threads a few pixels thick), `sensitivity` scales the depth a valley
// needs (1.0 as a start; smaller finds fainter threads) and `redraw`
// non-zero shows every tracing step at once. 1 when the fibre and at least
// one thread were found and traced; 0, with a beep, for an image that is
// not 8-bit grey, and 0 when no threads were found (the time is drawn
// always).
int bmpxFibrelabMeasurement(DWORD buffer, UINT valleyWidth, double sensitivity, UINT redraw);

}  // extern "C"

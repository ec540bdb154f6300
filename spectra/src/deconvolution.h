#pragma once
// The working values of the deconvolution, kept while the module is loaded.
#include <windows.h>

#include "slot_types.h"

struct SpcDeconvolution {
    WORD method = 0;          // 0 Fourier-log (zylmath mode 1), 1 Richardson-Lucy (mode 2)
    WORD iterations = 10;     // the whole-number parameter
    double width = 1.0;       // the real parameter
    double peak = 0.0;        // x of the deconvolution's start
    double minimum = 5.0;     // x of the second anchor
    WORD edited = 0;          // 0 the peak, 1 the minimum
    double current = 0.0;     // the position field's value
    char xUnit[SPC_UNIT] = {};
    double xStep = 1, xFirst = 0, xLast = 0;
};
SpcDeconvolution& vurDeconvolutionValues();

// The channels found: the first largest value and the first minimum
// behind it.
struct SpcPeakSearch {
    DWORD peak;
    DWORD minimum;
};
// Finds both positions on a spectrum and keeps them (clamped) in the
// working values with the spectrum's axis.
SpcPeakSearch vurFindDeconvolutionPositions(const tagSPCSLOT& source);
// Runs zylmath's deconvolution (mode 1 or 2) from the working values into
// Dest and builds the result; FALSE after a failure it has reported.
BOOL vurDeconvolveInto(WORD source, WORD dest, WORD mode);

#pragma once
// The functions of the spectrum module that graphs of a report use, bound
// by name in the already loaded "spectra.dlx"; the module is never loaded
// for the report. A function that is not found is looked for again on the
// next use, except the metafile function, which is looked for once.
#include <windows.h>
#include <win/metafile.h>

using RepSpectrumCountProc = WORD (*)();
using RepSpectrumMetafileProc = HENHMETAFILE (*)(WORD index);

// Null while the module or the function is missing.
RepSpectrumCountProc repBindSpectrumCount();
RepSpectrumMetafileProc repBindSpectrumMetafile();
// The number of graph slots; 0 without the module.
WORD repSpectrumCount();

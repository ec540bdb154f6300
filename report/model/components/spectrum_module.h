#pragma once
// The functions of the spectrum module that graphs of a report use, bound
// by name in the already loaded "spectra.dlx"; the module is never loaded
// for the report. A function that is not found is looked for again on the
// next use, except the metafile function, which is looked for once.
#include <windows.h>
#include <win/metafile.h>

#include <vector>

using RepSpectrumCountProc = WORD (*)();
using RepSpectrumMetafileProc = HENHMETAFILE (*)(WORD index);
using RepSpectrumPropProc = BOOL (*)(WORD number, WORD id, void* value);
using RepSpectrumDeleteProc = void (*)(WORD number);

// Null while the module or the function is missing.
RepSpectrumCountProc repBindSpectrumCount();
RepSpectrumMetafileProc repBindSpectrumMetafile();
RepSpectrumPropProc repBindSpectrumProp();
RepSpectrumDeleteProc repBindSpectrumDelete();
// The number of graph slots; 0 without the module.
WORD repSpectrumCount();
// The numbers (from 1) of the graphs that hold a spectrum, in order; none
// without the module.
std::vector<WORD> repSpectraInUse();

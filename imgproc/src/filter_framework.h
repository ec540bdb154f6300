#pragma once
// What the library's filters share: the image test, the run over frames,
// record checks and loading, the descriptors' common words, the filters'
// parameter files and the hexagonal neighbourhood table.
#include <imgproc/filters.h>

#include "param_sets.h"

namespace imgproc {

// The constant part of one filter: its record, defaults, file and checks.
struct FilterKind {
    uint32_t magic;
    uint32_t size;
    void (*defaults)(void* record);
    DescriptorBuilder build;
    bool (*valid)(const void* record);  // values within the dialog fields' ranges
};

extern const FilterKind kRankFilter;
extern const FilterKind kSigmaFilter;
extern const FilterKind kDceFilter;
extern const FilterKind kSeparatorFilter;

// TRUE when a filter may run on the buffer: not 0xFFFF, no acquisition
// running, at most 4 bytes a pixel, not void or FFT, palette images only
// with option object 409 set.
BOOL fltImageSuitable(WORD image);

// Runs `frame` on frame 0, 1, ... of the source (and destination), the
// frame count read again after each; 0 at the first failing frame, 1 when
// all succeeded or there are none. A destination that holds no image, or
// fewer frames than a multi-frame source, first becomes a copy of the
// source, so that every frame has its counterpart.
using FrameProc = int (*)(WORD source, WORD destination, const void* record);
int fltRunFrames(WORD source, WORD destination, const void* record, FrameProc frame);

// The record when its magic, size and values fit the kind; else null.
const void* fltCheckRecord(const FilterKind& kind, const void* record);
// A new record: the named set, or (no name) the default set or the
// built-in defaults. Null when a named set cannot be read or no memory.
void* fltLoadRecord(const FilterKind& kind, const char* name);
// Frees a record (and a separator record's neighbourhood table).
void fltFreeRecord(void** record);
BOOL fltSaveRecord(const void* record, const char* name, DescriptorBuilder build);

// Fills the descriptor's fixed words and the name (language string id).
void fltFillDescriptor(MILLFN_DESC* desc, UINT nameId);

// The hexagonal neighbourhood of radius r (kpx/morphology.h table form);
// free with std::free. Null (OutOfMemoryError) for no memory or r < 0.
LONG* fltHexTable(int radius);

// TRUE when low <= value <= high (FALSE for NaN).
inline bool fltWithin(double value, double low, double high)
{
    return value >= low && value <= high;
}

// Rounds as the library does: adds 0.5 and truncates toward zero.
inline long fltRound(double v)
{
    return long(v + 0.5);
}

// The filters' descriptor builders (extension, writer, reader).
void fltBuildRankDesc(PARAMFILE_DESC* desc, void* slot, DWORD flag, const char* descName);
void fltBuildSigmaDesc(PARAMFILE_DESC* desc, void* slot, DWORD flag, const char* descName);
void fltBuildDceDesc(PARAMFILE_DESC* desc, void* slot, DWORD flag, const char* descName);
void fltBuildSeparatorDesc(PARAMFILE_DESC* desc, void* slot, DWORD flag, const char* descName);
void fltBuildGamma1Desc(PARAMFILE_DESC* desc, void* slot, DWORD flag, const char* descName);
void fltBuildGamma3Desc(PARAMFILE_DESC* desc, void* slot, DWORD flag, const char* descName);

void rankDefaults(void* record);
void sigmaDefaults(void* record);
void dceDefaults(void* record);
void separatorDefaults(void* record);
void gammaDefaults(GAMMA_PARAM* record, uint32_t channels);

// Gamma: the stored record of 1 or 3 channels (defaults when none can be
// read; null only without memory), and the checks of a record.
GAMMA_PARAM* gammaLoadRecord(const char* name, uint32_t channels);
bool gammaValid(const GAMMA_PARAM& record);
int gammaApply(WORD source, WORD destination, const GAMMA_PARAM& record);
// The gamma table of n entries (n >= 2) into `table`.
void gammaTable(LONG* table, int n, double gamma);

// Separating one frame, for execute, the preview and the line editor.
int sepSeparateFrame(WORD source, WORD destination, const SEP_PARAM* record);

// DCE's run parameters, derived once per run from the record (Soft taken
// as at most 5) and the source.
struct DceRunParams {
    double r = 0;  // square root of the detail weight
    double of = 0;  // share clipped at each end (0: no clipping)
    int largestScale = 4;
    int hardBand = 0;
    int softBand = 0;
};
DceRunParams dceDeriveParams(const DCE_PARAM& record, WORD source);

}  // namespace imgproc

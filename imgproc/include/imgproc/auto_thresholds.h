#pragma once
// Automatic thresholds: the t-test search over a histogram and the
// parameter record of the automatic phases.
#include "imgproc/thresholds.h"

#include <zylutil/histograms.h>

#pragma pack(push, 4)
// Parameters of the automatic thresholds (68 bytes, shared with callers).
typedef struct tagATHR_PARAM {
    DWORD reserved;     // always 0
    DWORD phases;       // phases to produce
    DWORD background;   // 0 none, 1 the darkest class, 2 the brightest class
    DWORD hisCut;       // 1 cut-off percentages, 2 absolute limits
    DWORD roi;          // 1: histogram of the rectangle only
    double cutLow;      // percentage cut at the dark end
    double cutHigh;     // percentage cut at the bright end
    double low;         // lowest grey value considered
    double high;        // highest grey value considered
    LONG posX, posY;
    LONG sizeX, sizeY;
} ATHR_PARAM;
#pragma pack(pop)
static_assert(sizeof(ATHR_PARAM) == 68, "the record is shared with callers");

extern "C" {

ATHR_PARAM* athrCreate(UINT phases, UINT background, int percentMode, double lo, double hi, const RECT* roi);
void athrDestroy(ATHR_PARAM** params);
ATHR_PARAM* athrLoad(const char* name, int flag);
ATHR_PARAM* athrLoadDefault(const char* name);
// The sets of automatic parameters ("ATH" files); release with
// io_FreeListOfFiles.
LPSTR athrGetListofNames(void);
BOOL athrSave(const ATHR_PARAM* params, const char* name, int flag);

// Divides lo..hi of the histogram into phases by maximising the pooled
// t statistic; 1 when a partition was produced (thresholds: phases - 1
// values; means and deviations, when given, one a phase).
int nmeMultiPhaseTTest(const double* histogram, int lo, int hi, unsigned* thresholds, double* means,
                       double* deviations, unsigned phases);
// `count` thresholds for count + 1 phases over the bins lo..hi.
int hisTTest(HHISTOGRAM histogram, unsigned* thresholds, unsigned count, unsigned lo, unsigned hi);
// Thresholds from an image's histogram: lo..hi as given (absolute) or cut
// at the fractions of all pixels from both ends.
int bmpTTestHist(WORD image, unsigned* thresholds, unsigned count, int lo, int hi, double lowFraction,
                 double highFraction, int absolute);
// A new grey threshold object with the automatic phases of the image.
HTHRESHOLD thrAutoCreate(WORD image, const ATHR_PARAM* params);

}  // extern "C"

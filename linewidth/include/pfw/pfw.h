#pragma once
// pfw: flank, line-width and structure measurement on intensity profiles.
//
// A profile is two arrays of doubles of the same length n: positions x
// (ascending) and values y. Every measuring function returns the library's
// 16-bit status word (PFW_STATUS_*). Arrays handed out (pfwGetData's x and y,
// the peak arrays) are global-memory blocks owned by the caller, who releases
// them with GlobalFreePtr (or GlobalFree(GlobalHandle(p))).

#include <win/types.h>

#include <cstdint>

extern "C" {

enum : uint16_t {
    PFW_STATUS_OK = 0,
    PFW_STATUS_BAD_INPUT = 1,
    PFW_STATUS_NO_MEMORY = 2,
    PFW_STATUS_NO_FLANK = 3,  // also: window of one sample, wrong peak count
    PFW_STATUS_FILE_ERROR = 4,
    PFW_STATUS_NO_DATA = 5,
    PFW_STATUS_ZERO_LINE = 7,
    PFW_STATUS_DUPLICATE_POSITION = 8,
    PFW_STATUS_LINE_TOO_LONG = 9,
};

// Width modes: which two flanks bound the measured width.
enum : uint32_t {
    PFW_WIDTH_PERIOD = 1,          // first to last peak of one period
    PFW_WIDTH_PITCH_FIRST = 2,     // pitch by the first peaks
    PFW_WIDTH_PITCH_LAST = 3,      // pitch by the last peaks
    PFW_WIDTH_GAP = 4,             // gap between two periods
    PFW_WIDTH_TWO_PERIODS = 5,
};

// Flank methods.
enum : uint32_t {
    PFW_METHOD_CROSSING = 1,
    PFW_METHOD_DERIVATIVE_FOOT = 2,
    PFW_METHOD_EDGE_LINE = 3,
    PFW_METHOD_LEVEL_FOOT = 4,
};

// Flags of pfwFindFlank.
enum : uint32_t {
    PFW_FLAG_NO_FIRST_LEFT = 1,
    PFW_FLAG_NO_LAST_RIGHT = 2,
    PFW_FLAG_WHOLE_RANGE = 4,
};

#pragma pack(push, 4)
// Measurement parameters (368 bytes; the library only reads it).
struct PFW_MEASUREPARAM {
    uint32_t edgePattern;   // bit j: peak j of a period is a maximum
    int32_t peaksPerPeriod;
    uint32_t widthMode;     // PFW_WIDTH_*
    uint32_t method;        // PFW_METHOD_*
    int32_t periods;        // -1: as many as the profile holds (at most 128)
    int32_t lineNumber;     // period measured, from 1
    double minPeriodGap;
    int32_t levelMode;      // 0 ranking, 1 absolute levels, 2 relative heights
    int32_t lowerPercent;
    int32_t upperPercent;
    double minPeakWidth;
    double minPeakGap;
    int32_t leftThreshold;  // percent; negative measures the other flank
    int32_t rightThreshold;
    int32_t smoothing;      // Savitzky-Golay argument; negative: none
    int32_t reserved1;
    int32_t envelope;       // mean envelope width; 0: none
    int32_t reserved2[4];
    double startX;
    double endX;
    double leftBkgWidth;
    int32_t leftBkgPercent;
    double rightBkgWidth;
    int32_t rightBkgPercent;
    uint8_t reserved3[232];
};

// Three points of a flank and the base of the edge line (124 bytes).
struct PFW_HOOKPOINT {
    double x;
    double y;
};
struct PFW_HOOKDATA {
    uint32_t edgePattern;
    int32_t peaksPerPeriod;
    int32_t periods;
    int32_t lineNumber;
    int32_t leftThreshold;
    int32_t rightThreshold;
    uint32_t widthMode;
    PFW_HOOKPOINT points[6];  // top, edge, foot of the first flank, then of the second
};
#pragma pack(pop)

#pragma pack(push, 1)
struct PFW_POINT {
    int32_t index;  // sample nearest to x, in the caller's whole profile
    double x;
    double y;
};
// One measured flank (80 bytes).
struct PFW_POINTS {
    PFW_POINT top;
    PFW_POINT edge;
    PFW_POINT foot;
    PFW_POINT base;  // edge-line method only
};
#pragma pack(pop)

// One peak of the structure model (44 bytes); sample indices, -1 not set.
struct PFW_PEAK {
    int32_t kind;  // 1 maximum, 0 minimum
    int32_t leftTop;
    int32_t leftCross;
    int32_t leftHalf;
    int32_t leftFoot;
    int32_t leftSteep;
    int32_t rightTop;
    int32_t rightCross;
    int32_t rightHalf;
    int32_t rightFoot;
    int32_t rightSteep;
};

static_assert(sizeof(PFW_MEASUREPARAM) == 368);
static_assert(sizeof(PFW_HOOKDATA) == 124);
static_assert(sizeof(PFW_POINTS) == 80);
static_assert(sizeof(PFW_PEAK) == 44);

// The measurement hook: gets the window's positions, values and extremum map,
// the window length and the zero-filled block with its inputs; returns
// non-zero when it filled the six output points.
using PFW_HOOK = int32_t (*)(const double* x, const double* y, const uint8_t* map, uint32_t m,
                             PFW_HOOKDATA* data);

// Data and result files.
uint16_t pfwGetData(const char* fileName, double** xOut, double** yOut, uint32_t* countOut,
                    int32_t* unitOut, int32_t* lineOut);
uint16_t pfwPrintResult(const char* fileName, const char* section, const char* key,
                        const char* value);

// Measurement.
PFW_HOOK pfwSetCallBack(PFW_HOOK hook);
uint16_t pfwProcessCurve(const PFW_MEASUREPARAM* param, double* y, uint32_t n);
uint16_t pfwLineWidth(const PFW_MEASUREPARAM* param, const double* x, double* y, uint32_t n,
                      PFW_POINTS* first, PFW_POINTS* second, PFW_PEAK** peaksOut,
                      uint32_t* countOut);
uint16_t pfwFindFlank(const PFW_MEASUREPARAM* param, uint32_t peak, int32_t side,
                      const double* x, double* y, uint32_t n, PFW_POINTS* points,
                      PFW_PEAK** peaksOut, uint32_t* countOut, uint32_t flags);
uint16_t pfwMeasureStructure(const PFW_MEASUREPARAM* param, const double* x, const double* y,
                             uint32_t n, PFW_POINTS* first, PFW_POINTS* second, PFW_PEAK* peaks,
                             uint32_t count);
uint16_t pfwLineWidthVaro(const PFW_MEASUREPARAM* param, const double* x, double* y, uint32_t n,
                          PFW_POINTS* first, PFW_POINTS* second, PFW_PEAK** peaksOut,
                          uint32_t* countOut);

// Record arithmetic: 0 for a null record, else 1.
int32_t pfwShiftPeak(PFW_PEAK* peak, int32_t offset);
int32_t pfwShiftPoint(PFW_POINTS* points, int32_t offset);
int32_t pfwMirrorPeak(PFW_PEAK* peak, int32_t mirror);

// Curves, extrema and small routines.
int32_t pfwModelVerticalCurve(double* values, const double* positions, uint32_t n,
                              int32_t window, double jump, double distance, double gap,
                              int32_t fill, int32_t unused, int32_t envelope);
int32_t pfwFindMinMaxValues(const double* values, uint8_t* map, uint32_t n);
uint32_t pfwGetNearest(const double* x, uint32_t n, double position);
void pfwGetLowBorder(double value, double step, double* border);
int32_t pfwGetMinMaxCount(const PFW_MEASUREPARAM* param, int32_t* maxima, int32_t* minima);
uint16_t pfwCheckBkg(const double* x, const double* y, uint32_t n, uint32_t index, double width,
                     int32_t percent, int32_t rising, double minimum, double maximum);
int32_t pfwIsZeroLine(const double* y, uint32_t n);

// Image buffer helpers over the imaging engine.
double pfwCalcMeanBkg(WORD buffer, int32_t x, int32_t y, int32_t width, int32_t height);
uint16_t pfwGetRowsAverige(WORD buffer, int32_t row, int32_t rows, double* values);
uint16_t pfwGetColsAverige(WORD buffer, int32_t column, int32_t columns, double* values);
uint16_t pfwGetLinesAverage(WORD buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                            int32_t lines, int32_t mode, double* values, POINT* positions);

}  // extern "C"

#pragma once
// The library's image filters (rank, sigma, DCE and separator) as an outside
// filter host sees them: a descriptor per filter with five entry points, the
// parameter records they exchange, gamma correction, and the separator's
// dialog, line editor and result hook.
//
// Records handed to an execute entry are untrusted: a wrong magic or size,
// or a value outside the range of the filter's dialog field (or not a
// number), is refused with 0.
#include <windows.h>

#include <cstdint>

// ---- Parameter records ------------------------------------------------------

#define FLT_MAGIC_RANK 4001
#define FLT_MAGIC_SIGMA 4002
#define FLT_MAGIC_DCE 4003
#define FLT_MAGIC_SEPARATOR 4006

// Every record starts with its magic and its size in bytes.
typedef struct tagFLT_PARAM_HEADER {
    uint32_t magic;
    uint32_t size;
} FLT_PARAM_HEADER;

typedef struct tagRANK_PARAM {
    uint32_t magic;  // 4001
    uint32_t size;   // 24
    double dSize;    // neighbourhood diameter in pixels, 2 to 50
    double dOrder;   // percentile, 0 to 100
} RANK_PARAM;

typedef struct tagSIGMA_PARAM {
    uint32_t magic;  // 4002
    uint32_t size;   // 24
    double dSize;    // neighbourhood diameter in pixels, 2 to 50
    double dSigma;   // 1 to 32767
} SIGMA_PARAM;

typedef struct tagDCE_PARAM {
    uint32_t magic;  // 4003
    uint32_t size;   // 40
    double dHF;      // weight of the detail, percent 0 to 100
    double dOF;      // share clipped at each end, percent 0 to 50 (0: no clipping)
    double dBW;      // band width, percent of half the value range, 0 to 100
    uint32_t uSoft;  // softness 0 to 5 (larger values run as 5)
    uint32_t uQu;    // number of smoothing scales (0 and 1: one, 4 and more: four)
} DCE_PARAM;

// Output modes of the separator ("Bright").
#define SEP_OUT_PARTICLES 1
#define SEP_OUT_LINES 2
#define SEP_OUT_BLACK_LINES 3
#define SEP_OUT_WHITE_LINES 4
#define SEP_OUT_OR_LINES 5

typedef struct tagSEP_PARAM {
    uint32_t magic;       // 4006
    uint32_t size;        // sizeof(SEP_PARAM)
    uint32_t uProfile;    // 1 bright particles, 2 dark particles, 3 edges
    uint32_t uSmooth;     // smoothing radius 0 to 20
    uint32_t uFC;         // merge depth in 0.5 % of the value range, 0 to 100
    uint32_t uBright;     // output mode 1 to 5
    uint32_t uOfferEdit;  // not stored in the file
    double dSize;         // sigma-filter diameter (0 to 40; below 2: no sigma filter)
    double dSigma;        // 0 to 32767 (below 1: no sigma filter)
    LONG* pNeighbours;    // hexagonal table that thickens the lines; owned by the record
} SEP_PARAM;

// Gamma correction's record (internal routines and files only).
typedef struct tagGAMMA_PARAM {
    uint32_t reserved;
    uint32_t channels;   // 1 grey, 3 colour
    uint32_t mode;       // bit value 2: change the pixels; clear: only a display table
    double gamma[3];     // -10 to 10; |gamma| below 0.01 runs as 0.01
    BYTE reserved2[24];
} GAMMA_PARAM;

#define GAMMA_MODE_PIXELS 2

// ---- The filter descriptor ------------------------------------------------------
// The dialog entry runs the filter's modal dialog with a live preview on the
// image (name: the parameter set, null or empty for the default set; image
// 0xFFFF: the displayed image). It returns 0 when the dialog cannot run
// (also while another filter dialog runs), else 1 (OK), 2 (Cancel) or 7
// (Execute: run the filter now with the saved parameters). The preview stays
// in the image unless the dialog was cancelled.

typedef int (*MILLFN_DIALOG)(const char* name, WORD image, DWORD showExecute);
typedef int (*MILLFN_EXECUTE)(WORD source, WORD destination, const void* params, int mode);
typedef void* (*MILLFN_LOAD)(const char* name);
typedef void (*MILLFN_FREE)(void** params);
typedef LPSTR (*MILLFN_LIST)(void);

typedef struct tagMILLFN_DESC {
    uint32_t size;      // sizeof(MILLFN_DESC)
    uint32_t kind;      // 2
    uint32_t word103;   // 103
    uint32_t word206;   // 206
    char name[32];      // the filter's name
    MILLFN_DIALOG dialog;
    MILLFN_EXECUTE execute;
    MILLFN_LOAD load;
    MILLFN_FREE free;
    MILLFN_LIST list;   // release the list with io_FreeListOfFiles
} MILLFN_DESC;

extern "C" {

void millfnSetRank(MILLFN_DESC* desc);
void millfnSetSigma(MILLFN_DESC* desc);
void millfnSetDCE(MILLFN_DESC* desc);
void millfnSetSeparator(MILLFN_DESC* desc);

// Gamma correction with the parameters stored under `name` (defaults when
// none can be read): 1 done, 0 refused (channel mismatch, a bad stored
// value, a destination that may not be written, no memory).
int gamma_Execute(WORD source, WORD destination, const char* name, DWORD ignored);
// The gamma dialog for one channel (grey images: previewed through the
// display's animated table) or three (colour images: previewed on the
// image). OK saves the set under `name` (null or empty: the default set).
// 1 OK, 2 Cancel, 0 when it cannot run; with bit value 2 in `flags` OK is
// answered 7 (the caller applies the correction now).
int gamma_Define(WORD image, const char* name, DWORD flags);
int gamma_DefineRGB(WORD image, const char* name, DWORD flags);
int gamma_ExecuteRGB(WORD source, WORD destination, const char* name, DWORD ignored);
}  // extern "C"

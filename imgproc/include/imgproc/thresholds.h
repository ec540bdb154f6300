#pragma once
// Threshold objects: phases with a colour, a type word, a name and a closed
// range per channel; grey-value objects have one channel, colour objects
// three (RGB, or hue in degrees, saturation and intensity). The object is
// opaque and belongs to whoever created or loaded it.
#include <windows.h>

typedef struct tagTHRESHOLD* HTHRESHOLD;

// Attribute bit: the ranges of a three-channel object are HSI.
#define THR_ATTRIB_HSI 4
// Type-word bit: the phase is active.
#define THR_PHASE_ACTIVE 1
// Most phases and channels a saved object may have.
#define THR_MAX_FILE_PHASES 2000
#define THR_MAX_FILE_CHANNELS 100

extern "C" {

// ---- colour and grey objects
HTHRESHOLD cthrCreate(UINT phases, UINT channels);
void cthrDestroy(HTHRESHOLD* threshold);
BOOL cthrSetCount(HTHRESHOLD threshold, UINT phases);
BOOL cthrGetInfo(HTHRESHOLD threshold, UINT* phases, UINT* attribute, char* name, UINT nameSize, UINT* channels,
                 UINT* locked);
BOOL cthrGetPhase(HTHRESHOLD threshold, UINT phase, double* low, double* high, UINT count, COLORREF* colour,
                  char* name, UINT nameSize);
BOOL cthrSetPhase(HTHRESHOLD threshold, UINT phase, const double* low, const double* high, UINT count, int colour,
                  const char* name);
BOOL cthrGetPhaseType(HTHRESHOLD threshold, UINT phase, UINT* type);
BOOL cthrSetPhaseType(HTHRESHOLD threshold, UINT phase, UINT type);
BOOL cthrSetAttrib(HTHRESHOLD threshold, UINT attribute, const char* name);
UINT cthrLockPhaseCount(HTHRESHOLD threshold, UINT lock);
HTHRESHOLD cthrDuplicate(HTHRESHOLD threshold, int phase, UINT channels);
BOOL cthrCvtRGB_HSI(HTHRESHOLD threshold, UINT attribute);

BOOL thrGetCount(HTHRESHOLD threshold, UINT* phases);
HTHRESHOLD thrCreate(double low, double high);
void thrDestroy(HTHRESHOLD* threshold);
BOOL thrSetCount(HTHRESHOLD threshold, UINT phases);
UINT thrLockPhaseCount(HTHRESHOLD threshold, UINT lock);
HTHRESHOLD thrDuplicate(HTHRESHOLD threshold);
BOOL thrGetPhase(HTHRESHOLD threshold, UINT phase, double* low, double* high, COLORREF* colour, char* name,
                 UINT nameSize);
BOOL thrSetPhase(HTHRESHOLD threshold, UINT phase, double low, double high, int colour, const char* name);
BOOL thrGetDefaultName(char* buffer, UINT size, UINT phase);

// Applies a grey threshold as a lookup from source to destination: values
// in an active chosen phase become all bits set (phase -2: the phase number
// + 1), others 0. phase 0 .. count - 1 chooses one phase, any other value
// all. A null object uses the default grey set.
int bmpBinarize(WORD source, WORD destination, HTHRESHOLD threshold, int phase);

// ---- parameter files ("Threshold_C", extension TH<channels>)
HTHRESHOLD cthrLoad(const char* setName, UINT channels, UINT flag, const char* descName);
BOOL cthrSave(HTHRESHOLD threshold, const char* setName, UINT flag, const char* descName);
HTHRESHOLD cthrLoadDefault(const char* setName, UINT channels, const char* descName);
LPSTR cthrGetListofNames(UINT channels, const char* descName);
HTHRESHOLD thrLoad(const char* setName, UINT flag, const char* descName);
BOOL thrSave(HTHRESHOLD threshold, const char* setName, UINT flag, const char* descName);
HTHRESHOLD thrLoadDefault(const char* setName, const char* descName);
// The interactive parameter-file dialog on a copy of *ph: a save writes the
// copy; a load (result 4) replaces *ph. The chosen file's path goes into
// the buffer. 0 when the copy cannot be made.
int cthrFileDialog(HTHRESHOLD* ph, char* pathBuffer, UINT bufferSize, const char* descName);

// Lets the user choose one phase (its index) or all (-1); the dialog's end
// code (1 confirmed), 0 for a null object. *phase changes only on OK.
int thrSelectPhase(HTHRESHOLD threshold, int* phase);

// ---- the threshold sheet: the image (0xFFFF: the current view's) shown
// live while the user edits; parent 0: the active frame child. The end
// code: 1 confirmed, 2 cancelled, 7 confirmed with the automatic result,
// 0 on failure. On OK *phThr receives the edited object and it is saved
// under the set name.
int thrDefine(HTHRESHOLD* phThr, const char* setName, UINT image, HWND parent, const char* descName);
// As thrDefine; overlapCheck 0 lets phase ranges overlap.
int thrDefineEx(HTHRESHOLD* phThr, const char* setName, UINT image, HWND parent, const char* descName,
                UINT overlapCheck);
// The automatic page alone, for the automatic parameter set of that name.
int athrDefine(const char* autoSetName, UINT image, HWND parent);
// Both pages, the manual page first.
int thrDefineAuto(HTHRESHOLD* phThr, const char* setName, const char* autoSetName, UINT image, HWND parent);

// The version of the language resources this library needs.
DWORD RequiredResourceDllVersion(void);

}  // extern "C"

#pragma once
// The spectrum module's entry points, bound by name while that module is
// loaded (it is never loaded from here). A missing module or entry point
// switches the spectrum features off.
#include <windows.h>

// The slot properties read here.
constexpr WORD kArcSpectrumTitle = 0;  // the title, copied into a buffer
constexpr WORD kArcSpectrumInUse = 8;  // non-zero while the slot holds a spectrum

struct ArcSpectraModule {
    BOOL (*getProp)(WORD number, WORD id, void* value) = nullptr;
    WORD (*getFirstSelected)() = nullptr;
    WORD (*getNextSelected)() = nullptr;
    WORD (*getLastSelected)() = nullptr;
    WORD (*deleteSelected)() = nullptr;
    BOOL (*areMultiSelected)() = nullptr;
    int (*getPropertyOfSelection)(int property, void* value) = nullptr;
    WORD (*getCount)() = nullptr;
    void (*deleteSpectrum)(WORD number) = nullptr;
};

// The bound entry points (all null until bound).
const ArcSpectraModule& arcSpectra();
// True when all entry points are bound; binds them when the module is
// loaded and one is missing.
bool arcBindSpectraModule();

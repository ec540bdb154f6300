#pragma once
// The spectrum and report modules' entry points, bound by name while the
// module is loaded (neither is ever loaded from here). A missing module or
// entry point switches the features that need it off.
#include <windows.h>

// The slot properties read here.
constexpr WORD kArcSpectrumTitle = 0;  // the title, copied into a buffer
constexpr WORD kArcSpectrumInUse = 8;  // non-zero while the slot holds a spectrum
constexpr WORD kArcSpectrumDisplayIndex = 11;  // a word, shown beside equal titles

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

// The report module's entry point that stores a report as a container
// file: nonzero when the container was written.
using ArcRepCopyToContainer = int (*)(const char* report, const char* target);
// The bound entry point (null until bound).
ArcRepCopyToContainer arcReportCopyToContainer();
// True when the entry point is bound; binds it when the report module is
// loaded.
bool arcBindReportModule();

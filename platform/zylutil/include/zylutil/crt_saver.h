#pragma once
// CUtlCrtSaver: a scope guard around calls into outside engines. It saves
// the run-time state that such calls may change (the floating-point
// environment and errno) and restores it when the scope ends, on every way
// out.
#include <cfenv>

class CUtlCrtSaver {
public:
    // `flags` 0 and `restoreMask` -1, the only values the callers use, save
    // and restore the whole state.
    CUtlCrtSaver(int flags, int restoreMask);
    ~CUtlCrtSaver();
    CUtlCrtSaver(const CUtlCrtSaver&) = delete;
    CUtlCrtSaver& operator=(const CUtlCrtSaver&) = delete;

private:
    std::fenv_t environment_;
    int errno_;
    bool restore_;
};

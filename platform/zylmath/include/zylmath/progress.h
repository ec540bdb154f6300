#pragma once
// Progress of the library's long computations (the stack projection): on a
// thread where reporting is switched on, they tell the application's
// progress handler how much of the work is done, on that thread.

#include <cstdint>

extern "C" {

// Receives `done` of `total` steps; the last call of a computation has done
// equal to total.
typedef void (*MAT_PROGRESS_HANDLER)(uint32_t done, uint32_t total);

// Sets the one handler of the process (null: none), the one that shows
// progress to the user; returns the previous one.
MAT_PROGRESS_HANDLER matSetProgressHandler(MAT_PROGRESS_HANDLER handler);

}  // extern "C"

// Switches reporting on (`enable` non-zero) or off for the calling thread
// while the object lives; the state before comes back with its end.
// Reporting is off on every thread until switched on.
class CZylMathEnableProgress {
public:
    explicit CZylMathEnableProgress(int32_t enable);
    ~CZylMathEnableProgress();
    CZylMathEnableProgress(const CZylMathEnableProgress&) = delete;
    CZylMathEnableProgress& operator=(const CZylMathEnableProgress&) = delete;

private:
    bool m_before;
};

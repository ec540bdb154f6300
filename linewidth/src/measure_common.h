#pragma once
// The frame shared by pfwLineWidth, pfwFindFlank and pfwLineWidthVaro:
// checks, cleared outputs, the hook, and release of the peak array when a
// measurement fails.

#include "memory.h"
#include "status.h"
#include "window.h"

#include "pfw/pfw.h"

#include <new>

namespace pfw {

PFW_HOOK installedHook();
PFW_HOOK installHook(PFW_HOOK hook);

// Calls the installed hook on the window; when it answers non-zero its six
// points fill the two records (each index the sample nearest the point,
// base = foot). Records stay zero otherwise.
void callHook(const PFW_MEASUREPARAM& param, const double* x, uint32_t n, const Window& w,
              PFW_POINTS* first, PFW_POINTS* second);

void clearOutputs(PFW_POINTS* first, PFW_POINTS* second, PFW_PEAK** peaksOut,
                  uint32_t* countOut);

// Sets the status word to 0, checks the input, clears the outputs, refuses a
// constant profile and runs `measure`; on failure the records are zero and
// no peak array is given out.
template <typename Measure>
uint16_t runMeasurement(const PFW_MEASUREPARAM* param, const double* x, const double* y,
                        uint32_t n, PFW_POINTS* first, PFW_POINTS* second, PFW_PEAK** peaksOut,
                        uint32_t* countOut, Measure measure)
{
    finish(PFW_STATUS_OK);
    if (uint16_t status = checkInput(param, x, y, n))
        return finish(status);
    clearOutputs(first, second, peaksOut, countOut);
    if (uint16_t status = checkZeroLine(y, n))
        return finish(status);
    uint16_t status = PFW_STATUS_OK;
    try {
        status = measure();
    } catch (const std::bad_alloc&) {
        status = PFW_STATUS_NO_MEMORY;
    }
    if (status != PFW_STATUS_OK) {
        if (peaksOut != nullptr)
            freeOut(*peaksOut);
        clearOutputs(first, second, peaksOut, countOut);
    }
    return finish(status);
}

}  // namespace pfw

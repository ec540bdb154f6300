/*
 * Hands progress to one process-wide handler; scoped objects switch reporting per thread, and
 * report() leaves checking enabled() to its callers.
 */
#include "zylmath/progress.h"

#include "progress_report.h"

#include <atomic>

namespace {

std::atomic<MAT_PROGRESS_HANDLER> progressHandler{nullptr};
thread_local bool reportingOn = false;

}  // namespace

extern "C" MAT_PROGRESS_HANDLER matSetProgressHandler(MAT_PROGRESS_HANDLER handler)
{
    return progressHandler.exchange(handler);
}

CZylMathEnableProgress::CZylMathEnableProgress(int32_t enable) : m_before(reportingOn)
{
    reportingOn = enable != 0;
}

CZylMathEnableProgress::~CZylMathEnableProgress()
{
    reportingOn = m_before;
}

namespace zylmath_progress {

bool enabled()
{
    return reportingOn;
}

void report(uint32_t done, uint32_t total)
{
    // Loaded once, so a concurrent exchange cannot make the pointer null between test and call.
    if (const MAT_PROGRESS_HANDLER handler = progressHandler.load())
        handler(done, total);
}

}  // namespace zylmath_progress

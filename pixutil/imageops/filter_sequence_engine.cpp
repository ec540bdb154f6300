// The filter sequence engine: its bitmaps, its steps and how they run.
#include "filter_sequence_engine.h"

#include <kpx/types.h>
#include <pixutil/adjust.h>
#include <pixutil/bridge.h>
#include <zylutil/messages.h>

#include <cstdio>
#include <new>

#include "wait_cursor.h"

namespace pixutil {

CBmpxFilterSequence::~CBmpxFilterSequence()
{
    Release();
    FreeSteps();
}

void CBmpxFilterSequence::SetMask(unsigned mask, BOOL inverted)
{
    m_mask = WORD(mask) == KPX_NO_BUFFER ? KPX_NO_BUFFER : kpxBufferOf(WORD(mask));
    m_maskInverted = inverted;
}

void CBmpxFilterSequence::SetFileName(const char* name)
{
    std::snprintf(m_fileName, sizeof m_fileName, "%s", name ? name : "");
}

bool CBmpxFilterSequence::Prepare(unsigned source, unsigned destination)
{
    Release();
    m_source = WORD(source);
    m_destination = WORD(destination);
    if (bmpxConvertToBitmapHandle(m_source, &m_original) != 1)
        return false;
    if (kitCopyBitmap(&m_working, &m_original) != KIT_SUCCESS) {
        OutOfMemoryError();
        return false;
    }
    // The working bitmap holds only the source's area: the mask is looked
    // up at each of its pixels' image positions.
    const unsigned region = m_source & 0xFF00u;
    return CBmpxAdjustBase::SetMaskRegion(m_source, m_mask, m_maskInverted, region, &m_working) == TRUE;
}

void CBmpxFilterSequence::Release()
{
    kitFreeBitmap(&m_working);
    kitFreeBitmap(&m_original);
}

bool CBmpxFilterSequence::Allocate(size_t n)
{
    // Freed first because resizing keeps the records already there; without this the old steps
    // would remain in the new array.
    FreeSteps();
    return Grow(n);
}

bool allocateSteps(std::vector<BMPX_FILTER_RECORD>& steps, size_t size)
{
    try {
        // When memory runs out, resize leaves the vector as it was, so the steps survive a failed
        // Grow.
        steps.resize(size, BMPX_FILTER_RECORD{});
    } catch (const std::bad_alloc&) {
        OutOfMemoryError();
        return false;
    }
    return true;
}

bool CBmpxFilterSequence::Grow(size_t n) { return allocateSteps(m_steps, m_steps.size() + n); }

// Swapping with a temporary releases the memory, which clear() would keep.
void CBmpxFilterSequence::FreeSteps() { std::vector<BMPX_FILTER_RECORD>().swap(m_steps); }

bool CBmpxFilterSequence::ExecuteStep(const BMPX_FILTER_RECORD& record, bool restore)
{
    if (m_steps.empty() || m_current < 0 || size_t(m_current) >= m_steps.size())
        return false;
    if (restore && bmpxCopyBitsAndPalette(&m_working, &m_original) != 1)
        return false;
    // The record is stored only after the filter has run, so a failure leaves the slot and
    // m_executed at their earlier values.
    if (!bmpxExecuteFilter(&m_working, &record))
        return false;
    m_steps[size_t(m_current)] = record;
    m_executed = true;
    return true;
}

int CBmpxFilterSequence::ExecuteRange(int from, int to, bool keepCopy)
{
    if (from == -1) from = 0;
    if (to == -1) to = m_current;
    WaitCursor hourglass;
    bool failed = false;
    for (int i = from; i <= to && !failed; ++i) {
        m_current = i;
        const BMPX_FILTER_RECORD step = m_steps[size_t(i)];
        failed = !ExecuteStep(step, false);
        // The copy is taken just before the last step: for steps 0 to 2 it is made after step 1,
        // so a later try of step 2 can restore that state. When the range is step 0 alone no copy
        // is made, and the source read by Prepare stays as the copy.
        if (!failed && keepCopy && i + 1 == to)
            failed = !keepWorkingState();
    }
    return failed ? -1 : m_current;
}

bool CBmpxFilterSequence::keepWorkingState()
{
    kitFreeBitmap(&m_original);
    if (kitCopyBitmap(&m_original, &m_working) != KIT_SUCCESS) {
        OutOfMemoryError();
        return false;
    }
    return true;
}

bool CBmpxFilterSequence::AppendStep()
{
    // An untried step is given up by moving back first: from an open step 0 the index goes to -1
    // and returns to 0 below, while from a tried step 0 it goes on to 1.
    if (!m_executed)
        --m_current;
    if (size_t(m_current + 1) >= m_steps.size() && !Grow(kStepsAtOnce))
        return false;
    ++m_current;
    m_steps[size_t(m_current)] = BMPX_FILTER_RECORD{};
    m_executed = false;
    // The result so far becomes the state that each try of the new step is restored from.
    return keepWorkingState();
}

bool CBmpxFilterSequence::Back()
{
    if (m_current < 0)
        return false;
    if (m_current == 0)
        return Reinitialize();
    // Nothing is undone in place; the steps are replayed from the source. From step 2, steps 0 and
    // 1 run again, step 1 becomes current, and the unprocessed copy holds the result of step 0.
    const int previous = m_current - 1;
    if (!PrepareAgain())
        return false;
    return ExecuteRange(0, previous, true) != -1;
}

bool CBmpxFilterSequence::StartEmpty()
{
    if (!Allocate(kStepsAtOnce))
        return false;
    m_current = 0;
    m_executed = false;
    return true;
}

bool CBmpxFilterSequence::Reinitialize()
{
    if (!PrepareAgain())
        return false;
    m_current = 0;
    m_executed = false;
    return true;
}

bool CBmpxFilterSequence::GetCurrentStep(BMPX_FILTER_RECORD* record) const
{
    // An id of 0 marks an open step, which AppendStep writes as an empty record.
    if (m_current < 0 || size_t(m_current) >= m_steps.size() || m_steps[size_t(m_current)].id == 0)
        return false;
    *record = m_steps[size_t(m_current)];
    return true;
}

bool CBmpxFilterSequence::WriteBack()
{
    return bmpxConvertFromBitmapHandle(m_destination, &m_working, m_source) == 1;
}

}  // namespace pixutil

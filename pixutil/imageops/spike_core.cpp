// One run of spike and overflow removal over a source's region.
#include "spike_core.h"

#include <afx/cmdtarget.h>
#include <kpx/buffers.h>
#include <kpx/regions.h>
#include <pixutil/spikes.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>
#include <zylbase/status.h>
#include <zylmath/row_pointers.h>
#include <zylutil/keys.h>

#include <algorithm>

#include "scoped_buffer.h"

namespace pixutil {
namespace {

// Removes spikes and out-of-range values from a region in two phases, marking and replacing. A run
// copies the source to the destination, then sets up a mask and three row tables that start at the
// region's corner. Marking fills the mask from the source; replacing reads source and mask and
// writes to the destination, so replaced pixels do not feed later ones. One progress object serves
// both phases, and a phase that ended early shows as a row count below the region's height.
constexpr int kEscape = 27;
constexpr DWORD kProgressEvery = 16;
constexpr int kNarrowestStep = 45;  // a one-pixel-wide test looks along four directions at most

// The rows of a buffer's region, as a table of their own.
class RegionRows {
public:
    RegionRows(WORD buffer, WORD width, WORD height, int pixelSize, const MAT_AREA& area)
        : m_image(bmpAllocRowPointers(buffer)) {
        // When the first table is missing, m_region stays null, and rows() reports either failure
        // that way.
        if (m_image != nullptr)
            m_region = bmpMapRowPointersToROI(reinterpret_cast<void**>(m_image), width, height, pixelSize, &area);
    }
    ~RegionRows() {
        // The mapped table goes before the table it was made from.
        bmpFreeMappedRowPointers(m_region);
        bmpFreeRowPointers(m_image);
    }
    RegionRows(const RegionRows&) = delete;
    RegionRows& operator=(const RegionRows&) = delete;

    LPBYTE* rows() const { return reinterpret_cast<LPBYTE*>(m_region); }

private:
    LPBYTE* m_image;
    void** m_region = nullptr;
};

// The row counter through both phases: the status bar's progress every 16
// rows, and Escape.
class RowProgress {
public:
    explicit RowProgress(DWORD total) : m_total(total) { statusSetProgress(0, 0); }
    ~RowProgress() { statusEndProgress(); }
    RowProgress(const RowProgress&) = delete;
    RowProgress& operator=(const RowProgress&) = delete;

    // Before a row: false when Escape was pressed and the phase ends.
    bool startRow() {
        // The counter is tested before it is raised: 40 rows update the bar at 1, 17 and 33.
        if (m_counter % kProgressEvery == 0) statusSetProgress(m_counter + 1, m_total);
        ++m_counter;
        return !utlKeyPressed(kEscape);
    }

private:
    DWORD m_total;
    DWORD m_counter = 0;
};

struct SpikeRegion {
    LPBYTE* source;
    LPBYTE* destination;
    LPBYTE* mask;
    int pixelSize;
    int width;
    int height;
};

// The rows the spike test finished; -1 when it could not start.
int markSpikes(const SpikeRegion& r, int width, int depth, int detectionStep, RowProgress& progress) {
    // At width 1 a step of 10 becomes 45, giving the directions 0, 45, 90 and 135; a step of 90
    // stays as it is.
    if (width == 1 && detectionStep <= kNarrowestStep) detectionStep = kNarrowestStep;
    // Steps beyond twice the region's longer side lie outside it whatever
    // the direction: the walks never reach them.
    const int reachable = 2 * (std::max(r.width, r.height) + 1);
    SpikeDirections table;
    // A region of 100 by 60 caps the steps at 2 · 101 = 202, so a width of 1000 does not inflate
    // the table.
    if (!BuildDirectionTable(&table, std::min(width, reachable), detectionStep)) return -1;
    int rowsDone = 0;
    // Escape is looked at between rows only, so a row once started is finished and counted.
    for (int y = 0; y < r.height && progress.startRow(); ++y, ++rowsDone)
        for (int x = 0; x < r.width; ++x) {
            MarkSpikesAt(r.source, r.pixelSize, depth, r.width, r.height, x, y, table, r.mask, kBrightSpikes);
            MarkSpikesAt(r.source, r.pixelSize, depth, r.width, r.height, x, y, table, r.mask, kDarkSpikes);
        }
    return rowsDone;
}

// Unmarked pixels are skipped because the destination already holds their values from the copy.
int replaceMarked(const SpikeRegion& r, DWORD angleIncrement, RowProgress& progress) {
    int rowsDone = 0;
    for (int y = 0; y < r.height && progress.startRow(); ++y, ++rowsDone)
        for (int x = 0; x < r.width; ++x)
            if (r.mask[y][x] != 0)
                ReplacePixel(r.source, r.destination, r.pixelSize, r.mask, r.width, r.height, x, y, angleIncrement);
    return rowsDone;
}

int removeSpikes(WORD source, WORD destination, DWORD lower, DWORD upper, DWORD angleIncrement, int width, int depth,
                 int detectionStep, DWORD flags) {
    utlKeyPressed(kEscape);
    const WORD sourceBuffer = kpxBufferOf(source), destinationBuffer = kpxBufferOf(destination);
    if (imgIsSame(source, destination) || imgIsBusy(destinationBuffer) || imgIsEmpty(sourceBuffer)) return 0;
    if (!imgCopy(sourceBuffer, destinationBuffer)) return 0;
    // The loops over directions and angles would not end with such values, so this must come
    // before them.
    if (SpikeRunEndless(flags, detectionStep, angleIncrement)) return 0;
    WORD imageWidth = 0, imageHeight = 0;
    const int pixelSize = bmpGetDimension(sourceBuffer, &imageWidth, &imageHeight);
    RECT roi{};
    const ScopedBuffer mask(imageWidth, imageHeight, 1);
    if (mask.buffer() == KPX_NO_BUFFER || !bmpGetROI(source, &roi)) return 0;
    bmpSetType(mask.buffer(), KPX_TYPE_BINARY);
    const MAT_AREA area{roi.left, roi.top, roi.right, roi.bottom};
    const RegionRows sourceRows(sourceBuffer, imageWidth, imageHeight, pixelSize, area);
    const RegionRows destinationRows(destinationBuffer, imageWidth, imageHeight, pixelSize, area);
    const RegionRows maskRows(mask.buffer(), imageWidth, imageHeight, 1, area);
    if (!sourceRows.rows() || !destinationRows.rows() || !maskRows.rows()) return 0;
    // Right and bottom belong to the region: left 10 and right 19 make a width of 10.
    const SpikeRegion region{sourceRows.rows(), destinationRows.rows(),  maskRows.rows(), pixelSize,
                        roi.right - roi.left + 1, roi.bottom - roi.top + 1};

    int rowsDone = 0;
    {
        // Overflow marking counts no rows here, so a region of 50 rows totals 100 with spike
        // detection and 50 without.
        RowProgress progress(DWORD(region.height) * (flags & BMPX_SPIKES_DETECT ? 2 : 1));
        if (flags & BMPX_SPIKES_OVERFLOWS) {
            MarkOverflows(region.source, region.mask, region.width, region.height, pixelSize, lower, upper);
            rowsDone = region.height;
        }
        // This overwrites the count set by overflow marking: an Escape or a failed table (-1) in
        // the spike test also prevents the replacement of marked overflows.
        if (flags & BMPX_SPIKES_DETECT) rowsDone = markSpikes(region, width, depth, detectionStep, progress);
        // With neither flag set, rowsDone is still 0 and the replacement is skipped.
        if (rowsDone == region.height) rowsDone = replaceMarked(region, angleIncrement, progress);
    }
    // The instance rises after an Escape too, since the destination's pixels have changed by then.
    imgSetInstance(destinationBuffer, imgGetInstance(sourceBuffer) + 1);
    return rowsDone == region.height ? 1 : 0;
}

}  // namespace

bool SpikeRunEndless(DWORD flags, int detectionStep, DWORD angleIncrement) {
    // The detection step matters only when spikes are looked for, while the angle increment is
    // used by each replacement.
    return ((flags & BMPX_SPIKES_DETECT) && detectionStep <= 0) || angleIncrement == 0;
}

int RemoveSpikesCore(WORD source, WORD destination, DWORD lower, DWORD upper, DWORD angleIncrement, int width,
                     int depth, int detectionStep, DWORD flags) {
    // The wait cursor calls are members of CCmdTarget, so a bare object will do. The work sits in
    // a function of its own so that its many early returns all pass through EndWaitCursor.
    CCmdTarget framework;
    framework.BeginWaitCursor();
    const int result =
        removeSpikes(source, destination, lower, upper, angleIncrement, width, depth, detectionStep, flags);
    framework.EndWaitCursor();
    return result;
}

}  // namespace pixutil

// The thread-length measurement's frame: the image checked and bound, the
// three stages run in order, everything released and the time drawn.
#include "thread_measurement.h"

#include "pixutil/thread_lengths.h"

#include <kpx/buffers.h>
#include <kpx/overlays.h>
#include <kpx/types.h>
#include <zylbase/image_properties.h>
#include <zylutil/messages.h>

#include <windows.h>

#include <cstdio>
#include <new>

namespace {

constexpr DWORD kTextColour = 0x8000000F;
constexpr DWORD kTextBackground = 0x80000000;
constexpr int kOpaque = 2, kTransparent = 1;

}  // namespace

// Gives the fields defined values, so the thread count is 0 before the first run.
CBmpxThreadMeasurement::CBmpxThreadMeasurement()
{
    Reset();
}

// The run releases its buffers itself.
CBmpxThreadMeasurement::~CBmpxThreadMeasurement() = default;

// Only forgets the row pointers without freeing them, so Release must have run before; Run sees to
// that.
void CBmpxThreadMeasurement::Reset()
{
    m_rows = nullptr;
    m_width = m_height = 0;
    m_buffer = KPX_NO_BUFFER;
    m_edges.clear();
    m_valleyWidth = 0;
    m_sensitivity = 0.0;
    m_innerLeft = m_innerRight = 0;
    m_starts = {};
    m_angles = {};
    m_threadCount = 0;
    m_redraw = 1;
    m_lengths = {};
}

// The stages depend on this order: the search needs the inner band from the edges, and the tracing
// needs the starts and angles from the search. The first failure skips the rest, but Release still
// runs. The thread count and lengths outlive it for the getters.
BOOL CBmpxThreadMeasurement::Run(DWORD buffer, UINT valleyWidth, double sensitivity, UINT redraw)
{
    const DWORD start = ::GetTickCount();
    Reset();
    m_buffer = WORD(buffer);
    m_valleyWidth = valleyWidth;
    m_sensitivity = sensitivity;
    m_redraw = redraw;
    const BOOL done = Init() && FindEdges() && FindThreads() && TraceThreads();
    Release();
    // The unsigned difference holds when the tick counter wraps: from 0xFFFFFFF0 to 0x10 gives 32
    // ms.
    DrawTime(::GetTickCount() - start);
    return done;
}

BOOL CBmpxThreadMeasurement::Init()
{
    if (m_buffer == KPX_NO_BUFFER || bmpGetType(m_buffer) != KPX_TYPE_MONO ||
        bmpGetDimension(m_buffer, nullptr, nullptr) != 1) {
        ::MessageBeep(0);
        return FALSE;
    }
    m_width = uint32_t(imgGetWidth(m_buffer));
    m_height = uint32_t(imgGetHeight(m_buffer));
    m_rows = bmpAllocRowPointers(m_buffer);
    try {
        // One array holds both curves: with 480 rows, row 10 has its left edge at index 10 and its
        // right edge at 490. Rows where FindEdges finds no edge keep the 0.0.
        m_edges.assign(2 * size_t(m_height), 0.0);
    } catch (const std::bad_alloc&) {
        m_edges.clear();
    }
    // Nothing is freed here, because Run calls Release after a failed Init too.
    if (m_rows == nullptr || m_edges.empty()) {
        OutOfMemoryError();
        return FALSE;
    }
    return TRUE;
}

void CBmpxThreadMeasurement::Release()
{
    if (m_rows != nullptr)
        bmpFreeRowPointers(m_rows);
    m_rows = nullptr;
    m_edges.clear();
    // Clearing alone would keep the capacity.
    m_edges.shrink_to_fit();
}

void CBmpxThreadMeasurement::DrawTime(DWORD elapsed) const
{
    char text[64];
    std::snprintf(text, sizeof text, "Time for measurement: %u ms", unsigned(elapsed));
    // Half a text width to the left centres the label: in a 640 pixel wide image a 200 pixel text
    // starts at 220.
    DrawLabel(text, imgGetWidth(m_buffer) / 2, 20, 0.5, 0);
}

void CBmpxThreadMeasurement::DrawLabel(const char* text, int x, int y, double widthsLeft, int heightsUp) const
{
    // Without the erase flag the edges, paths and earlier labels in this plane stay.
    HOVRDC dc = ovrGetDC(m_buffer, kResultPlane, 0);
    if (dc == nullptr)
        return;
    SIZE size{};
    ovrGetTextExtent(dc, text, &size);
    ovrSetColor(dc, kTextColour);
    ovrSetBkColor(dc, kTextBackground);
    ovrSetBkMode(dc, kOpaque);
    ovrTextOut(dc, x - int(widthsLeft * size.cx), y - heightsUp * size.cy, text);
    ovrSetBkMode(dc, kTransparent);
    ovrDrawView(dc, 0, 1);
    ovrReleaseDC(dc);
}

// The object lives only for this call, so the caller gets 1 or 0 and finds the lengths in the
// overlay.
extern "C" int bmpxFibrelabMeasurement(DWORD buffer, UINT valleyWidth, double sensitivity, UINT redraw)
{
    CBmpxThreadMeasurement measurement;
    return measurement.Run(buffer & 0xFFFF, valleyWidth, sensitivity, redraw) ? 1 : 0;
}

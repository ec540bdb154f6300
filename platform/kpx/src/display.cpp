// The display: its lookup table and animation, automatic contrast, update
// modes, and what the viewport library tells the engine.
#include "display_state.h"
#include "kpx/display.h"
#include "kpx/views.h"
#include "view_table.h"

#include <cstddef>
#include <utility>

namespace kpx {

namespace {

// Keeps the display's lookup table, contrast and update flags, and answers notices from the
// viewport library. The settings live in the one record behind displayState; calls that change how
// images look alter it first, then have showTables mark the affected views and perhaps redraw them
// at once. Table ranges pass through validRange before an entry is touched: it accepts start 256
// with count 0, and compares without adding, so large arguments cannot overflow. dspNotifyMVP
// sorts notices by code and answers 0 to those it does not know.
bool validRange(int start, int count)
{
    return start >= 0 && count >= 0 && start <= 256 && count <= 256 - start;
}

// Brings the views of images shown through a table up to date.
void showTables(bool now)
{
    Monitor& m = theMonitor();
    for (int i = 1; i <= m.count(); ++i) {
        const Buffer* b = find(bufferOfView(i));
        // Views are numbered from 1 while their records are stored from 0. A view without a buffer
        // is passed over.
        if (b != nullptr && b->type != KPX_TYPE_RGB && b->type != KPX_TYPE_HSI)
            m.views[size_t(i - 1)].pending |= KPX_INVALIDATE_TABLE;
    }
    if (now)
        updateViews(KPX_NO_BUFFER);
}

// Switches the display's table on (starting as the focused image's table)
// or off; whether it was on.
bool switchTable(bool on)
{
    DisplayState& display = displayState();
    bool was = display.lutActive;
    // The table is copied only on the change from off to on, so switching it on twice keeps
    // entries already animated.
    if (on && !was) {
        const Buffer* b = find(bufferOfView(viewIndex(0)));
        display.lut = b != nullptr ? b->lut : greyRamp();
    }
    display.lutActive = on;
    return was;
}

LRESULT paintNotice(const KPXPAINTRECORD* record)
{
    // The size the record states covers at least the fields read here
    // (callers that count a 32-bit handle state 68 bytes).
    if (record == nullptr || record->size < offsetof(KPXPAINTRECORD, zoom))
        return 0;
    int index = viewIndex(int(record->view));
    if (record->phase == 3 && index != 0 && record->dc != nullptr) {
        RECT area = record->image;
        area.right += 1;
        area.bottom += 1;
        drawOverView(record->dc, index, area);
    }
    return 1;
}

LRESULT scrollNotice(int view, LPARAM point)
{
    // View 0 stays 0 here, since viewIndex would take it as the focused view.
    int index = view != 0 ? viewIndex(view) : 0;
    ViewState* v = viewState(index);
    if (v == nullptr)
        return 0;
    v->scroll = POINT{LONG(LOWORD(point)), LONG(HIWORD(point))};
    return 1;
}

}  // namespace

}  // namespace kpx

using kpx::displayState;

extern "C" BOOL dspIsDisplayLUTActive(void)
{
    return displayState().lutActive ? TRUE : FALSE;
}

extern "C" int dspActivateDisplayLUT(int mode)
{
    bool was = kpx::switchTable((mode & 1) != 0);
    kpx::showTables((mode & 2) != 0);
    // Bit 1 is set in either case, so the former state is in bit 0: 3 means the table was on, 2
    // that it was off.
    return (was ? 1 : 0) | 2;
}

// Writes red, green and blue bytes, so rgb needs room for 3 * count. The table can be read while
// it is off. A result of 0 stands for refused arguments as well as for a count of 0.
extern "C" int dspGetDisplayLUT(int start, int count, BYTE* rgb)
{
    if (rgb == nullptr || !kpx::validRange(start, count))
        return 0;
    const kpx::Lut& lut = displayState().lut;
    for (int i = 0; i < count; ++i) {
        rgb[3 * i] = lut[size_t(start + i)].red;
        rgb[3 * i + 1] = lut[size_t(start + i)].green;
        rgb[3 * i + 2] = lut[size_t(start + i)].blue;
    }
    return count;
}

extern "C" BOOL dspSetAnimateLUT(BOOL on)
{
    return dspSetAnimateLUTEx(on, 256);
}

extern "C" BOOL dspSetAnimateLUTEx(BOOL on, int entries)
{
    // A number outside 1 to 256 leaves the stored one as it was, and the switch below still takes
    // place.
    if (entries >= 1 && entries <= 256)
        displayState().animatedEntries = entries;
    bool was = kpx::switchTable(on != FALSE);
    if (was != (on != FALSE))
        kpx::showTables(true);
    return was ? TRUE : FALSE;
}

// Changes the stored table even while it is off, but switching it on later replaces these entries
// with the focused image's table.
extern "C" BOOL dspAnimateLUT(int start, int count, const BYTE* rgb)
{
    if (rgb == nullptr || !kpx::validRange(start, count))
        return FALSE;
    kpx::Lut& lut = displayState().lut;
    for (int i = 0; i < count; ++i)
        lut[size_t(start + i)] = kpx::Rgb{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
    if (displayState().lutActive)
        kpx::showTables(true);
    return TRUE;
}

extern "C" int dspGetAnimatedLUTEntryCount(void)
{
    return displayState().animatedEntries;
}

extern "C" BOOL dspGetAutoContrast(void)
{
    return displayState().autoContrast ? TRUE : FALSE;
}

extern "C" BOOL dspSetAutoContrast(BOOL on)
{
    bool was = std::exchange(displayState().autoContrast, on != FALSE);
    if (was != (on != FALSE))
        kpx::showTables(true);
    return was ? TRUE : FALSE;
}

extern "C" int dspSetUpdateMode(int mode, BOOL on)
{
    int& modes = displayState().updateModes;
    // mode may name several bits; 1 means that at least one of them was set before.
    int previous = (modes & mode) != 0 ? 1 : 0;
    modes = on ? modes | mode : modes & ~mode;
    return previous;
}

extern "C" BOOL dspUpdateIdle(void)
{
    // With idle updates off no view is touched, and this counts as success.
    if ((displayState().updateModes & KPX_UPDATE_IDLE) == 0)
        return TRUE;
    return kpx::updateViews(KPX_NO_BUFFER) ? TRUE : FALSE;
}

extern "C" WORD dspGet(void)
{
    return viewGetImage(0);
}

extern "C" LRESULT dspNotifyMVP(UINT code, WPARAM first, LPARAM second)
{
    switch (code) {
    case 3: {
        int columns = 0;
        int rows = 0;
        auto host = kpx::makeViewportLibraryHost(kpx::viewportLibrary(), &columns, &rows);
        if (host == nullptr)
            return 0;
        kpx::hostViewportLibrary(std::move(host), columns, rows);
        return 1;
    }
    case 4: return 1;
    case 5: return kpx::paintNotice(reinterpret_cast<const KPXPAINTRECORD*>(second));
    case 6: return second != 0 ? 1 : 0;
    case 7: return kpx::scrollNotice(int(first), second);
    default: return 0;
    }
}

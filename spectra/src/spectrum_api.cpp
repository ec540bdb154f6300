// Whole spectra in and out of slots through the exported functions, and the
// small exports of the slot table.
#include <cstdio>
#include <cstring>
#include <new>

#include "afx/wnd.h"
#include "document.h"
#include "file_io.h"
#include "helpers.h"
#include "module.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "hosa/commands.h"
#include "zylgal/requests.h"
#include "zylmain/documents.h"
#include "zylutil/messages.h"


WORD vurGetCount(void) { return vurSlotCount(); }

// Spectrum numbers at this interface count from 1, slot indexes from 0.
WORD vurGetActive(void) { return static_cast<WORD>(vurActiveIndex() + 1); }

void vurRefresh(void) { vurInvalidateGraph(16); }

BOOL vurActivate(void) {
    CWnd* frame = reinterpret_cast<CWnd*>(spectra::module().frame);
    if (!frame || !::IsWindow(frame->m_hWnd)) return FALSE;
    // The frame is activated before it is restored; if activation is refused, its window state is
    // left alone.
    if (!docSetActive(frame->m_hWnd, 0)) return FALSE;
    docRestore(frame->m_hWnd);
    return TRUE;
}

BOOL vurGetDLLVersion(void) {
    const DWORD version = vurGetModuleVersion();
    if (version == 0) return FALSE;
    char text[512];
    // The version holds 8 bits, 8 bits and 16 bits: 0x02050011 is shown as 2.05.017.
    std::snprintf(text, sizeof text, "%s\n%s : %u.%02u.%03u,  %s", vurString(100).c_str(), "Version", version >> 24,
                  (version >> 16) & 0xFF, version & 0xFFFF, vurGetCopyright());
    utlWarningEx(0, nullptr, text, "Spectrum", MB_OK | MB_ICONINFORMATION, 0);
    return TRUE;
}

void vurDelete(WORD number) {
    // Numbers up to one past the slot count are let through, and the same limit goes to
    // vurIndexOfNumber.
    if (!vurTableExists() || number > vurSlotCount() + 1) return;
    const WORD index = vurIndexOfNumber(number, vurSlotCount() + 1);
    // A protected spectrum is not deleted behind the image manager's back.
    if (vurIsProtected(static_cast<WORD>(index + 1))) {
        vurProtectedWarning(nullptr, static_cast<WORD>(index + 1));
        return;
    }
    vurDeleteSlot(index);
}

// The arguments and the protection are checked before the slot is touched, so a refused call
// leaves the old spectrum in place. If the allocation fails, the slot has already been cleared.
BOOL vurSetSpectrum(WORD number, double xStart, double xEnd, double xStep, DWORD count, const char* title,
                    const char* xUnit, const char* yUnit, const char* further1, const char* further2,
                    const double* values) {
    // Without a step, xEnd must lie above xStart so that a step can be derived. Written as !(xEnd
    // > xStart), the test also refuses NaN.
    if (!vurTableExists() || count == 0 || !values || (xStep == 0 && !(xEnd > xStart))) return FALSE;
    if (count == 1 && xStep == 0) return FALSE;  // no step can be computed
    if (!title || !xUnit || !yUnit || !further1 || !further2) return FALSE;
    if (number > vurSlotCount() + 1) return FALSE;
    const WORD index = vurIndexOfNumber(number, vurSlotCount() + 1);
    const WORD item = static_cast<WORD>(index + 1);
    if (vurIsProtected(item)) {
        vurProtectedWarning(nullptr, item);
        return FALSE;
    }
    // Number 0 is treated as the active spectrum. The document is reset before its slot is
    // refilled, and gets its new title and path once the spectrum is in place.
    const bool active = number == 0 || index == vurActiveIndex();
    if (active) vurResetDocument();
    tagSPCSLOT& s = *vurSlot(index);
    vurClearSlot(s);
    if (!vurAllocValues(s, count)) return FALSE;
    s.header = tagSPCHEADER{};
    // 1001 values from 0 to 100 give a step of 0.1. A count of 1 reaches this line with a nonzero
    // xStep, so the division by count - 1 is not taken then.
    const double step = xStep != 0 ? xStep : (xEnd - xStart) / (count - 1);
    s.header.xStep = step;
    s.header.channels = count;
    s.header.xStart = xStart;
    // The end is computed from the step, so a caller's xEnd is ignored when xStep is given: start
    // 0, step 0.5 and 11 values end at 5.
    s.header.xEnd = (count - 1) * step + xStart;
    s.header.xSpan = s.header.xEnd - s.header.xStart;
    s.header.creatorVersion = vurGetModuleVersion();
    vurCopyText(s.header.title, title);
    vurCopyText(s.header.xUnit, xUnit);
    vurCopyText(s.header.yUnit, yUnit);
    vurCopyText(s.header.further1, further1);
    vurCopyText(s.header.further2, further2);
    s.comment[0] = 0;
    std::memcpy(s.values.data(), values, count * sizeof(double));
    vurNewSpectrumInSlot(s, index);
    vurEnableViewCommands(true);
    vurCheckViewCommands(nullptr);
    if (index == vurActiveIndex()) vurFillOverlayCombo(false);
    vurInvalidateGraph(16);
    if (active) {
        vurSetDocumentTitle(vurFormatFrameTitle(s.header.title, item), nullptr);
        vurSetDocumentPath(s.header.title, FALSE);
    }
    vurStampDate(item);
    vurStampTime(item);
    vurSetFilledItem(item, s, 1);
    return TRUE;
}

// Each output pointer for the header may be null and is then skipped. With maxCount 0, values may
// be null as well, which reads the header alone.
BOOL vurGetSpectrum(WORD number, double* xStart, double* xEnd, double* xStep, DWORD* count, char* title, char* xUnit,
                    char* yUnit, char* further1, char* further2, double* values, DWORD maxCount) {
    if (!vurTableExists() || number > vurSlotCount() || (maxCount && !values)) return FALSE;
    const tagSPCSLOT* s = vurSlot(vurIndexOfNumber(number, vurSlotCount()));
    if (!s || !s->inUse) return FALSE;
    if (s->values.empty()) {
        OutOfMemoryError();
        return FALSE;
    }
    // count receives the number of values copied, not the spectrum's channels: maxCount 100 on
    // 1024 channels returns 100, and maxCount 0 returns 0.
    const DWORD n = maxCount < s->header.channels ? maxCount : s->header.channels;
    if (n) std::memcpy(values, s->values.data(), n * sizeof(double));
    if (xStart) *xStart = s->header.xStart;
    if (xEnd) *xEnd = s->header.xEnd;
    if (xStep) *xStep = s->header.xStep;
    if (count) *count = n;
    if (title) std::strcpy(title, s->header.title);
    if (xUnit) std::strcpy(xUnit, s->header.xUnit);
    if (yUnit) std::strcpy(yUnit, s->header.yUnit);
    if (further1) std::strcpy(further1, s->header.further1);
    if (further2) std::strcpy(further2, s->header.further2);
    return TRUE;
}

// Replaces the values of an existing spectrum and keeps its start, step and texts. Unlike
// vurSetSpectrum it takes no number past the slot count, so it cannot create a spectrum.
BOOL vurSetSpectrumOnline(WORD number, DWORD count, const double* values, BOOL refreshItem) {
    if (!vurTableExists() || count == 0 || !values || number > vurSlotCount()) return FALSE;
    const WORD index = vurIndexOfNumber(number, vurSlotCount());
    tagSPCSLOT& s = *vurSlot(index);
    // Only a spectrum that is there and not protected takes new values.
    if (!s.inUse || vurIsProtected(static_cast<WORD>(index + 1))) return FALSE;
    const bool changed = count != s.header.channels;
    if (changed) {
        s.drawing.clear();
        if (!vurAllocValues(s, count, false)) return FALSE;
        // The difference is signed because the series may shrink: going from 1024 to 512 channels
        // gives -512, which takes last from 1023 to 511 and count from 1024 to 512. It has to be
        // computed before header.channels is overwritten.
        const LONG delta = static_cast<LONG>(count) - static_cast<LONG>(s.header.channels);
        s.last += delta;
        s.count = static_cast<DWORD>(static_cast<LONG>(s.count) + delta);
        s.header.channels = count;
        s.header.xEnd = (count - 1) * s.header.xStep + s.header.xStart;
        s.header.xSpan = s.header.xEnd - s.header.xStart;
    }
    std::memcpy(s.values.data(), values, count * sizeof(double));
    // The second argument of vurCalcTicks is 1 when the channel count changed, plus 2 when the
    // ranges were recomputed. With onlineKeepsY the ranges stay as they are, so the argument is 0
    // or 1.
    if (spectra::module().onlineKeepsY) {
        vurCalcTicks(s, changed ? 1 : 0);
    } else {
        vurUpdateRanges(s, 1);
        vurCalcTicks(s, 2 + (changed ? 1 : 0));
    }
    vurInvalidateGraph(16);
    if (refreshItem) vurRefreshItem(number);
    return TRUE;
}

// The return value is 0 on every path, so it does not tell a caller whether the overlay was set.
DWORD vurSetOverlay(WORD number, WORD overlaid, DWORD entry, WORD colour) {
    const WORD highest = vurSlotCount() + 1;
    if (!vurTableExists() || number == 0 || number > highest) {
        MessageBeep(0);
        return 0;
    }
    // The entry and the overlaid slot must lie within the table.
    if (entry >= SPC_OVERLAYS || overlaid == 0 || overlaid > highest) return 0;
    tagSPCSLOT& s = *vurSlot(static_cast<WORD>(number - 1));
    tagSPCOVERLAY& e = s.overlays[entry];
    // A negative slotIndex marks a free entry. One in use is left alone rather than replaced.
    if (e.slotIndex >= 0) return 0;
    e = tagSPCOVERLAY{};
    e.slotIndex = overlaid - 1;
    e.colour = colour;
    // Both calculations come after the entry has its slotIndex, which tells them which spectrum is
    // overlaid.
    vurCalcOverlayX(s, entry);
    vurCalcOverlayY(s, entry);
    vurInvalidateGraph(16);
    return 0;
}

INT vurSelectEnergy(double x, double* picked) {
    tagSPCSLOT* s = vurActiveSlot();
    if (!s) return 0;
    // The cursor flags and the check marks of commands 7502 and 7503 are cleared together so that
    // they keep agreeing.
    s->xCursorsOn = s->yCursorsOn = 0;
    HOSACheckCommand(7502, FALSE);
    HOSACheckCommand(7503, FALSE);
    // The interactive position pick on the graph comes with the graph
    // tools; until then the pick ends at once with the position given.
    if (picked) *picked = x;
    return 0;
}

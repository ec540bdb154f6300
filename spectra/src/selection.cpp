// Several spectra selected at once in the image manager: the selection
// walk, its macro recording and the Shift and Ctrl clicks on graph items.
#include <cstdio>
#include <cstring>

#include "helpers.h"
#include "selection.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylgal/requests.h"
#include "zylutil/recorder.h"

namespace spectra_selection {

// Keeps the set of selected spectra as property 26 of each one, walks that set and changes it on
// clicks. Spectrum numbers start at 1, and 0xFFFF stands for no spectrum. A walk starts with
// vurGetFirstSelectedLB and goes on with vurGetNextSelectedLB; both move this one cursor, so a
// second walk started inside a loop would derail the first. A Shift click also depends on the kind
// and direction of earlier clicks, kept in the two variables below.
WORD g_cursor = 0xFFFF;
UINT g_lastClick = 0;      // 0x1000 plain, 0x2000 Shift, 0x4000 Ctrl; 0 none yet
UINT g_direction = 0;      // 0x201 up, 0x402 down; 0 none

bool selected(WORD number) { return vurGetSelection(number) != 0; }

// Has no range check, unlike vurSetSelection, so the caller must pass a valid number.
void select(WORD number, bool on) {
    const DWORD value = on ? 1 : 0;
    vurSetProp(number, 26, &value);
}

void toggle(WORD number) { select(number, !selected(number)); }

// Every selected spectrum but `keep` deselected.
void deselectAllBut(WORD keep) {
    for (WORD n = 1; n <= vurSlotCount(); ++n)
        if (n != keep && selected(n)) select(n, false);
}

// first..last (nothing when first > last); the current graph is left as it
// is unless `includeCurrent`.
void selectRange(WORD first, WORD last, WORD current, bool includeCurrent) {
    for (WORD n = first; n >= 1 && n <= last && n <= vurSlotCount(); ++n)
        if (n != current || includeCurrent) select(n, true);
}

// Flips instead of setting, so one pass can drop the old side of a range and add the new one; the
// current graph stays out as the anchor.
void toggleRange(WORD first, WORD last, WORD current) {
    for (WORD n = first; n >= 1 && n <= last && n <= vurSlotCount(); ++n)
        if (n != current) toggle(n);
}

bool keyDown(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

}  // namespace spectra_selection

BOOL vurGetSelection(WORD wDsp) {
    if (wDsp == 0 || wDsp > vurSlotCount()) return FALSE;
    DWORD value = 0;
    return vurGetProp(wDsp, 26, &value) ? (value != 0) : FALSE;
}

// Returns the state before the change; a number out of range changes nothing and returns FALSE.
BOOL vurSetSelection(WORD wDsp, BOOL bSelection) {
    const BOOL previous = vurGetSelection(wDsp);
    const DWORD value = bSelection ? 1 : 0;
    if (wDsp != 0 && wDsp <= vurSlotCount()) vurSetProp(wDsp, 26, &value);
    return previous;
}

WORD vurGetFirstSelectedLB(void) {
    spectra_selection::g_cursor = 0xFFFF;
    for (WORD n = 1; n <= vurSlotCount(); ++n)
        if (spectra_selection::selected(n)) return spectra_selection::g_cursor = n;
    return 0xFFFF;
}

// After the last hit the cursor is 0xFFFF again, and further calls keep returning 0xFFFF until a
// new walk starts.
WORD vurGetNextSelectedLB(void) {
    WORD& cursor = spectra_selection::g_cursor;
    if (cursor != 0xFFFF)
        for (WORD n = static_cast<WORD>(cursor + 1); n <= vurSlotCount(); ++n)
            if (spectra_selection::selected(n)) return cursor = n;
    return cursor = 0xFFFF;
}

WORD vurGetLastSelectedLB(void) {
    for (WORD n = vurSlotCount(); n >= 1; --n)
        if (spectra_selection::selected(n)) return n;
    return 0xFFFF;
}

// Compares the two ends of the selection; with nothing selected both are 0xFFFF, which gives
// FALSE. The cursor is put back so that a running walk can go on.
BOOL vurAreMultiSelected(void) {
    const WORD cursor = spectra_selection::g_cursor;
    const WORD first = vurGetFirstSelectedLB();
    spectra_selection::g_cursor = cursor;
    return first != vurGetLastSelectedLB();
}

WORD vurDeleteMultiSel(void) {
    const WORD current = static_cast<WORD>(vurActiveIndex() + 1);
    spectra_selection::deselectAllBut(current);
    spectra_selection::select(current, true);
    return current;
}

// Returns 0 when no selected spectrum matches (also for an empty selection), 1 when all match, 2
// when some do or the arguments are refused. Three selected with two matching give 2.
int vurGetPropertyOfSelection(int nProp, void* pPropValue) {
    if ((nProp != 8 && nProp != 14) || !pPropValue) return 2;
    DWORD wanted = 0;
    std::memcpy(&wanted, pPropValue, sizeof wanted);
    int selectedCount = 0, matching = 0;
    for (WORD n = 1; n <= vurSlotCount(); ++n) {
        if (!spectra_selection::selected(n)) continue;
        ++selectedCount;
        if (vurIsProtected(n) == wanted) ++matching;
    }
    if (matching == 0) return 0;
    return matching == selectedCount ? 1 : 2;
}

// Walks the selection itself and leaves the cursor at 0xFFFF, so call it only after a walk has
// finished.
void recSpectraMultiSelection(BOOL bMarkAsRecorded) {
    if (!recIsEnabled() || !vurAreMultiSelected()) return;
    recPrintf("vurDeleteMultiSel();\r\n");
    for (WORD n = vurGetFirstSelectedLB(); n != 0xFFFF; n = vurGetNextSelectedLB())
        recPrintf("vurSetSelection(%d, TRUE);\r\n", n);
    if (bMarkAsRecorded) recMarkAsRecorded(1);
}

void vurOnSelectClick(WORD k) {
    namespace sel = spectra_selection;
    const bool shift = sel::keyDown(VK_SHIFT), ctrl = sel::keyDown(VK_CONTROL);
    const WORD cursor = sel::g_cursor;
    const WORD F = vurGetFirstSelectedLB(), L = vurGetLastSelectedLB();
    sel::g_cursor = cursor;
    const WORD A = tbGetItem(TBTYPE_GRAPH, TBROLE_CURRENT);
    if (!shift && !ctrl) {
        sel::g_lastClick = 0x1000;
        // No spectrum has number 0, so this clears the whole selection.
        sel::deselectAllBut(0);
        sel::select(k, true);
        tbSendNotification(WM_TBNOTIFY, 1010, (static_cast<LPARAM>(k) << 16) | 1);
        return;
    }
    if (ctrl && !shift) {
        sel::g_lastClick = 0x4000;
        if (k != A) sel::toggle(k);
        return;
    }
    const bool afterShift = sel::g_lastClick == 0x2000;
    // A selection of one spectrum has no side, so a direction left from earlier clicks is ignored.
    const UINT direction = F == L ? 0 : sel::g_direction;
    if (L != 0xFFFF && k > L) {  // below the selection
        if (!afterShift) {
            sel::deselectAllBut(A);
            sel::selectRange(A, k, A, true);
        } else if (direction != 0x201) {
            sel::selectRange(static_cast<WORD>(L + 1), k, A, false);
        } else {
            // The range flips over the current graph: with 3..5 selected, current 5 and a click on
            // 8, 3 and 4 go off and 6..8 come on.
            sel::toggleRange(F, k, A);
        }
        sel::g_direction = 0x402;
    } else if (F != 0xFFFF && k < F) {  // above the selection
        if (!afterShift) {
            sel::deselectAllBut(A);
            sel::selectRange(k, A, A, true);
        } else if (direction != 0x402) {
            sel::selectRange(k, static_cast<WORD>(F - 1), A, false);
        } else {
            sel::toggleRange(k, L, A);
        }
        sel::g_direction = 0x201;
    } else if (F != 0xFFFF) {  // within the selection
        if (direction == 0x201) {
            // Shrinks from the top: 3..8 with current 8 and a click on 5 leaves 5..8.
            sel::toggleRange(F, static_cast<WORD>(k - 1), A);
            sel::g_direction = 0x201;
        } else {
            sel::toggleRange(static_cast<WORD>(k + 1), L, A);
            sel::g_direction = 0x402;
        }
    } else {  // nothing selected: the range from the current graph
        sel::selectRange(A < k ? A : k, A < k ? k : A, A, true);
        sel::g_direction = k >= A ? 0x402 : 0x201;
    }
    sel::g_lastClick = 0x2000;
}

// Animating the current palette's greys for interactive table changes.
#include "palette_state.h"

#include <afx/winapp.h>
#include <kpx/display.h>
#include <kpx/views.h>

#include <algorithm>

extern "C" BOOL palSetAnimateLut(BOOL on) { return palSetAnimateLutEx(on, 256); }

// Returns the previous state, and does nothing else when that is already the wanted one, so a
// second "on" cannot overwrite the saved entries with animated ones.
extern "C" BOOL palSetAnimateLutEx(BOOL on, int size) {
    zylpal::PaletteManager& m = zylpal::manager();
    bool wanted = on != FALSE;
    BOOL previous = m.animationOn ? TRUE : FALSE;
    if (wanted == m.animationOn) return previous;
    m.animationOn = wanted;
    // While animation is on, CPalMsgHandler::DoRealizePalette returns 0 at once.
    m.realisationEnabled = !wanted;
    if (wanted) {
        // The palette is remembered here because the current one may change before animation ends;
        // the saved entries must go back into this one.
        m.animationPalette = m.current;
        if (m.animationPalette != nullptr && m.savedEntries)
            m.animationPalette->GetPaletteEntries(0, zylpal::kEntries, m.savedEntries.get());
        m.partialAnimation = size < 256;
        m.previousDisplayLutMode = dspActivateDisplayLUT(3);
    } else {
        if (m.animationPalette != nullptr && m.savedEntries)
            m.animationPalette->SetPaletteEntries(0, zylpal::kEntries, m.savedEntries.get());
        // Bit 2 is set whatever the earlier mode was: 1 gives 3, 0 gives 2.
        dspActivateDisplayLUT(m.previousDisplayLutMode | 2);
        m.partialAnimation = false;
    }
    if (!m.trueColour) {
        viewInvalidate(0, 47, 0);
        viewUpdate(0);
    }
    return previous;
}

extern "C" int palAnimateLut(int, int entries, const BYTE* rgb) {
    zylpal::PaletteManager& m = zylpal::manager();
    // No more entries than the palette has greys: 256 colours under 128 greys give 128, and the
    // whole table is resampled into those, not cut off.
    int count = std::min(entries, zylpal::currentGreyLevels());
    if (m.trueColour) {
        viewInvalidate(0, 47, 0);
        viewUpdate(0);
        return count;
    }
    if (!m.workEntries || rgb == nullptr || count <= 0) return std::max(count, 0);
    zylpal::resampleIntoEntries(rgb, entries, count, m.workEntries.get());
    if (m.animationPalette != nullptr) m.animationPalette->SetPaletteEntries(0, count, m.workEntries.get());
    // Realisation is held off during the call, so that a handler reached by it does not realise
    // too, then put back as it was.
    bool enabled = m.realisationEnabled;
    m.realisationEnabled = false;
    CWinApp* app = AfxGetApp();
    palRealizePalette(app ? app->m_pMainWnd : nullptr, m.paletteType);
    m.realisationEnabled = enabled;
    return count;
}

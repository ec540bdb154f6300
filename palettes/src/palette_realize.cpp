// Realising palettes into windows, the viewports' palettes and the count
// of colours the last realisation changed.
#include "outside_calls.h"
#include "palette_state.h"

#include <afx/winapp.h>
#include <afx/wnd.h>
#include <kpx/buffers.h>
#include <kpx/camera.h>
#include <kpx/display.h>
#include <kpx/lut.h>
#include <kpx/monitors.h>
#include <kpx/viewport_record.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zylpal {

namespace {

// Brings palettes into windows and viewports and keeps the count of colours the last realisation
// changed. Windows go through palRealizePaletteEx, which settles the palette type first; viewports
// go through palActivateImagePalette, which may first merge an image's or the display's LUT into
// the grey entries of `current`. Both end in selectAndRealize, which hands its count to
// palSetNumColorChanged. That count is taken only while the counter is armed, so the order of
// realisations decides which one is remembered.
constexpr size_t kPaletteBlockBytes = sizeof(PALETTEENTRY) * kEntries + kLutBytes;

CWnd* mainWindow() {
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}

// Sets the first entries of the current palette when their colours differ.
int mergeIntoCurrent(const BYTE* rgb, int entries) {
    PaletteManager& m = manager();
    // Only the grey entries are replaced, so the cube behind them survives: 256 triples on a FULL
    // palette become 128. An unknown type has -1 grey levels, which the next line turns into 0.
    int count = std::min(entries, currentGreyLevels());
    if (m.current == nullptr || rgb == nullptr || count <= 0) return std::max(count, 0);
    PALETTEENTRY wanted[kEntries];
    PALETTEENTRY present[kEntries];
    resampleIntoEntries(rgb, entries, count, wanted);
    m.current->GetPaletteEntries(0, count, present);
    for (int i = 0; i < count; ++i) {
        // One differing colour is enough to write the whole range, then the loop ends. Flags are
        // not compared.
        if (present[i].peRed != wanted[i].peRed || present[i].peGreen != wanted[i].peGreen ||
            present[i].peBlue != wanted[i].peBlue) {
            m.current->SetPaletteEntries(0, count, wanted);
            break;
        }
    }
    return count;
}

void mergeDisplayLut(WORD buffer) {
    BYTE rgb[kLutBytes];
    int count = readDisplayLutRgb(buffer, rgb);
    mergeIntoCurrent(rgb, count);
}

// Live mode 7: the system palette copy takes over the free entries of the
// hardware palette when they changed.
void refreshSystemPaletteCopy(HDC dc) {
    PaletteManager& m = manager();
    if (!m.system) return;
    // Zeroed, so entries that GDI does not fill compare as equal black instead of stack contents.
    PALETTEENTRY hardware[kEntries]{};
    PALETTEENTRY copy[kEntries]{};
    GetSystemPaletteEntries(dc, 0, kEntries, hardware);
    m.system->GetPaletteEntries(0, kEntries, copy);
    bool differ = false;
    for (int i = 0; i < kEntries && !differ; ++i)
        differ = hardware[i].peRed != copy[i].peRed || hardware[i].peGreen != copy[i].peGreen ||
                 hardware[i].peBlue != copy[i].peBlue;
    if (!differ) return;
    MessageBeep(UINT(-1));
    // Entries 10 to 245 are the 236 between the static system colours, ten at each end, which the
    // copy keeps.
    m.system->SetPaletteEntries(10, 236, hardware + 10);
}

}  // namespace

}  // namespace zylpal

void palRealizePalette(CWnd* window, DWORD type) { palRealizePaletteEx(window, type, TRUE); }

void palRealizePaletteEx(CWnd* window, DWORD type, BOOL background) {
    if (window == nullptr || !IsWindow(window->GetSafeHwnd())) return;
    zylpal::PaletteManager& m = zylpal::manager();
    // A start-up type stays whatever the caller asks for; otherwise the type is stored, or LIVE
    // while the camera acquires. This must precede palGetPalette, which moves `current` to the
    // stored type.
    if (m.paletteType != PAL_TYPE_STARTUP) m.paletteType = camGetAcquisitionStatus() ? PAL_TYPE_LIVE : type;
    CPalette* palette = palGetPalette(m.paletteType);
    if (palette == nullptr) return;
    HWND hwnd = window->GetSafeHwnd();
    HDC dc = GetDC(hwnd);
    zylpal::selectAndRealize(dc, *palette, m.liveMode == 7 ? TRUE : background);
    ReleaseDC(hwnd, dc);
}

void palCreatePaletteOfImg(CPalMsgHandler*, tagMDIIMG* record) {
    if (record == nullptr) return;
    // The old block goes and the fields are cleared before the allocation, so a failed malloc
    // leaves a record without a palette and not one with dangling pointers.
    std::free(record->paletteBlock);
    record->paletteBlock = nullptr;
    record->paletteRgb = nullptr;
    record->paletteState = 0;
    // One allocation holds both tables: 256 entries of 4 bytes, then 768 RGB bytes at offset 1024.
    // paletteRgb points into it, so only paletteBlock may be freed.
    auto* block = static_cast<BYTE*>(std::malloc(zylpal::kPaletteBlockBytes));
    if (block != nullptr) {
        // Bytes that the LUT read leaves unwritten keep the fill value.
        std::memset(block, zylpal::kFillByte, zylpal::kPaletteBlockBytes);
        BYTE* rgb = block + sizeof(PALETTEENTRY) * zylpal::kEntries;
        if (bmpGetType(record->buffer) == KPX_TYPE_RGB && record->sourceLut != nullptr)
            std::memcpy(rgb, record->sourceLut, zylpal::kLutBytes);
        else
            bmpReadLUT(record->buffer, 0, zylpal::kEntries, rgb);
        auto* entries = reinterpret_cast<PALETTEENTRY*>(block);
        for (int i = 0; i < zylpal::kEntries; ++i)
            entries[i] = PALETTEENTRY{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], PC_NOCOLLAPSE};
        record->paletteBlock = block;
        record->paletteRgb = rgb;
    }
    zylpal::bringCurrentUpToDate();
}

extern "C" int palActivateImagePalette(tagMDIIMG* record) {
    zylpal::PaletteManager& m = zylpal::manager();
    // A true-colour display needs no palette, so the record is not touched.
    if (m.trueColour) return 1;
    if (record == nullptr) return 0;
    WORD type = WORD(bmpGetType(record->buffer));
    int displayActive = dspIsDisplayLUTActive() ? 1 : 0;
    if (m.liveMode == 7) {
        zylpal::refreshSystemPaletteCopy(record->windowDC);
        record->palette = m.system ? HPALETTE(*m.system) : nullptr;
    } else {
        zylpal::bringCurrentUpToDate();
        record->palette = m.current ? HPALETTE(*m.current) : nullptr;
        // The foreground flag of the record: 1 realises in the foreground.
        bool foreground = record->kind == 1;
        // An active display LUT or a running animation takes precedence over the image's own
        // colours.
        if (displayActive || m.animationOn) {
            zylpal::mergeDisplayLut(record->buffer);
        } else if ((foreground && m.paletteType == PAL_TYPE_FULL &&
                    (type == KPX_TYPE_PALETTE || type != m.lastImageType)) ||
                   displayActive != m.lastDisplayLutState) {
            // displayActive is 0 here, so a difference from the last state means the display LUT
            // has just gone off and its colours must be replaced.
            BYTE rgb[zylpal::kLutBytes];
            // Images without a palette get a grey ramp. Resampled to FULL's 128 greys, entry 1
            // takes triple 2, the value 2 that greyValue also gives.
            if (type == KPX_TYPE_PALETTE)
                bmpReadLUT(record->buffer, 0, zylpal::kEntries, rgb);
            else
                for (int i = 0; i < zylpal::kEntries; ++i) rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = BYTE(i);
            zylpal::mergeIntoCurrent(rgb, zylpal::kEntries);
        }
    }
    if (record->palette != nullptr) {
        // The window comes first: an armed counter keeps the first non-zero count, so the memory
        // context cannot overwrite it.
        zylpal::selectAndRealize(record->windowDC, record->palette, record->kind == 1 ? FALSE : TRUE);
        zylpal::selectAndRealize(record->memoryDC, record->palette, FALSE);
    }
    // Stored only after the decision above, which compares against the previous call.
    m.lastImageType = type;
    m.lastDisplayLutState = displayActive;
    return displayActive;
}

extern "C" int palMergeImageLut(const BYTE* rgb, int entries) { return zylpal::mergeIntoCurrent(rgb, entries); }

extern "C" int palSetLiveMode(int mode) {
    zylpal::PaletteManager& m = zylpal::manager();
    int previous = m.liveMode;
    // Set before realising, because the realisation reads the new mode.
    m.liveMode = mode;
    palRealizePaletteEx(zylpal::mainWindow(), monGetViewCount(1) == 1 ? PAL_TYPE_FULL : PAL_TYPE_TILE, FALSE);
    // Takes effect only if the counter is still armed, that is when the realisation above reported
    // no change.
    palSetNumColorChanged(256);
    return previous;
}

extern "C" int palGetNumColorChanged(void) { return zylpal::manager().colourChanges; }

extern "C" int palSetNumColorChanged(int count) {
    zylpal::PaletteManager& m = zylpal::manager();
    if (m.liveMode == 7) m.colourChanges = 255;
    // An armed counter takes one non-zero count: of 0, 30 and 12 in turn, 0 is passed over, 30 is
    // stored and disarms it, 12 is ignored. In live mode 7 an armed count still replaces the 255
    // set above.
    if (m.counterArmed && count != 0) {
        m.colourChanges = count;
        m.counterArmed = false;
        return count;
    }
    return m.colourChanges;
}

extern "C" int palResetNumColorChanged(int count) {
    zylpal::PaletteManager& m = zylpal::manager();
    // Disarmed, so that later realisations do not replace the given count outside live mode 7.
    m.counterArmed = false;
    m.colourChanges = count;
    return count;
}

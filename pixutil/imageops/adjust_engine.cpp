// The adjustment engine: its run, the working bitmap and preview buffer,
// the region and mask, and the result written back.
#include <pixutil/adjust.h>

#include <afx/module_state.h>
#include <imgkit/region.h>
#include <kpx/buffers.h>
#include <kpx/colour.h>
#include <kpx/overlays.h>
#include <kpx/regions.h>
#include <pixutil/bridge.h>
#include <pixutil/buffer_ops.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>
#include <zylutil/messages.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "buffer_rows.h"
#include "dialog_support.h"
#include "library.h"
#include "wait_cursor.h"

namespace adjust_engine {

WORD regionOf(unsigned reference) { return WORD(reference & 0xFF00); }

// An 8-bit image again from the colour preview: the kit's reduction to
// at most 256 colours (exact when the image has no more), grey images as
// mono images.
bool writeEightBit(WORD preview, WORD destination)
{
    KITBITMAP bits{};
    const bool written = bmpxConvertToBitmapHandle(preview, &bits) == 1 &&
                         bmpxColorResBitmap(&bits, &bits, 8, KIT_CRF_OPTIMIZEDPALETTE, nullptr, 256) == 1 &&
                         bmpxCreateFromBitmapHandle(destination, &bits) == 1 && imgCopyProps(preview, destination);
    kitFreeBitmap(&bits);
    if (written) ovlCopy(preview, destination);
    return written;
}

}  // namespace adjust_engine

CBmpxAdjustBase::CBmpxAdjustBase(const char* extension, int parameterCount, BOOL useKitRegion)
    : m_parameterCount(parameterCount), m_useKitRegion(useKitRegion)
{
    std::snprintf(m_extension, sizeof m_extension, "%s", extension);
    InvalidatePreview();
}

CBmpxAdjustBase::~CBmpxAdjustBase() { Release(); }

BOOL CBmpxAdjustBase::ParametersChanged()
{
    if (std::memcmp(m_parameters, m_previewedParameters, sizeof m_parameters) == 0) return FALSE;
    std::memcpy(m_previewedParameters, m_parameters, sizeof m_parameters);
    return TRUE;
}

void CBmpxAdjustBase::ClearParameters()
{
    std::memset(m_parameters, 0, sizeof m_parameters);
    std::memset(m_savedParameters, 0, sizeof m_savedParameters);
    InvalidatePreview();
}

void CBmpxAdjustBase::InvalidatePreview()
{
    for (int& p : m_previewedParameters) p = BMPX_NOT_PREVIEWED;
}

int CBmpxAdjustBase::Run(unsigned src, unsigned dest, char* name, BOOL interactive, unsigned mask,
                         BOOL maskInverted, BOOL* executed)
{
    CAfxResourceScope resources(pixutil::moduleInstance());
    const WORD source = kpxBufferOf(WORD(src));
    const WORD destination = kpxBufferOf(WORD(dest));
    m_mask = WORD(mask) == KPX_NO_BUFFER ? KPX_NO_BUFFER : kpxBufferOf(WORD(mask));
    m_maskInverted = maskInverted;
    if (name != nullptr) std::snprintf(m_settingsName, sizeof m_settingsName, "%s", name);
    const WORD display = opGetDisplay();

    // The run's own region register: the caller's region, or the whole image.
    m_regionHandle = imroiAlloc(0, 0);
    RECT area{};
    if (m_regionHandle != 0 && bmpGetROI(WORD(src), &area)) bmpSetROI(m_regionHandle, &area);
    m_previewOn = TRUE;
    m_interactive = interactive;

    int result = 0;
    char chosen[MAX_PATH] = "";
    char* chosenName = name != nullptr ? name : chosen;
    if (Prepare(m_regionHandle | source, m_regionHandle | destination)) {
        const BOOL loaded = LoadSettings();
        if (loaded || interactive) {
            if (!loaded) ResetParameters();
            m_executeRequested = FALSE;
            if (interactive) {
                result = int(RunDialog());
                bmpxPumpPaintMessages();
            } else {
                pixutil::WaitCursor wait;
                bmpxPumpPaintMessages();
                result = Execute() == 1 && Apply() ? 1 : 0;
            }
            if (result == 1) {
                if (executed != nullptr) *executed = m_executeRequested;
                if (interactive) StoreSettings(chosenName);
            }
            opSetDisplay(display);
            opSetDest(destination);
        }
    }
    Release();
    if (m_regionHandle != 0) imroiFree(m_regionHandle);
    m_regionHandle = 0;

    // "E&xecute": the chosen settings over the caller's own region.
    if (interactive && result == 1 && m_executeRequested) {
        pixutil::WaitCursor wait;
        result = Run(src, dest, chosenName, FALSE, mask, maskInverted, nullptr);
    }
    return result;
}

BOOL CBmpxAdjustBase::Prepare(unsigned src, unsigned dest)
{
    pixutil::WaitCursor wait;
    Release();
    m_source = WORD(src);
    m_destination = WORD(dest);
    if (bmpxConvertToBitmapHandle(src, &m_working) != 1) return FALSE;
    if (m_working.bitsPerPixel != 24 &&
        kitColorResBitmap(&m_working, &m_working, 24, KIT_CRF_BYTEORDERBGR, nullptr, 0) != KIT_SUCCESS) {
        OutOfMemoryError();
        return FALSE;
    }
    m_previewBuffer = imgAlloc(16, 16, 3);
    if (m_previewBuffer == KPX_NO_BUFFER || !bmpCvtToRGB(kpxBufferOf(m_source), m_previewBuffer)) {
        OutOfMemoryError();
        return FALSE;
    }
    SetupRegion();
    // Made after the kit region is set, so that restoring the working bitmap
    // from it keeps the region.
    if (m_interactive && kitCopyBitmap(&m_unprocessed, &m_working) != KIT_SUCCESS) {
        OutOfMemoryError();
        return FALSE;
    }
    return TRUE;
}

void CBmpxAdjustBase::SetupRegion()
{
    if (m_useKitRegion) SetMaskRegion(m_source, m_mask, m_maskInverted, m_regionHandle, &m_working);
    if (!bmpGetROI(m_source, &m_region)) m_region = RECT{0, 0, m_working.width - 1, m_working.height - 1};
}

BOOL CBmpxAdjustBase::SetMaskRegion(unsigned srcRef, unsigned mask, BOOL inverted, unsigned handle,
                                    KITBITMAP* bitmap)
{
    // The bitmap holds the area alone, so without a mask it is changed whole.
    kitFreeBitmapRgn(bitmap);
    if (WORD(mask) == KPX_NO_BUFFER) return TRUE;
    const WORD maskBuffer = imgAlloc(16, 16, 1);
    if (maskBuffer == KPX_NO_BUFFER) return FALSE;
    KITBITMAP bits{};
    // Binary pixels are 0 or 255: black and white, palette entries 0 and 1.
    const RGBQUAD blackAndWhite[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    if (bmpxAdjustMask(srcRef, maskBuffer, WORD(mask), inverted) == 1 &&
        bmpxConvertToBitmapHandle(adjust_engine::regionOf(handle) | maskBuffer, &bits) == 1 &&
        kitColorResBitmap(&bits, &bits, 1, KIT_CRF_USERPALETTE, blackAndWhite, 2) == KIT_SUCCESS)
        kitSetBitmapRgnBitmap(bitmap, nullptr, &bits, KIT_RGN_SET);
    kitFreeBitmap(&bits);
    imgFree(maskBuffer);
    return TRUE;
}

void CBmpxAdjustBase::Release()
{
    kitFreeBitmap(&m_working);
    kitFreeBitmap(&m_unprocessed);
    if (m_previewBuffer != KPX_NO_BUFFER) imgFree(m_previewBuffer);
    m_previewBuffer = KPX_NO_BUFFER;
}

BOOL CBmpxAdjustBase::WritePreview()
{
    return bmpxConvertFromBitmapHandle(m_regionHandle | m_previewBuffer, &m_working, m_previewBuffer) == 1;
}

BOOL CBmpxAdjustBase::Apply()
{
    const WORD source = kpxBufferOf(m_source);
    const WORD destination = kpxBufferOf(m_destination);
    const int bytesPerPixel = bmpGetDimension(source, nullptr, nullptr);
    imgCopyProps(source, m_previewBuffer);
    imgDeleteOverlay(m_previewBuffer);
    ovlCopy(source, m_previewBuffer);
    bool written = false;
    if (bytesPerPixel == 1)
        written = adjust_engine::writeEightBit(m_previewBuffer, destination);
    else if (bytesPerPixel == 3)
        written = imgCopy(m_previewBuffer, destination);
    if (!written) return FALSE;
    imgSetInstance(destination, imgGetInstance(source) + 1);
    return TRUE;
}

BOOL CBmpxAdjustBase::ChangePixels(PixelRun change, void* context)
{
    std::vector<BYTE> row;
    try {
        row.resize(size_t(m_working.bytesPerLine));
    } catch (const std::bad_alloc&) {
        OutOfMemoryError();
        return FALSE;
    }
    const bool masked = m_mask != KPX_NO_BUFFER;
    const buffer_rows::Rows maskRows(masked ? m_mask : KPX_NO_BUFFER);
    if (masked && !maskRows) return FALSE;
    const int maskWidth = masked ? imgGetWidth(m_mask) : 0;
    const int maskHeight = masked ? imgGetHeight(m_mask) : 0;
    const int width = m_working.width;
    for (int stored = 0; stored < m_working.height; ++stored) {
        const int y = m_working.viewPerspective == KIT_BOTTOM_LEFT ? m_working.height - 1 - stored : stored;
        const int imageY = y + m_region.top;
        if (masked && imageY >= maskHeight) continue;
        kitGetBitmapRow(&m_working, row.data(), stored, m_working.bytesPerLine);
        if (!masked) {
            change(row.data(), width, context);
        } else {
            const BYTE* maskRow = maskRows[imageY];
            const auto letsThrough = [&](int x) {
                const int imageX = x + m_region.left;
                return imageX < maskWidth && (maskRow[imageX] != 0) != (m_maskInverted != FALSE);
            };
            for (int x = 0; x < width;) {
                while (x < width && !letsThrough(x)) ++x;
                const int start = x;
                while (x < width && letsThrough(x)) ++x;
                if (x > start) change(row.data() + 3 * start, x - start, context);
            }
        }
        kitPutBitmapRow(&m_working, row.data(), stored, m_working.bytesPerLine);
    }
    return TRUE;
}

// The adjustment engine: its run, the working bitmap and preview buffer,
// the region and mask, and the result written back.
#include <pixutil/adjust.h>

#include <afx/module_state.h>
#include <imgkit/region.h>
#include <kpx/buffers.h>
#include <kpx/colour.h>
#include <kpx/lut.h>
#include <kpx/overlays.h>
#include <kpx/regions.h>
#include <kpx/stacks.h>
#include <kpx/views.h>
#include <pixutil/bridge.h>
#include <pixutil/buffer_ops.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>
#include <zylbase/interactive_roi.h>
#include <zylutil/messages.h>

#include <cstdio>
#include <cstring>
#include <functional>

#include "bridge_internal.h"
#include "buffer_rows.h"
#include "dialog_support.h"
#include "library.h"
#include "row_bands.h"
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

// Makes `destination` a one-frame colour image of the source's size, the
// grey ramp its table, as the copy of a fresh colour image would leave it;
// its pixels are written afterwards.
bool makeColourImage(WORD destination, WORD width, WORD height)
{
    WORD oldWidth = 0, oldHeight = 0;
    const bool fits = bmpGetType(destination) == KPX_TYPE_RGB &&
                      bmpGetDimension(destination, &oldWidth, &oldHeight) == 3 && oldWidth == width &&
                      oldHeight == height && bmpGetFrameCount(destination) == 1;
    if (!fits && !bmpCreate(destination, width, height, 24, KPX_TYPE_RGB)) return false;
    BYTE ramp[256 * 3];
    for (int i = 0; i < 256; ++i) ramp[3 * i] = ramp[3 * i + 1] = ramp[3 * i + 2] = BYTE(i);
    bmpWriteLUT(destination, 0, 256, ramp);
    return true;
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
    const WORD shownInView = viewGetImage(0);  // the dialog previews in view 0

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
            if (interactive) viewSetImage(0, shownInView);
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
    const WORD source = kpxBufferOf(m_source);
    const WORD destination = kpxBufferOf(m_destination);
    // The destination can take the result directly when nothing else needs
    // the source's pixels unchanged: no dialog, no kit call on the working
    // bitmap, no mask read from the destination, and a destination that
    // may be written.
    m_inDestination = !m_interactive && !m_useKitRegion && bmpGetType(source) == KPX_TYPE_RGB &&
                      bmpGetDimension(source, nullptr, nullptr) == 3 && bmpGetFrameCount(source) == 1 &&
                      WORD(dest) != KPX_NO_BUFFER && destination != 0xFF && m_mask != destination &&
                      !imgIsBusy(destination);
    if (m_inDestination) return PrepareInDestination();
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

BOOL CBmpxAdjustBase::PrepareInDestination()
{
    // The checks and the question the working bitmap's reading would make.
    bridge::Area area{};
    if (!bridge::areaOf(m_source, area) || imgROIWarning(area.plain, KPX_NO_BUFFER, 1) == 0) return FALSE;
    m_region = RECT{area.position.x, area.position.y, area.position.x + area.size.cx - 1,
                    area.position.y + area.size.cy - 1};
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
    m_inDestination = FALSE;
    m_destinationFilled = FALSE;
    kitFreeBitmap(&m_working);
    kitFreeBitmap(&m_unprocessed);
    if (m_previewBuffer != KPX_NO_BUFFER) imgFree(m_previewBuffer);
    m_previewBuffer = KPX_NO_BUFFER;
}

BOOL CBmpxAdjustBase::WritePreview()
{
    // In place, the destination is the preview: it only has to hold the
    // source when no walk has filled it yet.
    if (m_inDestination) return m_destinationFilled || WalkPixels(nullptr, nullptr, true);
    return bmpxConvertFromBitmapHandle(m_regionHandle | m_previewBuffer, &m_working, m_previewBuffer) == 1;
}

BOOL CBmpxAdjustBase::Apply()
{
    if (m_inDestination) return ApplyInDestination();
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

BOOL CBmpxAdjustBase::ApplyInDestination()
{
    const WORD source = kpxBufferOf(m_source);
    const WORD destination = kpxBufferOf(m_destination);
    if (!WritePreview()) return FALSE;
    if (destination != source) {
        imgCopyProps(source, destination);
        ovlCopy(source, destination);
    }
    imgSetInstance(destination, imgGetInstance(source) + 1);
    return TRUE;
}

BOOL CBmpxAdjustBase::ChangePixels(PixelRun change, void* context) { return WalkPixels(change, context, false); }

BOOL CBmpxAdjustBase::ChangePixelsConcurrently(PixelRun change, void* context)
{
    return WalkPixels(change, context, true);
}

BOOL CBmpxAdjustBase::WalkPixels(PixelRun change, void* context, bool concurrently)
{
    const bool masked = m_mask != KPX_NO_BUFFER;
    const buffer_rows::Rows maskRows(masked ? m_mask : KPX_NO_BUFFER);
    if (masked && !maskRows) return FALSE;
    const int maskWidth = masked ? imgGetWidth(m_mask) : 0;
    const int maskHeight = masked ? imgGetHeight(m_mask) : 0;
    const int width = m_inDestination ? int(m_region.right - m_region.left + 1) : m_working.width;
    // Row y of the area at `row`: the runs the mask lets through changed
    // (none without a change: the walk only fills the destination).
    const auto changeRow = [&](BYTE* row, int y) {
        const int imageY = y + m_region.top;
        if (change == nullptr || (masked && imageY >= maskHeight)) return;
        if (!masked) {
            change(row, width, context);
            return;
        }
        const BYTE* maskRow = maskRows[imageY];
        const auto letsThrough = [&](int x) {
            const int imageX = x + m_region.left;
            return imageX < maskWidth && (maskRow[imageX] != 0) != (m_maskInverted != FALSE);
        };
        for (int x = 0; x < width;) {
            while (x < width && !letsThrough(x)) ++x;
            const int start = x;
            while (x < width && letsThrough(x)) ++x;
            if (x > start) change(row + 3 * start, x - start, context);
        }
    };
    const auto walk = [concurrently](int rows, size_t rowBytes, const std::function<void(int, int)>& band) {
        if (concurrently)
            row_bands::forEachBand(rows, rowBytes, band);
        else
            band(0, rows);
    };

    if (!m_inDestination) {
        const size_t stride = size_t(m_working.bytesPerLine);
        walk(m_working.height, stride, [&](int first, int end) {
            for (int y = first; y < end; ++y) {
                const int stored = m_working.viewPerspective == KIT_BOTTOM_LEFT ? m_working.height - 1 - y : y;
                changeRow(m_working.data + size_t(stored) * stride, y);
            }
        });
        return TRUE;
    }

    // In place: the first walk also copies the source's rows into the
    // destination, each just before its area is changed.
    const WORD source = kpxBufferOf(m_source);
    const WORD destination = kpxBufferOf(m_destination);
    const bool fill = !m_destinationFilled && source != destination;
    WORD imageWidth = 0, imageHeight = 0;
    bmpGetDimension(source, &imageWidth, &imageHeight);
    if (fill && !adjust_engine::makeColourImage(destination, imageWidth, imageHeight)) {
        OutOfMemoryError();
        return FALSE;
    }
    const buffer_rows::Rows from(source), to(destination);
    if (!from || !to) {
        OutOfMemoryError();
        return FALSE;
    }
    const size_t rowBytes = size_t(imageWidth) * 3;
    const int first = fill ? 0 : int(m_region.top);
    const int end = fill ? int(imageHeight) : int(m_region.bottom) + 1;
    walk(end - first, rowBytes, [&](int begin, int stop) {
        for (int imageY = first + begin; imageY < first + stop; ++imageY) {
            if (fill) std::memcpy(to[imageY], from[imageY], rowBytes);
            if (imageY >= m_region.top && imageY <= m_region.bottom)
                changeRow(to[imageY] + 3 * size_t(m_region.left), imageY - int(m_region.top));
        }
    });
    m_destinationFilled = TRUE;
    return TRUE;
}

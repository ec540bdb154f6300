// The Z scale's legend: 256 colour bands recorded into an enhanced metafile
// that the frame's Z scale bar part shows and stretches.
#include "z_scale.h"

#include "report_errors.h"

#include <zylmath/zylmath.h>

#include <algorithm>

namespace {

constexpr int kErrorLegend = 1001;
constexpr LONG kLocationNoColourTable = 5060501, kLocationNoMetafile = 5060502;
constexpr LONG kStripWidth = 800, kStripLength = 256000;  // 0.01 mm
constexpr int kBands = 256;

// The desktop's resolution, released when it goes.
class ReferenceDevice {
public:
    ReferenceDevice() : m_window(GetDesktopWindow()), m_dc(GetDC(m_window)) {}
    ~ReferenceDevice()
    {
        if (m_dc != nullptr)
            ReleaseDC(m_window, m_dc);
    }
    ReferenceDevice(const ReferenceDevice&) = delete;
    ReferenceDevice& operator=(const ReferenceDevice&) = delete;

    HDC dc() const { return m_dc; }
    // Whole pixels across `hundredths` of a millimetre, in hundredths: the
    // extent the legend is drawn in. Measured by the resolution the
    // metafile's frame is recorded in, so that the bands end where the
    // frame does: the device's size in whole millimetres would stretch the
    // drawing past the frame, and the lowest band would be cut off when the
    // legend is shown.
    int extent(int pixelsPerInchIndex, LONG hundredths) const
    {
        const int pixelsPerInch = GetDeviceCaps(m_dc, pixelsPerInchIndex);
        return int(pixelsPerInch / 25.4 * hundredths) / 100;
    }

private:
    HWND m_window;
    HDC m_dc;
};

void drawBand(HDC dc, const BYTE* rgb, const RECT& band)
{
    const COLORREF colour = RGB(rgb[0], rgb[1], rgb[2]);
    HBRUSH brush = CreateSolidBrush(colour);
    HPEN pen = CreatePen(PS_SOLID, 0, colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Rectangle(dc, band.left, band.top, band.right, band.bottom);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

// Bands along the strip's length `length`, highest entry first, starting at
// the far end when `fromFarEnd`. The 256 bands share the length evenly, so
// that the lowest entry gets a band as wide as every other.
void drawBands(HDC dc, const BYTE* colourTable, bool across, bool fromFarEnd, int width, int height)
{
    const int length = across ? width : height;
    const double step = fromFarEnd ? -double(length) / kBands : double(length) / kBands;
    double position = fromFarEnd ? length : 0;
    for (int entry = kBands - 1; entry >= 0; --entry) {
        const int start = int(position);
        const int end = std::clamp(int(matRoundD(position + step)), 0, length);
        const int low = std::min(start, end), high = std::max(start, end);
        const RECT band = across ? RECT{low, 0, high, height} : RECT{0, low, width, high};
        drawBand(dc, colourTable + 3 * entry, band);
        position += step;
    }
}

}  // namespace

HENHMETAFILE CreateZScaleMetafile(const BYTE* colourTable, int rotation)
{
    if (colourTable == nullptr)
        repThrowError(kErrorLegend, kLocationNoColourTable);
    rotation = (rotation % 3600 + 3600) % 3600;
    const bool across = rotation == 900 || rotation == 2700;
    const RECT frame = across ? RECT{0, 0, kStripLength, kStripWidth} : RECT{0, 0, kStripWidth, kStripLength};
    ReferenceDevice reference;
    const int width = reference.extent(LOGPIXELSX, frame.right);
    const int height = reference.extent(LOGPIXELSY, frame.bottom);
    HDC dc = nullptr;
    if (reference.dc() != nullptr && width > 0 && height > 0)
        dc = CreateEnhMetaFile(reference.dc(), nullptr, &frame, "Report Z-Scalebar\0");
    if (dc == nullptr)
        repThrowError(kErrorLegend, kLocationNoMetafile);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, width + 1, height + 1, nullptr);
    SetViewportExtEx(dc, width + 1, height + 1, nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    drawBands(dc, colourTable, across, rotation == 1800 || rotation == 900, width, height);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    if (metafile == nullptr)
        repThrowError(kErrorLegend, kLocationNoMetafile);
    return metafile;
}

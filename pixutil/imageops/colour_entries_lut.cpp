// A buffer's kind kept in step with its lookup table.
#include <pixutil/channels.h>

#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <kpx/views.h>
#include <zylbase/image_properties.h>

namespace colour_entries_lut {

// Reads a buffer's lookup table to tell whether it is grey, and sets the buffer's type to match
// after a change. Both entries work on the complete table, so a read of fewer than 256 entries
// counts as failure.
bool readTable(WORD buffer, BYTE (&rgb)[256 * 3])
{
    return bmpReadLUT(buffer, 0, 256, rgb) == 256;
}

}  // namespace colour_entries_lut

extern "C" BOOL bmpIsLinearGray(DWORD buffer)
{
    const WORD b = WORD(buffer & 0xFF);
    BYTE rgb[256 * 3];
    return bmpGetDimension(b, nullptr, nullptr) == 1 && colour_entries_lut::readTable(b, rgb) && lutIsGray(rgb);
}

extern "C" BOOL bmpUpdateColorEntry(DWORD buffer, int index, COLORREF colour)
{
    const WORD b = WORD(buffer & 0xFF);
    // Index -1 is allowed and writes no entry; it only brings the type and the display up to date
    // with the table.
    if (index < -1 || index > 255 || bmpGetType(b) == KPX_TYPE_EMPTY) return FALSE;
    if (index != -1) {
        const BYTE entry[3] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
        if (bmpWriteLUT(b, index, 1, entry) != 1) return FALSE;
    }
    // The whole table is read again after the write, since a single changed entry can turn a mono
    // image into a palette image or back.
    BYTE rgb[256 * 3];
    if (!colour_entries_lut::readTable(b, rgb)) return FALSE;
    bmpSetType(b, lutIsGray(rgb) ? KPX_TYPE_MONO : KPX_TYPE_PALETTE);
    imgShowProps(b, TRUE);
    bmpInvalidateView(b, 47, 0);
    return TRUE;
}

// The three transfer mechanisms and what follows each image: the loop over
// pending transfers, turning memory strips into a bottom-up DIB, and
// handing each DIB to the image buffers.
#include "zyltwain.h"
#include "messages.h"

#include <kpx/views.h>
#include <zylbase/image_files.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A global memory block locked for the length of a scope.
class LockedBlock {
public:
    // A null block is allowed: data() is then null and size() is 0. Locking can also fail for a
    // real block, so data() has to be tested by whoever takes a block from elsewhere.
    explicit LockedBlock(HGLOBAL block) : block_(block), data_(block != nullptr ? GlobalLock(block) : nullptr) {}
    // Unlocks but does not free; the block still belongs to the code that passed it in.
    ~LockedBlock()
    {
        if (data_ != nullptr)
            GlobalUnlock(block_);
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    void* data() const { return data_; }
    // GlobalSize may be larger than the size asked for, because Windows rounds allocations up.
    SIZE_T size() const { return block_ != nullptr ? GlobalSize(block_) : 0; }

private:
    HGLOBAL block_;
    void* data_;
};

// Rounds the bits of a row up to whole 32-bit units: 24 bits at width 10 are 240 bits, thus 8
// units or 32 bytes.
size_t paddedRowBytes(int bits, int width)
{
    return (size_t(bits) * size_t(width) + 31) / 32 * 4;
}

}  // namespace

void CZylTwain::ReportOutcome(HWND window, TW_UINT16 result)
{
    switch (result) {
    case TWRC_FAILURE: Warning(window, TWMSG_CONVERSION_ERROR, TWAIN_WARNING_FLAGS); break;
    case TWRC_CANCEL: Warning(window, TWMSG_TERMINATED, TWAIN_WARNING_FLAGS); break;
    default: Warning(window, TWMSG_UNKNOWN_RETURN, TWAIN_WARNING_FLAGS); break;
    }
}

// Acknowledges the image just handled, which TWAIN requires before the next one can be fetched,
// and after a failed transfer too. TRUE means that more are waiting. A source that does not know
// the number reports 0xFFFF, which also counts as more; a failed call ends the loop.
BOOL CZylTwain::EndTransfer(HWND window, UINT failureMessage)
{
    TW_PENDINGXFERS pending{};
    if (CallDSM(true, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending) != TWRC_SUCCESS) {
        Warning(window, failureMessage, TWAIN_WARNING_FLAGS);
        return FALSE;
    }
    return pending.Count != 0;
}

void CZylTwain::UpdateViews()
{
    bmpInvalidateView(0, KPX_INVALIDATE_ALL, 0);
    bmpUpdateView(0);
}

// Fetches complete DIBs until EndTransfer reports no more. A failure is reported and TransferDone
// is called with a null DIB, so the buffer is still asked for under that image's number.
void CZylTwain::TransferNative(HWND window)
{
    BOOL more = TRUE;
    for (int number = 0; more; ++number) {
        TW_HANDLE dib = nullptr;
        TW_UINT16 result = CallDSM(true, DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &dib);
        if (result == TWRC_XFERDONE) {
            // Rows are passed as aligned because the DIB format pads them to 4 bytes.
            TransferDone(window, dib, number, TRUE);
        } else {
            ReportOutcome(window, result);
            TransferDone(window, nullptr, number, TRUE);
        }
        // The source allocates the DIB and the application has to free it. TransferDone has
        // released its lock by this point.
        if (dib != nullptr)
            GlobalFree(dib);
        more = EndTransfer(window, TWMSG_CONVERSION_ERROR);
    }
    UpdateViews();
}

// Has the source write a TIFF file for each image and loads that file into the buffer. A
// successful file goes round TransferDone, so neither DIBtoFB nor the calibration dialog takes
// part.
void CZylTwain::TransferFile(HWND window)
{
    BOOL more = TRUE;
    for (int number = 0; more; ++number) {
        // Path, name and number are joined without a separator, so m_szImagePath must end with its
        // own. Name "scan" and number 7 give scan7.TIF in that directory.
        TW_SETUPFILEXFER setup{};
        // The name must fit the record whole: a cut name would write
        // another file than the one loaded.
        int length = std::snprintf(setup.FileName, sizeof setup.FileName, "%s%s%d.TIF", m_szImagePath, m_szImageName,
                                   m_nNextImage);
        setup.Format = TWFF_TIFF;
        setup.VRefNum = -1;
        TW_UINT16 result = TWRC_FAILURE;
        if (length < 0 || size_t(length) >= sizeof setup.FileName ||
            CallDSM(true, DG_CONTROL, DAT_SETUPFILEXFER, MSG_SET, &setup) != TWRC_SUCCESS) {
            Warning(window, TWMSG_CONVERSION_ERROR, TWAIN_WARNING_FLAGS);
        } else {
            // The number is used up as soon as the source accepts the name, so a transfer that
            // fails afterwards does not have its file name given out again.
            ++m_nNextImage;
            result = CallDSM(true, DG_IMAGE, DAT_IMAGEFILEXFER, MSG_GET, nullptr);
            if (result == TWRC_XFERDONE) {
                WORD buffer = GetTransferFB(number);
                // Without a buffer the image stays on disk alone; a file that cannot be loaded is
                // reported and the loop goes on.
                if (buffer != KPX_NO_BUFFER && !imgLoad(buffer, setup.FileName))
                    Warning(window, TWMSG_CONVERSION_ERROR, TWAIN_WARNING_FLAGS);
            } else {
                ReportOutcome(window, result);
                TransferDone(window, nullptr, number, FALSE);
            }
        }
        more = EndTransfer(window, TWMSG_CANNOT_TERMINATE);
    }
    UpdateViews();
}

// Builds a DIB from the image information: header, colour table, then the strips as the source
// sends them. FlipBitMap turns the result into DIB order before TransferDone takes it. The result
// variable carries the first failure past the remaining steps to the common end, where the block
// is freed and the transfer acknowledged.
void CZylTwain::TransferMemory(HWND window)
{
    BOOL more = TRUE;
    for (int number = 0; more; ++number) {
        TW_IMAGEINFO info{};
        HGLOBAL dib = nullptr;
        TW_UINT16 result = CallDSM(true, DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info);
        const size_t rowBytes = info.ImageWidth > 0 ? paddedRowBytes(info.BitsPerPixel, info.ImageWidth) : 0;
        const size_t imageBytes = rowBytes * size_t(std::max(info.ImageLength, 0));
        // Room for 256 entries is reserved before the pixel type is looked at; shorter tables
        // leave the rest unused at the end.
        const size_t headerBytes = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);
        // Sizes that are zero or negative, or whose sum with the header would pass 32 bits, are
        // refused before allocating.
        if (result == TWRC_SUCCESS && (info.BitsPerPixel <= 0 || info.ImageLength <= 0 || imageBytes == 0 ||
                                       imageBytes > 0xFFFFFFFFu - headerBytes)) {
            result = TWRC_FAILURE;
        } else if (result == TWRC_SUCCESS) {
            // GHND clears the block, so resolutions and table entries that are not set below read
            // as zero.
            dib = GlobalAlloc(GHND, headerBytes + imageBytes);
            if (dib == nullptr)
                result = TWRC_FAILURE;
        }
        if (result == TWRC_SUCCESS) {
            // This scope ends before TransferDone and GlobalFree, because a block should not be
            // freed while it is locked.
            LockedBlock block(dib);
            auto* header = static_cast<BITMAPINFOHEADER*>(block.data());
            header->biSize = sizeof(BITMAPINFOHEADER);
            header->biWidth = info.ImageWidth;
            header->biHeight = info.ImageLength;
            header->biPlanes = 1;
            header->biBitCount = WORD(info.BitsPerPixel);
            header->biCompression = BI_RGB;
            header->biSizeImage = DWORD(imageBytes);
            int units = TWUN_INCHES;
            double resolution = TWFIX32ToFloat(info.XResolution);
            double yResolution = TWFIX32ToFloat(info.YResolution);
            if (TWGetCapability(ICAP_UNITS, &units) != TWRC_SUCCESS) {
                // Without known units the resolution fields stay zero, and DIBtoFB then sets no
                // scale. The same holds for units other than inches and centimetres.
                Warning(window, TWMSG_NO_RESOLUTION, TWAIN_WARNING_FLAGS);
            } else if (units == TWUN_INCHES) {
                // From dots per inch to pixels per metre: 300 * 100 / 2.54 is 11811 after the
                // fraction is dropped.
                header->biXPelsPerMeter = LONG(resolution * 100 / 2.54);
                header->biYPelsPerMeter = LONG(yResolution * 100 / 2.54);
            } else if (units == TWUN_CENTIMETERS) {
                header->biXPelsPerMeter = LONG(resolution * 100);
                header->biYPelsPerMeter = LONG(yResolution * 100);
            }
            auto* table = reinterpret_cast<RGBQUAD*>(header + 1);
            int colours = 0;
            switch (info.PixelType) {
            case TWPT_BW: {
                int flavour = TWPF_CHOCOLATE;
                if (TWGetCapability(ICAP_PIXELFLAVOR, &flavour) != TWRC_SUCCESS) {
                    Warning(window, TWMSG_NO_FLAVOUR, TWAIN_WARNING_FLAGS);
                    flavour = TWPF_CHOCOLATE;
                }
                // Vanilla means that a 0 bit is white, chocolate that it is black. The first entry
                // carries this to DIBtoFB, which inverts by it.
                BYTE first = flavour == TWPF_VANILLA ? 255 : 0;
                table[0] = RGBQUAD{first, first, first, 0};
                table[1] = RGBQUAD{BYTE(255 - first), BYTE(255 - first), BYTE(255 - first), 0};
                colours = 2;
                break;
            }
            case TWPT_GRAY:
                for (int i = 0; i < 256; ++i)
                    table[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
                colours = 256;
                break;
            case TWPT_RGB:
                break;
            default: {
                auto palette = std::make_unique<TW_PALETTE8>();
                if (CallDSM(true, DG_IMAGE, DAT_PALETTE8, MSG_GET, palette.get()) != TWRC_SUCCESS) {
                    Warning(window, TWMSG_NO_PALETTE, TWAIN_WARNING_FLAGS);
                } else {
                    for (int i = 0; i < std::min<int>(palette->NumColors, 256); ++i) {
                        const TW_ELEMENT8& c = palette->Colors[i];
                        // RGBQUAD lists blue first, while the palette has red in Channel1, hence
                        // the reversed order.
                        table[i] = RGBQUAD{c.Channel3, c.Channel2, c.Channel1, 0};
                    }
                }
                colours = 256;
                break;
            }
            }
            // The table's length is told, so that 16-bit images keep theirs.
            header->biClrUsed = DWORD(colours);
            TW_SETUPMEMXFER setup{};
            if (CallDSM(true, DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup) != TWRC_SUCCESS ||
                setup.Preferred == 0) {
                Warning(window, TWMSG_NO_MEMORY, TWAIN_WARNING_FLAGS);
                result = TWRC_FAILURE;
            } else {
                std::vector<BYTE> strip(setup.Preferred);
                BYTE* bits = reinterpret_cast<BYTE*>(table + colours);
                // Measured from the real size of the block and the real start of the pixels, which
                // lies nearer the front when the table is short.
                const size_t room = block.size() - size_t(bits - static_cast<BYTE*>(block.data()));
                size_t written = 0;
                // Both return codes bring data: TWRC_SUCCESS means more strips follow and
                // TWRC_XFERDONE marks the last, so the copy comes before the loop test. Strips are
                // joined as delivered, without looking at their row length, so m_bAlignedRows has
                // to describe the source's padding.
                do {
                    TW_IMAGEMEMXFER transfer{};
                    transfer.Memory = TW_MEMORY{TWMF_APPOWNS | TWMF_POINTER, setup.Preferred, strip.data()};
                    result = CallDSM(true, DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &transfer);
                    if (result != TWRC_SUCCESS && result != TWRC_XFERDONE)
                        break;
                    // The strips come from the source: none may reach past
                    // the DIB or claim more than the strip buffer holds.
                    const size_t length = transfer.BytesWritten;
                    // written never exceeds room, so the subtraction cannot wrap around.
                    if (length > strip.size() || length > room - written) {
                        result = TWRC_FAILURE;
                        break;
                    }
                    std::memcpy(bits + written, strip.data(), length);
                    written += length;
                } while (result == TWRC_SUCCESS);
                if (result == TWRC_XFERDONE &&
                    !FlipBitMap(window, bits, *header, info.PixelType, m_bAlignedRows, info.Planar))
                    result = TWRC_FAILURE;
            }
        }
        if (result == TWRC_XFERDONE) {
            TransferDone(window, dib, number, m_bAlignedRows);
        } else {
            ReportOutcome(window, result);
            TransferDone(window, nullptr, number, m_bAlignedRows);
        }
        if (dib != nullptr)
            GlobalFree(dib);
        more = EndTransfer(window, TWMSG_CANNOT_TERMINATE);
    }
    UpdateViews();
}

// Works in place on the rows that TransferMemory collected top row first. Colour pixels are
// brought into blue, green, red order, then the rows are reversed. Images of more than 24 bits
// return untouched, as write48 reads them in stored order.
BOOL CZylTwain::FlipBitMap(HWND window, BYTE* bits, const BITMAPINFOHEADER& header, int pixelType, BOOL aligned,
                           BOOL planar)
{
    const int bitCount = header.biBitCount;
    if (bitCount > 24)
        return TRUE;
    const int width = header.biWidth, height = header.biHeight;
    const size_t unpadded = (size_t(bitCount) * size_t(width) + 7) / 8;
    const size_t rowBytes = aligned ? (unpadded + 3) / 4 * 4 : unpadded;
    std::vector<BYTE> rows;
    try {
        rows.resize(2 * rowBytes);
    } catch (const std::bad_alloc&) {
        Warning(window, TWMSG_NO_MEMORY, TWAIN_WARNING_FLAGS);
        return FALSE;
    }
    if (pixelType == TWPT_RGB && bitCount == 24) {
        if (planar) {
            // Planar data holds all red, then all green, then all blue samples without row
            // padding: R0 R1 G0 G1 B0 B1 becomes B0 G0 R0 B1 G1 R1. A second array is needed
            // because writing in place would overwrite planes not yet read.
            const size_t plane = size_t(width) * size_t(height);
            std::vector<BYTE> interleaved(plane * 3);
            for (size_t i = 0; i < plane; ++i) {
                interleaved[3 * i] = bits[2 * plane + i];
                interleaved[3 * i + 1] = bits[plane + i];
                interleaved[3 * i + 2] = bits[i];
            }
            for (int y = 0; y < height; ++y)
                std::memcpy(bits + size_t(y) * rowBytes, interleaved.data() + size_t(y) * size_t(width) * 3,
                            size_t(width) * 3);
        } else {
            for (int y = 0; y < height; ++y) {
                BYTE* row = bits + size_t(y) * rowBytes;
                for (int x = 0; x < width; ++x)
                    std::swap(row[3 * x], row[3 * x + 2]);
            }
        }
    }
    // Swaps rows from the outside in; with 5 rows, 0 and 4, then 1 and 3, while row 2 stays.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        BYTE* upper = bits + size_t(top) * rowBytes;
        BYTE* lower = bits + size_t(bottom) * rowBytes;
        std::memcpy(rows.data(), upper, rowBytes);
        std::memcpy(upper, lower, rowBytes);
        std::memcpy(lower, rows.data(), rowBytes);
    }
    return TRUE;
}

// Asks for the buffer first, so an image nobody wants ends here without a warning and without
// using up a number. The DIB stays locked until the return and is not freed.
void CZylTwain::TransferDone(HWND window, HGLOBAL dib, int transferNumber, BOOL aligned)
{
    WORD buffer = GetTransferFB(transferNumber);
    if (buffer == KPX_NO_BUFFER)
        return;
    LockedBlock block(dib);
    if (block.data() == nullptr) {
        Warning(window, TWMSG_INVALID_BITMAP, TWAIN_WARNING_FLAGS);
        return;
    }
    char name[300];
    // The name is cut to what image names hold rather than written past it.
    std::snprintf(name, sizeof name, "%s%d", m_szImageName, m_nNextImage);
    // Counted before the conversion, so a DIB that cannot be converted uses up its number too.
    ++m_nNextImage;
    // The calibration dialog appears only for an image that reached its buffer.
    if (DIBtoFB(window, static_cast<const BITMAPINFOHEADER*>(block.data()), block.size(), buffer, name, aligned) &&
        m_bUserCalibration)
        zyltwain::runCalibrationDialog(window, buffer);
}

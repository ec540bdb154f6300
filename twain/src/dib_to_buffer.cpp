// Turning a delivered DIB into an image buffer: its kind, colour table,
// rows and calibration.
#include "zyltwain.h"
#include "messages.h"

#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <zylbase/image_properties.h>
#include <zylbase/row_buffers.h>
#include <zylbase/status.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Ends the status bar's progress at the end of a scope.
struct ProgressScope {
    // Runs on a normal return and also when an exception, such as a failed vector allocation,
    // leaves the scope.
    ~ProgressScope() { statusEndProgress(); }
};

// Bytes from one row to the next: the bits rounded up to whole bytes and, with aligned set, on to
// a multiple of 4. A 1-bit row of 10 pixels takes (10 + 7) / 8 = 2 bytes unpadded and 4 aligned.
size_t rowLengthOf(int bits, int width, BOOL aligned)
{
    const size_t unpadded = bits == 48 ? size_t(width) * 6 : (size_t(bits) * size_t(width) + 7) / 8;
    return aligned ? (unpadded + 3) / 4 * 4 : unpadded;
}

bool allGrey(const RGBQUAD* table, int count)
{
    return std::all_of(table, table + count,
                       [](const RGBQUAD& c) { return c.rgbRed == c.rgbGreen && c.rgbGreen == c.rgbBlue; });
}

// 48-bit rows (red, green, blue samples of 16 bits) reduced to 8 bits.
void write48(WORD buffer, const BYTE* bits, int width, int height, size_t rowLength, BOOL autoGain)
{
    // One peak per colour channel, found in a pass of its own because the gain must be known
    // before the first row is written.
    std::array<uint16_t, 3> largest{};
    for (int y = 0; y < height; ++y) {
        const BYTE* row = bits + size_t(y) * rowLength;
        for (int i = 0; i < 3 * width; ++i)
            largest[size_t(i % 3)] = std::max<uint16_t>(largest[size_t(i % 3)], uint16_t(row[2 * i] | row[2 * i + 1] << 8));
    }
    // One factor serves all three channels, which keeps their ratio, and it starts at 1.0, so
    // samples are never enlarged. Peaks of 1020, 600 and 0 give 0.25: sample 1020 becomes 255 and
    // 512 becomes 128. A zero peak is passed over to avoid dividing by it.
    double factor = 1.0;
    for (uint16_t top : largest)
        if (top > 0)
            factor = std::min(factor, 255.0 / top);
    std::vector<BYTE> out(size_t(width) * 3);
    // Rows are written in stored order. FlipBitMap likewise leaves images of more than 24 bits
    // unflipped, whereas DIBtoFB reads the other depths from the last row up.
    for (int y = 0; y < height; ++y) {
        statusSetProgress(DWORD(y), DWORD(height));
        const BYTE* row = bits + size_t(y) * rowLength;
        for (int i = 0; i < 3 * width; ++i) {
            const unsigned sample = unsigned(row[2 * i] | row[2 * i + 1] << 8);
            // Without gain the high byte is kept, so 1020 becomes 3.
            out[size_t(i)] = autoGain ? BYTE(factor * sample) : BYTE(sample >> 8);
        }
        bmpWriteRow(buffer, 0, y, width, out.data(), 1);
    }
}

}  // namespace

// Checks the header, works out table and row sizes and compares their sum with size before the
// first table entry or pixel is read. Each refusal warns the user and returns FALSE. The DIB is
// only read here: the caller keeps it locked and frees it.
BOOL CZylTwain::DIBtoFB(HWND window, const BITMAPINFOHEADER* dib, SIZE_T size, WORD buffer, LPCSTR name, BOOL aligned)
{
    if (dib == nullptr || size < sizeof(BITMAPINFOHEADER) || dib->biSize != sizeof(BITMAPINFOHEADER)) {
        Warning(window, TWMSG_INVALID_FORMAT, TWAIN_WARNING_FLAGS);
        return FALSE;
    }
    const int bits = dib->biBitCount;
    const int width = dib->biWidth, height = dib->biHeight;
    // The height must be positive, so a top-down DIB, whose biHeight is negative, is refused.
    if ((bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 48) || width <= 0 ||
        height <= 0 || width > 65535 || height > 65535) {
        Warning(window, TWMSG_INVALID_FORMAT, TWAIN_WARNING_FLAGS);
        return FALSE;
    }
    const bool trueColour = bits == 24 || bits == 48;
    // Tables up to 2^bits entries for indexed images; a 16-bit grey image
    // has the table its header counts (2^16 entries would be no table).
    int colours = int(std::min<DWORD>(dib->biClrUsed, 256));
    if (bits <= 8)
        colours = dib->biClrUsed == 0 ? 1 << bits : std::min(colours, 1 << bits);
    const size_t rowLength = rowLengthOf(bits, width, aligned);
    const auto* table = reinterpret_cast<const RGBQUAD*>(dib + 1);
    const BYTE* pixels = reinterpret_cast<const BYTE*>(table + colours);
    // The DIB comes from the source: everything read must lie inside it.
    if (sizeof(BITMAPINFOHEADER) + size_t(colours) * sizeof(RGBQUAD) + rowLength * size_t(height) > size) {
        Warning(window, TWMSG_CONVERSION_ERROR, TWAIN_WARNING_FLAGS);
        return FALSE;
    }
    // The old properties go once the DIB has passed the checks, so a refused DIB leaves the buffer
    // untouched.
    imgFreeProperties(buffer);
    const int outBits = trueColour ? 24 : bits == 16 ? 16 : 8;
    const int type = trueColour ? KPX_TYPE_RGB : !trueColour && bits <= 8 && colours <= 2 ? KPX_TYPE_BINARY
                                                                                         : KPX_TYPE_MONO;
    if (!bmpCreate(buffer, width, height, outBits, type)) {
        Warning(window, TWMSG_NO_MEMORY, TWAIN_WARNING_FLAGS);
        return FALSE;
    }
    if (m_bNameProperty && name != nullptr)
        imgSetName(buffer, name);
    // One entry with unequal red, green and blue is enough to turn the buffer, even a binary one,
    // into a palette image. All 256 LUT entries are written; those past the table stay zero, thus
    // black.
    if (!trueColour && colours > 0 && !allGrey(table, colours)) {
        std::array<BYTE, 768> lut{};
        for (int i = 0; i < colours; ++i) {
            lut[size_t(3 * i)] = table[i].rgbRed;
            lut[size_t(3 * i + 1)] = table[i].rgbGreen;
            lut[size_t(3 * i + 2)] = table[i].rgbBlue;
        }
        bmpSetType(buffer, KPX_TYPE_PALETTE);
        bmpWriteLUT(buffer, 0, 256, lut.data());
    }
    ProgressScope progress;
    if (bits == 48) {
        write48(buffer, pixels, width, height, rowLength, m_bAutoGain48);
    } else {
        // A first table entry that is not black means that 0 bits are the light ones.
        // TransferMemory writes 255 there for TWPF_VANILLA and 0 for TWPF_CHOCOLATE, so vanilla
        // images have their expanded bytes complemented.
        const bool invert = bits == 1 && colours > 0 && table[0].rgbGreen != 0;
        std::vector<BYTE> out(size_t(width) * size_t(outBits / 8));
        for (int i = 0; i < height; ++i) {
            statusSetProgress(DWORD(i), DWORD(height));
            // A DIB stores its bottom row first, so buffer row 0 comes from the last stored row.
            const BYTE* row = pixels + size_t(height - 1 - i) * rowLength;
            switch (bits) {
            case 1:
                bufDecompress1(row, out.data(), DWORD(width));
                if (invert)
                    for (BYTE& pixel : out) pixel = BYTE(~pixel);
                break;
            case 4:
                // The left pixel of a pair sits in the high half: byte 0x3A gives 3, then 10.
                for (int x = 0; x < width; ++x)
                    out[size_t(x)] = BYTE(x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F);
                break;
            case 24:
                // DIB pixels are stored blue, green, red; the buffer row takes red first.
                for (int x = 0; x < width; ++x) {
                    out[size_t(3 * x)] = row[3 * x + 2];
                    out[size_t(3 * x + 1)] = row[3 * x + 1];
                    out[size_t(3 * x + 2)] = row[3 * x];
                }
                break;
            default:
                // Rows of 8 and 16 bits are copied without padding: at 16 bits and width 101, 202
                // bytes of an aligned 204-byte row.
                std::copy(row, row + out.size(), out.begin());
                break;
            }
            bmpWriteRow(buffer, 0, i, width, out.data(), bits == 24 ? 1 : 0);
        }
    }
    imgSetCurrentTime(buffer);
    // 1000 divided by pixels per metre is millimetres per pixel: 11811 gives about 0.0847. When
    // either resolution is missing, no scale is set.
    if (dib->biXPelsPerMeter > 0 && dib->biYPelsPerMeter > 0) {
        imgSetPropLong(buffer, 10, -3);
        imgSetPropDouble(buffer, 6, 1000.0 / dib->biXPelsPerMeter);
        imgSetPropDouble(buffer, 7, 1000.0 / dib->biYPelsPerMeter);
    }
    imgSetPropWord(buffer, 17, 1);
    imgShowProps(buffer, FALSE);
    return TRUE;
}

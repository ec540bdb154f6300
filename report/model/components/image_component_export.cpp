// What the export takes of a picture component: a cut part of its picture
// and the visible part as crop percentages.
#include "image_component.h"

#include "picture_blocks.h"
#include "picture_layout.h"
#include "rep_util.h"
#include "report_errors.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr LONG kCutNoLock = 5020221;
constexpr LONG kCutEmptyPicture = 5020222;
constexpr LONG kCutEmptyPart = 5020223;
// 75 pixels per inch.
constexpr LONG kCutPixelsPerMetre = 2953;

int roundCutHalfAway(double value) { return int(std::lround(value)); }

int cutPackedPixel(const BYTE* row, int x, int bits) {
    // The leftmost pixel lies in the highest bits. With 4 bits, pixel 3 is in byte 1 at shift 8 -
    // 4 * 2 = 0, the low half. Above 8 bits perByte would be 0 and the division would fail, so
    // cutRowPart handles those depths itself.
    const int perByte = 8 / bits, shift = 8 - bits * (x % perByte + 1);
    return (row[x / perByte] >> shift) & ((1 << bits) - 1);
}

void cutSetPackedPixel(BYTE* row, int x, int bits, int value) {
    const int perByte = 8 / bits, shift = 8 - bits * (x % perByte + 1);
    const int mask = ((1 << bits) - 1) << shift;
    // Only the bits of this pixel are replaced; its neighbours in the same byte keep their values.
    row[x / perByte] = BYTE((row[x / perByte] & ~mask) | ((value << shift) & mask));
}

// Copies `width` pixels from column `x` of the source row to the start of
// the target row.
void cutRowPart(const BYTE* source, BYTE* target, int x, int width, int bits) {
    if (bits >= 8) {
        const size_t bytes = size_t(bits / 8);
        std::memcpy(target, source + size_t(x) * bytes, size_t(width) * bytes);
        return;
    }
    // The part may begin in the middle of a source byte while the target row begins at a byte
    // boundary, so packed pixels are moved one at a time.
    for (int i = 0; i < width; ++i) cutSetPackedPixel(target, i, bits, cutPackedPixel(source, x + i, bits));
}

// The share `cut` of an extent; 0 for an extent of 0.
double cutShare(double cut, double extent) { return extent != 0 ? cut / extent : 0.0; }

}  // namespace

void CZylReportImageComponent::CopyDIBRect(HGLOBAL* out, int left, int top, int right, int bottom) {
    CRepWaitCursor wait;
    if (!out) return;
    *out = nullptr;
    // The picture rectangle first: it brings the picture in step with the
    // component's turn, which may replace the block locked below.
    RECT shown{};
    GetSourceRect(&shown, TRUE);
    if (!m_picture) return;
    LockedPicture locked(m_picture);
    if (!locked.valid()) repThrowError(1001, kCutNoLock);
    const PictureLayout& picture = locked.layout();
    if (picture.width < 1 || picture.height < 1) repThrowError(1001, kCutEmptyPicture);
    // Page units per pixel: a rectangle 400 wide over 200 pixels gives 2, so a left edge 100 units
    // inside it becomes column 50. The check above keeps this from dividing by 0, the one below
    // protects the divisions by sx and sy.
    const float sx = float(shown.right - shown.left) / float(picture.width);
    const float sy = float(shown.bottom - shown.top) / float(picture.height);
    if (sx == 0 || sy == 0) repThrowError(1001, kCutEmptyPart);
    const int x = roundCutHalfAway((left - shown.left) / sx), y = roundCutHalfAway((top - shown.top) / sy);
    const int width = roundCutHalfAway((right - left) / sx), height = roundCutHalfAway((bottom - top) / sy);
    // The part is kept inside the picture.
    const int x0 = std::clamp(x, 0, picture.width), x1 = std::clamp(x + width, 0, picture.width);
    const int y0 = std::clamp(y, 0, picture.height), y1 = std::clamp(y + height, 0, picture.height);
    const int partWidth = x1 - x0, partHeight = y1 - y0;
    // A part wholly outside the picture is clamped to the same edge on both sides and ends here as
    // an error, not as an empty block.
    if (partWidth < 1 || partHeight < 1) repThrowError(1001, kCutEmptyPart);

    // Rows are padded to whole groups of 4 bytes: 10 pixels of 24 bits are 240 bits, and (240 +
    // 31) / 32 * 4 gives 32 bytes.
    const size_t rowBytes = (size_t(partWidth) * size_t(picture.bits) + 31) / 32 * 4;
    const size_t bytes = sizeof(BITMAPINFOHEADER) + picture.tableBytes + rowBytes * size_t(partHeight);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    // Running out of memory raises no error: the caller gets null, as it does when there is no
    // picture.
    if (!block) return;
    auto* data = static_cast<BYTE*>(GlobalLock(block));
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(data);
    *header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER),
                               partWidth,
                               partHeight,
                               1,
                               WORD(picture.bits),
                               picture.header->biCompression,
                               DWORD(rowBytes * size_t(partHeight)),
                               kCutPixelsPerMetre,
                               kCutPixelsPerMetre,
                               repDIBColorCount(picture.header),
                               0};
    // The colour table is found through the source's own header size, which can be larger than the
    // plain header written here.
    std::memcpy(data + sizeof(BITMAPINFOHEADER), reinterpret_cast<const BYTE*>(picture.header) + picture.header->biSize,
                picture.tableBytes);
    BYTE* rows = data + sizeof(BITMAPINFOHEADER) + picture.tableBytes;
    // Row r of the part from the top is picture row y0 + r from the top;
    // the new block is stored bottom row first.
    for (int r = 0; r < partHeight; ++r) {
        const int fromTop = y0 + r;
        // In a bottom-up picture 100 rows high, the top row is stored row 99.
        const int stored = picture.bottomUp ? picture.height - 1 - fromTop : fromTop;
        cutRowPart(picture.storedRow(stored), rows + size_t(partHeight - 1 - r) * rowBytes, x0, partWidth,
                    picture.bits);
    }
    GlobalUnlock(block);
    *out = block;
}

void CZylReportImageComponent::GetCropPercent(double* left, double* right, double* top, double* bottom) {
    double zl = 0, zr = 0, zt = 0, zb = 0;
    CZylReportImageComponent* source = GetZoomSourcePicture();
    // The source's crop is computed first, through its own sources if it has any, because this
    // picture shows only a part of what the source shows.
    if (source) source->GetCropPercent(&zl, &zr, &zt, &zb);
    double ql = 0, qr = 0, qt = 0, qb = 0;
    if (CODComponent* zoom = GetZoomLink(); zoom && source) {
        const CRect s = source->GetBounds(), z = zoom->GetBounds();
        if (s.Width() != 0) {
            // The share of the source's bounds that lies outside the zoom on each side; all four
            // stay 0 without a zoom link and source.
            ql = double(z.left - s.left) / s.Width();
            qr = double(s.right - z.right) / s.Width();
        }
        if (s.Height() != 0) {
            qt = double(z.top - s.top) / s.Height();
            qb = double(s.bottom - z.bottom) / s.Height();
        }
    }
    RECT p{};
    GetSourceRect(&p, TRUE);
    const CRect b = GetBounds();
    const double pw = p.right - p.left, ph = p.bottom - p.top;
    // The own cut applies only to the part the zoom leaves, so it shrinks by that share before the
    // zoom's cut is added.
    const double fl = cutShare(b.left - p.left, pw) * (1 - ql - qr);
    const double fr = cutShare(p.right - b.right, pw) * (1 - ql - qr);
    const double ft = cutShare(b.top - p.top, ph) * (1 - qt - qb);
    const double fb = cutShare(p.bottom - b.bottom, ph) * (1 - qt - qb);
    // Carries the shares over to the whole image. With an own cut of 0.2, zoom cuts of 0.25 on
    // both sides and source crops of 10, the left crop is (0.2 * 0.5 + 0.25) * 80 + 10 = 38.
    double l = (fl + ql) * (100 - zl - zr) + zl, r = (fr + qr) * (100 - zl - zr) + zr;
    double t = (ft + qt) * (100 - zt - zb) + zt, u = (fb + qb) * (100 - zt - zb) + zb;
    for (double* value : {&l, &r, &t, &u})
        if (*value < 0 || *value > 100) *value = 0;
    // Two sides that together cut away more than everything are both dropped, so that the picture
    // is shown uncropped in that direction.
    if (l + r > 100) l = r = 0;
    if (t + u > 100) t = u = 0;
    if (left) *left = l;
    if (right) *right = r;
    if (top) *top = t;
    if (bottom) *bottom = u;
}

// Resizing at pixel centres, nearest and bilinear, for every bit depth:
// against a numpy version of the centre rule and against zylmath's
// matZoomImage.
#include "interop_support.h"
#include "kit_images.h"

#include <imgkit/geometry.h>
#include <zylmath/image_arrays.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kittest::Kind;

// numpy's resize of the shown pixels by the centre rule: destination pixel
// (i, j) samples the source at ((i + ½)·w/W − ½, (j + ½)·h/H − ½). Palette
// bitmaps blend colours and take the nearest palette entry (numpy argmin).
std::vector<uint8_t> resizedByNumpy(const KITBITMAP& bitmap, int width, int height, bool bilinear)
{
    // Stays the Python literal None above 8 bits, which makes the script skip its nearest-entry
    // step. Otherwise it becomes an array of R, G, B rows, one per palette entry, in index order
    // so that argmin settles ties on the lowest index.
    std::string palette = "None";
    if (bitmap.bitsPerPixel <= 8) {
        palette = "np.array([";
        for (int i = 0; i < bitmap.colors; ++i)
            palette += "[" + std::to_string(bitmap.palette[i].rgbRed) + "," +
                       std::to_string(bitmap.palette[i].rgbGreen) + "," + std::to_string(bitmap.palette[i].rgbBlue) +
                       "],";
        palette += "], np.float64)";
    }
    // The sizes and palette go in front as Python assignments; image, np and sys must come from
    // numpyOn. Going from 17 to 45 columns, xs[0] = 0.5 · 17/45 − 0.5 ≈ −0.31, so x0 is −1 and fx
    // about 0.69; np.clip turns columns −1 and 0 both into 0, and the edge pixel comes out
    // unchanged. Adding 0.5 before floor rounds halves up, unlike np.round, which takes them to
    // even.
    std::string script = "W, H, bilinear = " + std::to_string(width) + ", " + std::to_string(height) + ", " +
                         (bilinear ? "True" : "False") + "\npalette = " + palette + R"(
h, w = image.shape[:2]
xs = (np.arange(W) + 0.5) * (w / W) - 0.5
ys = (np.arange(H) + 0.5) * (h / H) - 0.5
img = image.astype(np.float64)
def at(yy, xx):
    return img[np.clip(yy, 0, h - 1)][:, np.clip(xx, 0, w - 1)]
if not bilinear:
    out = at(np.floor(ys + 0.5).astype(int), np.floor(xs + 0.5).astype(int))
else:
    x0, y0 = np.floor(xs).astype(int), np.floor(ys).astype(int)
    fx, fy = (xs - x0)[None, :, None], (ys - y0)[:, None, None]
    top = at(y0, x0) * (1 - fx) + at(y0, x0 + 1) * fx
    bottom = at(y0 + 1, x0) * (1 - fx) + at(y0 + 1, x0 + 1) * fx
    out = np.clip(np.floor(top * (1 - fy) + bottom * fy + 0.5), 0, 255)
    if palette is not None:
        distance = ((out[:, :, None, :] - palette[None, None, :, :]) ** 2).sum(axis=3)
        out = palette[distance.argmin(axis=2)]
sys.stdout.buffer.write(out.astype(np.uint8).tobytes())
)";
    std::string out = kittest::numpyOn(script, kittest::pixelsOf(bitmap));
    return std::vector<uint8_t>(out.begin(), out.end());
}

// zylmath's resampling of the stored pixels (interpolation 0 or 1).
std::vector<uint8_t> resizedByZylmath(const KITBITMAP& bitmap, int width, int height, bool bilinear)
{
    // Only whole-byte pixels work here: a depth of 1 or 4 would give 0 bytes, so the caller asks
    // for this only from 8 bits up.
    const int bytes = bitmap.bitsPerPixel / 8;
    std::vector<void*> sourceRows;
    // Source rows lie bytesPerLine apart, which may include padding, so they are passed as row
    // pointers.
    for (int y = 0; y < bitmap.height; ++y)
        sourceRows.push_back(bitmap.data + size_t(y) * size_t(bitmap.bytesPerLine));
    // Output rows are packed without padding, the layout storedPixels produces, so the two vectors
    // compare directly: 50 × 23 at 24 bits is 3450 bytes.
    std::vector<uint8_t> out(size_t(width) * size_t(height) * size_t(bytes));
    std::vector<void*> rows;
    for (int y = 0; y < height; ++y)
        rows.push_back(out.data() + size_t(y) * size_t(width) * size_t(bytes));
    EXPECT_NE(0, matZoomImage(uint32_t(bitmap.width), uint32_t(bitmap.height), uint32_t(bytes), sourceRows.data(),
                              nullptr, uint32_t(width), uint32_t(height), rows.data(), nullptr, bilinear ? 1 : 0));
    return out;
}

// The bitmap's bytes in stored row and channel order with the row padding dropped. It serves to
// compare with resizedByZylmath, while rgbOf serves the numpy comparison.
std::vector<uint8_t> storedPixels(const KITBITMAP& bitmap)
{
    std::vector<uint8_t> out;
    for (int y = 0; y < bitmap.height; ++y) {
        const BYTE* row = bitmap.data + size_t(y) * size_t(bitmap.bytesPerLine);
        // Multiplying before dividing gives the used bytes of a row: 50 pixels at 24 bits make
        // 150. It is exact for the 8 and 24-bit bitmaps passed in.
        out.insert(out.end(), row, row + bitmap.width * bitmap.bitsPerPixel / 8);
    }
    return out;
}

// One resize from the 17 × 13 bitmap that sourceOf makes for the depth to the given size.
struct ResizeCase {
    const char* name;
    int depth;  // 1, 4, 8 or 24
    int width, height;
    DWORD flags;
};

// Up and down are relative to 17 × 13: 41 × 29 enlarges, 7 × 5 reduces, and 9 × 40 narrows the
// columns while adding rows.
const ResizeCase kResizes[] = {
    {"8-bit up, nearest", 8, 41, 29, KIT_SIZE_NORMAL},
    {"8-bit down, nearest", 8, 7, 5, KIT_SIZE_NORMAL},
    {"8-bit up, bilinear", 8, 45, 31, KIT_SIZE_BILINEAR},
    {"8-bit down and up, bilinear", 8, 9, 40, KIT_SIZE_BILINEAR},
    {"24-bit up, nearest", 24, 50, 23, KIT_SIZE_NORMAL},
    {"24-bit up, bilinear", 24, 47, 35, KIT_SIZE_BILINEAR},
    {"24-bit down, bilinear", 24, 6, 4, KIT_SIZE_BILINEAR},
    {"4-bit, bottom-up, nearest", 4, 33, 21, KIT_SIZE_NORMAL},
    {"4-bit, bottom-up, bilinear", 4, 33, 21, KIT_SIZE_BILINEAR},
    {"1-bit, nearest", 1, 30, 10, KIT_SIZE_NORMAL},
    {"1-bit, bilinear", 1, 39, 27, KIT_SIZE_BILINEAR},
};

// The odd width leaves partly used bytes at row ends: 17 pixels fill 2 bytes and 1 bit at 1 bit
// each, or 8 and a half bytes at 4. The caller has to put the result in an owner.
KITBITMAP sourceOf(int depth)
{
    switch (depth) {
    case 1: return kittest::makeBitmap(Kind::Binary, 17, 13);
    case 4: return kittest::makeFourBitBitmap(17, 13);
    case 8: return kittest::makeBitmap(Kind::Gray, 17, 13, 2);
    default: return kittest::makeBitmap(Kind::Color, 17, 13, 2);
    }
}

TEST(KitResizeInterop, PixelCentresAsNumpysCentreRuleAndZylmath)
{
    for (const ResizeCase& c : kResizes) {
        SCOPED_TRACE(c.name);
        kittest::BitmapOwner owner;
        owner.bitmap = sourceOf(c.depth);
        const bool bilinear = c.flags == KIT_SIZE_BILINEAR;
        // Both references must be computed before kitSizeBitmap, which replaces the source pixels
        // in place.
        std::vector<uint8_t> numpy = resizedByNumpy(owner.bitmap, c.width, c.height, bilinear);
        std::vector<uint8_t> zylmath;
        if (c.depth >= 8)
            zylmath = resizedByZylmath(owner.bitmap, c.width, c.height, bilinear);
        const int view = owner.bitmap.viewPerspective;
        ASSERT_EQ(KIT_SUCCESS, kitSizeBitmap(&owner.bitmap, c.width, c.height, c.flags));
        EXPECT_EQ(c.width, owner.bitmap.width);
        EXPECT_EQ(c.height, owner.bitmap.height);
        EXPECT_EQ(c.depth, owner.bitmap.bitsPerPixel);
        EXPECT_EQ(view, owner.bitmap.viewPerspective);
        // Compared exactly, without tolerance, so a different rounding of halves or of the edge
        // samples shows up as a failure.
        EXPECT_EQ(numpy, kittest::rgbOf(owner.bitmap));
        if (c.depth >= 8) {
            EXPECT_EQ(zylmath, storedPixels(owner.bitmap));
        }
    }
}

TEST(KitResizeInterop, BadSizesAndFlagsChangeNothing)
{
    kittest::BitmapOwner owner;
    owner.bitmap = sourceOf(24);
    // Taken once up front: the three refused calls run on the same bitmap, so the final comparison
    // covers them together.
    std::vector<uint8_t> before = kittest::rgbOf(owner.bitmap);
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER, kitSizeBitmap(&owner.bitmap, 0, 10, KIT_SIZE_NORMAL));
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER, kitSizeBitmap(&owner.bitmap, 10, -1, KIT_SIZE_NORMAL));
    // The size is valid here, so only the flag value 1 can cause the refusal.
    EXPECT_EQ(KIT_ERR_BAD_PARAMETER, kitSizeBitmap(&owner.bitmap, 10, 10, 1));
    EXPECT_EQ(before, kittest::rgbOf(owner.bitmap));
}

}  // namespace

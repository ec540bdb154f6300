// Bitmaps that read a DIB's rows where they lie: resized exactly as the
// same DIB converted into a bitmap of the kit's own, the rows left as they
// were, and refused where they cannot serve.
#include "kit_images.h"

#include <imgkit/geometry.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A packed DIB (header, colour table, rows) of varied pixels; `topDown`
// stores the top row first.
std::vector<uint8_t> makeDib(int width, int height, int bits, bool topDown, uint32_t compression = BI_RGB)
{
    const size_t entries = bits <= 8 ? size_t(1) << bits : 0;
    // Rows are padded to 32 bits: 37 pixels of 24 bits are 888 bits, which take 28 words or 112
    // bytes.
    const size_t rowBytes = (size_t(width) * size_t(bits) + 31) / 32 * 4;
    std::vector<uint8_t> dib(40 + 4 * entries + rowBytes * size_t(height));
    // A negative height marks the top row as stored first. The colour count of 0 stands for a full
    // table, which is what the entries above make room for.
    const BITMAPINFOHEADER header{40, width, topDown ? -height : height, 1, WORD(bits), compression,
                                 DWORD(rowBytes * size_t(height)), 3780, 3780, 0, 0};
    std::memcpy(dib.data(), &header, sizeof header);
    for (size_t i = 0; i < entries; ++i) {
        uint8_t* e = dib.data() + 40 + 4 * i;
        // Multiples of the odd number 7 do not repeat within 256 steps, so no two table entries
        // are alike and a wrong index shows up as a wrong colour.
        e[0] = uint8_t(i * 7);
        e[1] = uint8_t(255 - i * 3);
        e[2] = uint8_t(i * 29 + 1);
    }
    // The fixed start value makes each run use the same pixels. The padding bytes are filled too,
    // so code that took padding for pixels would show it.
    uint32_t s = 99;
    for (size_t i = 40 + 4 * entries; i < dib.size(); ++i) {
        s = s * 1664525u + 1013904223u;
        dib[i] = uint8_t(s >> 24);
    }
    return dib;
}

// The pointer leads into the vector, so the vector must outlive its use and must not be resized
// meanwhile.
const BITMAPINFO* infoOf(const std::vector<uint8_t>& dib) { return reinterpret_cast<const BITMAPINFO*>(dib.data()); }

size_t infoBytes(const std::vector<uint8_t>& dib)
{
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
    // The table size follows from the depth alone, as in makeDib: 40 + 1024 bytes at 8 bits, 40 +
    // 8 at 1 bit, and just the header at 24.
    return 40 + (header->biBitCount <= 8 ? 4u << header->biBitCount : 0u);
}

TEST(KitAttach, ResizedAsTheConvertedBitmap)
{
    for (int bits : {24, 8, 4, 1})
        for (bool topDown : {false, true})
            for (DWORD flags : {DWORD(KIT_SIZE_BILINEAR), DWORD(KIT_SIZE_NORMAL)}) {
                SCOPED_TRACE(std::to_string(bits) + (topDown ? " top-down" : " bottom-up") + " flags " +
                             std::to_string(flags));
                std::vector<uint8_t> dib = makeDib(37, 23, bits, topDown);
                // This copy is what the DIB is compared with at the end, to show that neither
                // attaching nor resizing wrote into it.
                const std::vector<uint8_t> before = dib;
                const size_t head = infoBytes(dib);
                kittest::BitmapOwner attached, converted;
                ASSERT_EQ(KIT_SUCCESS, kitAttachBitmapInfo(&attached.bitmap, infoOf(dib), head, dib.data() + head,
                                                           dib.size() - head));
                EXPECT_EQ(attached.bitmap.flags, DWORD(KIT_ATTACHED));
                // Equal addresses prove that the rows are used where they lie and were not copied.
                EXPECT_EQ(attached.bitmap.data, dib.data() + head);
                ASSERT_EQ(KIT_SUCCESS, kitConvertFromBitmapInfo(&converted.bitmap, infoOf(dib), head,
                                                                dib.data() + head, dib.size() - head));
                EXPECT_EQ(kittest::rgbOf(attached.bitmap), kittest::rgbOf(converted.bitmap));
                // One size is smaller than 37 × 23 and one larger, so both directions of resizing
                // are covered.
                for (const auto& [width, height] : {std::pair{15, 9}, std::pair{80, 51}}) {
                    kittest::BitmapOwner a, c;
                    // Resizing works in place and leaves the record with pixels of the kit's own,
                    // so each size starts from a fresh attachment and a fresh copy of the
                    // converted bitmap.
                    ASSERT_EQ(KIT_SUCCESS, kitAttachBitmapInfo(&a.bitmap, infoOf(dib), head, dib.data() + head,
                                                               dib.size() - head));
                    ASSERT_EQ(KIT_SUCCESS, kitCopyBitmap(&c.bitmap, &converted.bitmap));
                    ASSERT_EQ(KIT_SUCCESS, kitSizeBitmap(&a.bitmap, width, height, flags));
                    ASSERT_EQ(KIT_SUCCESS, kitSizeBitmap(&c.bitmap, width, height, flags));
                    EXPECT_EQ(a.bitmap.flags, DWORD(KIT_ALLOCATED)) << "the result's pixels are the kit's";
                    EXPECT_EQ(a.bitmap.bitsPerPixel, bits);
                    EXPECT_EQ(a.bitmap.width, width);
                    EXPECT_EQ(a.bitmap.height, height);
                    // Both bitmaps went through the same resize with the same flags, so a
                    // difference can only come from how the attached rows were read.
                    EXPECT_EQ(kittest::rgbOf(a.bitmap), kittest::rgbOf(c.bitmap));
                }
                EXPECT_EQ(dib, before) << "the DIB's rows stay as they were";
            }
}

TEST(KitAttach, RefusedWhereItCannotServe)
{
    const struct {
        const char* name;
        std::vector<uint8_t> dib;
        // The number of bytes held back from the size passed in. For the 24-bit case, 9 pixels
        // take 27 bytes padded to 28, so four rows need 112 and the call is told of 111.
        SIZE_T shortBy;
        int result;
    } cases[] = {
        {"16 bits", makeDib(9, 4, 16, false), 0, KIT_ERR_UNSUPPORTED},
        {"32 bits", makeDib(9, 4, 32, false), 0, KIT_ERR_UNSUPPORTED},
        {"run lengths", makeDib(9, 4, 8, false, BI_RLE8), 0, KIT_ERR_UNSUPPORTED},
        {"rows short by a byte", makeDib(9, 4, 24, false), 1, KIT_ERR_BAD_DATA},
    };
    for (const auto& c : cases) {
        kittest::BitmapOwner owner;
        const size_t head = infoBytes(c.dib);
        EXPECT_EQ(kitAttachBitmapInfo(&owner.bitmap, infoOf(c.dib), head, c.dib.data() + head,
                                      c.dib.size() - head - c.shortBy),
                  c.result)
            << c.name;
        // A refusal must leave no pointer to the caller's rows in the record.
        EXPECT_EQ(owner.bitmap.data, nullptr) << c.name;
    }
    std::vector<uint8_t> dib = makeDib(9, 4, 24, false);
    kittest::BitmapOwner attached, copy;
    // At 24 bits there is no colour table, so the rows start right after the 40-byte header.
    ASSERT_EQ(KIT_SUCCESS, kitAttachBitmapInfo(&attached.bitmap, infoOf(dib), 40, dib.data() + 40, dib.size() - 40));
    EXPECT_EQ(kitConvertToDIB(&attached.bitmap), nullptr);
    // An attached bitmap can be resized but neither copied nor converted to a DIB, so code that
    // needs either has to start from a converted one.
    EXPECT_EQ(kitCopyBitmap(&copy.bitmap, &attached.bitmap), KIT_ERR_BAD_PARAMETER);
    // The rows belong to the vector, so freeing the record may only drop the pointer. Releasing
    // the memory here would free it a second time when the vector goes.
    kitFreeBitmap(&attached.bitmap);
    EXPECT_EQ(attached.bitmap.data, nullptr) << "forgotten, not freed";
}

}  // namespace

// Every format the kit writes, read back by the kit itself: equal pixels
// where the format is lossless, a PSNR bound where it is lossy.
#include "kit_images.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kittest::Kind;

// A bound of 0 means more than no loss: it also picks the quality the image is saved with.
struct RoundTrip {
    int format;
    const char* name;
    double minimumPsnr;  // 0: equal pixels
};

const RoundTrip kRoundTrips[] = {
    {KIT_FMT_BMP, "BMP", 0},   {KIT_FMT_TGA, "TGA", 0},      {KIT_FMT_PCX, "PCX", 0},
    {KIT_FMT_PSD, "PSD", 0},   {KIT_FMT_RAS, "RAS", 0},      {KIT_FMT_XWD, "XWD", 0},
    {KIT_FMT_SGI, "SGI", 0},   {KIT_FMT_PCT, "PCT", 0},      {KIT_FMT_WMF, "WMF", 0},
    {KIT_FMT_EMF, "EMF", 0},   {KIT_FMT_PNG, "PNG", 0},      {KIT_FMT_TIFF, "TIFF", 0},
    {KIT_FMT_TIFF_LZW, "TIFF LZW", 0}, {KIT_FMT_TIFF_PACKBITS, "TIFF PackBits", 0},
    {KIT_FMT_JPEG, "JPEG", 30}, {KIT_FMT_JPEG_422, "JPEG 4:2:2", 28}, {KIT_FMT_JPEG_411, "JPEG 4:2:0", 26},
    {KIT_FMT_CMP, "CMP", 30},  {KIT_FMT_JFIF_MEMORY, "JFIF", 30},    {KIT_FMT_JP2, "JP2", 30},
    {KIT_FMT_J2K, "J2K", 30},  {KIT_FMT_CMW, "CMW", 0},      {KIT_FMT_TIFF_J2K, "TIFF J2K", 30},
    {KIT_FMT_WPG, "WPG", 0},
};

const Kind kKinds[] = {Kind::Binary, Kind::Gray, Kind::Palette, Kind::Color};
const char* kindName(Kind k)
{
    return k == Kind::Binary ? "binary" : k == Kind::Gray ? "grey" : k == Kind::Palette ? "palette" : "colour";
}

// Whatever depth a format stores, the file is loaded as 24-bit BGR and both sides are compared as
// RGB, so a format may change the depth without failing as long as the colours hold.
TEST(KitFormats, EverySaveFormatReadsBackItsPixels)
{
    for (const RoundTrip& trip : kRoundTrips)
        for (Kind kind : kKinds) {
            SCOPED_TRACE(std::string(trip.name) + " " + kindName(kind));
            kittest::BitmapOwner source;
            // An odd width exercises row padding: 37 binary pixels leave three spare bits in the
            // fifth byte, and 37 colour pixels take 111 bytes, not a multiple of four. Neither
            // side is a multiple of 8, so block-based codecs meet partial blocks.
            source.bitmap = kittest::makeBitmap(kind, 37, 23);
            int bits = source.bitmap.bitsPerPixel;
            // WPG holds 256 colours at most: colour images go as palettes.
            if (trip.format == KIT_FMT_WPG && kind == Kind::Color)
                continue;
            // Subsampled chroma cannot follow a palette pattern that changes
            // colour at every pixel.
            bool subsampled = trip.format == KIT_FMT_JPEG_422 || trip.format == KIT_FMT_JPEG_411;
            if (subsampled && kind == Kind::Palette)
                continue;
            HGLOBAL block = nullptr;
            SIZE_T size = 0;
            // Lossy entries are saved with 20, pixel-exact ones with 2. Changing an entry's bound
            // between 0 and a positive number therefore changes the save as well as the
            // comparison.
            int quality = trip.minimumPsnr > 0 ? 20 : 2;
            ASSERT_EQ(KIT_SUCCESS, kitSaveMemory(&block, &source.bitmap, trip.format, bits, quality, &size, nullptr));
            kittest::BitmapOwner loaded;
            KITFILEINFO info{};
            // The result is kept and asserted only after the block is unlocked and freed, so a
            // failed load does not leak it.
            int result = kitLoadMemory(GlobalLock(block), size, &loaded.bitmap, 24, KIT_ORDER_BGR, nullptr, &info);
            GlobalUnlock(block);
            GlobalFree(block);
            ASSERT_EQ(KIT_SUCCESS, result);
            EXPECT_EQ(37, info.width);
            EXPECT_EQ(23, info.height);
            auto expected = kittest::rgbOf(source.bitmap), actual = kittest::rgbOf(loaded.bitmap);
            if (trip.minimumPsnr == 0)
                EXPECT_EQ(expected, actual);
            else
                EXPECT_GE(kittest::psnr(expected, actual), trip.minimumPsnr);
        }
}

// Both formats must yield a one-bit CCITT G4 file that is flagged lossless, comes back with equal
// pixels and refuses an 8-bit grey image.
TEST(KitFormats, BinaryImagesGoAsGroup4Tiff)
{
    for (int format : {KIT_FMT_TIFF_G4, KIT_FMT_CMP_BINARY}) {
        kittest::BitmapOwner source;
        source.bitmap = kittest::makeBitmap(Kind::Binary, 61, 17);
        HGLOBAL block = nullptr;
        SIZE_T size = 0;
        ASSERT_EQ(KIT_SUCCESS, kitSaveMemory(&block, &source.bitmap, format, 1, 0, &size, nullptr));
        KITFILEINFO info{};
        ASSERT_EQ(KIT_SUCCESS, kitFileInfoMemory(GlobalLock(block), size, &info, 0, nullptr));
        EXPECT_STREQ("CCITT G4", info.compression);
        EXPECT_EQ(1, info.bitsPerPixel);
        EXPECT_TRUE(info.flags & KIT_INFO_LOSSLESS);
        kittest::BitmapOwner loaded;
        // Asks for 0 bits rather than 24, and the depth check below expects the file's own single
        // bit back. This is the second GlobalLock on the block, after the one for the file info;
        // each raises the lock count, hence the two unlocks before the free.
        ASSERT_EQ(KIT_SUCCESS, kitLoadMemory(GlobalLock(block), size, &loaded.bitmap, 0, KIT_ORDER_BGR, nullptr, nullptr));
        GlobalUnlock(block);
        GlobalUnlock(block);
        GlobalFree(block);
        EXPECT_EQ(1, loaded.bitmap.bitsPerPixel);
        EXPECT_EQ(kittest::rgbOf(source.bitmap), kittest::rgbOf(loaded.bitmap));
        // A grey image cannot be stored in Group 4.
        kittest::BitmapOwner grey;
        grey.bitmap = kittest::makeBitmap(Kind::Gray, 8, 8);
        EXPECT_EQ(KIT_ERR_UNSUPPORTED, kitSaveMemory(&block, &grey.bitmap, format, 8, 0, &size, nullptr));
    }
}

}  // namespace

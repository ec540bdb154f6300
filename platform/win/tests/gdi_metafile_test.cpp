// Metafile DCs: what GDI calls record, the header and bits of the finished
// metafiles, their copies, and the clipboard formats around them.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "orvtest/orvtest.h"

namespace {

// A rectangle and a text drawn through ordinary GDI calls.
void drawSample(HDC dc) {
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dc, brush);
    Rectangle(dc, 10, 10, 110, 60);
    SelectObject(dc, old);
    DeleteObject(brush);
    SetBkMode(dc, TRANSPARENT);
    // The recording test below searches the finished bytes for this text, as UTF-16 in the
    // enhanced metafile and as single bytes in the Windows one.
    TextOut(dc, 20, 70, "Hello", 5);
}

std::vector<BYTE> bitsOf(HENHMETAFILE metafile) {
    // Without a buffer the call returns the size; the second call must then copy just as many
    // bytes. The check is an EXPECT because gtest's ASSERT cannot be used in a function that
    // returns a value.
    std::vector<BYTE> bytes(GetEnhMetaFileBits(metafile, 0, nullptr));
    EXPECT_EQ(GetEnhMetaFileBits(metafile, UINT(bytes.size()), bytes.data()), bytes.size());
    return bytes;
}

bool containsUtf16(const std::vector<BYTE>& bytes, const std::u16string& text) {
    const auto* p = reinterpret_cast<const BYTE*>(text.data());
    // Compares raw bytes, two for each UTF-16 unit. The length comes from the string object, so
    // embedded nulls are part of the search.
    return std::search(bytes.begin(), bytes.end(), p, p + text.size() * 2) != bytes.end();
}

TEST(Metafiles, EnhancedMetafileRecordsShapesAndText) {
    const RECT frame{0, 0, 5080, 2540};  // 50.8 x 25.4 mm: 192 x 96 pixels
    HDC dc = CreateEnhMetaFile(nullptr, nullptr, &frame, "Orvantix\0Test\0");
    ASSERT_TRUE(dc);
    EXPECT_EQ(GetObjectType(dc), DWORD(OBJ_ENHMETADC));
    drawSample(dc);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    ASSERT_TRUE(metafile);
    EXPECT_EQ(GetObjectType(metafile), DWORD(OBJ_ENHMETAFILE));
    ENHMETAHEADER header{};
    EXPECT_EQ(GetEnhMetaFileHeader(metafile, 0, nullptr), sizeof header);
    ASSERT_EQ(GetEnhMetaFileHeader(metafile, sizeof header, &header), sizeof header);
    EXPECT_EQ(header.iType, DWORD(EMR_HEADER));
    EXPECT_EQ(header.dSignature, DWORD(ENHMETA_SIGNATURE));
    // Bounds are inclusive pixels, so a width of 192 ends at 191. The frame stays in hundredths of
    // a millimetre, as it was passed in.
    EXPECT_EQ(header.rclBounds.right, 191);
    EXPECT_EQ(header.rclFrame.right, 5080);
    const std::vector<BYTE> bytes = bitsOf(metafile);
    EXPECT_EQ(header.nBytes, bytes.size());
    EXPECT_TRUE(containsUtf16(bytes, u"Hello"));
    // The length 13 is 8 + 1 + 4 and keeps the null between the two names; without it the string
    // would end at that null.
    EXPECT_TRUE(containsUtf16(bytes, std::u16string(u"Orvantix\0Test", 13)));
    EXPECT_EQ(GetEnhMetaFileBits(metafile, 10, std::vector<BYTE>(10).data()), 0u);  // too small

    // The same drawing as Windows metafile records, with window origin and extent first.
    std::vector<BYTE> wmf(GetWinMetaFileBits(metafile, 0, nullptr, MM_ANISOTROPIC, nullptr));
    ASSERT_GT(wmf.size(), 18u);
    GetWinMetaFileBits(metafile, UINT(wmf.size()), wmf.data(), MM_ANISOTROPIC, nullptr);
    // This header counts in 16-bit words: 9 words are its own 18 bytes, and the total at offset 6
    // is doubled to compare it with the byte count. Offset 6 is not aligned for a 32-bit read,
    // hence the memcpy.
    EXPECT_EQ(wmf[2], 9);  // header words
    uint32_t words = 0;
    std::memcpy(&words, wmf.data() + 6, 4);
    EXPECT_EQ(words * 2, wmf.size());
    EXPECT_NE(std::string(wmf.begin(), wmf.end()).find("Hello"), std::string::npos);
    EXPECT_TRUE(DeleteEnhMetaFile(metafile));
    EXPECT_FALSE(DeleteEnhMetaFile(metafile));
}

// Played back, a metafile draws its shapes and texts stretched into the
// rectangle asked for; from its bytes alone as well as from the handle
// that recorded it. Damaged records stop the playing.
TEST(Metafiles, PlayingDrawsTheRecordsStretchedIntoTheRectangle) {
    const RECT frame{0, 0, 2540, 2540};  // 96 x 96 pixels
    HDC recorder = CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(recorder, blue);
    SelectObject(recorder, GetStockObject(NULL_PEN));
    Rectangle(recorder, 0, 0, 48, 96);  // the left half blue
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    SelectObject(recorder, red);
    const POINT diagonal[] = {{48, 0}, {95, 95}};
    Polyline(recorder, diagonal, 2);
    HENHMETAFILE recorded = CloseEnhMetaFile(recorder);
    // Closing the metafile ended the DC that had both objects selected, so they can be deleted
    // now.
    DeleteObject(blue);
    DeleteObject(red);
    ASSERT_TRUE(recorded);
    std::vector<BYTE> bytes = bitsOf(recorded);
    HENHMETAFILE fromBytes = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
    ASSERT_TRUE(fromBytes);

    for (HENHMETAFILE metafile : {recorded, fromBytes}) {
        HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        HDC dc = CreateCompatibleDC(screen);
        // Made from the screen DC, because a bitmap compatible with a new memory DC would be
        // monochrome.
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 100);
        DeleteDC(screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        const RECT all{0, 0, 200, 100};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        const RECT target{100, 50, 200, 100};  // twice as wide, about half as high
        ASSERT_TRUE(PlayEnhMetaFile(dc, metafile, &target));
        // The 96x96 frame is mapped onto 100x50 pixels starting at (100, 50). Pixel (120, 75) goes
        // back to about (19, 48), in the blue half; (180, 60) goes back to about (77, 19), right
        // of the blue and well above the diagonal.
        EXPECT_EQ(GetPixel(dc, 120, 75), RGB(0, 0, 255));
        EXPECT_EQ(GetPixel(dc, 180, 60), RGB(255, 255, 255));
        EXPECT_EQ(GetPixel(dc, 90, 75), RGB(255, 255, 255));  // nothing outside
        EXPECT_EQ(GetPixel(dc, 50, 20), RGB(255, 255, 255));
        int red = 0;
        for (int x = 150; x < 200; ++x)
            for (int y = 50; y < 100; ++y) red += GetPixel(dc, x, y) == RGB(255, 0, 0);
        // The diagonal runs from about (150, 50) to (199, 99), close to 50 pixels; the bound
        // leaves room for rounding.
        EXPECT_GT(red, 40);
        // The DC's own objects come back.
        EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }

    // A record whose size runs past the end is refused.
    std::vector<BYTE> damaged = bytes;
    const uint32_t headerSize = 108;
    const uint32_t huge = 0x7FFFFFF0;
    // A record starts with a 4-byte type and a 4-byte size. The recorder was given no description,
    // so the first record after the header starts at 108 and its size field at 112.
    std::memcpy(damaged.data() + headerSize + 4, &huge, 4);
    HENHMETAFILE broken = SetEnhMetaFileBits(UINT(damaged.size()), damaged.data());
    // Loading accepts the damaged bytes; the bad size makes the call fail when the records are
    // played.
    ASSERT_TRUE(broken);
    HDC dc = CreateCompatibleDC(nullptr);
    const RECT target{0, 0, 10, 10};
    EXPECT_FALSE(PlayEnhMetaFile(dc, broken, &target));
    EXPECT_FALSE(PlayEnhMetaFile(dc, nullptr, &target));
    DeleteDC(dc);
    DeleteEnhMetaFile(broken);
    DeleteEnhMetaFile(fromBytes);
    DeleteEnhMetaFile(recorded);
}

// One Polyline call is one polyline record holding every point, whatever
// the pen (thin lines are not split into the segments the screen draws).
TEST(Metafiles, APolylineIsOneRecordWithAllItsPoints) {
    HDC dc = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
    HPEN red = CreatePen(PS_SOLID, 0, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dc, red);
    const POINT line[] = {{10, 20}, {50, 80}, {90, 30}, {120, 60}};
    Polyline(dc, line, 4);
    SelectObject(dc, old);
    DeleteObject(red);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    const std::vector<BYTE> bytes = bitsOf(metafile);
    constexpr uint32_t kPolyline16 = 87;
    std::vector<uint32_t> pointCounts;
    // Walks from record to record by their sizes. Type and size take 8 bytes, so the walk ends
    // when fewer are left.
    for (size_t at = 0; at + 8 <= bytes.size();) {
        uint32_t type = 0, size = 0;
        std::memcpy(&type, bytes.data() + at, 4);
        std::memcpy(&size, bytes.data() + at + 4, 4);
        // A smaller size could not even cover type and size, and a size of 0 would keep the loop
        // on the same record forever.
        ASSERT_GE(size, 8u);
        if (type == kPolyline16) {
            uint32_t points = 0;
            // The point count follows type and size (8 bytes) and the bounds rectangle (16 bytes),
            // so it is at offset 24.
            std::memcpy(&points, bytes.data() + at + 24, 4);
            pointCounts.push_back(points);
        }
        at += size;
    }
    // Split into its three segments, the line would give {2, 2, 2} instead.
    EXPECT_EQ(pointCounts, std::vector<uint32_t>{4});
    DeleteEnhMetaFile(metafile);
}

TEST(Metafiles, TheClipboardOwnsAnEnhancedMetafileItHolds) {
    HDC dc = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
    drawSample(dc);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // On success the handle belongs to the clipboard. GetClipboardData below only lends it back,
    // so the test must not delete it while the clipboard holds it.
    EXPECT_EQ(SetClipboardData(CF_ENHMETAFILE, metafile), metafile);
    CloseClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_ENHMETAFILE));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(GetClipboardData(CF_ENHMETAFILE), metafile);
    EmptyClipboard();  // the clipboard deletes what it held
    CloseClipboard();
    EXPECT_FALSE(DeleteEnhMetaFile(metafile));
}

TEST(Metafiles, CopiesGoToFilesAndBytesComeBack) {
    HDC dc = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
    drawSample(dc);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    const std::string path = (orvtest::tempDir() / "copy.emf").string();
    // Besides writing the file, the call returns a separate handle, which needs its own deletion
    // below.
    HENHMETAFILE copy = CopyEnhMetaFile(metafile, path.c_str());
    ASSERT_TRUE(copy);
    const std::vector<BYTE> bytes = bitsOf(metafile);
    EXPECT_EQ(orvtest::readFile(path), std::string(bytes.begin(), bytes.end()));
    HENHMETAFILE again = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
    ASSERT_TRUE(again);
    EXPECT_EQ(bitsOf(again), bytes);
    const BYTE garbage[100] = {1, 2, 3};
    EXPECT_EQ(SetEnhMetaFileBits(sizeof garbage, garbage), nullptr);
    EXPECT_EQ(CopyEnhMetaFile(metafile, (orvtest::tempDir() / "no" / "x.emf").c_str()), nullptr);
    for (HENHMETAFILE m : {metafile, copy, again}) DeleteEnhMetaFile(m);

    HDC wmfDc = CreateMetaFile(nullptr);
    EXPECT_EQ(GetObjectType(wmfDc), DWORD(OBJ_METADC));
    // The wrong close call returns null and leaves the DC open: the drawing and CloseMetaFile
    // below still use it.
    EXPECT_EQ(CloseEnhMetaFile(wmfDc), nullptr);  // not an enhanced metafile DC
    drawSample(wmfDc);
    HMETAFILE wmf = CloseMetaFile(wmfDc);
    ASSERT_TRUE(wmf);
    std::vector<BYTE> records(GetMetaFileBitsEx(wmf, 0, nullptr));
    ASSERT_EQ(GetMetaFileBitsEx(wmf, UINT(records.size()), records.data()), records.size());
    HMETAFILE back = SetMetaFileBitsEx(UINT(records.size()), records.data());
    HMETAFILE copied = CopyMetaFile(wmf, nullptr);
    ASSERT_TRUE(back && copied);
    for (HMETAFILE m : {wmf, back, copied}) EXPECT_TRUE(DeleteMetaFile(m));
}

TEST(Clipboard, BitmapIsAlsoOfferedAsDibAndMetafilePicturesGoWithTheirMetafile) {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 7, 5);
    ReleaseDC(nullptr, screen);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The clipboard takes over the bitmap, so there is no DeleteObject here. CF_DIB is then on
    // offer although the test did not put it there.
    SetClipboardData(CF_BITMAP, bitmap);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    auto dib = static_cast<HGLOBAL>(GetClipboardData(CF_DIB));
    ASSERT_TRUE(dib);
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
    EXPECT_EQ(header->biWidth, 7);
    EXPECT_EQ(header->biHeight, 5);
    // A row is 7 pixels of 3 bytes, 21, padded to a multiple of four, 24; five such rows follow
    // the header.
    EXPECT_EQ(GlobalSize(dib), sizeof(BITMAPINFOHEADER) + 24 * 5);
    GlobalUnlock(dib);
    // A metafile picture on the clipboard frees its metafile when replaced.
    HMETAFILE metafile = CloseMetaFile(CreateMetaFile(nullptr));
    HGLOBAL picture = GlobalAlloc(GHND, sizeof(METAFILEPICT));
    *static_cast<METAFILEPICT*>(GlobalLock(picture)) = METAFILEPICT{MM_ANISOTROPIC, 100, 100, metafile};
    GlobalUnlock(picture);
    // The clipboard takes over the memory block and with it the metafile named inside, so the test
    // frees neither.
    SetClipboardData(CF_METAFILEPICT, picture);
    EmptyClipboard();
    EXPECT_FALSE(DeleteMetaFile(metafile));  // already gone
    CloseClipboard();
}

// Plays the user of a modal dialog. The answer is read through the pointer at each call, so the
// test can change its variable without installing the handler again.
int answerWith(HWND, void* answer) { return *static_cast<int*>(answer); }

TEST(PrintDialog, OkGivesTheDefaultPrinterAndCancelNothing) {
    int answer = IDOK;
    winSetModalDialogHandler(&answerWith, &answer);
    PRINTDLG record{};
    record.lStructSize = sizeof record;
    record.nCopies = 2;
    ASSERT_TRUE(PrintDlg(&record));
    ASSERT_TRUE(record.hDevNames);
    const auto* bytes = static_cast<const char*>(GlobalLock(record.hDevNames));
    const auto* names = reinterpret_cast<const DEVNAMES*>(bytes);
    // DEVNAMES offsets count characters from the start of the block; with char strings those are
    // bytes.
    EXPECT_STREQ(bytes + names->wDeviceOffset, ORV_PRINTER_NAME);
    // Bit 0 marks the device as the default printer.
    EXPECT_EQ(names->wDefault & 1, 1);
    GlobalUnlock(record.hDevNames);
    EXPECT_EQ(record.nCopies, 2);
    // After a successful call both memory blocks belong to the caller.
    GlobalFree(record.hDevNames);
    GlobalFree(record.hDevMode);

    answer = IDCANCEL;
    PRINTDLG cancelled{};
    cancelled.lStructSize = sizeof cancelled;
    EXPECT_FALSE(PrintDlg(&cancelled));
    // An error code of zero tells a cancelled dialog from a failed one.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(cancelled.hDevNames, nullptr);
    // The handler was given the address of a local variable, so it has to be removed before the
    // test returns.
    winSetModalDialogHandler(nullptr, nullptr);
    PRINTDLG wrong{};
    // lStructSize was left at 0, so the record is refused, this time with an error code.
    EXPECT_FALSE(PrintDlg(&wrong));
    EXPECT_NE(CommDlgExtendedError(), 0u);
}

}  // namespace

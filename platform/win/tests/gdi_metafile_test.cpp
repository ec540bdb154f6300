// Enhanced metafiles: the recording DC's records, the header, copies, the
// conversion to Windows metafile records and the clipboard.
#include <windows.h>

#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

uint32_t at32(const std::vector<BYTE>& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
uint16_t at16(const std::vector<BYTE>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

std::vector<BYTE> bytesOf(HENHMETAFILE m) {
    std::vector<BYTE> b(GetEnhMetaFileBits(m, 0, nullptr));
    EXPECT_EQ(GetEnhMetaFileBits(m, static_cast<UINT>(b.size()), b.data()), b.size());
    return b;
}

// Record types in order, walking by the size fields.
std::vector<uint32_t> recordTypes(const std::vector<BYTE>& b) {
    std::vector<uint32_t> types;
    for (size_t at = 0; at + 8 <= b.size();) {
        types.push_back(at32(b, at));
        const uint32_t size = at32(b, at + 4);
        if (size < 8 || size % 4) return {};
        at += size;
    }
    return types;
}

// A red line, a filled blue rectangle and a text.
HENHMETAFILE drawing(const RECT* frame, const char* description) {
    HDC dc = CreateEnhMetaFile(nullptr, nullptr, frame, description);
    EXPECT_NE(dc, nullptr);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, red);
    POINT line[] = {{10, 20}, {50, 80}, {90, 30}};
    Polyline(dc, line, 3);
    SelectObject(dc, oldPen);
    DeleteObject(red);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT box{100, 100, 140, 120};
    FillRect(dc, &box, blue);
    DeleteObject(blue);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 20, 150, "Spectrum", 8);
    return CloseEnhMetaFile(dc);
}

}  // namespace

TEST(Metafile, RecordsHeaderAndBounds) {
    const RECT frame{0, 0, 5000, 4000};
    HENHMETAFILE m = drawing(&frame, "Spectra");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(GetObjectType(m), static_cast<DWORD>(OBJ_ENHMETAFILE));
    const auto b = bytesOf(m);
    const auto types = recordTypes(b);
    ASSERT_GE(types.size(), 4u);
    EXPECT_EQ(types.front(), static_cast<uint32_t>(EMR_HEADER));
    EXPECT_EQ(types.back(), static_cast<uint32_t>(EMR_EOF));
    std::map<uint32_t, int> count;
    for (uint32_t t : types) ++count[t];
    EXPECT_EQ(count[EMR_POLYLINE16], 1);
    EXPECT_EQ(count[EMR_EXTTEXTOUTW], 1);
    EXPECT_GE(count[EMR_CREATEPEN], 1);

    ENHMETAHEADER h{};
    EXPECT_EQ(GetEnhMetaFileHeader(m, 100, &h), 100u);
    EXPECT_EQ(h.dSignature, static_cast<DWORD>(ENHMETA_SIGNATURE));
    EXPECT_EQ(h.nBytes, b.size());
    EXPECT_EQ(h.nRecords, types.size());
    EXPECT_EQ(h.rclFrame.right, 5000);
    EXPECT_EQ(h.rclFrame.bottom, 4000);
    EXPECT_EQ(h.rclBounds.left, 10);
    EXPECT_EQ(h.rclBounds.top, 20);
    EXPECT_GE(h.rclBounds.right, 139);
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(h.szlDevice.cx, GetDeviceCaps(screen, HORZRES));
    DeleteDC(screen);
    // The description "Spectra" and its two terminators, in UTF-16 after the fixed header.
    ASSERT_EQ(h.nDescription, 9u);
    std::u16string description;
    for (uint32_t i = 0; i < 7; ++i) description += char16_t(at16(b, h.offDescription + 2 * i));
    EXPECT_EQ(description, u"Spectra");
    EXPECT_EQ(h.szlMillimeters.cx * 1000, static_cast<LONG>(at32(b, 100)));  // micrometres
    EXPECT_TRUE(DeleteEnhMetaFile(m));
    EXPECT_FALSE(DeleteEnhMetaFile(m));
}

TEST(Metafile, FrameFromTheDrawingWhenNoneIsGiven) {
    HENHMETAFILE m = drawing(nullptr, nullptr);
    ENHMETAHEADER h{};
    ASSERT_EQ(GetEnhMetaFileHeader(m, sizeof h, &h), sizeof h);
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    const double perPixel = GetDeviceCaps(screen, HORZSIZE) * 100.0 / GetDeviceCaps(screen, HORZRES);
    DeleteDC(screen);
    EXPECT_NEAR(h.rclFrame.left, 10 * perPixel, 1);
    EXPECT_EQ(h.nDescription, 0u);
    DeleteEnhMetaFile(m);
}

TEST(Metafile, CopiesFilesAndBits) {
    HENHMETAFILE m = drawing(nullptr, "Spectra");
    const auto path = (orvtest::tempDir() / "copy.emf").string();
    HENHMETAFILE copy = CopyEnhMetaFile(m, path.c_str());
    ASSERT_NE(copy, nullptr);
    const auto original = bytesOf(m);
    EXPECT_EQ(orvtest::readFile(path), std::string(original.begin(), original.end()));
    HENHMETAFILE read = GetEnhMetaFile(path.c_str());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(bytesOf(read), bytesOf(m));
    EXPECT_EQ(CopyEnhMetaFile(m, (orvtest::tempDir() / "no/such/dir.emf").string().c_str()), nullptr);

    auto b = bytesOf(m);
    EXPECT_NE(SetEnhMetaFileBits(static_cast<UINT>(b.size()), b.data()), nullptr);
    std::vector<BYTE> cut(b.begin(), b.end() - 4);
    EXPECT_EQ(SetEnhMetaFileBits(static_cast<UINT>(cut.size()), cut.data()), nullptr);
    b[4] = 7;  // a header record size that is no multiple of four
    EXPECT_EQ(SetEnhMetaFileBits(static_cast<UINT>(b.size()), b.data()), nullptr);
    for (HENHMETAFILE x : {m, copy, read}) DeleteEnhMetaFile(x);
}

TEST(Metafile, WindowsMetafileRecords) {
    const RECT frame{0, 0, 5000, 4000};
    HENHMETAFILE m = drawing(&frame, "Spectra");
    EXPECT_EQ(GetWinMetaFileBits(m, 0, nullptr, MM_TEXT, nullptr), 0u) << "anisotropic only";
    const UINT size = GetWinMetaFileBits(m, 0, nullptr, MM_ANISOTROPIC, nullptr);
    ASSERT_GT(size, 18u);
    std::vector<BYTE> w(size);
    EXPECT_EQ(GetWinMetaFileBits(m, 10, w.data(), MM_ANISOTROPIC, nullptr), 0u) << "buffer too small";
    ASSERT_EQ(GetWinMetaFileBits(m, size, w.data(), MM_ANISOTROPIC, nullptr), size);
    EXPECT_EQ(at16(w, 0), 1);
    EXPECT_EQ(at16(w, 2), 9);
    EXPECT_EQ(at16(w, 4), 0x0300);
    EXPECT_EQ(at32(w, 6) * 2, size) << "size in words";
    // Walk the records: map mode first, a polyline with three points, text, the end.
    std::vector<uint16_t> functions;
    size_t at = 18;
    while (at + 6 <= w.size()) {
        const uint32_t words = at32(w, at);
        functions.push_back(at16(w, at + 4));
        if (at16(w, at + 4) == 0x0325) {
            EXPECT_EQ(at16(w, at + 6), 3);
        }
        ASSERT_GE(words, 3u);
        at += words * 2;
    }
    EXPECT_EQ(at, w.size());
    ASSERT_GE(functions.size(), 4u);
    EXPECT_EQ(functions[0], 0x0103);
    EXPECT_EQ(functions.back(), 0);
    EXPECT_NE(std::find(functions.begin(), functions.end(), 0x0325), functions.end());
    EXPECT_NE(std::find(functions.begin(), functions.end(), 0x0A32), functions.end());
    DeleteEnhMetaFile(m);
}

TEST(Metafile, OnTheClipboard) {
    HENHMETAFILE m = drawing(nullptr, "Spectra");
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    EXPECT_EQ(SetClipboardData(CF_ENHMETAFILE, m), m);
    CloseClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_ENHMETAFILE));
    ASSERT_TRUE(OpenClipboard(nullptr));
    auto held = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
    EXPECT_EQ(held, m);
    EmptyClipboard();  // the clipboard deletes what it held
    CloseClipboard();
    EXPECT_FALSE(DeleteEnhMetaFile(m));
}

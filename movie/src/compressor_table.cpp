// The known compressors and what they take, and the installed compressor
// for an image type.
#include "amv_library.h"

namespace avimaker {
namespace {

// Answers from fixed tables which codec can take an image of a given pixel size and type. A code
// on the never-working list is refused first, one in the known table is then checked against its
// flags, and one in neither table is accepted. Codes are lowered before each comparison because
// the tables are written in lowercase. The last function goes the other way: it picks a codec for
// an image type and confirms that an installed driver provides it.
struct KnownCompressor {
    DWORD code;
    UINT textId;
    bool oneByte, twoBytes, threeOrFourBytes, grey, palette, trueColour;
    DWORD largestWidth, largestHeight, rowAlignment;
};

constexpr KnownCompressor kKnown[] = {
    {mmioFOURCC('c', 'v', 'i', 'd'), 602, true, true, true, true, true, true, 32767, 32767, 0},
    {mmioFOURCC('i', 'v', '4', '1'), 608, true, true, true, true, true, true, 32767, 32767, 4},
    {mmioFOURCC('i', 'v', '5', '0'), 603, true, true, true, true, true, true, 32767, 32767, 4},
    {mmioFOURCC('m', 'r', 'l', 'e'), 604, true, true, false, true, true, false, 32767, 32767, 0},
    {mmioFOURCC('m', 's', 'v', 'c'), 605, true, true, true, true, true, true, 32767, 32767, 0},
    {mmioFOURCC('m', 'p', 'g', '4'), 606, true, true, true, true, true, true, 32767, 32767, 0},
    {mmioFOURCC('m', 'p', '4', '2'), 607, true, true, true, true, true, true, 32767, 32767, 0},
};

constexpr DWORD kNeverWorking[] = {
    mmioFOURCC('i', '4', '2', '0'), mmioFOURCC('m', '2', '6', '1'), mmioFOURCC('m', '2', '6', '3'),
    mmioFOURCC('i', 'v', '3', '1'), mmioFOURCC('i', 'v', '3', '2'), mmioFOURCC('v', 'd', 'o', 'm'),
    mmioFOURCC('m', 'p', '4', '3'), mmioFOURCC('y', 'v', 'u', '9'), mmioFOURCC('y', 'u', 'y', '2'),
    mmioFOURCC('u', 'y', 'v', 'y'), mmioFOURCC('v', 'i', 'v', 'o'), mmioFOURCC('t', 'r', '2', '0'),
    mmioFOURCC('u', 'c', 'o', 'd')};

}  // namespace

// The table's description text of a compressor, 0 outside the table.
UINT compressorTextId(DWORD code) {
    for (const KnownCompressor& k : kKnown)
        if (k.code == avifileLowerFourcc(code)) return k.textId;
    return 0;
}

}  // namespace avimaker


extern "C" DWORD amvCodecWorksInGeneral(DWORD compressor) {
    for (DWORD never : avimaker::kNeverWorking)
        if (never == avifileLowerFourcc(compressor)) return 0;
    return 1;
}

extern "C" DWORD amvCodecWorksWithImageType(DWORD compressor, DWORD bytesPerPixel, DWORD imageType) {
    if (!amvCodecWorksInGeneral(compressor)) return 0;
    for (const avimaker::KnownCompressor& k : avimaker::kKnown) {
        if (k.code != avifileLowerFourcc(compressor)) continue;
        if (bytesPerPixel == 1 && !k.oneByte) return 0;
        if (bytesPerPixel == 2 && !k.twoBytes) return 0;
        // For example, mrle with 3 bytes per pixel is refused here, since its threeOrFourBytes
        // flag is false. A pixel size or image type that none of these tests names passes.
        if ((bytesPerPixel == 3 || bytesPerPixel == 4) && !k.threeOrFourBytes) return 0;
        if (imageType == 256 && !k.grey) return 0;
        if (imageType == 1536 && !k.palette) return 0;
        if (imageType == 512 && !k.trueColour) return 0;
        return 1;
    }
    return 1;
}

// Returns 0 both for an image type without a preferred codec and when no installed driver reports
// the wanted one. Only type 1536 looks at the other arguments: one byte per pixel with conversion
// to RGB asks for msvc, otherwise mrle.
extern "C" DWORD amvGetCompressorFromType(DWORD imageType, DWORD bytesPerPixel, BOOL paletteToRGB) {
    DWORD wanted = 0;
    if (imageType == 256)
        wanted = mmioFOURCC('m', 'r', 'l', 'e');
    else if (imageType == 512)
        wanted = mmioFOURCC('m', 's', 'v', 'c');
    else if (imageType == 1536)
        wanted = paletteToRGB && bytesPerPixel < 2 ? mmioFOURCC('m', 's', 'v', 'c') : mmioFOURCC('m', 'r', 'l', 'e');
    if (!wanted) return 0;
    ICINFO info{};
    for (DWORD i = 0; ICInfo(ICTYPE_VIDEO, i, &info); ++i) {
        HIC compressor = ICOpen(ICTYPE_VIDEO, info.fccHandler, ICMODE_QUERY);
        if (!compressor) continue;
        ICINFO details{};
        // The code compared is the one the opened driver reports about itself, not the enumerated
        // one. The handle is closed before the result is tested, so a match does not leak it.
        const bool same = ICGetInfo(compressor, &details, sizeof details) && avifileLowerFourcc(details.fccHandler) == wanted;
        ICClose(compressor);
        if (same) return wanted;
    }
    return 0;
}

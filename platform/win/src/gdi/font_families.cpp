// The font families that text is drawn with.
#include <windows.h>

#include <cstring>
#include <strings.h>

namespace {

struct DrawnFamily {
    const char* face;
    BYTE pitchAndFamily;
};

constexpr DrawnFamily kDrawnFamilies[] = {
    {"DejaVu Sans", VARIABLE_PITCH | FF_SWISS},
    {"DejaVu Serif", VARIABLE_PITCH | FF_ROMAN},
    {"DejaVu Sans Mono", FIXED_PITCH | FF_MODERN},
};

}  // namespace

// A null family lists all three faces, while a name, compared without regard to case, keeps the
// matching one. The result is the callback's last answer, so 0 means it stopped the listing, and a
// family that matches nothing gives 1 with no callback made.
int EnumFontFamilies(HDC dc, LPCSTR family, FONTENUMPROC proc, LPARAM data) {
    if (!proc) return 0;
    HDC measure = CreateCompatibleDC(dc);
    int answer = 1;
    for (const DrawnFamily& f : kDrawnFamilies) {
        if (family && strcasecmp(family, f.face) != 0) continue;
        LOGFONT lf{};
        lf.lfHeight = -12;
        lf.lfWeight = FW_NORMAL;
        lf.lfOutPrecision = OUT_TT_PRECIS;
        lf.lfPitchAndFamily = f.pitchAndFamily;
        std::strncpy(lf.lfFaceName, f.face, LF_FACESIZE - 1);
        HFONT font = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(measure, font);
        TEXTMETRIC metrics{};
        GetTextMetrics(measure, &metrics);
        // The previous font goes back first, so that the new one is no longer selected when it is
        // deleted.
        SelectObject(measure, old);
        DeleteObject(font);
        answer = proc(&lf, &metrics, TRUETYPE_FONTTYPE, data);
        if (answer == 0) break;
    }
    DeleteDC(measure);
    return answer;
}

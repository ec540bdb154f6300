// Drawing the scale-bar pictures: filled rectangles only, so that they
// stay crisp however far the frame stretches them.
#include "scale_bar_pictures.h"

#include <win/gdi.h>

#include <algorithm>
#include <string>

namespace {

// Every picture is drawn along the page in a band of kLength by kThickness
// device units (96 per inch) and turned for the pictures across it.
constexpr int kLength = 960, kThickness = 48;
constexpr int kBorder = 6;   // the outline of the chequered bar
constexpr int kTick = 12;    // the ends of the bracket

enum class Design { Plain, Chequered, BracketDown, BracketUp };

struct Picture {
    int id;
    Design design;
    bool across;        // drawn across the page (a vertical bar)
};

// 158 and 159 are 157 and 156 turned: their ends point left and right.
constexpr Picture kPictures[] = {
    {134, Design::Plain, false},       {154, Design::Chequered, false},  {156, Design::BracketDown, false},
    {157, Design::BracketUp, false},   {133, Design::Plain, true},       {155, Design::Chequered, true},
    {158, Design::BracketUp, true},    {159, Design::BracketDown, true},
};

// Fills a rectangle given along the band (x along, y across); across the
// page the axes are exchanged so that the band's start is the top and a
// bracket that points up points left.
void fill(HDC dc, bool across, HBRUSH brush, int left, int top, int right, int bottom) {
    const RECT r = across ? RECT{top, left, bottom, right} : RECT{left, top, right, bottom};
    HGDIOBJ old = SelectObject(dc, brush);
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, old);
}

void draw(HDC dc, const Picture& p) {
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    switch (p.design) {
        case Design::Plain: fill(dc, p.across, black, 0, 0, kLength, kThickness); break;
        case Design::Chequered:
            // Black, white, black, white quarters inside a black outline.
            fill(dc, p.across, black, 0, 0, kLength, kThickness);
            fill(dc, p.across, white, kLength / 4, kBorder, kLength / 2, kThickness - kBorder);
            fill(dc, p.across, white, 3 * kLength / 4, kBorder, kLength - kBorder, kThickness - kBorder);
            break;
        case Design::BracketDown:
        case Design::BracketUp: {
            // A band on the side away from the picture, ends across the whole thickness.
            const bool up = p.design == Design::BracketUp;
            const int band = kThickness / 3;
            fill(dc, p.across, black, 0, up ? kThickness - band : 0, kLength, up ? kThickness : band);
            fill(dc, p.across, black, 0, 0, kTick, kThickness);
            fill(dc, p.across, black, kLength - kTick, 0, kLength, kThickness);
            break;
        }
    }
    SelectObject(dc, oldPen);
}

}  // namespace

const std::vector<int>& repScaleBarPictureIds() {
    static const std::vector<int> ids = [] {
        std::vector<int> all;
        for (const Picture& p : kPictures) all.push_back(p.id);
        return all;
    }();
    return ids;
}

HENHMETAFILE repDrawScaleBarPicture(int id, LPCSTR file) {
    const Picture* picture = std::find_if(std::begin(kPictures), std::end(kPictures),
                                          [id](const Picture& p) { return p.id == id; });
    if (picture == std::end(kPictures)) return nullptr;
    // The frame in 0.01 mm: 96 device units are an inch.
    const int length = kLength * 2540 / 96, thickness = kThickness * 2540 / 96;
    const RECT frame = picture->across ? RECT{0, 0, thickness, length} : RECT{0, 0, length, thickness};
    HDC dc = CreateEnhMetaFile(nullptr, file, &frame, "Orvantix\0Scale bar\0");
    if (!dc) return nullptr;
    draw(dc, *picture);
    return CloseEnhMetaFile(dc);
}

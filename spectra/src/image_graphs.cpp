// Graphs from images: intensity profiles along rows, columns and lines
// drawn in an image, and along rectangles averaged across their width
// (each finished profile marked and numbered in the image's overlay, the
// next one going into the next writable slot), and the grey-value
// histogram.
#include <afx/view.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "commands.h"
#include "helpers.h"
#include "hosa/arguments.h"
#include "hosa/records.h"
#include "kpx/arrays.h"
#include "kpx/averages.h"
#include "kpx/buffers.h"
#include "kpx/camera.h"
#include "kpx/monitors.h"
#include "kpx/mouse.h"
#include "kpx/overlays.h"
#include "kpx/views.h"
#include "module.h"
#include "processing.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylbase/drawing_elements.h"
#include "zylbase/image_buffers.h"
#include "zylbase/image_properties.h"
#include "zylgal/requests.h"
#include "zylmain/documents.h"
#include "zylutil/messages.h"
#include "zylutil/units.h"

namespace spectra_image_graphs {

// The working state of one profile run.
struct Run {
    WORD image = 0xFFFF;
    WORD slot = 0;
    int kind = 1;          // 1 rows, 2 columns, 3 lines, 4 rectangles
    int pixelBytes = 1;
    int length = 0;        // L
    std::vector<unsigned char> raw;
    std::vector<double> values;
    double scaleX = 1, scaleY = 1;
    bool calibrated = false;
    // Rectangles: the last one drawn and the first and last position of
    // its averaging path (x -1 while not known).
    POINT corners[4] = {};
    POINT pathFirst{-1, -1}, pathLast{-1, -1};
};
Run g_run;

// Operands: the image in the image list's Src role and the graph list's
// Src slot; macro arguments (image, slot; 0xFFFF keeps the role's) first.
void operands(const tagHOSACMD* command, WORD& image, WORD& slot) {
    image = tbGetItem(TBTYPE_IMAGE, TBROLE_SRC);
    slot = tbGetItem(TBTYPE_GRAPH, TBROLE_SRC);
    LONG_PTR a = 0, b = 0;
    if (command && HOSAGetArgCount(command) >= 2 && HOSAGetArgInt(command, 0, &a) && HOSAGetArgInt(command, 1, &b)) {
        if (LOWORD(a) != 0xFFFF) image = LOWORD(a);
        if (LOWORD(b) != 0xFFFF) slot = LOWORD(b);
    }
}

bool available(WORD image, WORD slot) {
    if (slot == 0 || slot > vurSlotCount() || vurIsProtected(slot)) return false;
    const int type = bmpGetType(image);
    if (type == 0 || type == 0x300 || type == 0x400 || type == 0x800) return false;
    return !camGetAcquisitionStatus();
}

// Averaging across a rectangle takes grey pixels of one or two bytes.
bool rectangleRefused(WORD image) { return bmpGetDimension(image, nullptr, nullptr) > 2; }

// The x scale of a line profile in the image's y unit, the unit its x axis
// is shown in (unchanged when the units cannot be compared).
double lineScaleX(WORD image, double scaleX) {
    KPXUNIT x{}, y{};
    double factor = 1.0;
    if (!imgGetUnit(image, 22, &x) || !imgGetUnit(image, 23, &y) || !untCompare(&y, &x, &factor) || factor == 0)
        factor = 1.0;
    return scaleX / factor;
}

// Raw pixels as doubles: calibrated grey values, or the brightest channel
// of colour pixels.
void toValues(Run& r, int count) {
    if (r.pixelBytes == 3) {
        for (int i = 0; i < count; ++i) {
            const unsigned char* p = &r.raw[static_cast<size_t>(i) * 3];
            r.values[i] = std::max({p[0], p[1], p[2]});
        }
    } else if (r.calibrated) {
        imgScaleGrayValues(r.image, count, r.pixelBytes, r.raw.data(), r.values.data());
    } else {
        floatFromInt(r.raw.data(), r.values.data(), r.pixelBytes, count, 0, 0);
    }
}

// Shows the first `count` values as the slot's spectrum at once.
void show(Run& r, int count) {
    vurSetSpectrumOnline(r.slot, static_cast<DWORD>(count), r.values.data(), TRUE);
    if (CView* view = spectra::module().view) ::InvalidateRect(view->m_hWnd, nullptr, FALSE);
}

void CALLBACK onElement(const tagPELEVENT* e, LPARAM) {
    Run& r = g_run;
    int count = 0;
    if (r.kind == 1) {
        count = bmpReadRow(r.image, 0, e->y1, r.length, r.raw.data(), 1);
    } else if (r.kind == 2) {
        count = bmpReadCol(r.image, e->x1, 0, r.length, r.raw.data(), 1);
    } else {
        // Lines along an axis are profiles too.
        count = std::max(std::abs(e->dx), std::abs(e->dy)) + 1;
        if (count > r.length) return;
        if (count > 1) {
            const double length = std::hypot(std::abs(e->dx) * r.scaleX, std::abs(e->dy) * r.scaleY);
            const double step = length / (count - 1);
            if (step != 0) vurSetProp(r.slot, SPCPROP_XSTEP, &step);
        }
        count = bmpReadLine(r.image, e->x1, e->y1, e->x1 + e->dx, e->y1 + e->dy, r.raw.data(), 1);
    }
    if (count <= 0) return;
    toValues(r, count);
    show(r, count);
}

// The rectangle tool's callback: the image averaged across the rectangle,
// one value per position along its first side.
void CALLBACK onRectangle(const POINT* corners, const double*) {
    Run& r = g_run;
    std::copy(corners, corners + 4, r.corners);
    std::vector<POINT> positions(r.values.size());
    int count = 0;
    bmpGetRectAverage(r.image, 0x100000, -1, corners, positions.data(), r.values.data(),
                      static_cast<int>(r.values.size()), &count);
    r.pathFirst = r.pathLast = POINT{-1, -1};
    if (count <= 0) return;
    if (count > 1) {
        const double length = std::hypot(std::abs(corners[1].x - corners[0].x) * r.scaleX,
                                          std::abs(corners[1].y - corners[0].y) * r.scaleY);
        const double step = length / (count - 1);
        if (step != 0) vurSetProp(r.slot, SPCPROP_XSTEP, &step);
        r.pathFirst = positions[0];
        r.pathLast = positions[static_cast<size_t>(count) - 1];
    }
    if (r.calibrated) imgScaleGrayValues(r.image, count, 8, r.values.data(), r.values.data());
    show(r, count);
}

// The texts of a profile's slot.
struct Texts {
    std::string title, xUnit, yUnit, first, second;
};

Texts textsOf(WORD image, int kind, bool calibrated) {
    Texts t;
    char title[256];
    std::snprintf(title, sizeof title, vurLoadString(6204), imgGetName(image));
    t.title = title;
    t.xUnit = kind == 1 ? imgGetUnitXString(image) : imgGetUnitYString(image);
    t.yUnit = calibrated ? imgGetUnitZString(image) : vurLoadString(1201);
    t.first = std::string(vurLoadString(kind == 1 ? 6201 : kind == 2 ? 6202 : 6205)).substr(0, 9);
    char name[128] = "";
    if (calibrated) imgGetPropStr(image, 13, name, sizeof name);
    t.second = calibrated ? name : vurLoadString(1203);
    return t;
}

// Prepares the slot for the next profile: empty values over L channels.
bool prepare(Run& r) {
    const DWORD unmodified = 0;
    vurSetProp(r.slot, SPCPROP_MODIFIED, &unmodified);
    const double scale = r.kind == 1 ? r.scaleX : r.scaleY;
    const Texts t = textsOf(r.image, r.kind, r.calibrated);
    std::fill(r.values.begin(), r.values.end(), 0.0);
    // L channels from 0 with the pixel size as their step.
    if (!vurSetSpectrum(r.slot, 0.0, (r.length - 1) * scale, 0.0, static_cast<DWORD>(r.length), t.title.c_str(),
                        t.xUnit.c_str(), t.yUnit.c_str(), t.first.c_str(), t.second.c_str(), r.values.data()))
        return false;
    vurStampDate(r.slot);
    vurStampTime(r.slot);
    return true;
}

// Marks a finished profile in the image's overlay with its number.
void mark(const Run& r, HPEL element, int number) {
    HOVRDC dc = ovrGetDC(r.image, 7, 0);
    if (!dc) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    pelDraw(dc, element);
    pelDrawText(dc, element, text);
    ovrReleaseDC(dc);
    bmpInvalidateView(r.image, 0xFFFF, 0);
}

// Marks a finished rectangle profile: the rectangle, an arrow along its
// averaging path and its number on a box at the first corner.
void markRectangle(const Run& r, int number) {
    HOVRDC dc = ovrGetDC(r.image, 7, 0);
    if (!dc) return;
    const POINT outline[5] = {r.corners[0], r.corners[1], r.corners[2], r.corners[3], r.corners[0]};
    ovrPolyline(dc, outline, 5);
    if (r.pathFirst.x != -1) {
        const POINT a = r.pathFirst, b = r.pathLast;
        ovrLine(dc, a.x, a.y, b.x, b.y);
        // The head's legs go back from the tip by a sixth of the path's
        // extent, each turned by a quarter to one side.
        const LONG dx = (b.x - a.x) / 6, dy = (b.y - a.y) / 6;
        ovrLine(dc, b.x, b.y, b.x - dx - dy, b.y - dy + dx);
        ovrLine(dc, b.x, b.y, b.x - dx + dy, b.y - dy - dx);
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    ovrSetBkMode(dc, 2);
    ovrSetBkColor(dc, 0x80000007);
    ovrSetColor(dc, 0x80000009);
    ovrTextOut(dc, r.corners[0].x, r.corners[0].y, text);
    ovrReleaseDC(dc);
    bmpInvalidateView(r.image, 0xFFFF, 0);
}

// Runs the rectangle tool with the averaging callback installed: whether
// it ended with a rectangle.
bool drawRectangle() {
    const KPXRECTPROC previous = mouSetArbitraryRectCB(&onRectangle);
    POINT corners[4] = {};
    const int status = mouGetArbitraryRect(corners, nullptr, 0x100290, -1, -1, 13, 11, 200);
    mouSetArbitraryRectCB(previous);
    return status != 0 && status != KPX_MOUSE_MIDDLE;
}

}  // namespace spectra_image_graphs

LRESULT vurProfile(tagHOSACMD* command, int kind) {
    namespace ig = spectra_image_graphs;
    WORD image = 0, slot = 0;
    ig::operands(command, image, slot);
    const bool usable = ig::available(image, slot) && !(kind == 4 && ig::rectangleRefused(image));
    if (vurIsStateQuery(command)) return vurStateAnswer(usable);
    if (!usable) return 2;
    ig::Run& r = ig::g_run;
    r = ig::Run{};
    r.image = image;
    r.slot = slot;
    r.kind = kind;
    WORD width = 0, height = 0;
    r.pixelBytes = std::clamp(bmpGetDimension(image, &width, &height), 1, 3);
    r.length = kind == 1 ? width : kind == 2 ? height : 2 * std::max(width, height);
    try {
        r.raw.assign(static_cast<size_t>(r.length) * r.pixelBytes, 0);
        r.values.assign(static_cast<size_t>(r.length), 0.0);
    } catch (const std::bad_alloc&) {
        return 2;
    }
    const LONG savedContext = mouSetContext(KPX_MOUSE_TAKEN);
    r.scaleX = kind == 3 ? ig::lineScaleX(image, imgGetScaleX(image)) : imgGetScaleX(image);
    r.scaleY = imgGetScaleY(image);
    r.calibrated = imgGetPropWord(image, 25) != 0;
    const DWORD flags = kind == 1 ? 0x8100 : kind == 2 ? 0x6100 : 0x100;
    const std::string imageName = imgGetName(image);
    WORD lastFilled = 0;
    bool prepared = false, askedProtection = false, marks = true;
    int number = 1;
    for (;;) {
        mouSetContext(KPX_MOUSE_TOOL);
        prepared = ig::prepare(r);
        if (!prepared) break;
        if (monGetFocus() == 1) docSetActiveType(0);
        HPEL element = kind == 4 ? nullptr : pelGet(image, flags, &ig::onElement, 0);
        const bool drawn = kind == 4 ? ig::drawRectangle() : element != nullptr;
        mouSetContext(KPX_MOUSE_TOOL);
        if (!drawn) {
            if (vurWarningText(nullptr, 6203, imageName.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES) break;
            continue;
        }
        if (!askedProtection && imgGetProtection(image)) {
            askedProtection = true;
            marks = vurWarningText(nullptr, 6206, imageName.c_str(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
        }
        if (marks && kind == 4)
            ig::markRectangle(r, number);
        else if (marks)
            ig::mark(r, element, number);
        if (element) pelDestroy(element);
        lastFilled = r.slot;
        WORD next = static_cast<WORD>(r.slot + 1);
        while (next <= vurSlotCount() && vurIsProtected(next)) ++next;
        ++number;
        if (next > vurSlotCount()) {
            prepared = false;
            break;
        }
        r.slot = next;
        tbSetItem(TBTYPE_GRAPH, TBROLE_CURRENT, r.slot);
    }
    mouSetContext(savedContext);
    if (lastFilled) {
        tbDisplay(TBTYPE_GRAPH);
        tbSetItem(TBTYPE_GRAPH, TBROLE_CURRENT, lastFilled);
        tbSetItem(TBTYPE_GRAPH, TBROLE_SRC, lastFilled);
        vurShowSlot(static_cast<WORD>(lastFilled - 1));
        const WORD next = vurNextWritableSlot(lastFilled);
        if (next != 0xFFFF) tbSetItem(TBTYPE_GRAPH, TBROLE_DEST, next);
    }
    // The slot that was prepared but not measured goes empty again.
    if (r.slot != lastFilled) vurDeleteSlot(static_cast<WORD>(r.slot - 1));
    vurInvalidateGraph(16);
    r.raw.clear();
    r.values.clear();
    return prepared || lastFilled ? 1 : 2;
}

LRESULT vurHistogram(tagHOSACMD* command) {
    namespace ig = spectra_image_graphs;
    WORD image = 0, slot = 0;
    ig::operands(command, image, slot);
    if (vurIsStateQuery(command)) return vurStateAnswer(ig::available(image, slot));
    if (!ig::available(image, slot)) return 0;
    const int bits = bmpGetDimension(image, nullptr, nullptr) == 2 ? 16 : 8;
    std::vector<DWORD> bins;
    try {
        bins.assign(bits == 16 ? 65536u : 256u, 0);
    } catch (const std::bad_alloc&) {
        OutOfMemoryError();
        return 0;
    }
    const WORD roi = imgGetUserROI();
    const WORD region = roi && roi != 0xFFFF ? static_cast<WORD>((roi << 8) | (image & 0xFF)) : image;
    bmpHisto(region, bits, bins.data());
    double low = 0, high = 0;
    imgGetMinMax(image, &low, &high);
    const LONG smallest = static_cast<LONG>(low), largest = static_cast<LONG>(high);
    const LONG n = largest - smallest + 1;
    if (n < 3 || smallest < 0 || static_cast<size_t>(largest) >= bins.size()) {
        vurWarning(nullptr, 3033, MB_OK | MB_ICONSTOP);
        return 0;
    }
    std::vector<double> values(static_cast<size_t>(n));
    for (LONG i = 0; i < n; ++i) values[i] = bins[static_cast<size_t>(smallest + i)];
    const bool calibrated = imgGetPropWord(image, 25) != 0;
    double scale = calibrated ? imgGetScaleZ(image) : 1.0, offset = calibrated ? imgGetOffsetZ(image) : 0.0;
    if (scale == 0) scale = 1;
    char title[256];
    std::snprintf(title, sizeof title, "%s - %s", vurLoadString(1515), imgGetName(image));
    std::string unit = calibrated ? std::string(imgGetUnitZString(image)).substr(0, 19) : vurString(1201);
    char name[128] = "";
    if (calibrated) imgGetPropStr(image, 13, name, sizeof name);
    const std::string first = calibrated ? name : vurString(1203);
    return vurSetSpectrum(slot, (smallest + offset) * scale, (largest + offset) * scale, 0.0, static_cast<DWORD>(n),
                          title, unit.c_str(), "", first.c_str(), vurLoadString(1516), values.data())
               ? 1
               : 0;
}

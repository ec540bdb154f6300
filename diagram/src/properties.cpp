// Diagram properties: the settings block, the generic property access of a
// window and the typed access on the selected window.
#include <algorithm>
#include <cstring>

#include <zylutil/profile.h>

#include "data.h"
#include "objects.h"
#include "record.h"

namespace dgm {
namespace {

// ---- the settings block in files --------------------------------------------

class BlockWriter {
public:
    // The buffer stays the caller's and no length is checked. It must hold kSettingsSize bytes for
    // a whole settings block.
    explicit BlockWriter(BYTE* out) : out_(out) {}
    void word(WORD v) {
        // The low byte goes first: 0x1234 is stored as 34 12.
        out_[at_++] = BYTE(v);
        out_[at_++] = BYTE(v >> 8);
    }
    void real(double v) {
        uint64_t bits;
        // The bits are copied into an integer and written by shifts, so the file layout depends
        // neither on the padding of Settings nor on the machine's byte order.
        std::memcpy(&bits, &v, 8);
        for (int i = 0; i < 8; ++i) out_[at_++] = BYTE(bits >> (8 * i));
    }

private:
    BYTE* out_;
    size_t at_ = 0;
};

class BlockReader {
public:
    // Like the writer, it trusts the caller for the length and moves on by 2 or 8 bytes with each
    // value.
    explicit BlockReader(const BYTE* in) : in_(in) {}
    WORD word() {
        const WORD v = WORD(in_[at_] | in_[at_ + 1] << 8);
        at_ += 2;
        return v;
    }
    double real() {
        uint64_t bits = 0;
        // The cast must come before the shift, because shifts reach 56 bits and a byte alone would
        // be widened only to int.
        for (int i = 0; i < 8; ++i) bits |= uint64_t(in_[at_ + size_t(i)]) << (8 * i);
        at_ += 8;
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }

private:
    const BYTE* in_;
    size_t at_ = 0;
};

// Every field in file order, through one visitor for reading and writing.
template <class Visitor>
void visitSettings(Settings& s, Visitor&& v) {
    v.word(s.type);
    v.word(s.xyStyle);
    // The order of this list is the file format, so a swap would misread stored blocks. Note that
    // the print fields put both origins before both intervals, unlike the screen fields. The 16
    // doubles and 12 words make 16 * 8 + 12 * 2 = 152 bytes, which is kSettingsSize.
    for (double* d : {&s.plotLeft, &s.plotBottom, &s.plotWidth, &s.plotHeight, &s.yMin, &s.yMax, &s.xMin, &s.xMax,
                      &s.xOriginScreen, &s.xIntervalScreen, &s.yOriginScreen, &s.yIntervalScreen, &s.xOriginPrint,
                      &s.yOriginPrint, &s.xIntervalPrint, &s.yIntervalPrint})
        v.real(*d);
    for (WORD* w : {&s.xTicksScreen, &s.yTicksScreen, &s.gridScreen, &s.axisScreen, &s.xTicksPrint, &s.yTicksPrint,
                    &s.gridPrint, &s.axisPrint, &s.multipliers, &s.labelFontSize})
        v.word(*w);
}

// The two visitors share one signature with references, so the same field walk either reads from
// the fields or assigns to them.
struct WriteVisitor {
    BlockWriter out;
    void word(WORD& w) { out.word(w); }
    void real(double& d) { out.real(d); }
};
struct ReadVisitor {
    BlockReader in;
    void word(WORD& w) { w = in.word(); }
    void real(double& d) { d = in.real(); }
};

// ---- property values ------------------------------------------------------------

enum class Width { Word, Long, Real, Text, None };

// This table decides which ids exist at all. An id listed as Word or Real also needs an entry in
// wordField or realField, or its own case in dgmGetProp and dgmSetProp, because those two use the
// returned pointer without a null check.
Width widthOf(int id) {
    switch (id) {
        case 1: case 2: case 1001: case 1020: return Width::Long;
        case 3: case 1010: case 1011: case 1012: return Width::Text;
        case 1000: case 1008: case 1013: case 1030: case 1032: case 1033: case 1034: case 1035: case 1036: case 1037:
        case 1040: case 1050: case 1051: case 1106: case 1156: return Width::Word;
        case 1002: case 1003: case 1004: case 1005: case 1006: case 1007: case 1100: case 1101: case 1103: case 1105:
        case 1150: case 1151: case 1153: case 1155: return Width::Real;
        default: return Width::None;
    }
}

// Text and None would also give 8, but both callers deal with them before asking.
size_t bytesOf(Width width) { return width == Width::Word ? 2 : width == Width::Long ? 4 : 8; }

// The settings field of a double property (screen or print copy); null for others.
double* realField(Record& r, int id) {
    Settings& s = r.settings;
    // Property 1034 picks the copy, so a caller sets it first and then reads or writes intervals,
    // origins, ticks, grid and axes. The plot rectangle and the ranges exist once and serve both
    // copies.
    const bool print = r.copy() == kPrint;
    switch (id) {
        case 1002: return &s.plotLeft;
        case 1003: return &s.plotBottom;
        case 1004: return &s.plotWidth;
        case 1005: return &s.plotHeight;
        case 1006: return &r.pageWidth;
        case 1007: return &r.pageHeight;
        case 1100: return &s.xMin;
        case 1101: return &s.xMax;
        case 1103: return print ? &s.xIntervalPrint : &s.xIntervalScreen;
        case 1105: return print ? &s.xOriginPrint : &s.xOriginScreen;
        case 1150: return &s.yMin;
        case 1151: return &s.yMax;
        case 1153: return print ? &s.yIntervalPrint : &s.yIntervalScreen;
        case 1155: return print ? &s.yOriginPrint : &s.yOriginScreen;
        default: return nullptr;
    }
}

// It follows the same copy rule as realField. Ids 1013 and 1034 have no field here, as the callers
// treat them separately.
WORD* wordField(Record& r, int id) {
    Settings& s = r.settings;
    const bool print = r.copy() == kPrint;
    switch (id) {
        case 1000: return &s.type;
        case 1008: return &s.xyStyle;
        case 1030: return &s.labelFontSize;
        case 1032: return print ? &s.gridPrint : &s.gridScreen;
        case 1033: return print ? &s.axisPrint : &s.axisScreen;
        case 1035: return &r.labelConversion;
        case 1036: return &r.pending;
        case 1037: return &r.dataHidden;
        case 1040: return &s.multipliers;
        case 1050: return &r.intervalMode[kX];
        case 1051: return &r.intervalMode[kY];
        case 1106: return print ? &s.xTicksPrint : &s.xTicksScreen;
        case 1156: return print ? &s.yTicksPrint : &s.yTicksScreen;
        default: return nullptr;
    }
}

// Colours 2, 2, 5 give 1. An empty list or a single point gives 0.
WORD mixedColours(const Record& r) {
    for (size_t i = 1; i < r.colours.size(); ++i)
        if (r.colours[i] != r.colours[0]) return 1;
    return 0;
}

// The text of property 3 or of a title object; false when there is none.
bool readText(Record& r, int id, std::string& text) {
    if (id == 3) {
        text = r.path;
        return true;
    }
    // Title ids 1010, 1011 and 1012 map to the objects 1, 2 and 3.
    const DiagramObject* object = findObject(r, WORD(id - 1009));
    if (!object || !object->attributes) return false;
    text = object->attributes->text;
    return true;
}

}  // namespace

void writeSettings(const Settings& settings, BYTE* out) {
    // The shared visitor takes a non-const Settings so that it can also read; the copy keeps the
    // caller's block const.
    Settings copy = settings;
    visitSettings(copy, WriteVisitor{BlockWriter(out)});
}

Settings readSettings(const BYTE* in) {
    Settings s;
    visitSettings(s, ReadVisitor{BlockReader(in)});
    return s;
}

// Page size and point count must be set in the record beforehand, since the plot rectangle and the
// x range come from them.
void resetSettings(Record& r) {
    const Shared& shared = dgm::shared();
    Settings& s = r.settings;
    s = Settings{};
    s.type = shared.defaultType;
    s.xyStyle = shared.defaultStyle;
    // A page 2400 wide gets a plot from 400 to 2000, leaving a sixth free on each side. In height,
    // a fifth stays free below and above.
    s.plotLeft = r.pageWidth / 6;
    s.plotBottom = r.pageHeight * 0.2;
    s.plotWidth = r.pageWidth * 2 / 3;
    s.plotHeight = r.pageHeight * 0.6;
    // Eleven points give the x range 0 to 10. With one point or none the range is empty, and
    // dgmShow widens it to 1 before drawing data.
    s.xMax = r.points - 1;
    s.xTicksScreen = s.xTicksPrint = shared.xTickCount;
    s.yTicksScreen = s.yTicksPrint = shared.yTickCount;
    s.gridScreen = s.gridPrint = shared.gridFlags;
    s.axisScreen = s.axisPrint = shared.axisFlags;
    s.multipliers = 2;
    s.labelFontSize = WORD(appGetProfileInt("System", "DgmFontSizeLabel", 100, 0));
    // Mode 1 makes computeTickLists choose the ticks itself; mode 2 would take the origin and
    // interval of the settings.
    r.intervalMode[kX] = r.intervalMode[kY] = 1;
    r.labelConversion = 0;
    r.pending = 0;
    r.printSettings = 0;
    r.dataHidden = 0;
}

}  // namespace dgm

namespace dgm {
extern "C" {

// Returns 1 when the value was copied and 0 otherwise, with the buffer then untouched. The buffer
// may be larger than the value. Id 1020 can only be set.
int dgmGetProp(HWND window, int id, void* buffer, int size) {
    Record* r = recordOf(window);
    const Width width = widthOf(id);
    if (!r || !buffer || size < 0 || width == Width::None || id == 1020) return 0;
    if (width == Width::Text) {
        std::string text;
        // The size must include the terminator, so a text of 4 bytes needs 5.
        if (!readText(*r, id, text) || size_t(size) < text.size() + 1) return 0;
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        return 1;
    }
    if (size_t(size) < bytesOf(width)) return 0;
    switch (id) {
        case 1: std::memcpy(buffer, &r->modified, 4); return 1;
        case 2: std::memcpy(buffer, &r->named, 4); return 1;
        case 1001: {
            // Only the first point's colour is reported; property 1013 tells whether the others
            // differ.
            const DWORD colour = r->colours.empty() ? 0 : r->colours[0];
            std::memcpy(buffer, &colour, 4);
            return 1;
        }
        case 1013: {
            const WORD mixed = mixedColours(*r);
            std::memcpy(buffer, &mixed, 2);
            return 1;
        }
        case 1034: {
            const WORD selector = WORD(r->printSettings);
            std::memcpy(buffer, &selector, 2);
            return 1;
        }
        default: break;
    }
    if (width == Width::Real) {
        std::memcpy(buffer, realField(*r, id), 8);
    } else {
        std::memcpy(buffer, wordField(*r, id), 2);
    }
    return 1;
}

// Values are only stored here, and nothing is redrawn until dgmShow runs. Id 1013 is worked out
// from the colours and so cannot be set.
int dgmSetProp(HWND window, int id, const void* buffer, int size) {
    Record* r = recordOf(window);
    const Width width = widthOf(id);
    if (!r || !buffer || size < 0 || width == Width::None || id == 1013) return 0;
    if (width == Width::Text) {
        const char* text = static_cast<const char*>(buffer);
        // The text ends at the first zero byte or at the given size, so it needs no terminator.
        // That lets the title functions pass a plain strlen.
        const std::string value(text, strnlen(text, size_t(size)));
        if (id == 3) {
            // This leaves room for the terminator in a path of 260 bytes.
            if (value.size() >= 260) return 0;
            r->path = value;
            return 1;
        }
        if (size > 255 || textLength(value) > 255) return 0;
        DiagramObject* object = findObject(*r, WORD(id - 1009));
        if (!object || !object->attributes) return 0;
        object->attributes->text = value;
        // An empty title still counts as text that was set.
        object->attributes->hasText = true;
        return 1;
    }
    if (size_t(size) > bytesOf(width)) return 0;
    // A shorter value fills the low bytes.
    uint64_t raw = 0;
    // The zeroed raw value and the low-byte-first order of Windows widen short input: one byte 7
    // set on a word property gives 7.
    std::memcpy(&raw, buffer, size_t(size));
    switch (id) {
        case 1: r->modified = DWORD(raw); return 1;
        case 2: r->named = DWORD(raw); return 1;
        case 1001:
            // The colour table has 16 entries, so 20 becomes 15. A negative colour from
            // dgmSetColor is a huge DWORD here and ends at 15 too.
            for (DWORD& c : r->colours) c = std::min<DWORD>(DWORD(raw), 15);
            return 1;
        case 1020: r->arrangePending = DWORD(raw); return 1;
        case 1034:
            r->printSettings = WORD(raw);
            // Tick lists are kept per copy, so switching the copy asks for both axes to be worked
            // out again.
            r->pending |= kLabelsX | kLabelsY;
            return 1;
        default: break;
    }
    if (width == Width::Real) {
        double value;
        std::memcpy(&value, &raw, 8);
        // A double cannot be widened from its low bytes, so a shorter value is refused before the
        // field is touched.
        if (size < 8) return 0;
        *realField(*r, id) = value;
    } else {
        *wordField(*r, id) = WORD(raw);
    }
    return 1;
}

double dgmGetPropDbl(int id) {
    double value = 0;
    // The width check keeps dgmGetProp from writing anything but 8 bytes into value. A result of
    // 0.0 can be a stored zero or a failure.
    if (widthOf(id) != Width::Real || !dgmGetProp(dgmGetSelWindow(), id, &value, sizeof value)) return 0.0;
    return value;
}

int dgmSetPropDbl(int id, double value) {
    return widthOf(id) == Width::Real && dgmSetProp(dgmGetSelWindow(), id, &value, sizeof value);
}

WORD dgmGetPropWord(int id) {
    WORD value = 0;
    // Property 1040 is refused here and in dgmSetPropWord, though the generic access by window
    // allows it.
    if (widthOf(id) != Width::Word || id == 1040 || !dgmGetProp(dgmGetSelWindow(), id, &value, sizeof value))
        return 0;
    return value;
}

int dgmSetPropWord(int id, WORD value) {
    return widthOf(id) == Width::Word && id != 1013 && id != 1040 && dgmSetProp(dgmGetSelWindow(), id, &value, sizeof value);
}

// A null text changes nothing and returns 0, while an empty one sets an empty title.
int dgmSetTitle(LPCSTR text) { return text ? dgmSetProp(dgmGetSelWindow(), 1010, text, int(std::strlen(text))) : 0; }
int dgmSetXTitle(LPCSTR text) { return text ? dgmSetProp(dgmGetSelWindow(), 1011, text, int(std::strlen(text))) : 0; }
int dgmSetYTitle(LPCSTR text) { return text ? dgmSetProp(dgmGetSelWindow(), 1012, text, int(std::strlen(text))) : 0; }

int dgmSetType(int type) {
    const WORD value = WORD(type);
    return dgmSetProp(dgmGetSelWindow(), 1000, &value, sizeof value);
}

int dgmSetColor(int colour) {
    const DWORD value = DWORD(colour);
    return dgmSetProp(dgmGetSelWindow(), 1001, &value, sizeof value);
}

int dgmDisableAuto(void) {
    // With the flag at 0, the next dgmShow skips dgmAutoArrange and keeps the current arrangement.
    const DWORD value = 0;
    return dgmSetProp(dgmGetSelWindow(), 1020, &value, sizeof value);
}

}  // extern "C"
}  // namespace dgm

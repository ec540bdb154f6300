// Text objects: the titles and further labels of a diagram page.
#include "objects.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <chart/chart.h>
#include <zylutil/profile.h>

#include "../res/resource.h"

namespace dgm {

// Stores the text objects of a diagram in its record and finds them by id with a linear search; a
// pointer found this way should not be kept across a change to the list. createObject draws ids
// from lastObjectId, and the first fixedObjects of them belong to the titles, which dgoDelete and
// dgoDelAll leave alone. The dgo functions act on the selected record and check a value before
// they store it. drawObjects later turns the stored fields into chart calls.
DiagramObject* findObject(Record& r, WORD id) {
    for (DiagramObject& o : r.objects)
        if (o.id == id) return &o;
    return nullptr;
}

// The counter moves only after push_back has succeeded, so running out of memory leaves both list
// and counter as they were. With lastObjectId 3 the object gets id 4, and 4 is returned.
WORD createObject(Record& r, WORD kind, double x, double y) {
    try {
        DiagramObject object;
        object.kind = kind;
        object.x = x;
        object.y = y;
        // Other kinds keep a null attributes pointer, which is why callers test it before use.
        if (kind == 1) object.attributes = std::make_unique<TextAttributes>();
        object.id = WORD(r.lastObjectId + 1);
        r.objects.push_back(std::move(object));
    } catch (const std::bad_alloc&) {
        message(nullptr, IDS_NO_MEMORY, nullptr, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    return ++r.lastObjectId;
}

// Resetting the counter makes the next id 1; createDefaultTitles needs this so that its titles get
// ids 1 to 3.
void deleteAllObjects(Record& r) {
    r.objects.clear();
    r.fixedObjects = 0;
    r.lastObjectId = 0;
}

bool createDefaultTitles(Record& r) {
    deleteAllObjects(r);
    const Settings& s = r.settings;
    const WORD titleSize = WORD(appGetProfileInt("System", "DgmFontSizeTitle", 150, 0));
    const WORD axisSize = WORD(appGetProfileInt("System", "DgmFontSizeAxis", 130, 0));
    struct Title {
        double x, y;
        WORD size, alignment;
    };
    // With plotLeft 200 and plotWidth 1000 the first two titles stand at x = 700. Alignment 18 is
    // 16 + 2 and 10 is 8 + 2, bits that drawObjects translates.
    const Title titles[] = {
        {s.plotLeft + s.plotWidth / 2, r.pageHeight - 90, titleSize, 18},
        {s.plotLeft + s.plotWidth / 2, s.plotBottom - 75, axisSize, 10},
        {s.plotLeft, s.plotBottom + s.plotHeight + 65, axisSize, 18},
    };
    for (const Title& t : titles) {
        const WORD id = createObject(r, 1, t.x, t.y);
        if (!id) return false;
        TextAttributes& a = *findObject(r, id)->attributes;
        a.fontKind = 1;
        a.size = t.size;
        a.alignment = t.alignment;
    }
    r.fixedObjects = 3;
    return true;
}

void drawObjects(const Record& r, bool printCopy) {
    for (const DiagramObject& o : r.objects) {
        if (!o.attributes || !o.attributes->hasText) continue;
        const TextAttributes& a = *o.attributes;
        // The halving for a print copy is done in whole numbers before the conversion: size 75
        // gives 37.
        chartFont(a.fontKind == 1 ? 2 : 1, 0, printCopy ? double(a.size / 2) : double(a.size), 0);
        int flags = 0;
        // Bits 8 and 16 change places on the way to the chart server: 18 becomes 2 + 8 = 10, and
        // 10 becomes 2 + 16 = 18.
        if (a.alignment & 2) flags |= 2;
        if (a.alignment & 4) flags |= 4;
        if (a.alignment & 8) flags |= 16;
        if (a.alignment & 16) flags |= 8;
        chartText(o.x, o.y, 3, flags, 0, a.text.c_str());
    }
}

}  // namespace dgm

namespace dgm {
extern "C" {

WORD dgoCreate(int kind, double x, double y) {
    Record* r = selectedRecord();
    return r ? createObject(*r, WORD(kind), x, y) : 0;
}

int dgoDelete(WORD id) {
    Record* r = selectedRecord();
    if (!r || id <= r->fixedObjects) return 0;
    auto it = std::find_if(r->objects.begin(), r->objects.end(), [id](const DiagramObject& o) { return o.id == id; });
    if (it == r->objects.end()) return 0;
    r->objects.erase(it);
    // Numbering restarts only when no object is left, so a new object cannot get the id of a
    // remaining one.
    if (r->objects.empty()) r->lastObjectId = 0;
    return 1;
}

int dgoDelAll(void) {
    Record* r = selectedRecord();
    if (!r || r->objects.size() <= r->fixedObjects) return 0;
    // Cutting the tail keeps the titles because they were made first and so lead the list.
    r->objects.resize(r->fixedObjects);
    r->lastObjectId = r->fixedObjects;
    return 1;
}

int dgoSetText(WORD id, LPCSTR text) {
    Record* r = selectedRecord();
    DiagramObject* o = r ? findObject(*r, id) : nullptr;
    if (!o || !o->attributes) return 0;
    const std::string value = text ? text : "";
    if (textLength(value) > 255) return 0;
    o->attributes->text = value;
    // A null text removes the text, while an empty string still counts as one.
    o->attributes->hasText = text != nullptr;
    return 1;
}

int dgoGetText(WORD id, LPSTR buffer, int size) {
    Record* r = selectedRecord();
    DiagramObject* o = r ? findObject(*r, id) : nullptr;
    if (!o || !o->attributes || !o->attributes->hasText || !buffer || size <= 0) return 0;
    const std::string& text = o->attributes->text;
    // The buffer must also hold the terminator: ten bytes of text need a size of at least 11,
    // otherwise nothing is copied.
    if (text.size() >= size_t(size)) return 0;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 1;
}

// Returns 0 only for an unknown property. A missing object or a value off the page changes nothing
// and still gives 1.
int dgoSetPropDbl(WORD id, int property, double value) {
    if (property != 2 && property != 3) return 0;
    Record* r = selectedRecord();
    DiagramObject* o = r ? findObject(*r, id) : nullptr;
    if (!o) return 1;
    const double limit = property == 2 ? r->pageWidth : r->pageHeight;
    if (value >= 0 && value <= limit) (property == 2 ? o->x : o->y) = value;
    return 1;
}

double dgoGetPropDbl(WORD id, int property) {
    Record* r = selectedRecord();
    DiagramObject* o = r ? findObject(*r, id) : nullptr;
    if (!o || (property != 2 && property != 3)) return 0.0;
    return property == 2 ? o->x : o->y;
}

int dgoSetPropWord(WORD id, int property, WORD value) {
    Record* r = selectedRecord();
    DiagramObject* o = r ? findObject(*r, id) : nullptr;
    if (!o || !o->attributes || property < 100 || property > 102) return 0;
    static const WORD limits[] = {2, 1000, 63};
    // Zero or a value above the limit is ignored but reported as 1. The property test above keeps
    // the index within 0 to 2.
    if (value == 0 || value > limits[property - 100]) return 1;
    TextAttributes& a = *o->attributes;
    (property == 100 ? a.fontKind : property == 101 ? a.size : a.alignment) = value;
    return 1;
}

WORD dgoGetPropWord(WORD id, int property) {
    Record* r = selectedRecord();
    DiagramObject* o = r ? findObject(*r, id) : nullptr;
    if (!o) return 0;
    if (property == 1) return o->kind;
    if (!o->attributes || property < 100 || property > 102) return 0;
    const TextAttributes& a = *o->attributes;
    return property == 100 ? a.fontKind : property == 101 ? a.size : a.alignment;
}

}  // extern "C"
}  // namespace dgm

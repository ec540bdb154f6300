// The selection walk: a copy of the selection as it was when the walk
// began, read through the archive's images recordset.
#include <algorithm>
#include <memory>
#include <vector>

#include "archive/selection.h"
#include "document.h"
#include "util.h"

namespace arc_selection_exports {

// One running walk. It holds its own copy of the positions, so later changes to the selection do
// not reach it. Its address is the handle the caller gets, so a Walk must not move in memory while
// it is listed.
struct Walk {
    CArcDoc* doc;
    std::vector<int> positions;
    size_t index = 0;
};

// The list holds pointers, so growing it moves no Walk and the handles stay valid. It is created
// on first use and not deleted at exit.
std::vector<std::unique_ptr<Walk>>& walks() {
    static auto* list = new std::vector<std::unique_ptr<Walk>>;
    return *list;
}

// The handle is only compared with the addresses of listed walks, not followed, so zero or an
// unknown number yields null.
Walk* find(uintptr_t handle) {
    for (const auto& w : walks())
        if (reinterpret_cast<uintptr_t>(w.get()) == handle) return w.get();
    return nullptr;
}

// Reads the record at the current index without advancing it. Past the last position, or when a
// read fails, it returns false and leaves out untouched.
bool fill(Walk& walk, tagDBSELREC* out) {
    CArcDoc* doc = walk.doc;
    if (walk.index >= walk.positions.size() || !doc->Images()) return false;
    int remembered = 0;
    // The recordset belongs to the document, so its position is noted here and put back before the
    // result is judged, on failure too.
    dbGetPosition(doc->Images(), &remembered);
    int id = -1;
    const int position = walk.positions[walk.index];
    const bool ok = dbMoveTo(doc->Images(), position) == 0 &&
                    dbGetField(doc->Images(), doc->GetFieldName(1, true).c_str(), &id) == 0;
    dbMoveTo(doc->Images(), remembered);
    if (!ok) return false;
    *out = tagDBSELREC{static_cast<uint32_t>(walk.index), id, position, reinterpret_cast<uintptr_t>(&walk),
                       doc->RecordCount(), doc->Images()};
    return true;
}

}  // namespace arc_selection_exports

// Ends the walks of a document that closes.
void arcForgetWalks(CArcDoc* doc) {
    // A walk keeps a bare document pointer that fill follows, so no walk may outlive its document.
    auto& list = arc_selection_exports::walks();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& w) { return w->doc == doc; }), list.end());
}

uintptr_t dbGetFirstSelectedRecord(tagDBSELREC* out, int) {
    CArcDoc* doc = CArcUtil::GetActiveDoc();
    if (!out || !doc || doc->Selection().Selected().empty()) return 0;
    auto walk = std::make_unique<arc_selection_exports::Walk>();
    walk->doc = doc;
    walk->positions = doc->Selection().Selected();
    // Taken before the move, because push_back leaves the unique_ptr empty.
    arc_selection_exports::Walk* raw = walk.get();
    arc_selection_exports::walks().push_back(std::move(walk));
    return arc_selection_exports::fill(*raw, out) ? reinterpret_cast<uintptr_t>(raw) : 0;
}

int dbGetNextSelectedRecord(uintptr_t handle, tagDBSELREC* out) {
    arc_selection_exports::Walk* walk = arc_selection_exports::find(handle);
    if (!walk || !out) return 0;
    // The first call delivered index 0, so the step comes before the read. With positions 4 and 9,
    // the first call gives 4, the next gives 9, and the one after finds index 2 and returns 0.
    ++walk->index;
    return arc_selection_exports::fill(*walk, out) ? 1 : 0;
}

int dbGetSelectedRecordClose(uintptr_t handle) {
    if (!handle || !CArcUtil::GetActiveDoc()) return 0;
    auto& list = arc_selection_exports::walks();
    // A handle that matches no walk erases nothing and still gives 1.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const auto& w) { return reinterpret_cast<uintptr_t>(w.get()) == handle; }),
               list.end());
    return 1;
}

int dbMoveFiles(const char* targetDirectory) {
    CArcDoc* doc = CArcUtil::GetActiveDoc();
    if (!doc || !targetDirectory || !*targetDirectory) return 0;
    return doc->Selection().MoveFiles(targetDirectory);
}

// A stand-in for the image database module in the movie tests: the
// selection walk over records that the test chose in a recordset of the
// database access layer. Built as "Archive" in a folder of its own, where
// the movie library finds it by that name.
#include "amv_library.h"

#include <vector>

namespace {

DWORD gRecordset = 0;
std::vector<LONG> gPositions;

struct Walk {
    size_t next = 0;
};

void fill(avimaker::tagDBSELREC* record, size_t index, Walk* walk) {
    record->index = DWORD(index);
    record->recordId = LONG(index + 1);
    record->position = gPositions[index];
    record->walk = reinterpret_cast<UINT_PTR>(walk);
    record->count = LONG(gPositions.size());
    record->recordset = gRecordset;
}

}  // namespace

// The test's choice: the recordset and the positions of the selected records.
extern "C" void archiveStandInSelect(DWORD recordset, const LONG* positions, int count) {
    gRecordset = recordset;
    gPositions.assign(positions, positions + count);
}

extern "C" UINT_PTR dbGetFirstSelectedRecord(avimaker::tagDBSELREC* record, UINT_PTR) {
    if (!record || gPositions.empty()) return 0;
    auto* walk = new Walk{1};
    fill(record, 0, walk);
    return reinterpret_cast<UINT_PTR>(walk);
}

extern "C" DWORD dbGetNextSelectedRecord(UINT_PTR handle, avimaker::tagDBSELREC* record) {
    auto* walk = reinterpret_cast<Walk*>(handle);
    if (!walk || !record || walk->next >= gPositions.size()) return 0;
    fill(record, walk->next, walk);
    ++walk->next;
    return 1;
}

extern "C" DWORD dbGetSelectedRecordClose(UINT_PTR handle) {
    if (!handle) return 0;
    delete reinterpret_cast<Walk*>(handle);
    return 1;
}

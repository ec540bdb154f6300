// A stand-in of the image database module for the report's tests, loaded
// by name from the test program's folder: it hands out the database that
// the test opened, answers the image path the test set and walks a
// selection the test set, and the documents folder the test set. It offers
// no "dbGetFieldValue", so that counts as a missing export.
#include "archive/links.h"
#include "archive/selection.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Archive {
    bool open = false;
    uint32_t database = 0, recordset = 0, workspace = 0, engine = 0;
    std::string id, path;
    std::string imagePath;
    int imagePathResult = 0;
    std::string documentPath;
    int documentPathResult = 0;
    int documentRecord = 0;  // the record whose folder was asked for last
    std::vector<int> selection;
    size_t next = 0;
};

Archive& archive() {
    static Archive a;
    return a;
}

bool fits(const char* buffer, int size, const std::string& text) {
    return !buffer || size > static_cast<int>(text.size());
}

// 0 or a negative code; 0 with the needed length when the buffer is short.
int answerPath(char* buffer, int* size, const std::string& path, int result) {
    if (result) {
        buffer[0] = 0;
        return result;
    }
    if (static_cast<int>(path.size()) >= *size) {
        *size = static_cast<int>(path.size());
        return 0;
    }
    std::strcpy(buffer, path.c_str());
    return 0;
}

}  // namespace

extern "C" {

// What the tests set.
void standInSetArchive(uint32_t database, uint32_t recordset, uint32_t workspace, uint32_t engine, const char* id,
                       const char* path) {
    Archive& a = archive();
    a.open = id != nullptr;
    a.database = database;
    a.recordset = recordset;
    a.workspace = workspace;
    a.engine = engine;
    a.id = id ? id : "";
    a.path = path ? path : "";
}

void standInSetImagePath(const char* path, int result) {
    archive().imagePath = path ? path : "";
    archive().imagePathResult = result;
}

void standInSetDocumentPath(const char* path, int result) {
    archive().documentPath = path ? path : "";
    archive().documentPathResult = result;
    archive().documentRecord = 0;
}

int standInDocumentRecord() { return archive().documentRecord; }

void standInSetSelection(const int* ids, int count) {
    archive().selection.assign(ids, ids + count);
    archive().next = 0;
}

// The module's exports, answering as the image database module does.
int dbGetHandles(uint32_t* database, uint32_t* recordset, uint32_t* workspace, uint32_t* engine) {
    if (!database && !recordset && !workspace && !engine) return -10000;
    const Archive& a = archive();
    if (!a.open) return -1;
    if (database) *database = a.database;
    if (recordset) *recordset = a.recordset;
    if (workspace) *workspace = a.workspace;
    if (engine) *engine = a.engine;
    return 0;
}

int dbGetActiveDatabase(HWND* window, char* archiveId, int archiveIdSize, char* databasePath, int databasePathSize) {
    const Archive& a = archive();
    if (!a.open || !fits(archiveId, archiveIdSize, a.id) || !fits(databasePath, databasePathSize, a.path)) return 1;
    if (window) *window = nullptr;
    if (archiveId) std::strcpy(archiveId, a.id.c_str());
    if (databasePath) std::strcpy(databasePath, a.path.c_str());
    return 1;
}

int dbGetImagePath(char* buffer, int* size, int, int, int) {
    return answerPath(buffer, size, archive().imagePath, archive().imagePathResult);
}

int dbGetDocumentPath(char* buffer, int* size, int recordId, int, int) {
    archive().documentRecord = recordId;
    return answerPath(buffer, size, archive().documentPath, archive().documentPathResult);
}


// Buffer 7 links to record 5000 of no named database, buffer 8 to record
// 5000 of the archive "Z00LAB51".
int dbGetImageDatabaseLink(UINT imageBuffer, tagDBLINK* out, UINT outSize) {
    if (!out || outSize < sizeof(tagDBLINK) || (imageBuffer != 7 && imageBuffer != 11)) return 0;
    std::memset(out, 0, sizeof *out);
    out->size = sizeof *out;
    out->version = 257;
    out->recordId = 5000;
    if (imageBuffer == 11) std::strcpy(out->archiveId, "Z00LAB51");
    return 1;
}

uintptr_t dbGetFirstSelectedRecord(tagDBSELREC* out, int) {
    Archive& a = archive();
    a.next = 0;
    if (!out || a.selection.empty()) return 0;
    out->recordId = a.selection[a.next++];
    return 0x51;
}

int dbGetNextSelectedRecord(uintptr_t walk, tagDBSELREC* out) {
    Archive& a = archive();
    if (walk != 0x51 || !out || a.next >= a.selection.size()) return 0;
    out->recordId = a.selection[a.next++];
    return 1;
}

int dbGetSelectedRecordClose(uintptr_t walk) { return walk == 0x51 ? 1 : 0; }

}  // extern "C"

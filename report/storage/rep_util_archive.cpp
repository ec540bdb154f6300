// The image database module as the report reaches it: by the names of its
// exports, among the modules already loaded. The report never links that
// module, and a workbench may run without it.
#include "rep_util.h"

#include "report_errors.h"

#include "../../archive/include/archive/links.h"
#include "../../archive/include/archive/selection.h"

#include <cstring>

namespace rep_archive_binding {

constexpr LPCSTR kArchiveModule = "Archive.dlx";
constexpr int kErrorInternal = 1001;
constexpr int kErrorNoImagePath = 1025;
constexpr int kErrorModuleMissing = 1042;
constexpr int kErrorHandlesRefused = 1044;
constexpr int kErrorNoActiveDatabase = 1055;
constexpr int kErrorNoDocumentPath = 1075;
constexpr int kErrorNoLink = 1076;
constexpr UINT kStrHandlesRefused = 3003;

// One export of the module: looked up until found, then kept for the life
// of the report module (the host unloads the image database module only
// when the workbench ends).
template <typename Proc>
struct ArchiveExport {
    LPCSTR name;
    Proc proc = nullptr;

    enum class Found { yes, noModule, noExport };

    Found Bind() {
        if (proc) return Found::yes;
        const HMODULE module = GetModuleHandle(kArchiveModule);
        if (!module) return Found::noModule;
        proc = reinterpret_cast<Proc>(GetProcAddress(module, name));
        return proc ? Found::yes : Found::noExport;
    }

    bool Available() { return Bind() == Found::yes; }

    // The function, or error 1042 raised at the location of the module
    // (`moduleLocation`) or of the export (the next number).
    Proc Require(LONG moduleLocation) {
        const Found found = Bind();
        if (found == Found::noModule) repThrowError(kErrorModuleMissing, moduleLocation, nullptr, name);
        if (found == Found::noExport) repThrowError(kErrorModuleMissing, moduleLocation + 1, nullptr, name);
        return proc;
    }
};

using GetHandlesProc = int (*)(HDBDATABASE*, HDBRECORDSET*, HDBWORKSPACE*, HDBENGINE*);
using GetPathProc = int (*)(char*, int*, int, int, int);
using GetLinkProc = int (*)(UINT, tagDBLINK*, UINT);
using GetActiveProc = int (*)(HWND*, char*, int, char*, int);
using FirstSelectedProc = uintptr_t (*)(tagDBSELREC*, int);
using NextSelectedProc = int (*)(uintptr_t, tagDBSELREC*);
using SelectedCloseProc = int (*)(uintptr_t);
using GetFieldValueProc = int (*)(int, char*, int);

ArchiveExport<GetHandlesProc> g_getHandles{"dbGetHandles"};
ArchiveExport<GetPathProc> g_getImagePath{"dbGetImagePath"};
ArchiveExport<GetPathProc> g_getDocumentPath{"dbGetDocumentPath"};
ArchiveExport<GetLinkProc> g_getLink{"dbGetImageDatabaseLink"};
ArchiveExport<GetActiveProc> g_getActive{"dbGetActiveDatabase"};
ArchiveExport<FirstSelectedProc> g_firstSelected{"dbGetFirstSelectedRecord"};
ArchiveExport<NextSelectedProc> g_nextSelected{"dbGetNextSelectedRecord"};
ArchiveExport<SelectedCloseProc> g_selectedClose{"dbGetSelectedRecordClose"};
ArchiveExport<GetFieldValueProc> g_getFieldValue{"dbGetFieldValue"};

// The module's paths answer 0 or a negative code, and 0 with the buffer
// untouched (the needed length in *size) when the buffer is too small:
// only a path that came back whole counts.
int getPath(GetPathProc proc, LPSTR buffer, int* size, int recordId, int reserved1, int reserved2, int failure) {
    if (!buffer || !size || *size <= 0) return failure;
    const int given = *size;
    buffer[0] = '\0';
    if (proc(buffer, size, recordId, reserved1, reserved2) != 0) return failure;
    if (!buffer[0] || std::memchr(buffer, '\0', size_t(given)) == nullptr) {
        buffer[0] = '\0';
        return failure;
    }
    return 0;
}

}  // namespace rep_archive_binding

namespace rab = rep_archive_binding;

int CRepUtil::DbGetHandles(HDBDATABASE* database, HDBRECORDSET* recordset, HDBWORKSPACE* workspace,
                           HDBENGINE* engine) {
    const rab::GetHandlesProc proc = rab::g_getHandles.Require(5070021);
    if (proc(database, recordset, workspace, engine) != 0)
        repThrowError(rab::kErrorHandlesRefused, 5070023, MAKEINTRESOURCE(rab::kStrHandlesRefused));
    return 0;
}

int CRepUtil::DbGetImagePath(LPSTR buffer, int* size, int recordId, int reserved1, int reserved2) {
    const rab::GetPathProc proc = rab::g_getImagePath.Require(5070041);
    return rab::getPath(proc, buffer, size, recordId, reserved1, reserved2, rab::kErrorNoImagePath);
}

int CRepUtil::DbGetDocumentPath(LPSTR buffer, int* size, int recordId, int reserved1, int reserved2) {
    const rab::GetPathProc proc = rab::g_getDocumentPath.Require(5070121);
    return rab::getPath(proc, buffer, size, recordId, reserved1, reserved2, rab::kErrorNoDocumentPath);
}

int CRepUtil::DbGetImageDatabaseLink(UINT imageBuffer, tagDBLINK* link, UINT size) {
    const rab::GetLinkProc proc = rab::g_getLink.Require(5070141);
    return proc(imageBuffer, link, size) > 0 ? 0 : rab::kErrorNoLink;
}

int CRepUtil::DbGetActiveDatabase(LPSTR archiveId, int archiveIdSize, LPSTR databasePath, int databasePathSize) {
    const rab::GetActiveProc proc = rab::g_getActive.Require(5070061);
    if (!archiveId || archiveIdSize <= 0 || !databasePath || databasePathSize <= 0) return rab::kErrorNoActiveDatabase;
    archiveId[0] = '\0';
    databasePath[0] = '\0';
    HWND window = nullptr;
    // The module answers 1 also when no archive is open or a text does not
    // fit, filling nothing then: an archive without an id is none.
    if (proc(&window, archiveId, archiveIdSize, databasePath, databasePathSize) != 1 || !archiveId[0])
        return rab::kErrorNoActiveDatabase;
    return 0;
}

int CRepUtil::DbGetFirstSelectedRecord(uintptr_t* walk, tagDBSELREC* record, int reserved) {
    if (!rab::g_firstSelected.Available()) return rab::kErrorModuleMissing;
    if (!walk) return rab::kErrorInternal;
    const uintptr_t handle = rab::g_firstSelected.proc(record, reserved);
    if (!handle) return rab::kErrorInternal;
    *walk = handle;
    return 0;
}

int CRepUtil::DbGetNextSelectedRecord(int* more, uintptr_t walk, tagDBSELREC* record) {
    if (!rab::g_nextSelected.Available()) return rab::kErrorModuleMissing;
    const int filled = rab::g_nextSelected.proc(walk, record);
    if (more) *more = filled;
    return 0;
}

int CRepUtil::DbGetSelectedRecordClose(uintptr_t walk) {
    if (!rab::g_selectedClose.Available()) return rab::kErrorModuleMissing;
    return rab::g_selectedClose.proc(walk) == 1 ? 0 : rab::kErrorInternal;
}

int CRepUtil::DbGetFieldValue(int fieldCode, LPSTR buffer, int size) {
    const rab::GetFieldValueProc proc = rab::g_getFieldValue.Require(5070141);
    return proc(fieldCode, buffer, size) != 0 ? rab::kErrorNoLink : 0;
}

int CRepUtil::HasDbGetFieldValue() {
    return rab::g_getFieldValue.Available() ? 1 : 0;
}

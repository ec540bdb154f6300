// Recent-file lists of modules, kept in the user profile.
#include "zylbase/recent_lists.h"

#include "afx/winapp.h"

#include <zylutil/profile.h>
#include <zylutil/system.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Keeps a module's recent files in an array owned by the caller and mirrors them in the profile.
// filInit must come first: it loads the entries and sets bReady, which the other calls test. The
// newest entry stands first and empty slots stand last; a command id finds its entry by its
// distance from nFirstID. Adding a file, or finding a listed one gone, saves at once, while
// filExit saves only on request.
LPCSTR const kUserProfile = reinterpret_cast<LPCSTR>(1);

bool ready(const tagRECENTFILELIST* list) {
    return list != nullptr && list->bReady && list->pEntries != nullptr;
}

// Keys count from 1: index 0 is "File1".
std::string keyOf(UINT index) {
    return "File" + std::to_string(index + 1);
}

// The entry of a command; null outside the list.
char* entryOf(tagRECENTFILELIST* list, UINT id) {
    // The lower bound is tested first because the unsigned subtraction would wrap. With first id
    // 100 and 4 entries, 103 gives the last entry and 104 gives null.
    if (!ready(list) || id < list->nFirstID || id - list->nFirstID >= list->nCount) return nullptr;
    return list->pEntries[id - list->nFirstID];
}

void save(const tagRECENTFILELIST* list) {
    // Empty slots are passed on too, as null, so a list that became shorter also reaches its last
    // keys.
    for (UINT i = 0; i < list->nCount; ++i)
        appWriteProfileString(list->szSection, keyOf(i).c_str(), list->pEntries[i][0] ? list->pEntries[i] : nullptr,
                              kUserProfile, nullptr);
}

// Takes entry `index` out, moving the later ones up.
void removeEntry(tagRECENTFILELIST* list, UINT index) {
    for (UINT i = index; i + 1 < list->nCount; ++i)
        std::memcpy(list->pEntries[i], list->pEntries[i + 1], MAX_PATH);
    // After the move the last two slots are equal, so the last one is cleared. The count is at
    // least 1, as filInit refuses 0.
    list->pEntries[list->nCount - 1][0] = '\0';
}

void copyCut(LPSTR buffer, UINT size, const std::string& text) {
    if (buffer == nullptr || size == 0) return;
    const size_t length = std::min<size_t>(text.size(), size - 1);
    text.copy(buffer, length);
    buffer[length] = '\0';
}

std::string fileNameOf(const char* path) {
    const char* slash = std::strrchr(path, '/');
    const char* backslash = std::strrchr(path, '\\');
    // The later separator counts, so "C:\a/b.tif" gives "b.tif".
    const char* last = slash > backslash ? slash : backslash;
    return last ? last + 1 : path;
}

} // namespace

extern "C" BOOL filInit(tagRECENTFILELIST* list, UINT firstID, UINT count, char (*entries)[MAX_PATH], LPCSTR section,
                        DWORD, DWORD, UINT kept, DWORD) {
    // The section name must be shorter than FIL_SECTION_SIZE so that the copy below fits with its
    // terminator.
    if (list == nullptr || entries == nullptr || section == nullptr || section[0] == '\0' || count == 0 ||
        count > FIL_MAX_ENTRIES || std::strlen(section) >= FIL_SECTION_SIZE)
        return FALSE;
    *list = tagRECENTFILELIST{firstID, count, entries, {}, TRUE};
    std::strcpy(list->szSection, section);
    for (UINT i = 0; i < count; ++i) {
        entries[i][0] = '\0';
        // kept limits how many entries are read back; the slots after it start empty but can be
        // filled later.
        if (i < kept) appGetProfileString(section, keyOf(i).c_str(), "", entries[i], MAX_PATH, kUserProfile, nullptr);
    }
    // Gaps left by hand-edited profiles close up.
    for (UINT i = 0, filled = 0; i < count; ++i)
        if (entries[i][0] != '\0' && i != filled++) {
            // filled has already moved on in the condition, hence the - 1. For "a", "", "b" it is
            // 2 here, so "b" goes to slot 1 and slot 2 is cleared.
            std::memcpy(entries[filled - 1], entries[i], MAX_PATH);
            entries[i][0] = '\0';
        }
    return TRUE;
}

extern "C" void filExit(tagRECENTFILELIST* list, BOOL saveEntries) {
    if (!ready(list)) return;
    if (saveEntries) save(list);
    list->bReady = FALSE;
}

extern "C" BOOL filAddToRecentFileList(tagRECENTFILELIST* list, LPCSTR path, DWORD) {
    if (!ready(list) || path == nullptr || path[0] == '\0' || std::strlen(path) >= MAX_PATH) return FALSE;
    UINT found = list->nCount - 1; // not found: the last entry drops out
    for (UINT i = 0; i < list->nCount; ++i)
        if (std::strcmp(list->pEntries[i], path) == 0) {
            found = i;
            break;
        }
    // Only the entries before the found one move down. Adding C to A B C D gives C A B D; adding E
    // gives E A B C. Going from the back keeps an entry from being overwritten before it is
    // copied.
    for (UINT i = found; i > 0; --i)
        std::memcpy(list->pEntries[i], list->pEntries[i - 1], MAX_PATH);
    std::strcpy(list->pEntries[0], path);
    save(list);
    return TRUE;
}

extern "C" int filLoadFromFileMenu(tagRECENTFILELIST* list, UINT id, BOOL queryOnly) {
    char* entry = entryOf(list, id);
    if (entry == nullptr || entry[0] == '\0') return 0;
    // A query looks only at the slot, so 1 does not mean that the file still exists.
    if (queryOnly) return 1;
    if (!sysExistsFile(entry, 1)) {
        removeEntry(list, id - list->nFirstID);
        save(list);
        return 0;
    }
    const std::string path = entry; // opening may change the list
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OpenDocumentFile(path.c_str()) != nullptr ? 1 : 0;
}

extern "C" BOOL filFormatIDF(tagRECENTFILELIST* list, UINT id, BOOL description, LPSTR buffer, UINT size) {
    const char* entry = entryOf(list, id);
    if (entry == nullptr || entry[0] == '\0' || buffer == nullptr || size == 0) return FALSE;
    const UINT number = id - list->nFirstID + 1;
    // The ampersand makes the number the menu's access key: the second entry "/img/a.tif" becomes
    // "&2 a.tif". The description is the full path.
    copyCut(buffer, size, description ? std::string(entry) : "&" + std::to_string(number) + " " + fileNameOf(entry));
    return TRUE;
}

extern "C" BOOL filGetLabelProc(tagRECENTFILELIST* list, UINT id, LPSTR buffer, UINT size, DWORD) {
    return filFormatIDF(list, id, FALSE, buffer, size);
}

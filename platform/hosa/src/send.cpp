#include "hosa/send.h"

#include <cstdlib>
#include <cstring>

extern "C" BOOL HOSASendAddEntry(tagHOSASENDLIST* list, const tagHOSASENDENTRY* entry) {
    if (!list || !entry) return FALSE;
    if (list->nCount == list->nCapacity) {
        const UINT capacity = list->nCapacity ? list->nCapacity * 2 : 8;
        void* grown = std::realloc(list->pEntries, capacity * sizeof(tagHOSASENDENTRY));
        if (!grown) return FALSE;
        list->pEntries = static_cast<tagHOSASENDENTRY*>(grown);
        list->nCapacity = capacity;
    }
    list->pEntries[list->nCount++] = *entry;
    return TRUE;
}

extern "C" void HOSASendFreeList(tagHOSASENDLIST* list) {
    if (!list) return;
    std::free(list->pEntries);
    *list = tagHOSASENDLIST{};
}

extern "C" char* HOSASendAllocFileNames(UINT count) {
    return static_cast<char*>(std::calloc(count ? count : 1, MAX_PATH));
}

extern "C" void HOSASendFreeFileNames(char* names) { std::free(names); }

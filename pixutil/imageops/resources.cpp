// Texts and data out of a module's resources.
#include <pixutil/frame.h>
#include <zylbase/image_files.h>

#include <cstring>

// Fetches texts and raw data from a module's resources. A text argument is either a resource id
// packed into the pointer or the text itself, and an empty result gives FALSE. Binary data goes
// into a global memory block, which the TIFF loader locks, decodes and frees.
extern "C" BOOL bmpxConvertResourceString(HINSTANCE instance, LPCSTR idOrText, LPSTR buffer, UINT size) {
    if (!idOrText || !buffer || size == 0) return FALSE;
    if (IS_INTRESOURCE(idOrText)) {
        if (!instance) return FALSE;
        LoadString(instance, UINT(reinterpret_cast<ULONG_PTR>(idOrText)), buffer, int(size));
    } else {
        // strncpy adds no terminator to a text that fills the space: with size 4, "abcdef" is
        // stored as "abc" plus the null set below.
        std::strncpy(buffer, idOrText, size - 1);
        buffer[size - 1] = '\0';
    }
    return buffer[0] != '\0';
}

extern "C" HGLOBAL bmpxLoadResourceToBuffer(HINSTANCE instance, LPCSTR type, LPCSTR name) {
    if (!instance || !type || !name) return nullptr;
    HRSRC found = FindResource(instance, name, type);
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return nullptr;
    const DWORD size = SizeofResource(instance, found);
    // The block passes to the caller, who frees it with GlobalFree.
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    void* target = copy ? GlobalLock(copy) : nullptr;
    if (!target) {
        if (copy) GlobalFree(copy);
        return nullptr;
    }
    std::memcpy(target, bytes, size);
    GlobalUnlock(copy);
    return copy;
}

extern "C" BOOL imgLoadTIFFromResource(DWORD buffer, HINSTANCE instance, LPCSTR type, LPCSTR name, DWORD) {
    HGLOBAL copy = bmpxLoadResourceToBuffer(instance, type, name);
    if (!copy) return FALSE;
    const BOOL loaded = imgLoadTIFFromMemory(WORD(buffer & 0xFFFF), GlobalLock(copy), DWORD(GlobalSize(copy)));
    GlobalUnlock(copy);
    GlobalFree(copy);
    return loaded;
}

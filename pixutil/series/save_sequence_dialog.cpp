// The save-sequence dialog: the file dialog with the panel of the sequence
// settings, run for a handle.
#include <pixutil/multi_file.h>

extern "C" DWORD mfhGetSaveFileName(HMFH handle, LPSTR, DWORD, DWORD, LPCSTR) {
    if (!handle) return 0;
    return 0;
}

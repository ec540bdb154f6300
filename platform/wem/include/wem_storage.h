#pragma once
// WEM: storage blocks, growable arrays of bytes of which a front part is in
// use. The storage is one fixed global memory block (win/kernel.h): a
// caller may keep `data` after the block's record is dropped and free it
// with GlobalFree.
#include <windows.h>

extern "C" {

struct WEM_STORAGE {
    BYTE* data;     // null while the block has no storage
    DWORD used;     // bytes in use, from `data` on
    DWORD size;     // bytes held
    DWORD reserved;
};

// Answers of the storage calls.
#define WEM_OK 0
#define WEM_NO_MEMORY 3  // the storage could not be had or grown
#define WEM_FOUND 14     // WEM_LocalizeDwordItem: the key is in the block
#define WEM_FILE_ERROR 2 // WEM_LoadFileToBuffer: the file could not be opened or read

// Gives an empty block storage of `bytes` × `count` bytes, none in use
// (storage it held before is released). `flags` is accepted for the
// callers' sake. WEM_OK, or WEM_NO_MEMORY with the block left empty.
DWORD WEM_GetStorage(WEM_STORAGE* block, DWORD bytes, DWORD count, DWORD flags);

// Appends `bytes` × `count` zero bytes to the part in use, growing the
// storage when needed (which may move `data`). The appended bytes, or null
// with *error (when given) WEM_NO_MEMORY and the block unchanged; *error is
// WEM_OK on success.
void* WEM_GetSpace(WEM_STORAGE* block, DWORD bytes, DWORD count, DWORD* error);

// Appends `count` copies of the `bytes` bytes at `object` to the part in
// use, as WEM_GetSpace grows it. `flags` is accepted for the callers' sake.
// The first copy in the block, or null with *status (when given)
// WEM_NO_MEMORY and the block unchanged; *status is WEM_OK on success. The
// object must not lie in the block's own storage, which may move.
void* WEM_PushObjectOnBlock(WEM_STORAGE* block, const void* object, DWORD bytes, DWORD count, DWORD flags,
                            DWORD* status);

// Looks for `key` among the items of `itemSize` bytes in use, sorted by
// their first 32-bit word in ascending order. WEM_FOUND with *index its
// position; otherwise 0 with *index the position of the last item below the
// key (0 when none is, or the block is empty).
DWORD WEM_LocalizeDwordItem(const WEM_STORAGE* block, DWORD itemSize, DWORD key, DWORD* index);

// Reads the whole file at `path` into the block (storage it held before is
// released): `data` holds the file's bytes and `used` their number. `flags`
// is accepted for the callers' sake. WEM_OK; WEM_FILE_ERROR for a null
// path or block, a file that cannot be opened or read, or one of 4 GB or
// more; WEM_NO_MEMORY; on failure the block is left empty.
DWORD WEM_LoadFileToBuffer(LPCSTR path, DWORD flags, WEM_STORAGE* block);

// Releases the storage; the block is empty without storage afterwards.
void WEM_FreeStorage(WEM_STORAGE* block);

}  // extern "C"

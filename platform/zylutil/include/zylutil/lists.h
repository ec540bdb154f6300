#pragma once
// Lists of the utility library, of two kinds.
//
// Record lists (lisCreate): records of any size, each beginning with a
// 32-bit word that holds the record's own size in bytes (at least 4); the
// list keeps a copy of that many bytes of each record added, one after
// another.
//
// Named-block lists: a list of binary blocks, each kept under a name. The
// list is one storage block that holds its elements one after another, each
// as
//   u32 size of the data, char[32] name (NUL-terminated, at most 31
//   characters), then `size` bytes of data,
// so the storage block as a whole is what lisGetBlock answers and what
// lisCreateFromBlock takes back. A list handle of 0 is a list without
// elements. Names are compared exactly, case included.
#include <windows.h>

typedef struct tagZYLLIST* HZYLLIST;

// Size of an element's head (size word and name field).
#define LIS_HEADER_SIZE 36
#define LIS_NAME_SIZE 32

extern "C" {

// ---- blocks by name
// Stores a block under a name, replacing a block of that name; creates the
// list when *list is 0. FALSE (list unchanged) for an empty name or one of
// 32 characters or more, a null list pointer, or data missing for a size.
BOOL infSet(HZYLLIST* list, LPCSTR name, const void* data, DWORD size);
// Copies the block of that name into the buffer (at most `size` bytes) and
// answers TRUE; FALSE, and the buffer untouched, when there is none.
BOOL infGet(HZYLLIST list, LPCSTR name, void* buffer, DWORD size);
// The size of the block of that name; 0 when there is none.
DWORD infGetSize(HZYLLIST list, LPCSTR name);
// Removes the block of that name; the list is destroyed (and *list 0) when
// it becomes empty. FALSE when there is no such block.
BOOL infDelete(HZYLLIST* list, LPCSTR name);

// ---- the list as a whole
// A new empty record list whose storage grows by at least `growBy` bytes at
// a time (a hint; it grows as far as its records need). NULL when memory
// runs out. The block functions (infSet, ...) refuse a record list.
HZYLLIST lisCreate(DWORD growBy);
// A new list holding the same elements; 0 for an empty list or no memory.
HZYLLIST lisDuplicate(HZYLLIST list);
// Appends a copy of an element: to a record list the record (its size word's
// bytes; FALSE for a size below 4), to a named-block list an element in the
// element layout (head and data, its size taken from its size word; FALSE
// for a head with an unterminated name). FALSE for a null list.
BOOL lisAdd(HZYLLIST list, const void* element);
DWORD lisGetElementCount(HZYLLIST list);
// The element at the index (a record; or head first, then data), valid
// until the list changes; NULL past the end.
const void* lisGetPointerToElement(HZYLLIST list, DWORD index);
// The size of the storage block in bytes; 0 for no list.
DWORD lisGetTotalSize(HZYLLIST list);
// The storage block itself (lisGetTotalSize bytes), valid until the list
// changes; NULL for no list.
const void* lisGetBlock(HZYLLIST list);
// A list from a storage block written before. NULL when the block is not a
// sequence of whole elements with terminated, non-empty names, or is empty.
HZYLLIST lisCreateFromBlock(const void* block, DWORD size);
void lisDestroy(HZYLLIST list);

}  // extern "C"

#pragma once
// Arrays of fixed-size records: a count of records of one size in one heap
// block. Records added by growing the array are zero-filled.
#include <windows.h>

typedef struct tagZYLRECARRAY* HRECARRAY;

extern "C" {

// A new array of `count` records of `recordSize` bytes; 0 when the size is
// 0, the block would exceed 1 GB or memory runs out.
HRECARRAY fraAlloc(UINT count, UINT recordSize);
// Changes the number of records, keeping the first ones; FALSE (array
// unchanged) for a null array, more than 1 GB or no memory.
BOOL fraReAlloc(HRECARRAY array, UINT count);
// Number of records and record size; FALSE for a null array.
BOOL fraGetInfo(HRECARRAY array, UINT* count, UINT* recordSize);
// The record at the index; NULL for a null array or an index past the end.
void* fraGetPtr(HRECARRAY array, UINT index);
// Frees the array and sets the variable to 0 (a null variable or array is
// ignored).
void fraFree(HRECARRAY* array);

}  // extern "C"

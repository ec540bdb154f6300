#pragma once
// The directories of a TIFF file as records, the raw tag entries of its
// first directory, and the items of the private item tag 33560. Classic
// TIFF in either byte order; values are given in the machine's order.
#include <windows.h>

// The private tag whose data is a list of 8-byte items.
#define MTIF_TAG_ITEMS 33560

// One directory (image) of a file: sixteen 32-bit words.
struct tagMTIFIFD {
    DWORD dwIndex;          // from 0
    DWORD dwOffset;         // of the directory in the file
    DWORD dwTagCount;       // entries of the directory
    DWORD dwNextOffset;     // of the next directory, 0 for the last
    DWORD dwWidth;
    DWORD dwHeight;
    DWORD dwSamples;        // samples per pixel
    DWORD dwPhotometric;
    DWORD dwBitsPerSample;  // of the first sample
    DWORD dwPlanar;
    DWORD dwCompression;
    DWORD dwReserved[5];
};

// One item of the private item tag.
struct tagMTIFITEM {
    WORD wId;
    WORD wType;
    DWORD dwValue;
};

extern "C" {

// The directories of a TIFF file in file order (`count` receives their
// number); null for a file that is missing or no classic TIFF, or whose
// directories cannot be read. Free with mtifFreeIFDList.
tagMTIFIFD* mtifGetIFDList(LPCSTR path, DWORD* count);
void mtifFreeIFDList(tagMTIFIFD* list);

// The tag entries of the directory, 12 bytes each as in the file (tag,
// type, count, value or offset), the numbers in the machine's order, read
// through an open TIFF stream (tifOpenReadFile, whose page count is
// `information`); null for a stream that is not open, a directory beyond
// the pages, or one that cannot be read. Free with mtifFreeTagList.
BYTE* tifGetTagList(int stream, DWORD information, const tagMTIFIFD* directory);
void mtifFreeTagList(BYTE* entries);

// The items of a private item tag entry (one of tifGetTagList's), read
// through the stream; null (and `count` 0) for an entry of another tag or
// data that cannot be read. Free with mtifFreeItems.
tagMTIFITEM* mtifGetTagItems(int stream, const BYTE* entry, DWORD* count);
void mtifFreeItems(tagMTIFITEM* items);

}  // extern "C"

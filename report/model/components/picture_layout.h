#pragma once
// The layout of a picture block as the picture functions read it: header,
// colour table and rows, checked against the block's size before any pixel
// is touched (blocks may come from page files and other programs).
#include <windows.h>

#include <cstddef>
#include <cstdint>

struct PictureLayout {
    BITMAPINFOHEADER* header = nullptr;
    int width = 0;
    int height = 0;       // rows, positive
    bool bottomUp = true; // the first stored row is the bottom one
    int bits = 0;
    size_t tableBytes = 0;  // colour table (and the masks of bit fields)
    size_t rowBytes = 0;    // padded to 4 bytes
    size_t totalBytes = 0;  // header, table and rows
    BYTE* pixels = nullptr;

    BYTE* storedRow(int row) const { return pixels + size_t(row) * rowBytes; }
};

// Reads the layout of an uncompressed DIB (or one with bit fields) of 1,
// 4, 8, 16, 24 or 32 bits per pixel lying in `size` bytes at `data`; false
// for anything else or a block too small for what its header announces.
bool readPictureLayout(void* data, size_t size, PictureLayout* layout);

// A locked picture block, unlocked when it goes.
class LockedPicture {
public:
    explicit LockedPicture(HGLOBAL block);
    ~LockedPicture();
    LockedPicture(const LockedPicture&) = delete;
    LockedPicture& operator=(const LockedPicture&) = delete;

    // True when the block was locked and holds a picture the functions read.
    bool valid() const { return m_valid; }
    const PictureLayout& layout() const { return m_layout; }

private:
    HGLOBAL m_block;
    void* m_data = nullptr;
    bool m_valid = false;
    PictureLayout m_layout;
};

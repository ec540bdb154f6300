// Reading and checking the layout of picture blocks.
#include "picture_layout.h"
#include "picture_blocks.h"

bool readPictureLayout(void* data, size_t size, PictureLayout* layout)
{
    if (data == nullptr || size < sizeof(BITMAPINFOHEADER))
        return false;
    auto* header = static_cast<BITMAPINFOHEADER*>(data);
    const int bits = header->biBitCount;
    // A negative height means rows stored top first. INT32_MIN is refused because it has no
    // positive counterpart to negate it to.
    if (header->biSize != sizeof(BITMAPINFOHEADER) || header->biWidth <= 0 || header->biHeight == 0 ||
        header->biHeight == INT32_MIN || header->biPlanes != 1)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    const bool bitFields = header->biCompression == BI_BITFIELDS;
    if (header->biCompression != BI_RGB && !(bitFields && (bits == 16 || bits == 32)))
        return false;
    PictureLayout l;
    l.header = header;
    l.width = header->biWidth;
    l.height = header->biHeight > 0 ? header->biHeight : -header->biHeight;
    l.bottomUp = header->biHeight > 0;
    l.bits = bits;
    // Bit fields put three DWORD masks between header and pixels, so they count as part of the
    // table.
    l.tableBytes = repDIBColorTableSize(header) + (bitFields ? 3 * sizeof(DWORD) : 0);
    l.rowBytes = (uint64_t(l.width) * uint64_t(bits) + 31) / 32 * 4;
    // Summed in 64 bits: 65536 x 65536 pixels at 8 bits take 2^32 bytes, which would wrap to 0 in
    // 32. Spare bytes after the rows are accepted.
    const uint64_t total = sizeof(BITMAPINFOHEADER) + uint64_t(l.tableBytes) + uint64_t(l.rowBytes) * uint64_t(l.height);
    if (total > size)
        return false;
    l.totalBytes = size_t(total);
    l.pixels = static_cast<BYTE*>(data) + sizeof(BITMAPINFOHEADER) + l.tableBytes;
    *layout = l;
    return true;
}

LockedPicture::LockedPicture(HGLOBAL block) : m_block(block)
{
    if (block == nullptr)
        return;
    m_data = GlobalLock(block);
    // m_data stays set even when the layout is refused, so the destructor still unlocks the block.
    m_valid = m_data != nullptr && readPictureLayout(m_data, GlobalSize(block), &m_layout);
}

LockedPicture::~LockedPicture()
{
    if (m_data != nullptr)
        GlobalUnlock(m_block);
}

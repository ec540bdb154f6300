/*
 * Writes, finds and measures the headers that frame serialised blocks, and passes over bytes that
 * the reading code does not know. On loading, the header is read first, then the size is checked,
 * then the fields are read and the rest is skipped. The functions keep no state of their own; what
 * they share is the archive's position in its file.
 */
#include "serial_block.h"

#include "report_errors.h"

#include <algorithm>

void repWriteBlockHeader(CArchive& ar, uint32_t schema, uint32_t size) {
    ar << DWORD(kSerialBlockMagic) << DWORD(schema) << DWORD(size);
}

bool repReadBlockHeader(CArchive& ar, uint32_t& schema, uint32_t& size) {
    // The magic is looked for in the file itself, so that a stream without
    // it is read again from the same place.
    ar.Flush();
    CFile* file = ar.GetFile();
    BYTE bytes[4] = {};
    const UINT got = file->Read(bytes, sizeof bytes);
    const uint32_t magic = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                           uint32_t(bytes[3]) << 24;
    // A short read at the end of the file counts as no header too; the seek gives back just the
    // bytes that were read.
    if (got != sizeof bytes || magic != kSerialBlockMagic) {
        if (got) file->Seek(-LONGLONG(got), CFile::current);
        return false;
    }
    DWORD s = 0, n = 0;
    ar >> s >> n;
    schema = s;
    size = n;
    return true;
}

uint64_t repBytesLeft(CArchive& ar) {
    // Flushing a loading archive drops its buffer and sets the file back to the first unconsumed
    // byte; without it, buffered bytes would count as read.
    ar.Flush();
    const CFile* file = ar.GetFile();
    const ULONGLONG length = file->GetLength();
    const ULONGLONG position = file->GetPosition();
    return length > position ? length - position : 0;
}

void repSkipBytes(CArchive& ar, uint64_t count) {
    BYTE chunk[256];
    while (count) {
        const UINT n = UINT(std::min<uint64_t>(count, sizeof chunk));
        if (ar.Read(chunk, n) != n) AfxThrowArchiveException(CArchiveException::endOfFile);
        count -= n;
    }
}

void repCheckBlockSize(CArchive& ar, uint32_t size, uint32_t known, LONG location) {
    // Compares the whole body with what is left, so it belongs directly after the header: size 90
    // needs 78 more bytes. Testing against known first keeps the subtraction from wrapping,
    // provided known is at least 12.
    if (size < known || size - kSerialBlockHeaderSize > repBytesLeft(ar))
        repThrowError(1001, location, "A stored component of the report is damaged.");
}

void repSkipBlockRest(CArchive& ar, uint32_t size, uint32_t known) {
    if (size > known) repSkipBytes(ar, size - known);
}

void repSerializeEmptyBlock(CArchive& ar, uint32_t schema, LONG location) {
    if (ar.IsStoring()) {
        repWriteBlockHeader(ar, schema, kSerialBlockHeaderSize);
        return;
    }
    uint32_t readSchema = 0, size = 0;
    // Streams older than the block end with the base class's data.
    if (!repReadBlockHeader(ar, readSchema, size)) return;
    repCheckBlockSize(ar, size, kSerialBlockHeaderSize, location);
    repSkipBlockRest(ar, size, kSerialBlockHeaderSize);
}

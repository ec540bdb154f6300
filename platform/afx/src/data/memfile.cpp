/*
 * Keeps a file in one memory block that grows on demand. m_bufferSize is the room in the block,
 * m_fileSize the part that holds data, and m_position may lie beyond both after a Seek.
 * m_ownsBuffer tells whether the block is freed here or belongs to whoever passed it to Attach.
 */
#include "afx/file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT growBytes) : m_growBytes(growBytes) {}

CMemFile::CMemFile(BYTE* buffer, UINT size, UINT growBytes) : m_growBytes(growBytes) {
    Attach(buffer, size, growBytes);
}

CMemFile::~CMemFile() { Close(); }

void CMemFile::Attach(BYTE* buffer, UINT size, UINT growBytes) {
    Close();
    m_buffer = buffer;
    m_bufferSize = size;
    // A block that may grow is written from the start; a fixed one is read.
    m_fileSize = growBytes ? 0 : size;
    m_growBytes = growBytes;
    m_ownsBuffer = false;
}

// Hands the block over and leaves the file empty and reusable. A block that growTo allocated must
// be released by the caller with free.
BYTE* CMemFile::Detach() {
    BYTE* block = m_buffer;
    m_buffer = nullptr;
    m_bufferSize = m_fileSize = m_position = 0;
    m_ownsBuffer = true;
    return block;
}

void CMemFile::Close() {
    if (m_ownsBuffer) free(m_buffer);
    m_buffer = nullptr;
    m_bufferSize = m_fileSize = m_position = 0;
    m_ownsBuffer = true;
}

void CMemFile::growTo(size_t bytes) {
    if (bytes <= m_bufferSize) return;
    if (m_growBytes == 0) AfxThrowFileException(CFileException::diskFull, ENOSPC);
    size_t newSize = m_bufferSize;
    while (newSize < bytes) newSize += m_growBytes;
    // An attached block is copied and left to its owner; only an owned one may go to realloc.
    // m_buffer is replaced after the null check, so a failed allocation keeps the old data. With
    // m_growBytes 1024, room for 1024 and 2500 bytes needed, newSize is 3072.
    BYTE* grown = static_cast<BYTE*>(m_ownsBuffer ? realloc(m_buffer, newSize) : malloc(newSize));
    if (!grown) AfxThrowMemoryException();
    if (!m_ownsBuffer && m_buffer) memcpy(grown, m_buffer, m_fileSize);
    m_buffer = grown;
    m_bufferSize = newSize;
    m_ownsBuffer = true;
}

UINT CMemFile::Read(void* buffer, UINT count) {
    const size_t n = m_position < m_fileSize ? std::min<size_t>(count, m_fileSize - m_position) : 0;
    if (n) memcpy(buffer, m_buffer + m_position, n);
    m_position += n;
    return UINT(n);
}

void CMemFile::Write(const void* buffer, UINT count) {
    if (count == 0) return;
    growTo(m_position + count);
    // A Seek past the end leaves a gap that must read as zeros: with 10 bytes of data and position
    // 15, bytes 10 to 14 are cleared.
    if (m_position > m_fileSize) memset(m_buffer + m_fileSize, 0, m_position - m_fileSize);
    memcpy(m_buffer + m_position, buffer, count);
    m_position += count;
    m_fileSize = std::max(m_fileSize, m_position);
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
    const LONGLONG base = from == begin ? 0 : (from == current ? LONGLONG(m_position) : LONGLONG(m_fileSize));
    if (base + offset < 0) AfxThrowFileException(CFileException::badSeek, EINVAL);
    m_position = size_t(base + offset);
    return m_position;
}

void CMemFile::SetLength(ULONGLONG newLength) {
    growTo(size_t(newLength));
    if (newLength > m_fileSize) memset(m_buffer + m_fileSize, 0, size_t(newLength) - m_fileSize);
    m_fileSize = size_t(newLength);
    m_position = std::min(m_position, m_fileSize);
}

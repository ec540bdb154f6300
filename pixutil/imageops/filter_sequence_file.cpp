// Filter sequence files: read and written field by field, little-endian,
// through the utility library's parameter-file dialog.
#include "filter_sequence_engine.h"

#include <pixutil/frame.h>
#include <zylutil/file_io.h>
#include <zylutil/file_layer.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "descriptor_file_name.h"
#include "little_endian.h"
#include "resource.h"

namespace pixutil {
namespace sequence_file {

// Loads and saves a filter sequence as an 8-byte header followed by 20-byte steps.
// SequenceFileDialog fills a file-dialog record with `this` as its data pointer. The library's
// dialog then calls sequenceFileCallback, which casts the pointer back and passes the open handle
// to ReadSequence or WriteSequence. Both return the number of bytes handled or a negative code: -2
// for content that is not accepted, -1 for a failed read, write or allocation. A load replaces the
// steps in memory only after the whole file has been read.
constexpr DWORD kVersion = 1;
constexpr DWORD kIdentifier = 0xFFFFFFFF;
constexpr WORD kRecordVersion = 1;
constexpr LONG kHeaderBytes = 8;
constexpr LONG kStepBytes = 20;
// Two 8-byte doubles and a 4-byte id make 20 bytes, so this holds only while the record is packed;
// padding to 8-byte alignment would make it 24.
static_assert(LONG(sizeof(BMPX_FILTER_RECORD)) == kStepBytes);

// A short read counts as failure, so callers never decode a partly filled buffer.
bool readBytes(int file, BYTE* bytes, LONG count) { return file_hread(file, bytes, count) == count; }

double doubleOf(const BYTE* bytes)
{
    // The integer is assembled byte by byte and its bits are copied with memcpy, which keeps the
    // file format independent of host byte order and avoids an unaligned or aliased access through
    // a double pointer.
    const uint64_t bits = littleEndian(bytes, 8);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void putDouble(BYTE* bytes, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    putLittleEndian(bytes, bits, 8);
}

int CALLBACK sequenceFileCallback(DWORD operation, tagDLGFILEIO* record)
{
    // The cast is valid only because SequenceFileDialog stores a CBmpxFilterSequence pointer in
    // pData.
    auto* sequence = static_cast<CBmpxFilterSequence*>(record->pData);
    if (operation & DLGFIO_READ)
        return record->dwIdentifier == kIdentifier ? sequence->ReadSequence(record->hFile) : -2;
    if (operation & DLGFIO_WRITE)
        return sequence->WriteSequence(record->hFile);
    return 0;
}

}  // namespace sequence_file

int CBmpxFilterSequence::ReadSequence(int file)
{
    BYTE header[sequence_file::kHeaderBytes];
    // The version is read and tested before the count, so a file too short to hold a version gives
    // -2, while one that ends after it gives -1.
    if (!sequence_file::readBytes(file, header, 4) ||
        littleEndian(header, 4) != sequence_file::kVersion)
        return -2;
    if (!sequence_file::readBytes(file, header + 4, 4))
        return -1;
    const DWORD count = DWORD(littleEndian(header + 4, 4));
    // The count is the file's word: checked against the most steps a file
    // may hold and against the bytes it holds before anything is allocated.
    if (count == 0 || count > kMaxFileSteps)
        return -2;
    if (fileGetSize(file) - sequence_file::kHeaderBytes < LONG(count) * sequence_file::kStepBytes)
        return -1;
    // Read aside, so that a file that fails leaves the sequence as it was.
    std::vector<BMPX_FILTER_RECORD> steps;
    // At least kStepsAtOnce entries are allocated even for a short file, so the vector may be
    // longer than the sequence; m_current, not the vector's size, marks the last loaded step.
    if (!allocateSteps(steps, std::max(size_t(count), kStepsAtOnce)))
        return -1;
    for (DWORD i = 0; i < count; ++i) {
        BYTE step[sequence_file::kStepBytes];
        if (!sequence_file::readBytes(file, step, sequence_file::kStepBytes))
            return -1;
        steps[i] = BMPX_FILTER_RECORD{sequence_file::doubleOf(step), sequence_file::doubleOf(step + 8),
                                      DWORD(littleEndian(step + 16, 4))};
    }
    // Nothing can fail from here on. The old steps go into the local vector and are released on
    // return.
    m_steps.swap(steps);
    m_current = int(count) - 1;
    return sequence_file::kHeaderBytes + LONG(count) * sequence_file::kStepBytes;
}

// The open step (not tried yet) is not part of the sequence: loading it
// back could not execute it.
int CBmpxFilterSequence::WriteSequence(int file) const
{
    // m_current is an index, so an executed current step adds one: index 2 writes 3 steps when
    // executed, or 2 when still open. The 3 steps give a return value of 8 + 3 * 20 = 68.
    const int count = m_current + (m_executed ? 1 : 0);
    if (count <= 0)
        return 0;
    BYTE header[sequence_file::kHeaderBytes];
    putLittleEndian(header, sequence_file::kVersion, 4);
    putLittleEndian(header + 4, DWORD(count), 4);
    if (file_hwrite(file, header, sequence_file::kHeaderBytes) != sequence_file::kHeaderBytes)
        return -1;
    for (int i = 0; i < count; ++i) {
        BYTE step[sequence_file::kStepBytes];
        sequence_file::putDouble(step, m_steps[size_t(i)].value1);
        sequence_file::putDouble(step + 8, m_steps[size_t(i)].value2);
        putLittleEndian(step + 16, m_steps[size_t(i)].id, 4);
        if (file_hwrite(file, step, sequence_file::kStepBytes) != sequence_file::kStepBytes)
            return -1;
    }
    return sequence_file::kHeaderBytes + count * sequence_file::kStepBytes;
}

bool CBmpxFilterSequence::SequenceFileDialog(HWND parent, unsigned flags)
{
    tagDLGFILEIO record{};
    record.dwIdentifier = sequence_file::kIdentifier;
    record.wVersion = sequence_file::kRecordVersion;
    record.wFlags = WORD(flags);
    record.pData = this;
    record.pszDefExt = "flt";
    record.pszTitle = bmpxLoadString(IDS_PIX_FILTER_SEQUENCE_FILES);
    setDescriptorFileName(record, m_fileName);
    const int done = dlgDoFileIO(parent, &record, &sequence_file::sequenceFileCallback);
    if (done == DLGFIO_LOADED || done == DLGFIO_SAVED)
        SetFileName(record.szFileName);
    // Only a load gives true; a completed save also updates the file name but returns false, as a
    // cancelled dialog does.
    return done == DLGFIO_LOADED;
}

}  // namespace pixutil

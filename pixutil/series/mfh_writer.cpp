// The writers' base: errors shared with the owner handle, the file
// descriptor work, releasing frames, the adapters between image buffers and
// DIBs, and the zoom settings.
#include "mfh_writer.h"

#include "multi_file_handler.h"

#include <kpx/buffers.h>
#include <kpx/dib.h>
#include <pixutil/frame.h>
#include <zylutil/profile.h>

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// Shared groundwork beneath the concrete format writers. CreateOutputFile and ReopenFile leave a
// descriptor in m_file, and the byte and seek helpers work on it until Close. Failures go through
// SetError, which records them here and in the owner; Finish later reads that combined state to
// decide whether the output stays or is deleted. The two append adapters convert a frame and pass
// it to the virtual append of the other form, so a writer handles one form itself and routes the
// other. The zoom settings are read in the constructor and are stored as one line of text in the
// profile.
constexpr char kSection[] = "MultiFileHandler";
constexpr int kReadBothProfiles = 3;
constexpr int kUserProfile = 1;

constexpr DWORD kDefaultZoomSize = 512;
constexpr DWORD kDefaultZoomInterpolation = 2;

bool fileExists(LPCSTR path) {
    struct stat info;
    return path != nullptr && *path != '\0' && ::stat(path, &info) == 0;
}

} // namespace

CMfhWriter::CMfhWriter(LPCSTR zoomKey) : m_zoomKey(zoomKey) {
    // Qualified because a derived override cannot be reached while the base is being constructed.
    CMfhWriter::LoadZoom();
}

CMfhWriter::~CMfhWriter() {
    if (m_file >= 0) ::close(m_file);
}

void CMfhWriter::Close() {
    if (m_file >= 0) ::close(m_file);
    // With -1 a second Close does nothing, and later reads, writes and seeks end in an error.
    m_file = -1;
}

DWORD CMfhWriter::Finish() {
    Close();
    // Read after Close, so an error recorded by an overriding Close still counts, and before
    // Delete, so a failed removal does not replace the code returned.
    const DWORD error = GetError();
    if (error != MFH_ERROR_NONE) Delete(m_fileName);
    return error;
}

BOOL CMfhWriter::Delete(LPCSTR fileName) {
    Close();
    // A null, empty or missing name counts as success.
    if (!fileExists(fileName)) return TRUE;
    if (::unlink(fileName) == 0) return TRUE;
    SetError(MFH_ERROR_DELETE, fileName);
    return FALSE;
}

DWORD CMfhWriter::SetZoom(DWORD enabled, DWORD size, DWORD interpolation) {
    m_zoomEnabled = enabled;
    m_zoomSize = size;
    m_zoomInterpolation = interpolation;
    return 1;
}

DWORD CMfhWriter::SetZoom() {
    m_zoomEnabled = 0;
    return 1;
}

DWORD CMfhWriter::GetZoom(DWORD* enabled, DWORD* size, DWORD* interpolation) const {
    if (enabled) *enabled = m_zoomEnabled;
    if (size) *size = m_zoomSize;
    if (interpolation) *interpolation = m_zoomInterpolation;
    return 1;
}

BOOL CMfhWriter::SaveZoom() const {
    // The three numbers need at most 11, 10 and 20 characters; with two commas and the terminator
    // that is 44.
    char text[64];
    std::snprintf(text, sizeof text, "%d,%u,%lu", int(m_zoomEnabled), unsigned(m_zoomSize),
                  static_cast<unsigned long>(m_zoomInterpolation));
    return appWriteProfileString(kSection, m_zoomKey, text, kUserProfile);
}

BOOL CMfhWriter::LoadZoom() {
    char text[64] = "";
    appGetProfileString(kSection, m_zoomKey, "", text, sizeof text, kReadBothProfiles);
    int enabled = 0;
    unsigned size = 0;
    unsigned long interpolation = 0;
    // A size of 0 or an unknown interpolation could never be resized to.
    if (std::sscanf(text, "%d , %u , %lu", &enabled, &size, &interpolation) != 3 || size == 0 || interpolation > 2) {
        ResetZoom();
        return FALSE;
    }
    // "1,300,1" turns the zoom on with 300 pixels and interpolation 1, whereas "1,0,1" and
    // "1,300,3" have already gone to the defaults.
    SetZoom(DWORD(enabled), size, DWORD(interpolation));
    return TRUE;
}

void CMfhWriter::ResetZoom() {
    SetZoom(0, kDefaultZoomSize, kDefaultZoomInterpolation);
}

DWORD CMfhWriter::EditZoom(HWND parent) {
    DWORD enabled = m_zoomEnabled, size = m_zoomSize, interpolation = m_zoomInterpolation;
    const DWORD result = RunZoomDialog(parent, &enabled, &size, &interpolation);
    if (result == IDOK) {
        // Must precede SaveZoom, which writes the members and not these locals.
        SetZoom(enabled, size, interpolation);
        SaveZoom();
    }
    return result;
}

DWORD CMfhWriter::SetError(DWORD code, LPCSTR fileName) {
    // An omitted name becomes the writer's own file or, while that is still empty, the owner's.
    if (fileName == nullptr || *fileName == '\0')
        fileName = !m_fileName.IsEmpty() || m_owner == nullptr ? LPCSTR(m_fileName) : m_owner->GetFileName();
    if (m_error == MFH_ERROR_NONE) {
        m_error = code;
        m_errorFileName = fileName;
    }
    if (m_owner) m_owner->SetError(code, fileName);
    return code;
}

DWORD CMfhWriter::GetError() const {
    if (m_error != MFH_ERROR_NONE) return m_error;
    // An error held by the owner alone also stops this writer and makes Finish delete its file.
    return m_owner ? m_owner->GetError() : MFH_ERROR_NONE;
}

BOOL CMfhWriter::CreateOutputFile(LPCSTR fileName) {
    Close();
    // Kept before the open, so ReopenFile has a name to compare with and Finish one to delete.
    m_fileName = fileName;
    m_file = ::open(fileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (m_file < 0) {
        SetError(MFH_ERROR_CREATE, fileName);
        return FALSE;
    }
    return TRUE;
}

BOOL CMfhWriter::ReopenFile(LPCSTR fileName) {
    Close();
    if (fileName == nullptr || strcasecmp(fileName, m_fileName) != 0 || !fileExists(fileName)) {
        SetError(MFH_ERROR_FOREIGN_FILE, fileName);
        return FALSE;
    }
    // Without O_TRUNC the data written so far survives. The position starts at byte 0, so
    // appending needs a seek first.
    m_file = ::open(fileName, O_RDWR | O_CLOEXEC);
    if (m_file < 0) {
        SetError(MFH_ERROR_OPEN, fileName);
        return FALSE;
    }
    return TRUE;
}

BOOL CMfhWriter::WriteBytes(const void* data, DWORD size) {
    const auto* bytes = static_cast<const char*>(data);
    // One write may take only part of the data: of 1000 bytes with 600 accepted, the next round
    // sends the remaining 400. A size of 0 succeeds even with no file open.
    while (size > 0) {
        const ssize_t written = m_file >= 0 ? ::write(m_file, bytes, size) : -1;
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            SetError(MFH_ERROR_WRITE);
            return FALSE;
        }
        bytes += written;
        size -= DWORD(written);
    }
    return TRUE;
}

BOOL CMfhWriter::ReadBytes(void* data, DWORD size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = m_file >= 0 ? ::read(m_file, bytes, size) : -1;
        if (got < 0 && errno == EINTR) continue;
        // 0 is the end of the file, so a request reaching past it fails although part of the data
        // has been filled in.
        if (got <= 0) {
            SetError(MFH_ERROR_READ);
            return FALSE;
        }
        bytes += got;
        size -= DWORD(got);
    }
    return TRUE;
}

long CMfhWriter::SeekTo(long offset) {
    const off_t position = m_file >= 0 ? ::lseek(m_file, offset, SEEK_SET) : -1;
    if (position < 0) SetError(MFH_ERROR_WRITE);
    return long(position);
}

long CMfhWriter::SeekFromEnd(long offset) {
    // An offset of -8 lands eight bytes before the end; 0 yields the file size.
    const off_t position = m_file >= 0 ? ::lseek(m_file, offset, SEEK_END) : -1;
    if (position < 0) SetError(MFH_ERROR_READ);
    return long(position);
}

void CMfhWriter::ReleaseBuffer(WORD* buffer) {
    if (*buffer == 0xFFFF) return;
    if (imgIsVisible(*buffer))
        bmpFree(*buffer);
    else
        imgFree(*buffer);
    *buffer = 0xFFFF;
}

void CMfhWriter::ReleaseDIB(HGLOBAL* dib) {
    if (*dib) GlobalFree(*dib);
    *dib = nullptr;
}

WORD CMfhWriter::BufferFromDIB(HGLOBAL dib) {
    const WORD buffer = imgAlloc(16, 16, 1);
    // Covers two outcomes: the allocation failed and the value is already 0xFFFF, or the
    // conversion worked. A null DIB falls through and frees the new buffer.
    if (buffer == 0xFFFF || (dib != nullptr && bmpFromDIB(buffer, dib, 2))) return buffer;
    imgFree(buffer);
    return 0xFFFF;
}

BOOL CMfhWriter::AppendDIBAsBuffer(HGLOBAL dib, BOOL owns) {
    const WORD buffer = BufferFromDIB(dib);
    // Released before the check, so an owned DIB is not leaked when the conversion fails.
    if (owns) ReleaseDIB(&dib);
    if (buffer == 0xFFFF) {
        SetError(MFH_ERROR_MEMORY);
        return FALSE;
    }
    // TRUE because the buffer was made here, whatever `owns` said about the DIB. A writer using
    // this adapter must not send AppendFB through AppendFBAsDIB, or the two would call each other
    // endlessly.
    return AppendFB(buffer, TRUE);
}

BOOL CMfhWriter::AppendFBAsDIB(WORD buffer, BOOL owns) {
    HGLOBAL dib = bmpToDIB(buffer);
    if (owns) ReleaseBuffer(&buffer);
    if (dib == nullptr) {
        SetError(MFH_ERROR_MEMORY);
        return FALSE;
    }
    return AppendDIB(dib, TRUE);
}

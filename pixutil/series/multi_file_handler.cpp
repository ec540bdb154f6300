// The multi-file handle: its settings and their profile value, the writer
// of its type, opening and closing a sequence file, and its errors.
#include "multi_file_handler.h"

#include "mfh_writer.h"

#include <afx/exception.h>
#include <kpx/buffers.h>
#include <pixutil/frame.h>
#include <zylbase/image_files.h>
#include <zylbase/status.h>
#include <zylutil/profile.h>

#include <cstdio>
#include <new>

namespace {

constexpr char kSection[] = "MultiFileHandler";
constexpr char kOptionsKey[] = "Options";
constexpr int kReadBothProfiles = 3;
constexpr int kUserProfile = 1;

constexpr DWORD kDefaultType = MFH_TYPE_MULTI_TIFF;
constexpr DWORD kDefaultFlags = MFH_COLOR_KEEP;
constexpr DWORD kDefaultAlpha = 100;
constexpr DWORD kDefaultDelay = 10;

// The message of each error code (1 to 13).
constexpr UINT kErrorStrings[] = {0, 518, 517, 515, 516, 513, 514, 521, 522, 523, 508, 524, 525, 526};

// A plain pointer without ownership. The destructor resets it when it still names the handle that
// goes away.
CBmpxMultiFileHandler* g_current = nullptr;

} // namespace

CBmpxMultiFileHandler::CBmpxMultiFileHandler() {
    LoadOptions();
}

// Deletes the writer without calling Finish on it; that step belongs to CloseSaveFile. The working
// frames and the writer may already be gone after a close, which both helpers accept.
CBmpxMultiFileHandler::~CBmpxMultiFileHandler() {
    FreeWorkingFrames();
    DestroyWriter();
    if (m_tiffOptionsPushed) tifPopOptions(0, 0);
    if (g_current == this) g_current = nullptr;
}

CBmpxMultiFileHandler* CBmpxMultiFileHandler::GetCurrent() {
    return g_current;
}

void CBmpxMultiFileHandler::SetCurrent(CBmpxMultiFileHandler* handler) {
    g_current = handler;
}

BOOL mfhReadOptions(LPCSTR text, DWORD* type, DWORD* flags, DWORD* alpha, DWORD* delay) {
    // The numbers go into locals first, so a text that stops after two of them leaves the caller's
    // values alone. A blank in the format matches any run of blanks or none: "2, 32, 100, 10" and
    // "2,32,100,10" read the same.
    unsigned values[4] = {};
    if (std::sscanf(text, "%u , %u , %u , %u", &values[0], &values[1], &values[2], &values[3]) != 4) return FALSE;
    *type = values[0];
    *flags = values[1];
    *alpha = values[2];
    *delay = values[3];
    return TRUE;
}

BOOL mfhReadZoom(LPCSTR text, DWORD* enabled, DWORD* size, DWORD* interpolation) {
    int on = 0;
    unsigned pixels = 0;
    unsigned long kind = 0;
    // A size of 0 or an unknown interpolation could never be resized to.
    if (std::sscanf(text, "%d , %u , %lu", &on, &pixels, &kind) != 3 || pixels == 0 || kind > 2) return FALSE;
    *enabled = DWORD(on);
    *size = pixels;
    *interpolation = DWORD(kind);
    return TRUE;
}

// Sets the four values only and creates no writer; that waits for SetType, which OpenSaveFile
// calls.
void CBmpxMultiFileHandler::LoadOptions() {
    char text[128] = "";
    appGetProfileString(kSection, kOptionsKey, "", text, sizeof text, kReadBothProfiles);
    if (!mfhReadOptions(text, &m_type, &m_flags, &m_alpha, &m_delay)) {
        m_type = kDefaultType;
        m_flags = kDefaultFlags;
        m_alpha = kDefaultAlpha;
        m_delay = kDefaultDelay;
    }
}

void CBmpxMultiFileHandler::SaveOptions() const {
    char text[128];
    // Four numbers of at most ten digits, three separators of two characters and the end mark need
    // 47 bytes, so the text fits.
    std::snprintf(text, sizeof text, "%u, %u, %u, %u", unsigned(m_type), unsigned(m_flags), unsigned(m_alpha),
                  unsigned(m_delay));
    appWriteProfileString(kSection, kOptionsKey, text, kUserProfile);
}

BOOL CBmpxMultiFileHandler::SetType(DWORD type) {
    if ((type & MFH_TYPE_ALL) == 0) return FALSE;
    // The old writer goes first because CreateWriter leaves m_writer as it is for a value that
    // names no single type; the null pointer then makes this return FALSE.
    DestroyWriter();
    m_type = type;
    CreateWriter();
    return m_writer != nullptr;
}

// Expects m_writer to be null already. Exceptions end here: each becomes an error code in the
// handle and a null writer.
void CBmpxMultiFileHandler::CreateWriter() {
    try {
        switch (m_type) {
        case MFH_TYPE_AVI: m_writer = mfhNewAviWriter(); break;
        case MFH_TYPE_GIF: m_writer = mfhNewGifWriter(); break;
        case MFH_TYPE_TIFF_SERIES: m_writer = mfhNewTiffSeriesWriter(); break;
        case MFH_TYPE_MULTI_TIFF: m_writer = mfhNewMultiTiffWriter(); break;
        default: SetError(MFH_ERROR_UNSUPPORTED); return;
        }
    } catch (CException* e) {
        // A CException caught by pointer has to be deleted by its catcher.
        e->Delete();
        m_writer = nullptr;
        SetError(MFH_ERROR_MEMORY);
    } catch (const std::bad_alloc&) {
        m_writer = nullptr;
        SetError(MFH_ERROR_MEMORY);
    } catch (...) {
        m_writer = nullptr;
        SetError(MFH_ERROR_UNSPECIFIED);
    }
    if (m_writer == nullptr) return;
    // The new writer learns its handle and the delay set so far; later changes reach it through
    // SetDelay.
    m_writer->SetOwner(this);
    m_writer->SetDelay(m_delay);
}

void CBmpxMultiFileHandler::DestroyWriter() {
    delete m_writer;
    m_writer = nullptr;
}

void CBmpxMultiFileHandler::SetColorModes(DWORD modes) {
    m_flags = (m_flags & ~DWORD(MFH_COLOR_MODES)) | (modes & MFH_COLOR_MODES);
}

// Keeps the handle and a living writer at the same delay. Without a writer the value is stored and
// passed on by CreateWriter.
DWORD CBmpxMultiFileHandler::SetDelay(DWORD delay) {
    const DWORD previous = m_delay;
    m_delay = delay;
    if (m_writer) m_writer->SetDelay(delay);
    return previous;
}

DWORD CBmpxMultiFileHandler::SetAlpha(DWORD alpha) {
    const DWORD previous = m_alpha;
    // Stored as given, even out of range: 250 is what GetAlpha returns, while BlendAlpha treats it
    // as 100.
    m_alpha = alpha;
    return previous;
}

DWORD CBmpxMultiFileHandler::BlendAlpha() const {
    // The result lies in 1 to 100, so OpenSaveFile can also divide by it when alpha is 0.
    return m_alpha >= 1 && m_alpha < 100 ? m_alpha : 100;
}

DWORD CBmpxMultiFileHandler::SetEnableViewport(BOOL on) {
    const DWORD previous = (m_flags & MFH_VIEWPORT_ENABLED) ? 1 : 0;
    m_flags = on ? (m_flags | MFH_VIEWPORT_ENABLED) : (m_flags & ~DWORD(MFH_VIEWPORT_ENABLED));
    return previous;
}

DWORD CBmpxMultiFileHandler::SetEnableEditViewport(BOOL on) {
    const DWORD previous = (m_flags & MFH_VIEWPORT_EDITABLE) ? 1 : 0;
    // Editing needs the viewport, so switching it on enables both. Switching it off clears the
    // edit bit alone and leaves the viewport enabled.
    m_flags = on ? (m_flags | MFH_VIEWPORT_EDITABLE | MFH_VIEWPORT_ENABLED) : (m_flags & ~DWORD(MFH_VIEWPORT_EDITABLE));
    return previous;
}

DWORD CBmpxMultiFileHandler::SetViewport(DWORD enabled, DWORD size, DWORD interpolation) {
    // The zoom lives in the writer, so a type must have been set before, and the viewport must be
    // switched on.
    if (m_writer == nullptr || !(m_flags & MFH_VIEWPORT_ENABLED)) return 0;
    return m_writer->SetZoom(enabled, size, interpolation);
}

DWORD CBmpxMultiFileHandler::GetViewport(DWORD* enabled, DWORD* size, DWORD* interpolation) const {
    if (m_writer == nullptr) return 0;
    m_writer->GetZoom(enabled, size, interpolation);
    return 1;
}

DWORD CBmpxMultiFileHandler::SetProprietarySaveOptions(int optionId, LPCSTR name, DWORD value) {
    if (optionId != 14 || m_tiffOptionsPushed) return 0;
    // Only a set that was really pushed may be popped by the destructor:
    // popping another would drop the options of whoever pushed before.
    const BOOL pushed = tifPushAndSetOptions(name, value);
    // From here on further calls return 0, so at most one set is pushed for each handle and the
    // destructor's single pop matches it.
    m_tiffOptionsPushed = pushed ? 1 : 0;
    return DWORD(pushed);
}

// Prepares a save in a fixed order: type and writer from the extension, frame count, then colour
// and compression flags, and last the check that they fit together. Frames follow through AppendFB
// or AppendDIB, and CloseSaveFile ends the save.
BOOL CBmpxMultiFileHandler::OpenSaveFile(LPCSTR path, DWORD expectedFrames, DWORD flags) {
    const DWORD type = path ? mfhTypeOfFileName(path, MFH_TYPE_ALL) : 0;
    if (type == 0) return FALSE;
    SetType(type);
    m_fileName = path;
    m_framesWritten = 0;
    // Blending turns each image after the first into several frames. With alpha 25 and 5 images
    // the count is (100 / 25) × 4 + 1 = 17; with alpha 100 it stays 5.
    if (expectedFrames == MFH_UNKNOWN_COUNT)
        m_expectedFrames = MFH_UNKNOWN_COUNT;
    else
        m_expectedFrames = expectedFrames == 0 ? 0 : (100 / BlendAlpha()) * (expectedFrames - 1) + 1;
    m_progress = flags & MFH_PROGRESS;
    if (flags & MFH_COLOR_MODES) SetColorModes(flags);
    if (type == MFH_TYPE_MULTI_TIFF || type == MFH_TYPE_TIFF_SERIES) {
        // A compression in `flags` replaces the handle's; otherwise the handle's own is kept, and
        // if it has none the current TIFF setting fills in.
        if (flags & MFH_TIFF_COMPRESSION)
            m_flags = (m_flags & ~DWORD(MFH_TIFF_COMPRESSION)) | (flags & MFH_TIFF_COMPRESSION);
        else if (!(m_flags & MFH_TIFF_COMPRESSION))
            m_flags |= tifConvertToMfhCompressionFlag(0xFFFFFFFF);
    }
    // Must come after the merging above, since the offer depends on the final compression. A TIFF
    // with JPEG offers RGB and grey, so a handle still at MFH_COLOR_KEEP is refused here.
    const DWORD offered = mfhGetAvailableColorModes(type, mfhConvertToTiffCompressionFlag(m_flags));
    if ((offered & m_flags & MFH_COLOR_MODES) == 0) {
        SetError(MFH_ERROR_ARGUMENT, path);
        return FALSE;
    }
    if (flags & MFH_AVI_RLE) m_flags |= MFH_AVI_RLE;
    return TRUE;
}

DWORD CBmpxMultiFileHandler::CloseSaveFile(BOOL report) {
    FreeWorkingFrames();
    if (m_writer) {
        // Finish needs the living writer, and the error is reported after it so that one recorded
        // while finishing is shown and returned too.
        m_writer->Finish();
        DestroyWriter();
    }
    statusEndProgress();
    statusSetText("");
    if (report) ReportError();
    return m_error;
}

void CBmpxMultiFileHandler::Release(WORD buffer, BOOL owns) {
    // Works on its own copy of the handle: the caller's variable keeps the old value and must not
    // be used again once an owned frame is released.
    if (owns) CMfhWriter::ReleaseBuffer(&buffer);
}

void CBmpxMultiFileHandler::Release(HGLOBAL dib, BOOL owns) {
    if (owns) CMfhWriter::ReleaseDIB(&dib);
}

// Resetting each handle to its "none" value allows a second call and makes the next save start
// blending with its own first image.
void CBmpxMultiFileHandler::FreeWorkingFrames() {
    for (WORD* frame : {&m_previousFrame, &m_blendFrame}) {
        if (*frame != 0xFFFF) imgFree(*frame);
        *frame = 0xFFFF;
    }
    for (HGLOBAL* dib : {&m_previousDIB, &m_blendDIB}) {
        if (*dib) GlobalFree(*dib);
        *dib = nullptr;
    }
}

DWORD CBmpxMultiFileHandler::SetError(DWORD code, LPCSTR fileName) {
    // Later errors are often results of the first one, so the first is kept. The return value is
    // the code passed in, recorded or not.
    if (m_error == MFH_ERROR_NONE && code != MFH_ERROR_NONE) {
        m_error = code;
        m_errorFileName = fileName && *fileName ? fileName : LPCSTR(m_fileName);
    }
    return code;
}

void CBmpxMultiFileHandler::ReportError() const {
    // The table is indexed by the code; one beyond its end shows nothing.
    if (m_error == MFH_ERROR_NONE || m_error >= sizeof kErrorStrings / sizeof kErrorStrings[0]) return;
    bmpxFormatErrorMessage(kErrorStrings[m_error], DWORD_PTR(LPCSTR(m_errorFileName)), BMPX_NO_LINE, 0);
}

void CBmpxMultiFileHandler::ShowProgress() const {
    if (!m_progress) return;
    char text[128];
    // The bar gets the frames finished, the text the one in work: with 4 of 17 written, the bar
    // stands at 4 and the text ends in "5/17".
    const unsigned frame = unsigned(m_framesWritten + 1);
    if (m_expectedFrames != MFH_UNKNOWN_COUNT) {
        statusSetProgress(m_framesWritten, m_expectedFrames);
        std::snprintf(text, sizeof text, "%s: %u/%u", bmpxLoadString(520), frame, unsigned(m_expectedFrames));
    } else {
        std::snprintf(text, sizeof text, "%s: %u", bmpxLoadString(520), frame);
    }
    statusSetText(text);
}

// The load handler: which file, what it holds, and loading one of its frames.
#include "pixutil/multi_load.h"

#include <kpx/buffers.h>
#include <kpx/stacks.h>
#include <wem_modules.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_files.h>
#include <zylutil/system.h>

#include <strings.h>

#include <cstring>

#include "frame_append.h"
#include "library.h"
#include "scoped_buffer.h"

namespace multi_load_local {

constexpr int kNoStream = -1;
constexpr DWORD kPagePropertyOfFrame = 1;  // the page a frame came from (LONG)

// The result points into `path` and lives no longer than it. A dot in a folder name does not
// count: "/a.b/scan" gives "", "/a.b/scan.1.gif" gives "gif".
LPCSTR extensionOf(LPCSTR path) {
    const char* dot = std::strrchr(path, '.');
    const char* slash = std::strrchr(path, '/');
    return dot && (!slash || dot > slash) ? dot + 1 : "";
}

}  // namespace multi_load_local

using namespace multi_load_local;

CBmpxMultiLoadHandler::CBmpxMultiLoadHandler() { InitData(); }

CBmpxMultiLoadHandler::~CBmpxMultiLoadHandler() {
    CloseZylFileDLL();
    FreePageInfos();
}

// Overwrites the pointers without freeing anything, so it suits only a handler that holds no
// module and no page table.
void CBmpxMultiLoadHandler::InitData() {
    m_zylfile = nullptr;
    m_cvtLoadImageEx = nullptr;
    m_cvtGetFileInfo = nullptr;
    m_stream = kNoStream;
    m_streamInformation = 0;
    m_pageInfos = nullptr;
    m_pageCount = 0;
    m_path[0] = '\0';
    m_classification = {};
    m_classification.dwSize = sizeof m_classification;
}

// The old file is dropped before the new one is checked, so a failure leaves the handler without a
// file. A null path just clears it and counts as success. `path` must not point into m_path, which
// is emptied first.
int CBmpxMultiLoadHandler::SetFilePath(LPCSTR path, int stream, DWORD information) {
    m_path[0] = '\0';
    m_streamInformation = 0;
    m_stream = kNoStream;
    FreePageInfos();
    m_classification = {};
    m_classification.dwSize = sizeof m_classification;
    if (path == nullptr) return 1;
    // A path as long as the array is refused too, as the terminating zero needs a place.
    if (std::strlen(path) >= sizeof m_path) return 0;
    if (stream == kNoStream) {
        // Only a plain file must exist under its path; with a stream the path is stored unchecked.
        if (path[0] == '\0' || !sysExistsFile(path, 0)) return 0;
    } else {
        m_stream = stream;
        m_streamInformation = information;
    }
    std::strcpy(m_path, path);
    // Classifying reads m_path and m_stream, so both are set by now.
    if (ClassifyFile(1)) return 1;
    // Undoes the assignments above. The null path returns early, so the recursion ends after one
    // level.
    SetFilePath(nullptr, kNoStream, 0);
    return 0;
}

// The buffer must have room for the longest path m_path can hold; no length is checked.
int CBmpxMultiLoadHandler::GetFilePath(LPSTR buffer) const {
    if (buffer == nullptr) return 0;
    std::strcpy(buffer, m_path);
    return 1;
}

LPCSTR CBmpxMultiLoadHandler::GetFilePathPtr() const { return m_path; }

int CBmpxMultiLoadHandler::FileIsSpecified(DWORD check) const {
    if (FileIsTIFFStream()) return 1;
    return m_path[0] != '\0' && sysExistsFile(m_path, check) ? 1 : 0;
}

int CBmpxMultiLoadHandler::FileIsTIFFStream() const { return m_stream != kNoStream ? 1 : 0; }

// Decided by opening the file, not by its extension, unlike FileIsGIF.
int CBmpxMultiLoadHandler::FileIsTIFF() const {
    if (FileIsTIFFStream()) return tifIsValidFile(m_stream) ? 1 : 0;
    const int stream = tifOpenReadFile(m_path);
    if (stream == kNoStream) return 0;
    tifCloseReadFile(stream);
    return 1;
}

int CBmpxMultiLoadHandler::FileIsGIF() const { return strcasecmp(extensionOf(m_path), "gif") == 0 ? 1 : 0; }

// The result is kept until SetFilePath, but the file's existence is tested on each call. A kept
// result without a page table is not enough when pages are asked for; the file is then classified
// again.
int CBmpxMultiLoadHandler::ClassifyFile(int needPages) {
    if (!FileIsSpecified(0)) return 0;
    if (m_classification.dwKind != 0 && !(needPages && m_pageInfos == nullptr)) return 1;
    FreePageInfos();
    tagMUTLCLASSIFY record{};
    record.dwSize = sizeof record;
    const BOOL classified = FileIsTIFFStream()
                                ? tifClassifyFile(m_stream, &record, MUTL_CLASSIFY_KIND | MUTL_CLASSIFY_PAGES)
                                : mutlClassifyFile(m_path, &record);
    if (!classified) return 0;
    // The page table now belongs to the handler. The record's pointer is cleared before the copy
    // so that m_classification holds no second pointer to a table FreePageInfos will free.
    m_pageInfos = record.pDimensions;
    m_pageCount = m_pageInfos ? record.dwPages : 0;
    record.pDimensions = nullptr;
    m_classification = record;
    return !needPages || m_pageInfos ? 1 : 0;
}

void CBmpxMultiLoadHandler::FreePageInfos() {
    mutlFreeDimensionInfos(m_pageInfos);
    m_pageInfos = nullptr;
    m_pageCount = 0;
}

// `index` counts from 0: of 5 pages, 4 is the last and 5 is refused.
int CBmpxMultiLoadHandler::LoadFrameToFB(WORD buffer, DWORD index, int append) {
    if (!ClassifyFile(1) || index >= m_pageCount) return 0;
    if (!append && bmpGetType(buffer) == KPX_TYPE_EMPTY) {
        // An empty buffer is loaded directly (a scratch buffer would be
        // given its very number); a failed load leaves it empty.
        if (!LoadFrameByKind(buffer, index)) {
            // A failed load may have allocated the buffer already.
            if (bmpGetType(buffer) != KPX_TYPE_EMPTY) imgFree(buffer);
            return 0;
        }
    } else {
        // Loaded apart first, so that a failed load leaves the caller's buffer as it was.
        pixutil::ScopedBuffer loaded(16, 16, 1);
        if (loaded.buffer() == KPX_NO_BUFFER || !LoadFrameByKind(loaded.buffer(), index)) return 0;
        if (append ? !pixutil::appendImageAsFrame(loaded.buffer(), buffer) : !imgCopy(loaded.buffer(), buffer))
            return 0;
    }
    const LONG page = LONG(index);
    // Marks the buffer's current frame with the page it came from, counted from 0.
    bmpSetFrameProp(buffer, bmpGetFrame(buffer), kPagePropertyOfFrame, &page);
    return 1;
}

// The order matters: an open stream goes first and is read without m_path, stacks are recognised
// by their classified kind, TIFF files by opening them, and zylfile.dll gets whatever remains.
int CBmpxMultiLoadHandler::LoadFrameByKind(WORD buffer, DWORD index) {
    if (FileIsTIFFStream()) return tifLoadStreamPage(m_stream, buffer, int(index)) ? 1 : 0;
    if (m_classification.dwKind == MUTL_KIND_STACK) return isfLoadImageStackItem(buffer, m_path, int(index), 0) ? 1 : 0;
    if (FileIsTIFF()) return mtifLoadImage(buffer, m_path, int(index)) ? 1 : 0;
    if (!OpenZylFileDLL()) return 0;
    // Zero means success here, unlike the loaders above.
    return m_cvtLoadImageEx(buffer, 0, m_path, nullptr, 0, int(index), nullptr, 0) == 0 ? 1 : 0;
}

int CBmpxMultiLoadHandler::OpenZylFileDLL() {
    if (m_zylfile) return 1;
    m_zylfile = WEM_Register(pixutil::moduleInstance(), "zylfile.dll", 2, "cvtLoadImageEx", &m_cvtLoadImageEx,
                             "cvtGetFileInfo", &m_cvtGetFileInfo);
    return m_zylfile && m_cvtLoadImageEx && m_cvtGetFileInfo ? 1 : 0;
}

// The function pointers lead into the module, so they are cleared along with it.
void CBmpxMultiLoadHandler::CloseZylFileDLL() {
    if (m_zylfile) FreeLibrary(m_zylfile);
    m_zylfile = nullptr;
    m_cvtLoadImageEx = nullptr;
    m_cvtGetFileInfo = nullptr;
}

// The files of image rows: which file shows an image, reading it into a
// picture, and writing its thumbnail.
#include "image_database_host.h"
#include "image_storage.h"
#include "picture_blocks.h"
#include "rep_util.h"
#include "report_database.h"
#include "report_errors.h"
#include "report_module.h"

#include <kpx/buffers.h>
#include <kpx/dib.h>
#include <zylbase/image_files.h>
#include <zylbase/status.h>
#include <zylutil/system.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kNoPicture = 1010;
constexpr int kImageLoadFailed = 1070;
// Cancel of the question about a missing file: a stop without a message.
constexpr int kImageCancelledSilently = 0x8423;

// The JPEG quality of thumbnails (1 to 100).
constexpr int kThumbnailQuality = 75;

constexpr UINT kStrImageMissing = 2505;
constexpr UINT kStrImageUnreadable = 2532;

// The folder of a path up to and with its last separator.
std::string imageFolderWithSeparator(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// The whole file can be read: it opens and every byte comes. Only plain
// files count (a stored path may name a pipe or a device, which would
// never end).
void checkImageReadable(LPCSTR path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) repThrowError(1031, 5000525, "The file %s cannot be opened.", path);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        repThrowError(1031, 5000526, "The file %s is not a plain file.", path);
    }
    if (uint64_t(st.st_size) > 0xFFFFFFFFull) {
        ::close(fd);
        repThrowError(1008, 5000527, "The file %s is too large.", path);
    }
    char chunk[65536];
    uint64_t total = 0;
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            repThrowError(1033, 5000528, "The file %s cannot be read.", path);
        }
        if (got == 0) break;
        total += uint64_t(got);
    }
    if (::close(fd) != 0) repThrowError(1034, 5000530, "The file %s cannot be closed.", path);
    if (total < uint64_t(st.st_size)) repThrowError(1033, 5000529, "The file %s cannot be read.", path);
}

// A scratch image buffer of the engine, given back however the load ends.
struct ScratchImageBuffer {
    WORD number = imgAlloc(16, 16, 1);
    ~ScratchImageBuffer() {
        if (number != 0xFFFF) imgFree(number);
    }
};

// Writes the block to the file through a fresh file beside it that takes
// the name only when complete (an existing file or link of that name is
// replaced, never written through).
void writeWholeThumbnail(const std::string& path, const void* data, size_t size) {
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) repThrowError(1031, 5000507, "The file %s cannot be created.", path.c_str());
    size_t written = 0;
    while (written < size) {
        const ssize_t put = ::write(fd, static_cast<const char*>(data) + written, size - written);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        written += size_t(put);
    }
    ::fchmod(fd, 0644);
    const bool closed = ::close(fd) == 0;
    if (written < size) {
        ::unlink(temp.c_str());
        repThrowError(1032, 5000508, "The file %s could not be written whole.", path.c_str());
    }
    if (!closed || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        repThrowError(1034, 5000504, "The file %s could not be closed.", path.c_str());
    }
}

// A global memory block, locked while the object lives and then freed.
struct LockedThumbnailBlock {
    explicit LockedThumbnailBlock(HGLOBAL block) : handle(block), data(block ? GlobalLock(block) : nullptr) {}
    ~LockedThumbnailBlock() {
        if (data) GlobalUnlock(handle);
        if (handle) GlobalFree(handle);
    }
    HGLOBAL handle;
    void* data;
};

}  // namespace

// The report's own copy or thumbnail of an image, in the sub-folder of the
// companion folder: the stored name counts only when it is a name that the
// row's id gives, "R-<report id>-<kind><10 digits>" with at most one
// extension (a report made from a page template keeps the template's
// report id in the names of the images it took over); empty otherwise.
std::string CZylReportDatabase::ownImagePath(LPCSTR folder, LPCSTR kind, LONG imageId, const std::string& stored) {
    if (m_filesFolder.empty()) return std::string();
    char tail[32];
    std::snprintf(tail, sizeof tail, "-%s%010lu", kind, static_cast<unsigned long>(ULONG(imageId)));
    const std::string name = repLastPathPart(stored);
    const size_t dot = name.find('.');
    const std::string stem = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    const bool plainExtension =
        extension.empty() || (extension.size() > 1 && extension.find('.', 1) == std::string::npos);
    const size_t tailLength = std::strlen(tail);
    const bool ownName = stem.size() > 2 + tailLength && stem.rfind("R-", 0) == 0 &&
                         stem.compare(stem.size() - tailLength, tailLength, tail) == 0;
    if (!ownName || !plainExtension) return std::string();
    return CRepUtil::JoinPath(CRepUtil::JoinPath(m_filesFolder, folder), name.c_str());
}

int CZylReportDatabase::GetImageFile(std::string* path, LONG imageId, UINT thumbnail) {
    if (!path) repThrowError(1001, 5000841);
    if (imageId == kRepNoId) repThrowError(1073, 5000842);
    findImageRow(imageId, 5000843, 5000844);
    if (thumbnail) {
        const std::string stored = repReadTextField(m_images, "ThumbnailPath", MAX_PATH, 5000846);
        if (stored.empty()) repThrowError(kRepImageRowMissing, 5000847);
        *path = ownImagePath("Thumbnails", "thu", imageId, stored);
        if (path->empty())
            repThrowError(kRepImageRowMissing, 5000847, "The thumbnail of image %ld is not the report's own.",
                          long(imageId));
        return 0;
    }
    const LONG linkId = repReadLongField(m_images, "DatabaseLinkID", kRepNoId, 5000845);
    const int linkType = repReadLongField(m_images, "LinkType", 0, 5000848);
    const std::string stored = repReadTextField(m_images, "ImagePath", MAX_PATH, 5000846);
    if (linkId == kRepNoId) {
        if (stored.empty()) repThrowError(kRepImageRowMissing, 5000847);
        if (linkType == kRepLinkFile) {
            *path = stored;
            return 0;
        }
        if (linkType != kRepLinkCopy) repThrowError(kRepImageRowMissing, 5000847);
        *path = ownImagePath("Images", "img", imageId, stored);
        if (path->empty())
            repThrowError(kRepImageRowMissing, 5000847, "The copy of image %ld is not the report's own.",
                          long(imageId));
        return 0;
    }
    std::string recordImage;
    GetLinkedImagePath(&recordImage, linkId);
    if (linkType != kRepLinkRecordFile) {
        *path = recordImage;
        return 0;
    }
    // The record's files lie in the folder "d<record id>" beside its image;
    // only the stored file name counts, and it must stay in that folder.
    LONG recordId = kRepNoId;
    ReadDatabaseLink(linkId, &recordId, nullptr, nullptr);
    const std::string name = repLastPathPart(stored);
    if (name.empty() || name == "." || name == "..")
        repThrowError(kRepImageRowMissing, 5000847, "The stored file name of image %ld is not valid.", long(imageId));
    char folder[16];
    std::snprintf(folder, sizeof folder, "d%08d", int(recordId));
    *path = imageFolderWithSeparator(recordImage) + folder + "/" + name;
    return 0;
}

int CZylReportDatabase::ReadImage(HGLOBAL* picture, LONG imageId, LPCSTR path) {
    if (!picture) repThrowError(1001, 5000481);
    if (*picture) repThrowError(1001, 5000482);
    const LONG frame = GetImageFrame(imageId);
    try {
        readImageFile(picture, path, frame);
    } catch (CException* e) {
        if (repErrorNumber(e) != kNoPicture) throw;
        e->Delete();
        char text[MAX_PATH + 200];
        std::snprintf(text, sizeof text, repLoadString(kStrImageUnreadable), path);
        repMessageBox(0, text, MB_OK | MB_ICONSTOP, IDOK);
    }
    return 0;
}

void CZylReportDatabase::readImageFile(HGLOBAL* picture, LPCSTR path, LONG frame) {
    if (!picture) repThrowError(1001, 5000521);
    if (*picture) repThrowError(1001, 5000522);
    if (!path || !*path) repThrowError(1001, 5000523);
    if (!sysExistsFile(path, 1)) {
        char text[MAX_PATH + 200];
        std::snprintf(text, sizeof text, repLoadString(kStrImageMissing), path);
        if (repMessageBox(0, text, MB_OKCANCEL | MB_ICONSTOP | MB_DEFBUTTON2, IDCANCEL) != IDOK)
            repThrowError(kImageCancelledSilently, 5000524, "");
        return;
    }
    checkImageReadable(path);
    ScratchImageBuffer scratch;
    if (scratch.number == 0xFFFF) repThrowError(1001, 5000531);
    const BOOL menu = menuEnableFileMenu(FALSE);
    const BOOL loaded = mtifGetIFDCount(path) >= 2 ? mtifLoadImage(scratch.number, path, frame < 0 ? 0 : int(frame))
                                                   : imgLoad(scratch.number, path);
    menuEnableFileMenu(menu);
    if (!loaded) repThrowError(kImageLoadFailed, 5000532, "The image %s could not be loaded.", path);
    *picture = bmpToDIBHandleRaw(scratch.number, 0);
    if (!*picture) repThrowError(kNoPicture, 5000533);
}

int CZylReportDatabase::WriteThumbnail(HGLOBAL picture, LONG imageId) {
    if (!picture) repThrowError(1001, 5000461);
    if (imageId == kRepNoId) repThrowError(1001, 5000462);
    findImageRow(imageId, 5000603, 5000604);
    if (m_filesFolder.empty()) repThrowError(1001, 5000602);
    const std::string folder = CRepUtil::JoinPath(m_filesFolder, "Thumbnails");
    const std::string name = ownImageFileName("thu", imageId, ".jpg");
    const std::string path = CRepUtil::JoinPath(folder, name.c_str());
    // The file is complete before the row names it. A picture larger than
    // a thumbnail is reduced first.
    HGLOBAL reduced = nullptr;
    if (const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(picture))) {
        const bool larger =
            header->biWidth > kReducedPictureWidth || std::abs(header->biHeight) > kReducedPictureHeight;
        GlobalUnlock(picture);
        if (larger && !(reduced = repReduceDIB(picture)))
            repThrowError(1009, 5000503, "The thumbnail could not be reduced.");
    }
    LockedThumbnailBlock jpeg(repCompressFromDIB(reduced ? reduced : picture, FALSE, kThumbnailQuality));
    if (reduced) GlobalFree(reduced);
    if (!jpeg.handle) repThrowError(1009, 5000503, "The thumbnail could not be compressed.");
    const SIZE_T size = GlobalSize(jpeg.handle);
    if (size == 0) repThrowError(1001, 5000504);
    if (!jpeg.data) repThrowError(1002, 5000505);
    if (!CRepUtil::CreateFolderPath(folder))
        repThrowError(1030, 5000506, "The folder %s cannot be created.", folder.c_str());
    writeWholeThumbnail(path, jpeg.data, size);
    findImageRow(imageId, 5000603, 5000604);
    if (dbEditRec(m_images) != 0 || dbSetField(m_images, "ThumbnailFile", name.c_str()) != 0 ||
        dbUpdateRec(m_images) != 0) {
        dbCancelUpdate(m_images);
        repThrowDatabaseError(5000605);
    }
    if (dbEditRec(m_images) != 0 || dbSetField(m_images, "ThumbnailPath", path.c_str()) != 0 ||
        dbUpdateRec(m_images) != 0) {
        dbCancelUpdate(m_images);
        repThrowDatabaseError(5000606);
    }
    return 0;
}

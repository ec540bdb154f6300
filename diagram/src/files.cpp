// Saving and loading diagram files, and the picture exports.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <chart/chart.h>
#include <zylmain/documents.h>
#include <zylutil/paths.h>

#include "../res/resource.h"
#include "data.h"
#include "file_format.h"
#include "objects.h"
#include "record.h"

namespace dgm {
namespace {

// A complete new file replaces an old one only once it is written: the
// bytes go to a temporary file in the same folder, which is renamed over
// the target.
bool writeWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
    const size_t slash = path.find_last_of('/');
    std::string pattern = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + ".dgmXXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) return false;
    // The new file gets the old one's permissions, or those a new file gets.
    struct stat old {};
    mode_t mode;
    if (::stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        mode = ::umask(0);
        ::umask(mode);
        mode = 0666 & ~mode;
    }
    ::fchmod(fd, mode);
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) break;
        written += size_t(n);
    }
    const bool complete = written == bytes.size() && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!complete || !closed || std::rename(name.data(), path.c_str()) != 0) {
        std::remove(name.data());
        return false;
    }
    return true;
}

// A load that the caller asked to be quiet (bit 0 of the core's load
// context, set by those who open a diagram only to read it) tells the user
// nothing: a refused file simply gives no window, an old one is read.
bool quietLoad() {
    const tagDOCLOADCONTEXT* context = docLoadGetContext();
    return context && (context->dwFlags & 1) != 0;
}

bool readWhole(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void destroyWindow(HWND window) {
    if (HWND client = GetParent(window))
        SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
    if (IsWindow(window)) DestroyWindow(window);
}

// The file's contents into the new window's record; false ends the load.
bool takeFile(Record& r, const DiagramFile& file) {
    if (!dgmDataDim(file.sets, file.points)) return false;
    r.amplitudes = file.amplitudes;
    if (file.version == 1) return true;
    r.xs = file.xs;
    r.settings = file.settings;
    for (const FileObject& o : file.objects) {
        const WORD id = dgoCreate(o.kind, o.x, o.y);
        DiagramObject* object = id ? findObject(r, id) : nullptr;
        if (!object || !object->attributes) return false;
        object->id = o.id;
        object->kind = o.kind;
        TextAttributes& a = *object->attributes;
        a.fontKind = o.fontKind;
        a.size = o.size;
        a.alignment = o.alignment;
        a.hasText = o.hasText;
        a.text = o.text;
        r.lastObjectId = std::max(r.lastObjectId, o.id);
    }
    r.fixedObjects = 3;
    if (!file.colours.empty()) r.colours = file.colours;
    return true;
}

}  // namespace

}  // namespace dgm

namespace dgm {
extern "C" {

DWORD dgmSaveFile(HWND window, LPCSTR path) {
    Record* r = recordOf(window);
    if (!r || !path || !*path) return 0;
    char extension[32] = "";
    sysSplitPathEx(path, nullptr, 0, nullptr, 0, extension, sizeof extension);
    const std::string kind = lower(extension);
    bool saved = false;
    if (kind == ".bmp" || kind == ".wmf") {
        saved = selectGraph(*r) &&
                chartExport(nullptr, kind == ".bmp" ? CHART_EXPORT_BMP : CHART_EXPORT_WMF, 0, path) == 0;
    } else {
        std::vector<uint8_t> bytes;
        saved = writeDiagramFile(*r, bytes) && writeWhole(path, bytes);
    }
    if (!saved) return 0;
    r->path.assign(path, std::min<size_t>(std::strlen(path), 259));
    SetWindowText(window, r->path.c_str());
    r->modified = 0;
    r->named = 1;
    return 1;
}

HWND dgmLoadFile(LPCSTR path) {
    if (!path || !dgmCheckServer()) return nullptr;
    char name[260] = "";
    sysSplitPathEx(path, nullptr, 0, name, sizeof name, nullptr, 0);
    HWND window = dgmCreateWindow(name);
    Record* r = recordOf(window);
    if (!r) return nullptr;
    r->path.assign(path, std::min<size_t>(std::strlen(path), 259));
    r->named = 1;

    std::vector<uint8_t> bytes;
    if (!readWhole(path, bytes)) {
        destroyWindow(window);
        return nullptr;
    }
    WORD version = 0;
    FileStatus status = readFileHeader(bytes.data(), bytes.size(), version);
    if (status == FileStatus::Ok && version == 1 && !quietLoad() &&
        message(window, IDS_OLD_FORMAT, nullptr, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) {
        destroyWindow(window);
        return nullptr;
    }
    DiagramFile file;
    if (status == FileStatus::Ok) status = readDiagramFile(bytes.data(), bytes.size(), file);
    if (status == FileStatus::Ok && !takeFile(*r, file)) status = FileStatus::Damaged;
    if (status != FileStatus::Ok) {
        if (!quietLoad())
            message(window, status == FileStatus::UnknownVersion ? IDS_CANNOT_CONVERT : IDS_INVALID_FILE, nullptr,
                    MB_OK | MB_ICONSTOP);
        destroyWindow(window);
        return nullptr;
    }
    r->modified = 0;
    r->arrangePending = 0;
    dgmShow();
    return window;
}

}  // extern "C"
}  // namespace dgm

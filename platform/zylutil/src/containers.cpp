// Containers over the structured storage of the com library: a handle
// holds either a writer (ctrOpenCreate) with the current storage's path and
// the root's two property sets, written out at ctrClose, or a reader
// (ctrOpen) with the place of the entry walk. Extraction writes only below
// the target folder: every name of the extracted tree must be a plain file
// name, checked before anything is written, and files and folders are made
// relative to the opened target folder without following links.
#include "zylutil/containers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "com/compound_file.h"

struct tagCONTAINER {
    std::unique_ptr<compound::Writer> writer;
    std::vector<int> storages{compound::kRoot};  // the current storage last
    propset::PropertySet summary, documentSummary;

    std::unique_ptr<compound::Reader> reader;
    size_t nextEntry = 0;
};

namespace {

// Deeper trees are refused rather than extracted.
constexpr int kMostDepth = 64;
constexpr size_t kMostNameBytes = 255;

// A path as the system takes it: stored paths may separate with "\".
std::string NativePath(LPCSTR path) {
    std::string native = path ? path : "";
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name that can only name a file of the folder it is made in.
bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.size() > kMostNameBytes) return false;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '/' || c == '\\' || c == ':') return false;
    }
    return true;
}

// Whether every name below the storage (and its own) is plain.
bool IsPlainTree(const compound::Reader& reader, int storage, int depth) {
    if (depth > kMostDepth || !IsPlainFileName(reader.EntryAt(storage).name)) return false;
    for (const int child : reader.Children(storage)) {
        if (reader.EntryAt(child).storage ? !IsPlainTree(reader, child, depth + 1)
                                          : !IsPlainFileName(reader.EntryAt(child).name))
            return false;
    }
    return true;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n, size -= size_t(n);
    }
    return true;
}

// The stream as the file of its name in the opened folder. A file or link
// of that name is replaced, never written through: the new file is made
// afresh.
bool ExtractStream(const compound::Reader& reader, int stream, int folder) {
    const std::string& name = reader.EntryAt(stream).name;
    if (::unlinkat(folder, name.c_str(), 0) != 0 && errno != ENOENT) return false;
    Descriptor file(::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file.get() < 0) return false;
    const bool ok = reader.ReadStream(stream, [&](const uint8_t* data, size_t size) {
        return WriteAll(file.get(), data, size);
    }) && ::close(file.release()) == 0;
    if (!ok) ::unlinkat(folder, name.c_str(), 0);
    return ok;
}

// The storage as the folder of its name in the opened folder, its tree in it.
bool ExtractStorage(const compound::Reader& reader, int storage, int folder) {
    const char* name = reader.EntryAt(storage).name.c_str();
    if (::mkdirat(folder, name, 0777) != 0 && errno != EEXIST) return false;
    Descriptor made(::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (made.get() < 0) return false;
    for (const int child : reader.Children(storage)) {
        const bool ok = reader.EntryAt(child).storage ? ExtractStorage(reader, child, made.get())
                                                      : ExtractStream(reader, child, made.get());
        if (!ok) return false;
    }
    return true;
}

// The root's entry of that name and kind, its tree's names plain; -1 else.
int ExtractableEntry(HCONTAINER container, LPCSTR name, bool storage) {
    if (!container || !container->reader || !name) return -1;
    const compound::Reader& reader = *container->reader;
    const int id = reader.Find(compound::kRoot, name);
    if (id < 0 || reader.EntryAt(id).storage != storage) return -1;
    return (storage ? IsPlainTree(reader, id, 0) : IsPlainFileName(reader.EntryAt(id).name)) ? id : -1;
}

int OpenFolder(LPCSTR folder) {
    const std::string native = NativePath(folder);
    return native.empty() ? -1 : ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// The folder's files and sub-folders below the writer's storage, in name
// order. Links to files are followed; links to folders are not (they could
// lead back up) and make the result false.
bool AddFolder(compound::Writer& writer, int storage, const std::string& folder) {
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return false;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing))
        if (std::strcmp(entry->d_name, ".") && std::strcmp(entry->d_name, "..")) names.emplace_back(entry->d_name);
    ::closedir(listing);
    std::sort(names.begin(), names.end());
    bool all = true;
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        struct stat facts {};
        if (::lstat(path.c_str(), &facts) != 0) {
            all = false;
        } else if (S_ISDIR(facts.st_mode)) {
            const int sub = writer.MakeStorage(storage, name);
            all = sub >= 0 && AddFolder(writer, sub, path) && all;
        } else {
            all = writer.AddFile(storage, name, path) && all;
        }
        if (writer.Failed()) return false;
    }
    return all;
}

propset::PropertySet* PropertySetOf(HCONTAINER container, const FMTID& format) {
    if (format == FMTID_SummaryInformation) return &container->summary;
    if (format == FMTID_DocSummaryInformation) return &container->documentSummary;
    return nullptr;
}

bool FillFindData(HCONTAINER container, WIN32_FIND_DATA* entry) {
    if (!container || !container->reader || !entry) return false;
    const compound::Reader& reader = *container->reader;
    const auto& children = reader.Children(compound::kRoot);
    if (container->nextEntry >= children.size()) return false;
    const compound::Reader::Entry& found = reader.EntryAt(children[container->nextEntry++]);
    *entry = WIN32_FIND_DATA{};
    entry->dwFileAttributes = found.storage ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    entry->nFileSizeHigh = DWORD(found.size >> 32), entry->nFileSizeLow = DWORD(found.size);
    // Entry names have at most 31 UTF-16 units: they always fit.
    std::strncpy(entry->cFileName, found.name.c_str(), sizeof entry->cFileName - 1);
    return true;
}

}  // namespace

HCONTAINER ctrOpenCreate(LPCSTR path, DWORD /*mode*/) {
    auto container = std::make_unique<tagCONTAINER>();
    container->writer = std::make_unique<compound::Writer>();
    if (!path || !container->writer->Open(NativePath(path))) return nullptr;
    return container.release();
}

HCONTAINER ctrOpen(LPCSTR path) {
    auto container = std::make_unique<tagCONTAINER>();
    container->reader = std::make_unique<compound::Reader>();
    if (!path || !container->reader->Open(NativePath(path))) return nullptr;
    return container.release();
}

BOOL ctrAddFile(HCONTAINER container, LPCSTR path, DWORD /*flags*/) {
    if (!container || !container->writer || !path) return FALSE;
    const std::string native = NativePath(path);
    return container->writer->AddFile(container->storages.back(), BaseName(native), native);
}

BOOL ctrAddTree(HCONTAINER container, LPCSTR folder) {
    if (!container || !container->writer || !folder) return FALSE;
    std::string native = NativePath(folder);
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    return !native.empty() && AddFolder(*container->writer, container->storages.back(), native);
}

BOOL ctrMD(HCONTAINER container, LPCSTR name) {
    if (!container || !container->writer || !name) return FALSE;
    return container->writer->MakeStorage(container->storages.back(), name) >= 0;
}

BOOL ctrCD(HCONTAINER container, LPCSTR name) {
    if (!container || !container->writer || !name) return FALSE;
    compound::Writer& writer = *container->writer;
    const int found = writer.Find(container->storages.back(), name);
    // A stream of that name is no storage: making one there fails.
    if (found < 0 || writer.MakeStorage(container->storages.back(), name) != found) return FALSE;
    container->storages.push_back(found);
    return TRUE;
}

BOOL ctrCDUP(HCONTAINER container) {
    if (!container || container->storages.size() < 2) return FALSE;
    container->storages.pop_back();
    return TRUE;
}

BOOL ctrWriteProperty(HCONTAINER container, const FMTID& format, DWORD id, const PROPVARIANT* value) {
    if (!container || !container->writer || !value) return FALSE;
    propset::PropertySet* set = PropertySetOf(container, format);
    return set && set->Set(id, *value);
}

BOOL ctrGetFirst(HCONTAINER container, WIN32_FIND_DATA* entry) {
    if (!container) return FALSE;
    container->nextEntry = 0;
    return FillFindData(container, entry);
}

BOOL ctrGetNext(HCONTAINER container, WIN32_FIND_DATA* entry) { return FillFindData(container, entry); }

BOOL ctrExtractFile(HCONTAINER container, LPCSTR folder, LPCSTR name) {
    const int id = ExtractableEntry(container, name, false);
    if (id < 0) return FALSE;
    Descriptor target(OpenFolder(folder));
    return target.get() >= 0 && ExtractStream(*container->reader, id, target.get());
}

BOOL ctrExtractTree(HCONTAINER container, LPCSTR folder, LPCSTR name) {
    const int id = ExtractableEntry(container, name, true);
    if (id < 0) return FALSE;
    Descriptor target(OpenFolder(folder));
    return target.get() >= 0 && ExtractStorage(*container->reader, id, target.get());
}

BOOL ctrClose(HCONTAINER container) {
    if (!container) return FALSE;
    const std::unique_ptr<tagCONTAINER> closing(container);
    if (!closing->writer) return TRUE;
    compound::Writer& writer = *closing->writer;
    for (const FMTID* format : {&FMTID_SummaryInformation, &FMTID_DocSummaryInformation}) {
        const propset::PropertySet& set = *PropertySetOf(closing.get(), *format);
        if (set.Empty()) continue;
        const std::vector<uint8_t> bytes = set.StreamBytes(*format);
        if (!writer.AddStream(compound::kRoot, propset::StreamName(*format), bytes.data(), bytes.size())) return FALSE;
    }
    return writer.Commit();
}

void ctrAbandon(HCONTAINER container) { delete container; }

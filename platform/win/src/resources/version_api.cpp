// GetFileVersionInfoSize, GetFileVersionInfo and VerQueryValue.
//
// The version resource comes from the ".rsrc" section of our ELF files or
// from the resource directory of a PE file. The block handed to callers is
// the resource tree rewritten in the narrow layout with UTF-8 text (see
// version_tree.h), so VerQueryValue returns pointers into the block itself.
#include <cctype>
#include <cstring>
#include <string>

#include "elf_section.h"
#include "mapped_file.h"
#include "pe_resources.h"
#include "text_convert.h"
#include "version_tree.h"
#include "win/kernel.h"
#include "win/resource.h"
#include "win/version.h"

using namespace orv_win_res;

namespace {

constexpr WORD kVersionResourceName = 1;  // VS_VERSION_INFO

// The file's version block for callers, or nullopt with the error in `error`.
std::optional<std::vector<uint8_t>> versionBlockOfFile(LPCSTR fileName, DWORD& error) {
    if (!fileName || !*fileName) {
        error = ERROR_INVALID_PARAMETER;
        return std::nullopt;
    }
    // The parsed entries point into this file's bytes, so it has to stay open until the block has
    // been copied out.
    MappedFile file;
    if (!file.open(fileName, error)) return std::nullopt;
    Bytes bytes = file.bytes();
    std::optional<ResourceList> list;
    if (isElf(bytes)) {
        auto section = findElfSection(bytes, ".rsrc");
        if (!section) {
            error = ERROR_RESOURCE_DATA_NOT_FOUND;
            return std::nullopt;
        }
        list = parseResBytes(*section);
    } else if (isPe(bytes)) {
        list = parsePeResources(bytes);
    } else {
        error = ERROR_BAD_EXE_FORMAT;
        return std::nullopt;
    }
    if (!list) {
        error = ERROR_BAD_EXE_FORMAT;
        return std::nullopt;
    }
    // findEntry sets the thread's last error when it fails. The old value is put back because this
    // function reports only through `error`, and its callers set the last error from that.
    DWORD saved = GetLastError();
    const ResourceEntry* entry = findEntry(*list, ResourceName{false, 16, {}}, ResourceName{false, kVersionResourceName, {}}, 0);
    if (!entry) {
        error = ERROR_RESOURCE_DATA_NOT_FOUND;
        SetLastError(saved);
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> block;
    // A narrow block is copied as it is, cut to its root length, so bytes after the tree are
    // dropped. Everything else goes to narrowFromWide, which also refuses a block of neither
    // layout.
    if (rootLayout(entry->data) == TreeLayout::Narrow) {
        auto length = read16(entry->data, 0);
        if (length && *length <= entry->data.size()) block.emplace(entry->data.begin(), entry->data.begin() + *length);
    } else {
        block = narrowFromWide(entry->data);
    }
    if (!block) error = ERROR_INVALID_DATA;
    return block;
}

// Compares keys byte by byte without regard to case. The casts matter: tolower is undefined for
// the negative values that a signed char gives for UTF-8 bytes above 0x7F.
bool sameKey(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

// Builds the whole block just to measure it. GetFileVersionInfo builds it again by the same path,
// so the size reported here is enough as long as the file does not change in between.
DWORD GetFileVersionInfoSize(LPCSTR fileName, LPDWORD handle) {
    if (handle) *handle = 0;
    DWORD error = 0;
    auto block = versionBlockOfFile(fileName, error);
    if (!block) {
        SetLastError(error);
        return 0;
    }
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(block->size());
}

DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle) { return GetFileVersionInfoSize(fileName, handle); }

// Ignores the handle argument. The caller's buffer is written only after the size check, so a
// failed call leaves it untouched.
BOOL GetFileVersionInfo(LPCSTR fileName, DWORD, DWORD size, LPVOID data) {
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD error = 0;
    auto block = versionBlockOfFile(fileName, error);
    if (!block) {
        SetLastError(error);
        return FALSE;
    }
    if (size < block->size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(data, block->data(), block->size());
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD handle, DWORD size, LPVOID data) {
    return GetFileVersionInfo(fileName, handle, size, data);
}

// Walks from the root down, one child per non-empty part of the path:
// "\StringFileInfo\040904B0\CompanyName" descends three levels, while "\" has only empty parts and
// so returns the root's own value. A failure after the argument check leaves *buffer null and
// *length 0.
BOOL VerQueryValue(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, PUINT length) {
    if (!block || !subBlock || !buffer || !length) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *buffer = nullptr;
    *length = 0;
    // The block's own root length is all that tells its size.
    const auto* base = static_cast<const uint8_t*>(block);
    // The length is little-endian: bytes 34 02 give 0x0234 = 564. The caller's memory must really
    // hold that many bytes, since later bounds checks rest on this number.
    Bytes bytes(base, static_cast<size_t>(base[0] | (base[1] << 8)));
    auto layout = rootLayout(bytes);
    auto node = layout ? readNode(bytes, 0, bytes.size(), *layout) : std::nullopt;
    if (!node) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    bool underStrings = false;
    std::string path = subBlock;
    size_t at = 0;
    // After the last part, `at` becomes path.size() + 1, which ends the loop.
    while (at <= path.size()) {
        size_t stop = path.find('\\', at);
        if (stop == std::string::npos) stop = path.size();
        std::string key = path.substr(at, stop - at);
        at = stop + 1;
        if (key.empty()) continue;
        auto children = childrenOf(bytes, *node, *layout);
        if (!children) {
            SetLastError(ERROR_INVALID_DATA);
            return FALSE;
        }
        // `found` points into `children`, which lives for this round only, so the node is copied
        // below. The search does not stop at a match: of several children with the same key, the
        // last is taken.
        const VersionNode* found = nullptr;
        for (const auto& child : *children)
            if (sameKey(child.key, key)) found = &child;
        if (!found) {
            SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
            return FALSE;
        }
        // Offset 0 is the root, so the key counts only directly below it.
        if (node->offset == 0 && sameKey(key, "StringFileInfo")) underStrings = true;
        node = *found;
    }
    // The narrow layout has no type word, so text has to be inferred: a node below StringFileInfo
    // that has no children. Binary values such as those below VarFileInfo fail the first test and
    // are returned as raw bytes.
    bool text = *layout == TreeLayout::Wide ? node->text : underStrings && node->childrenOffset == node->end;
    if (!text) {
        *buffer = const_cast<uint8_t*>(base + node->valueOffset);
        *length = static_cast<UINT>(node->valueBytes);
        return TRUE;
    }
    if (*layout == TreeLayout::Narrow) {
        // Text must end inside its value.
        const char* start = reinterpret_cast<const char*>(base + node->valueOffset);
        size_t n = node->valueBytes ? strnlen(start, node->valueBytes) : 0;
        // An empty value has no byte of its own to point at, so the caller gets a static string
        // and *length stays 0.
        if (node->valueBytes == 0) {
            static const char empty[] = "";
            *buffer = const_cast<char*>(empty);
            return TRUE;
        }
        if (n == node->valueBytes) {
            SetLastError(ERROR_INVALID_DATA);
            return FALSE;
        }
        *buffer = const_cast<char*>(start);
        *length = static_cast<UINT>(n + 1);
        return TRUE;
    }
    // A raw wide block that did not come from GetFileVersionInfo: the text
    // is converted into storage of the calling thread, valid until its next
    // such query.
    thread_local std::string converted;
    std::u16string wide;
    // Stops at the first NUL or the end of the value; an odd last byte is ignored.
    for (uint64_t i = 0; i + 1 < node->valueBytes; i += 2) {
        char16_t c = static_cast<char16_t>(base[node->valueOffset + i] | (base[node->valueOffset + i + 1] << 8));
        if (c == 0) break;
        wide += c;
    }
    converted = utf8FromUtf16(wide);
    *buffer = converted.data();
    *length = static_cast<UINT>(converted.size() + 1);
    return TRUE;
}

BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, PUINT length) {
    return VerQueryValue(block, subBlock, buffer, length);
}

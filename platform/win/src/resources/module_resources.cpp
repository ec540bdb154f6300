/*
 * Keeps one parsed resource list per module path, loaded on first use. A lookup turns the handle
 * into a path, and on a miss the file is mapped, its section copied and the copy parsed. Entries
 * are views into that copy, and both live in one heap object that stays put while the map grows.
 * That is why pointers can be returned after the lock is released, until replaceModuleResources
 * swaps the object out.
 */
#include "module_resources.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "elf_section.h"
#include "mapped_file.h"
#include "resource_data.h"

namespace orv_win_res {

namespace {

struct ModuleData {
    std::vector<uint8_t> section;  // a copy of the ".rsrc" bytes
    ResourceList list;              // points into `section`
    bool valid = false;
};

struct Cache {
    std::mutex lock;
    std::map<std::string, std::unique_ptr<ModuleData>> byPath;
};

Cache& cache() {
    static Cache* c = new Cache;  // never destroyed: resource pointers outlive statics
    return *c;
}

std::unique_ptr<ModuleData> fromSection(std::vector<uint8_t> section) {
    auto data = std::make_unique<ModuleData>();
    data->section = std::move(section);
    // The parse must follow the move, so that the entries point into the buffer that is kept. A
    // failed parse returns an object with valid false and an empty list.
    auto list = parseResBytes(data->section);
    if (!list) return data;
    data->list = std::move(*list);
    data->valid = true;
    return data;
}

std::unique_ptr<ModuleData> loadModule(const std::string& path) {
    MappedFile file;
    DWORD error = 0;
    if (!file.open(path, error)) return std::make_unique<ModuleData>();
    std::optional<Bytes> section = findElfSection(file.bytes(), ".rsrc");
    if (!section) {
        auto data = std::make_unique<ModuleData>();
        data->valid = isElf(file.bytes());  // an ELF file without resources has none
        return data;
    }
    // The mapping ends when file goes out of scope, so the bytes have to be copied.
    return fromSection(std::vector<uint8_t>(section->begin(), section->end()));
}

}  // namespace

const ResourceList* moduleResources(HMODULE module) {
    std::string path = winModulePath(module);
    if (path.empty()) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    auto& c = cache();
    std::lock_guard guard(c.lock);
    auto& slot = c.byPath[path];
    // Failures are stored too: a file that could not be loaded is not tried again.
    if (!slot) slot = loadModule(path);
    if (!slot->valid) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return &slot->list;
}

void replaceModuleResources(HMODULE module, std::vector<uint8_t> resBytes) {
    std::string path = winModulePath(module);
    if (path.empty()) return;
    // Parsing is done before the lock is taken; only the swap needs it.
    auto data = fromSection(std::move(resBytes));
    auto& c = cache();
    std::lock_guard guard(c.lock);
    c.byPath[path] = std::move(data);
}

bool isKnownEntry(const ResourceEntry* entry) {
    if (!entry) return false;
    auto& c = cache();
    std::lock_guard guard(c.lock);
    for (const auto& [path, data] : c.byPath) {
        const auto& list = data->list;
        // std::less orders unrelated pointers, which the built-in < does not guarantee. The entry
        // is not dereferenced, so any pointer value may be tested.
        std::less<const ResourceEntry*> before;
        if (!list.empty() && !before(entry, list.data()) && before(entry, list.data() + list.size())) return true;
    }
    return false;
}

size_t resourceBytesFrom(const void* data) {
    auto* at = static_cast<const uint8_t*>(data);
    std::less<const uint8_t*> before;
    auto& c = cache();
    std::lock_guard guard(c.lock);
    for (const auto& [path, module] : c.byPath) {
        const std::vector<uint8_t>& section = module->section;
        // The end of the section counts: an empty resource may lie there.
        if (section.empty() || before(at, section.data()) || before(section.data() + section.size(), at)) continue;
        for (const ResourceEntry& entry : module->list) {
            const uint8_t* end = entry.data.data() + entry.data.size();
            // For a 100-byte resource, a pointer 30 bytes in yields 70.
            if (!before(at, entry.data.data()) && before(at, end)) return size_t(end - at);
        }
        return 0;  // between resources: nothing there to read
    }
    return SIZE_MAX;
}

}  // namespace orv_win_res

#include "module_resources.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "elf_section.h"
#include "mapped_file.h"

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

std::unique_ptr<ModuleData> loadModule(const std::string& path) {
    auto data = std::make_unique<ModuleData>();
    MappedFile file;
    DWORD error = 0;
    if (!file.open(path, error)) return data;
    std::optional<Bytes> section = findElfSection(file.bytes(), ".rsrc");
    if (!section) {
        data->valid = isElf(file.bytes());  // an ELF file without resources has none
        return data;
    }
    data->section.assign(section->begin(), section->end());
    auto list = parseResBytes(data->section);
    if (!list) return data;
    data->list = std::move(*list);
    data->valid = true;
    return data;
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
    if (!slot) slot = loadModule(path);
    if (!slot->valid) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return &slot->list;
}

bool isKnownEntry(const ResourceEntry* entry) {
    if (!entry) return false;
    auto& c = cache();
    std::lock_guard guard(c.lock);
    for (const auto& [path, data] : c.byPath) {
        const auto& list = data->list;
        std::less<const ResourceEntry*> before;
        if (!list.empty() && !before(entry, list.data()) && before(entry, list.data() + list.size())) return true;
    }
    return false;
}

}  // namespace orv_win_res

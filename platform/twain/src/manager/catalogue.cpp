/*
 * Builds the list of usable sources by briefly loading each library in the source folder and
 * asking who it is, and keeps the user's default choice in a profile file. The libraries are
 * unloaded again after the question, so opening a source later means loading it anew from the
 * stored path.
 */
#include "catalogue.h"

#include <windows.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace twainmanager {

namespace {

constexpr const char* kManagerProfile = "twain.ini";
constexpr const char* kManagerSection = "Source Manager";
constexpr const char* kDefaultKey = "Default Source";

bool askIdentity(const std::string& path, TW_IDENTITY& identity)
{
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return false;
    auto entry = reinterpret_cast<DSENTRYPROC>(dlsym(library, "DS_Entry"));
    // No application is involved yet, so the origin is null. The answer lands in the caller's
    // record and therefore outlives the dlclose below.
    bool told = entry != nullptr && entry(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GET, &identity) == TWRC_SUCCESS;
    dlclose(library);
    return told;
}

}  // namespace

std::string sourceFolder()
{
    return std::string(winLibraryFolder()) + "/twain-sources";
}

std::vector<InstalledSource> findSources()
{
    std::vector<std::string> paths;
    std::error_code error;
    // With the error code passed in, a missing folder yields an empty range instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(sourceFolder(), error))
        if (entry.is_regular_file(error) && entry.path().extension() == ".so")
            paths.push_back(entry.path().string());
    // Directory order is unspecified; sorting makes the Ids given below repeatable for an
    // unchanged folder.
    std::sort(paths.begin(), paths.end());
    std::vector<InstalledSource> sources;
    for (const std::string& path : paths) {
        InstalledSource source{path, {}};
        if (!askIdentity(path, source.identity))
            continue;
        // A source may fill the whole array, and later code reads these names as C strings.
        source.identity.ProductName[sizeof source.identity.ProductName - 1] = '\0';
        source.identity.ProductFamily[sizeof source.identity.ProductFamily - 1] = '\0';
        source.identity.Manufacturer[sizeof source.identity.Manufacturer - 1] = '\0';
        // Counts accepted sources only: if the second of three libraries is skipped, the third
        // gets Id 2. Zero stays free to mean "no Id".
        source.identity.Id = TW_UINT32(sources.size() + 1);
        sources.push_back(source);
    }
    return sources;
}

std::string defaultSourceName()
{
    char name[sizeof(TW_STR32)] = "";
    GetPrivateProfileString(kManagerSection, kDefaultKey, "", name, sizeof name, kManagerProfile);
    return name;
}

void setDefaultSourceName(const char* productName)
{
    WritePrivateProfileString(kManagerSection, kDefaultKey, productName, kManagerProfile);
}

}  // namespace twainmanager

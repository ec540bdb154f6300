/*
 * Runs a caller's function on the parsed document of a profile file while one process-wide lock is
 * held. Readers get the loaded document as const; editors change a copy, which is saved and then
 * handed to the cache. Failures turn errno into the last error.
 */
#include "kernel/profile_store.h"

#include <cerrno>
#include <mutex>

#include "kernel/config_folder.h"
#include "kernel/file_facts.h"
#include "kernel/profile_cache.h"
#include "win/kernel.h"
#include "win/profile.h"

namespace orv_win_detail {
namespace {
// Recursive, so that a reader or editor may itself make profile calls on the same thread.
std::recursive_mutex g_profileMutex;

bool failWithErrno(const std::filesystem::path& file) {
    setPathError(file.string(), errno);
    return false;
}
}  // namespace

bool readProfile(const char* fileName, const std::function<void(const IniDocument&)>& reader) {
    std::lock_guard lock(g_profileMutex);
    std::filesystem::path file = profileLocation(fileName).path;
    std::shared_ptr<const IniDocument> doc = loadProfileDocument(file);
    if (!doc) return failWithErrno(file);
    reader(*doc);
    return true;
}

bool editProfile(const char* fileName, const std::function<bool(IniDocument&)>& editor) {
    std::lock_guard lock(g_profileMutex);
    ProfileLocation where = profileLocation(fileName);
    std::shared_ptr<const IniDocument> loaded = loadProfileDocument(where.path);
    if (!loaded) return failWithErrno(where.path);
    // The loaded document may be the cached one, which must stay unchanged if the save fails.
    IniDocument doc = *loaded;
    if (!editor(doc)) return true;
    if (where.inConfigFolder && !ensureConfigFolder()) return failWithErrno(winConfigFolder());
    struct stat written {};
    if (!doc.save(where.path, &written)) return failWithErrno(where.path);
    keepSavedProfileDocument(where.path, std::move(doc), written);
    return true;
}

}  // namespace orv_win_detail

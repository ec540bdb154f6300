#include "kernel/profile_store.h"

#include <cerrno>
#include <mutex>

#include "kernel/config_folder.h"
#include "kernel/file_facts.h"
#include "win/kernel.h"
#include "win/profile.h"

namespace orv_win_detail {
namespace {
std::recursive_mutex g_profileMutex;

bool failWithErrno(const std::filesystem::path& file) {
    setPathError(file.string(), errno);
    return false;
}
}  // namespace

bool readProfile(const char* fileName, const std::function<void(const IniDocument&)>& reader) {
    std::lock_guard lock(g_profileMutex);
    IniDocument doc;
    std::filesystem::path file = profileLocation(fileName).path;
    if (!doc.load(file)) return failWithErrno(file);
    reader(doc);
    return true;
}

bool editProfile(const char* fileName, const std::function<bool(IniDocument&)>& editor) {
    std::lock_guard lock(g_profileMutex);
    ProfileLocation where = profileLocation(fileName);
    IniDocument doc;
    if (!doc.load(where.path)) return failWithErrno(where.path);
    if (!editor(doc)) return true;
    if (where.inConfigFolder && !ensureConfigFolder()) return failWithErrno(winConfigFolder());
    if (!doc.save(where.path)) return failWithErrno(where.path);
    return true;
}

}  // namespace orv_win_detail

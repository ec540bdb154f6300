#include "kernel/profile_cache.h"

#include <cerrno>
#include <ctime>
#include <map>
#include <string>
#include <tuple>

namespace orv_win_detail {
namespace {

struct ProfileFileStamp {
    dev_t device;
    ino_t inode;
    off_t size;
    long long mtimeNs, ctimeNs;

    bool operator==(const ProfileFileStamp&) const = default;
};

long long nanoseconds(const timespec& t) { return (long long)t.tv_sec * 1000000000LL + t.tv_nsec; }

ProfileFileStamp stampOf(const struct stat& s) {
    return {s.st_dev, s.st_ino, s.st_size, nanoseconds(s.st_mtim), nanoseconds(s.st_ctim)};
}

// True when the file was last written long enough ago that a later write
// gets a different time stamp.
bool changedLongAgo(const struct stat& s) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now) - nanoseconds(s.st_mtim) >= 2000000000LL;
}

struct CachedProfile {
    ProfileFileStamp stamp;
    std::shared_ptr<const IniDocument> doc;
};

// Bounded so that programs touching many files (tests) do not keep them all.
constexpr size_t kMostCachedProfiles = 64;

std::map<std::string, CachedProfile>& cachedProfiles() {
    static std::map<std::string, CachedProfile> byPath;
    return byPath;
}

void keepProfile(const std::string& key, const struct stat& s, std::shared_ptr<const IniDocument> doc) {
    auto& cache = cachedProfiles();
    if (cache.size() >= kMostCachedProfiles && !cache.count(key)) cache.clear();
    cache[key] = {stampOf(s), std::move(doc)};
}

}  // namespace

std::shared_ptr<const IniDocument> loadProfileDocument(const std::filesystem::path& file) {
    auto& cache = cachedProfiles();
    const std::string key = file.string();
    // The stamp is taken before the text is read: a write in between gives
    // the file a stamp other than the one kept.
    struct stat before {};
    const bool found = ::stat(file.c_str(), &before) == 0;
    if (!found && errno == ENOENT) {
        // A missing file reads as an empty one; looking for it once is
        // enough (a machine often has no machine-wide profile, which every
        // setting not in the user's is looked up in).
        cache.erase(key);
        static const std::shared_ptr<const IniDocument> empty = std::make_shared<const IniDocument>();
        return empty;
    }
    const bool exists = found && S_ISREG(before.st_mode);
    auto cached = cache.find(key);
    if (exists && cached != cache.end() && cached->second.stamp == stampOf(before)) return cached->second.doc;
    if (cached != cache.end()) cache.erase(cached);
    auto doc = std::make_shared<IniDocument>();
    if (!doc->load(file)) return nullptr;
    if (exists && changedLongAgo(before)) keepProfile(key, before, doc);
    return doc;
}

void keepSavedProfileDocument(const std::filesystem::path& file, IniDocument doc, const struct stat& written) {
    struct stat now {};
    const std::string key = file.string();
    if (::stat(file.c_str(), &now) == 0 && now.st_dev == written.st_dev && now.st_ino == written.st_ino)
        keepProfile(key, now, std::make_shared<const IniDocument>(std::move(doc)));
    else
        cachedProfiles().erase(key);
}

}  // namespace orv_win_detail

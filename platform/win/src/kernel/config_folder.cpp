#include "kernel/config_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "win/profile.h"

namespace fs = std::filesystem;

namespace {

std::string nonEmptyEnv(const char* name) {
    const char* value = getenv(name);
    return value && *value ? value : "";
}

std::string homeFolder() {
    std::string home = nonEmptyEnv("HOME");
    if (!home.empty()) return home;
    const passwd* pw = getpwuid(getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "/";
}

}  // namespace

const char* winConfigFolder() {
    std::string folder = nonEmptyEnv("ORVANTIX_HOME");
    if (folder.empty()) {
        std::string xdg = nonEmptyEnv("XDG_CONFIG_HOME");
        folder = (xdg.empty() ? homeFolder() + "/.config" : xdg) + "/orvantix";
    }
    // The text handed out stays valid for the life of the process, also for
    // the libraries' exit code that runs while the process ends (after the
    // destructors of static and thread-local objects): each folder ever
    // answered is kept once, in a set that is never destroyed.
    static std::mutex lock;
    static auto* answered = new std::set<std::string>;
    std::lock_guard<std::mutex> guard(lock);
    return answered->insert(std::move(folder)).first->c_str();
}

namespace orv_win_detail {

ProfileLocation profileLocation(const char* fileName) {
    std::string name = fileName && *fileName ? fileName : "win.ini";
    if (name.find_first_of("/\\") == std::string::npos) {
        // The paths of the names looked up in the configuration folder,
        // made again once the folder changes: a lookup of a setting asks for
        // one (a user's setting for two), and an open looks up dozens.
        // Kept as the folders are (see winConfigFolder).
        static std::mutex lock;
        static const char* knownFolder = nullptr;
        static auto& known = *new std::vector<std::pair<std::string, fs::path>>;
        const char* folder = winConfigFolder();
        std::lock_guard<std::mutex> guard(lock);
        if (folder != knownFolder) {
            known.clear();
            knownFolder = folder;
        }
        for (const auto& [knownName, path] : known)
            if (knownName == name) return {path, true};
        constexpr size_t kMostNames = 16;
        if (known.size() == kMostNames) known.clear();
        known.emplace_back(name, fs::path(folder) / name);
        return {known.back().second, true};
    }
    std::replace(name.begin(), name.end(), '\\', '/');
    return {fs::path(name), false};
}

bool ensureConfigFolder() {
    std::error_code ec;
    fs::create_directories(winConfigFolder(), ec);
    if (ec) errno = ec.value();
    return !ec;
}

}  // namespace orv_win_detail

#include "kernel/config_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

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
    thread_local std::string folder;
    folder = nonEmptyEnv("ORVANTIX_HOME");
    if (folder.empty()) {
        std::string xdg = nonEmptyEnv("XDG_CONFIG_HOME");
        folder = (xdg.empty() ? homeFolder() + "/.config" : xdg) + "/orvantix";
    }
    return folder.c_str();
}

namespace orv_win_detail {

ProfileLocation profileLocation(const char* fileName) {
    std::string name = fileName && *fileName ? fileName : "win.ini";
    if (name.find_first_of("/\\") == std::string::npos) return {fs::path(winConfigFolder()) / name, true};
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

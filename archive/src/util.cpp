/*
 * Gathers the helpers the archive code shares: resource texts, messages, archive ids, directories,
 * database names, rectangle fitting and time estimates. Texts are fetched by number through a
 * cache for each thread, and formatting, messages and error reports build on that. Questions and
 * notices pass through one message function, which gives the caller's default answer when warnings
 * are off, so the directory helpers also work unattended. The id of a new archive depends on the
 * last clock value used, which is kept for the whole process.
 */
#include "util.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "texts.h"
#include "zyldb.h"
#include "zylutil/files.h"
#include "zylutil/help.h"
#include "zylutil/messages.h"

namespace arc_util {

// The last clock value an id was made from, so that ids never repeat.
int64_t g_lastIdSeconds = 0;

bool isSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace arc_util

CArcUtil& arcUtil() {
    // The object is not deleted, so code that runs while the program ends can still use it.
    static CArcUtil* util = new CArcUtil;
    return *util;
}

// The same texts (table, field and setting names) are asked for again and
// again, an archive's open alone asks for some hundred: each is read from
// the module's resources once per thread.
std::string CArcUtil::GetString(UINT id) const {
    thread_local HINSTANCE readFrom = nullptr;
    thread_local std::unordered_map<UINT, std::string> read;
    const HINSTANCE instance = arc::resourceInstance();
    // The same number can mean another text in another resource module, so a change of module
    // empties the cache.
    if (instance != readFrom) {
        read.clear();
        readFrom = instance;
    }
    if (const auto known = read.find(id); known != read.end()) return known->second;
    char buffer[520];
    // A missing or empty text yields "NIL" and is not cached, so the resources are asked again
    // next time.
    if (LoadString(instance, id, buffer, sizeof buffer) <= 0) return "NIL";
    return read.emplace(id, buffer).first->second;
}

// The resource text is a printf format, so the arguments must match its placeholders in number and
// type. Results beyond 1023 characters are cut.
std::string CArcUtil::Format(UINT id, ...) const {
    const std::string format = GetString(id);
    va_list args;
    va_start(args, id);
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, format.c_str(), args);
    va_end(args);
    return buffer;
}

int arcMessageBox(UINT id, const char* text, UINT type, int defaultAnswer) {
    // Decided before the text is looked at, so no box appears and the caller goes on as if the
    // user had given the default answer.
    if (!utlWarningsEnabled()) return defaultAnswer & 0xFFFF;
    std::string shown;
    // A given text takes precedence over the number; with neither, no box is shown and the answer
    // is 0.
    if (text) shown = text;
    else if (id) shown = arcUtil().GetString(id);
    else return 0;
    return ::MessageBox(nullptr, shown.c_str(), "Orvantix", type);
}

// The text behind the number must hold one string placeholder for the argument.
int arcMessageWithText(UINT id, const std::string& argument, UINT type, int defaultAnswer) {
    return arcMessageBox(0, arcUtil().Format(id, argument.c_str()).c_str(), type, defaultAnswer);
}

void arcShowHelp(DWORD context) { utlShowHelp(0x0001 /* a help context */, context, nullptr, 0); }

void CArcUtil::ReportDbError() const {
    char text[256] = {};
    const int number = dbGetLastError(text, sizeof text);
    // An engine error without a text of its own is shown with a general one, still preceded by its
    // number.
    std::string shown = text[0] ? text : GetString(3899);
    char line[400];
    std::snprintf(line, sizeof line, "(%d): %s", number, shown.c_str());
    arcMessageBox(0, line, MB_ICONSTOP, IDOK);
}

// Turns the seconds since a fixed start into six base 36 digits, padded with zeros, and sets a 4
// after the second and a 7 after the fourth. 37 seconds after the start gives 000011 and so the id
// 00400711.
std::string CArcUtil::ArchiveIdAt(int64_t seconds) {
    uint32_t value = static_cast<uint32_t>(seconds - 788400000);
    const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string base36;
    do {
        base36.insert(base36.begin(), digits[value % 36]);
        value /= 36;
    } while (value);
    while (base36.size() < 6) base36.insert(base36.begin(), '0');
    const std::string s = base36.substr(0, 6);
    return s.substr(0, 2) + "4" + s.substr(2, 2) + "7" + s.substr(4, 2);
}

std::string CArcUtil::NewArchiveId() {
    int64_t now = static_cast<int64_t>(std::time(nullptr));
    // A second id within the same second, or after the clock was set back, takes the last value
    // plus one.
    if (now <= arc_util::g_lastIdSeconds) now = arc_util::g_lastIdSeconds + 1;
    arc_util::g_lastIdSeconds = now;
    return ArchiveIdAt(now);
}

// Puts one separator at the joint: "a/" and "/b" give "a/b", as do "a" and "b". A null name
// returns the directory unchanged, an empty one makes it end in a separator.
std::string CArcUtil::JoinPath(const std::string& dir, const char* name) {
    if (!name) return dir;
    const bool nameSep = name[0] && arc_util::isSeparator(name[0]);
    const bool dirSep = !dir.empty() && arc_util::isSeparator(dir.back());
    if (nameSep && dirSep) return dir + (name + 1);
    if (!nameSep && !dirSep) return dir + "/" + name;
    return dir + name;
}

bool CArcUtil::IsVolumeDirOf(const std::string& path, const std::string& archiveId) {
    const size_t at = path.find(archiveId + "_Vol");
    // The folder name must have something in front of it; a match at the very start does not
    // count.
    return at != std::string::npos && at > 0;
}

std::string CArcUtil::GetVolumeDirName(const std::string& path, const std::string& archiveId, int n) {
    std::string dir = path;
    const size_t at = dir.find(archiveId);
    // The path already lies in a folder of this archive, so its last part is dropped and the new
    // volume becomes a neighbour: with id X, "/a/X_Vol1/" and 2 give "/a/X_Vol2/", and so does
    // plain "/a".
    if (at != std::string::npos && at > 0) {
        if (!dir.empty() && arc_util::isSeparator(dir.back())) dir.pop_back();
        const size_t cut = dir.find_last_of("/\\");
        if (cut != std::string::npos) dir.erase(cut);
    }
    if (dir.empty() || !arc_util::isSeparator(dir.back())) dir += '/';
    char volume[32];
    std::snprintf(volume, sizeof volume, "_Vol%d", n);
    return dir + archiveId + volume + "/";
}

// Keeps 88 characters free for what is appended to the directory: with a MAX_PATH of 260 it may
// have up to 172.
bool CArcUtil::IsPathLengthOk(const std::string& dir) { return dir.size() + 88 <= MAX_PATH; }

// Tries the directory itself first; if that fails, makes the parent in the same way and tries
// again. The climb ends with failure at the root or at a name without a separator.
bool CArcUtil::MakeDirectory(const std::string& path) {
    if (sysMakeDir(path.c_str())) return true;
    std::string parent = path;
    if (!parent.empty() && arc_util::isSeparator(parent.back())) parent.pop_back();
    const size_t cut = parent.find_last_of("/\\");
    if (cut == std::string::npos || cut == 0) return false;
    parent.erase(cut);
    return MakeDirectory(parent) && sysMakeDir(path.c_str());
}

bool CArcUtil::CanWriteDirectory(const std::string& dir, bool showMessage) const {
    std::string probe = JoinPath(dir, "orvantix-probe-XXXXXX");
    // Creating a file is the real test, as permission bits do not reveal a volume mounted
    // read-only. mkstemp writes the final name into probe, which the removal below relies on.
    const int fd = ::mkstemp(probe.data());
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }
    if (showMessage) arcMessageWithText(3908, dir, MB_ICONEXCLAMATION, IDOK);
    return false;
}

bool CArcUtil::EnsureDirectory(const std::string& path, bool ask) const {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return true;
    // Tested before the question, so the user is not asked about a directory that would then be
    // refused.
    if (!IsPathLengthOk(path)) {
        arcMessageWithText(3981, path, MB_ICONEXCLAMATION, IDOK);
        return false;
    }
    if (ask && arcMessageWithText(3907, path, MB_YESNO | MB_ICONQUESTION, IDYES) != IDYES) return false;
    if (MakeDirectory(path)) return true;
    arcMessageWithText(3905, path, MB_ICONEXCLAMATION, IDOK);
    return false;
}

void CArcUtil::DeleteTree(const std::string& dir, bool keepRoot) {
    if (dir.empty()) return;
    std::error_code ec;
    const std::filesystem::path root(dir);
    // A link as the root is refused, since walking through it would empty the directory it points
    // to.
    if (std::filesystem::is_symlink(root, ec) || !std::filesystem::is_directory(root, ec)) return;
    for (const auto& entry : std::filesystem::directory_iterator(root, ec))
        std::filesystem::remove_all(entry.path(), ec);  // removes links themselves, never their targets
    // This removes an empty directory only, so the root stays when some entry could not be
    // deleted.
    if (!keepRoot) std::filesystem::remove(root, ec);
}

std::string CArcUtil::PrivateTempDirectory() {
    const char* base = std::getenv("TMPDIR");
    std::string root = base && *base ? base : "/tmp";
    char name[64];
    std::snprintf(name, sizeof name, "orvantix-%u", static_cast<unsigned>(::getuid()));
    const std::string dir = JoinPath(root, name);
    // An existing folder is accepted for now; the checks below decide whether it can be used. An
    // empty result means there is no such directory.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return "";
    struct stat st {};
    // Someone else's folder or a link in its place is not ours to use.
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return "";
    // Takes away the rights of group and others: a mode of 0755 leaves 0055 under the mask and is
    // set to 0700.
    if ((st.st_mode & 0077) != 0 && ::chmod(dir.c_str(), 0700) != 0) return "";
    return dir;
}

namespace arc_util {

// Tests the path and then each parent up to the root: "/a/b" is tried as "/a/b", "/a" and "/".
bool anyLevelHasDriveType(std::string path, UINT a, UINT b) {
    while (!path.empty()) {
        const UINT type = GetDriveType(path.c_str());
        if (type == a || type == b) return true;
        const size_t cut = path.find_last_of("/\\");
        if (cut == std::string::npos) break;
        path.erase(cut == 0 ? 1 : cut);
        // The root is its own parent, so it is tested here and ends the search; otherwise the loop
        // would go round on "/" forever.
        if (cut == 0) {
            const UINT rootType = GetDriveType(path.c_str());
            return rootType == a || rootType == b;
        }
    }
    return false;
}

}  // namespace arc_util

bool CArcUtil::IsFixedPath(const std::string& path) {
    return arc_util::anyLevelHasDriveType(path, DRIVE_FIXED, DRIVE_FIXED);
}

bool CArcUtil::IsRemovablePath(const std::string& path) {
    return arc_util::anyLevelHasDriveType(path, DRIVE_REMOVABLE, DRIVE_CDROM);
}

std::string CArcUtil::MakeValidDbName(const std::string& name) {
    size_t at = 0;
    while (at < name.size() && name[at] == ' ') ++at;
    // Nothing but spaces, or 64 or more of them in front, gives an empty name.
    if (at >= 64 || at == name.size()) return "";
    std::string result;
    for (; at < name.size() && result.size() < 64; ++at) {
        const signed char c = static_cast<signed char>(name[at]);
        // Taken as signed, bytes from 0x80 up are negative and are replaced along with the control
        // characters. "  a.b[1]" becomes "a_b_1_".
        const bool bad = std::strchr(".!`[]", c) != nullptr || c <= 31;
        result += bad ? '_' : static_cast<char>(c);
    }
    return result;
}

// Scales inner to the largest size of the same proportions that fits outer and centres it,
// counting from the left and top of inner. Null or unusable rectangles give zeros or a plain copy
// of inner.
void CArcUtil::FitRect(RECT* out, const RECT* inner, const RECT* outer) {
    if (!out) return;
    if (!inner || !outer) {
        *out = RECT{0, 0, 0, 0};
        return;
    }
    *out = *inner;
    if (inner->left < 0 || inner->top < 0 || inner->right <= 0 || inner->bottom <= 0 || outer->left < 0 ||
        outer->top < 0 || outer->right <= 0 || outer->bottom <= 0)
        return;
    // Right and bottom belong to the rectangle, hence the added 1: 0 to 99 is 100 wide.
    const double iw = inner->right - inner->left + 1, ih = inner->bottom - inner->top + 1;
    const double ow = outer->right - outer->left + 1, oh = outer->bottom - outer->top + 1;
    if (iw == ow && ih == oh) return;
    if (ow / oh <= iw / ih) {
        // The width decides here: 100 by 50 in 200 by 200 becomes 200 by 100, and the shift of 50
        // puts it at top 50, bottom 149.
        const LONG h = static_cast<LONG>(ih * ow / iw + 0.5);
        out->right = out->left + static_cast<LONG>(ow) - 1;
        out->bottom = out->top + h - 1;
        const LONG shift = (static_cast<LONG>(oh) - h) / 2;
        out->top += shift;
        out->bottom += shift;
    } else {
        const LONG w = static_cast<LONG>(iw * oh / ih + 0.5);
        out->right = out->left + w - 1;
        out->bottom = out->top + static_cast<LONG>(oh) - 1;
        const LONG shift = (static_cast<LONG>(ow) - w) / 2;
        out->left += shift;
        out->right += shift;
    }
}

long CArcUtil::EstimateRemaining(time_t start, long total, long done) {
    // Nothing done yet counts as one item, which avoids a division by zero. With 25 of 100 done in
    // 10 seconds, 75 / 25 * 10 gives 30.
    const double d = done == 0 ? 1.0 : static_cast<double>(done);
    const double elapsed = static_cast<double>(std::time(nullptr) - start);
    return static_cast<long>(std::ceil((total - d) / d * elapsed));
}

std::string CArcUtil::FormatRemaining(time_t start, long total, long done) {
    const long seconds = EstimateRemaining(start, total, done);
    // Wraps at a day, so 90000 seconds show as 01:00:00. The second remainder lifts a negative
    // estimate, as when done exceeds total, into the range: -10 shows as 23:59:50.
    const long day = ((seconds % 86400) + 86400) % 86400;
    char text[16];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", day / 3600, day / 60 % 60, day % 60);
    return text;
}

/*
 * Keeps a document store in a plain folder: rights, document records and type names as ini files,
 * an audit log, and the documents themselves as ordinary files. The store's paths start from
 * root(), which asks the configuration again on each call, so no copy of it is held here. Without
 * a usable root the store's file names come out empty; reads then fall back to defaults and writes
 * into the store are given up.
 */
#include "vault_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>

#include "com/vault.h"
#include "win/profile.h"

namespace vault_store {

namespace {

constexpr char kConfigFile[] = "vault.ini";

std::string storeFile(const char* name) {
    const std::string r = root();
    return r.empty() ? "" : r + "/.vault/" + name;
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string readProfile(const std::string& file, const char* section, const char* key, const char* fallback) {
    char value[1024] = {};
    GetPrivateProfileString(section, key, fallback, value, sizeof value, file.c_str());
    return value;
}

}  // namespace

std::string root() {
    // Trailing slashes are cut because callers append a path that begins with one: "/srv/v//"
    // becomes "/srv/v", while a lone "/" stays.
    std::string r = readProfile(kConfigFile, "Vault", "Root", "");
    while (r.size() > 1 && r.back() == '/') r.pop_back();
    return !r.empty() && isDirectory(r) ? r : "";
}

std::string userName() {
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[1024];
    // A user without an entry gives result 0 with found left null, so both are tested. The name is
    // copied into the returned string before buffer goes; the fallback reads like "uid1000".
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found) return found->pw_name;
    return "uid" + std::to_string(::getuid());
}

DWORD userRights() {
    const std::string file = storeFile("rights.ini");
    if (file.empty()) return 0;
    const std::string value = readProfile(file, "Rights", userName().c_str(), "");
    // A store without an entry for the user gives all bits; no store gives 0. The mask is
    // hexadecimal, so "10" means 16.
    return value.empty() ? 0xFFFFFFFFu : static_cast<DWORD>(std::strtoul(value.c_str(), nullptr, 16));
}

std::string filePath(const std::string& vaultPath) {
    const std::string r = root();
    if (r.empty() || vaultPath.empty() || (vaultPath[0] != '/' && vaultPath[0] != '\\')) return "";
    std::string relative = vaultPath;
    for (char& c : relative)
        if (c == '\\') c = '/';
    // Each part must be a plain name: no way up and out of the root.
    size_t start = 1;
    bool first = true;
    // For "/a/b" the parts are "a" at 1 and "b" at 3; the last end is the size, 4, so start
    // becomes 5 and the loop stops.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        const std::string part = relative.substr(start, end - start);
        if (part == ".." || part == "." || (first && part == ".vault")) return "";
        first = false;
        start = end + 1;
    }
    return r + relative;
}

std::string get(const std::string& vaultPath, const char* key) {
    const std::string file = storeFile("documents.ini");
    return file.empty() ? "" : readProfile(file, vaultPath.c_str(), key, "");
}

bool set(const std::string& vaultPath, const char* key, const std::string& value) {
    const std::string file = storeFile("documents.ini");
    if (file.empty()) return false;
    ::mkdir((root() + "/.vault").c_str(), 0700);
    return WritePrivateProfileString(vaultPath.c_str(), key, value.c_str(), file.c_str()) != FALSE;
}

long getNumber(const std::string& vaultPath, const char* key, long fallback) {
    const std::string value = get(vaultPath, key);
    // Base 0 follows the prefix: "0x10" is 16 and "010" is 8. Text without a number gives 0, not
    // fallback.
    return value.empty() ? fallback : std::strtol(value.c_str(), nullptr, 0);
}

void audit(const std::string& vaultPath, const std::string& what) {
    const std::string file = storeFile("audit.log");
    if (file.empty()) return;
    ::mkdir((root() + "/.vault").c_str(), 0700);
    std::ofstream out(file, std::ios::app);
    char when[32] = {};
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &utc);
    out << when << '\t' << userName() << '\t' << vaultPath << '\t' << what << '\n';
}

std::vector<std::string> documentTypes() {
    const std::string file = storeFile("types.ini");
    std::vector<std::string> names;
    // Names are numbered from 1 without gaps: keys 1, 2 and 4 give only two names.
    for (int n = 1; !file.empty(); ++n) {
        const std::string name = readProfile(file, "Types", std::to_string(n).c_str(), "");
        if (name.empty()) break;
        names.push_back(name);
    }
    // A stored Count marks a list that has been set, so "0" keeps it empty instead of bringing the
    // defaults back.
    if (names.empty() && (file.empty() || readProfile(file, "Types", "Count", "").empty()))
        names = {"Document", "Bild"};  // the list a new store starts with
    return names;
}

bool replaceContent(const std::string& file, const std::string& bytes) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // Written beside the target, so that the rename stays on one file system and readers see the
    // old or the new content, not a part. O_EXCL makes the call fail if this name is already
    // there.
    const std::string temporary = file + ".vault-store";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    // Each call stands before "&& ok" so that it runs even after a failure; otherwise the
    // descriptor could stay open.
    ok = ::fchmod(fd, st.st_mode & 07777) == 0 && ok;
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temporary.c_str(), file.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
}

}  // namespace vault_store

BOOL vaultSetRoot(LPCSTR folder) {
    const std::string value = folder ? folder : "";
    if (!value.empty() && ::mkdir(value.c_str(), 0755) != 0 && errno != EEXIST) return FALSE;
    // A null value removes the key, so a null or empty folder leaves no root configured.
    return WritePrivateProfileString("Vault", "Root", value.empty() ? nullptr : value.c_str(), "vault.ini");
}

BOOL vaultSetUserRights(LPCSTR user, DWORD rights) {
    const std::string r = vault_store::root();
    if (r.empty()) return FALSE;
    ::mkdir((r + "/.vault").c_str(), 0700);
    char mask[16];
    // Eight hex digits without a prefix, the form userRights() reads back in base 16.
    std::snprintf(mask, sizeof mask, "%08X", static_cast<unsigned>(rights));
    const std::string name = user && *user ? user : vault_store::userName();
    return WritePrivateProfileString("Rights", name.c_str(), mask, (r + "/.vault/rights.ini").c_str());
}

BOOL vaultSetDocumentTypes(const char* const* names, int count) {
    const std::string r = vault_store::root();
    if (r.empty() || count < 0) return FALSE;
    ::mkdir((r + "/.vault").c_str(), 0700);
    const std::string file = r + "/.vault/types.ini";
    // A null key drops the whole section; otherwise going from three names to two would leave the
    // old third one readable.
    WritePrivateProfileString("Types", nullptr, nullptr, file.c_str());  // a missing section is fine
    for (int i = 0; i < count; ++i)
        if (!WritePrivateProfileString("Types", std::to_string(i + 1).c_str(), names[i], file.c_str())) return FALSE;
    return WritePrivateProfileString("Types", "Count", std::to_string(count).c_str(), file.c_str());
}

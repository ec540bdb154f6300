/*
 * Keeps user and group accounts in a SQLite file of their own, which is created with default
 * accounts if it does not exist. workgroupFilePath turns a name into a path, the Workgroup
 * constructor opens that file, and the queries then answer who exists, who may log on and who
 * belongs to which group. The two queries kept for reuse share one mutex.
 */
#include "workgroup.h"

#include <cstdlib>
#include <filesystem>

#include "dao/errors.h"
#include "database_core.h"
#include "password_hash.h"
#include "sqlite_util.h"

namespace dao {
namespace {

std::filesystem::path configFolder() {
    // The first variable that is set and not empty wins; without HOME the path starts at the
    // current folder.
    if (const char* home = std::getenv("ORVANTIX_HOME"); home && *home) return home;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "orvantix";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".config" / "orvantix";
}

void createDefaults(sqlite3* db) {
    // One write for tables and accounts, so a failure doesn't leave a file with only some of them.
    WriteScope write(db);
    exec(db, "CREATE TABLE MSysAccounts (Name TEXT PRIMARY KEY COLLATE NOCASE, IsGroup INTEGER NOT NULL, "
             "Pid TEXT, Password TEXT)");
    exec(db, "CREATE TABLE MSysGroupMembers (GroupName TEXT COLLATE NOCASE, UserName TEXT COLLATE NOCASE, "
             "PRIMARY KEY (GroupName, UserName))");
    Statement admin(db, "INSERT INTO MSysAccounts (Name, IsGroup, Password) VALUES ('admin', 0, ?1)");
    admin.bindText(1, hashPassword("")).run();
    exec(db, "INSERT INTO MSysAccounts (Name, IsGroup) VALUES ('Admins', 1), ('Users', 1)");
    exec(db, "INSERT INTO MSysGroupMembers VALUES ('Admins', 'admin'), ('Users', 'admin')");
    write.commit();
}

}  // namespace

std::string workgroupFilePath(const std::string& name) {
    // A name with a slash is already a path. For others a failure to create the folder is ignored
    // here and shows when the file is opened.
    if (name.find('/') != std::string::npos) return name;
    std::error_code ec;
    std::filesystem::create_directories(configFolder(), ec);
    return (configFolder() / name).string();
}

Workgroup::Workgroup(const std::string& path) {
    try {
        // Asked before opening, because SQLITE_OPEN_CREATE may create the file.
        const bool fresh = !std::filesystem::exists(path);
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            throw CdbException(errWorkgroupUnusable, path);
        sqlite3_busy_timeout(db_, 10000);
        useWriteAheadLog(db_);
        if (fresh) createDefaults(db_);
        // Fails if the file is no database or has no account table, so this shows now and not at
        // the first log on.
        Statement probe(db_, "SELECT count(*) FROM MSysAccounts");
        probe.step();
    } catch (const CdbException&) {
        // The destructor does not run when a constructor throws, so the connection is closed here.
        sqlite3_close_v2(db_);
        throw CdbException(errWorkgroupUnusable, path);
    }
}

Workgroup::~Workgroup() {
    // The kept statements are finalized before their connection closes.
    accountQuery_.reset();
    logOnQuery_.reset();
    sqlite3_close_v2(db_);
}

std::string Workgroup::account(const std::string& name, bool users, bool groups) const {
    std::lock_guard inUse(queriesInUse_);
    if (!accountQuery_) accountQuery_ = std::make_unique<Statement>(db_, "SELECT Name, IsGroup FROM MSysAccounts WHERE Name = ?1");
    Statement& s = *accountQuery_;
    // Declared after the lock and so destroyed before it: the statement is reset while the mutex
    // is still held.
    ResetAfterUse done(s);
    s.bindText(1, name);
    if (!s.step()) return {};
    const bool group = s.integer(1) != 0;
    // The name as stored, or empty if the account is of a kind the caller did not ask for.
    return (group ? groups : users) ? s.text(0) : std::string();
}

std::string Workgroup::logOn(const std::string& name, const std::string& password) const {
    std::string stored, hash;
    {
        std::lock_guard inUse(queriesInUse_);
        if (!logOnQuery_)
            logOnQuery_ = std::make_unique<Statement>(db_, "SELECT Name, Password FROM MSysAccounts WHERE Name = ?1 AND IsGroup = 0");
        Statement& s = *logOnQuery_;
        ResetAfterUse done(s);
        s.bindText(1, name);
        if (!s.step()) return {};
        stored = s.text(0);
        hash = s.text(1);
    }
    return verifyPassword(password, hash) ? stored : std::string();
}

std::vector<std::string> Workgroup::groupsOf(const std::string& user) const {
    std::vector<std::string> out;
    // This and isMember prepare a statement of their own for each call, so they need no
    // queriesInUse_.
    Statement s(db_, "SELECT GroupName FROM MSysGroupMembers WHERE UserName = ?1 ORDER BY rowid");
    s.bindText(1, user);
    while (s.step()) out.push_back(s.text(0));
    return out;
}

bool Workgroup::isMember(const std::string& user, const std::string& group) const {
    Statement s(db_, "SELECT 1 FROM MSysGroupMembers WHERE UserName = ?1 AND GroupName = ?2");
    s.bindText(1, user).bindText(2, group);
    return s.step();
}

}  // namespace dao

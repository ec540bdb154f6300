// The engine, workspaces, opening and creating databases, transactions and
// the workgroup's accounts.

#include <filesystem>

#include "dao/dao.h"
#include "database_core.h"
#include "password_hash.h"
#include "spare_connections.h"
#include "sqlite_util.h"
#include "workgroup.h"

using namespace dao;

namespace {

// SQLite keeps statistics of the memory it uses under a lock that every
// allocation takes, and preparing a statement allocates hundreds of times;
// the engine never asks for them. SQLite takes the setting only before its
// first use in the process: an engine made later leaves it as it is.
void skipMemoryStatistics() {
    // The initialiser of a function-local static runs once per process, however many engines are
    // made. SQLite answers with an error code when it is already initialised; that result is
    // stored and deliberately ignored, since the engine works either way.
    static const int configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)configured;
}

}  // namespace

CdbDBEngine::CdbDBEngine(int type, bool privateEngine) : private_(privateEngine) {
    if (type != dbUseJet) throw CdbException(errInvalidArgument);
    skipMemoryStatistics();
}

// Only notes the path: the file is opened by the next Start, or by the first CreateWorkspace,
// which calls Start itself. Workspaces made earlier hold their own copy of the old path and go on
// using it.
void CdbDBEngine::SetSystemDB(const std::string& path) {
    systemDb_ = path;
    workgroup_.reset();
    started_ = false;
}

void CdbDBEngine::Start() {
    if (systemDb_.empty()) throw CdbException(errWorkgroupUnusable, systemDb_);
    systemDb_ = workgroupFilePath(systemDb_);
    workgroup_ = std::make_shared<Workgroup>(systemDb_);
    // Set last, so that when the path is refused or the file cannot be used, the engine still
    // counts as not started and the next CreateWorkspace tries again.
    started_ = true;
}

std::unique_ptr<CdbWorkspace> CdbDBEngine::CreateWorkspace(const std::string& name, const std::string& user,
                                                           const std::string& password) {
    if (!started_) Start();
    // An unknown user and a wrong password both come back empty and give the same error. Otherwise
    // this is the name as stored, not as typed, which NewUserPassword later compares exactly.
    const std::string account = workgroup_->logOn(user, password);
    if (account.empty()) throw CdbException(errBadAccount);
    auto state = std::make_shared<WorkspaceState>();
    state->user = account;
    state->workgroupPath = systemDb_;
    return std::unique_ptr<CdbWorkspace>(new CdbWorkspace(name, std::move(state)));
}

void CdbDBEngine::RepairDatabase(const std::string& path) {
    sqlite3* db = openDatabaseFile(path, false, "");
    try {
        // The statement lives inside the try block so that it is gone before VACUUM, which SQLite
        // refuses while another statement of the connection is under way. A sound file gives a
        // single row "ok"; anything else in the first row counts as corrupt, and the file is not
        // rewritten.
        Statement check(db, "PRAGMA integrity_check");
        if (!check.step() || check.text(0) != "ok") throw CdbException(errDatabaseCorrupt, path);
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    const int rc = sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        try {
            // The error is raised from the connection, so the connection may be closed only
            // afterwards, in the handler.
            throwSqlite(db, rc);
        } catch (...) {
            sqlite3_close_v2(db);
            throw;
        }
    }
    sqlite3_close_v2(db);
}

CdbWorkspace::CdbWorkspace(std::string name, std::shared_ptr<WorkspaceState> state)
    : name_(std::move(name)), state_(std::move(state)) {}

CdbWorkspace::~CdbWorkspace() = default;

const std::string& CdbWorkspace::UserName() const { return state_->user; }

// Work not committed is undone. A second call does nothing more, and CommitTrans and Rollback need
// no check for a closed workspace because the transaction flag is already down by then.
void CdbWorkspace::Close() {
    if (state_->inTransaction) Rollback();
    state_->closed = true;
}

namespace {

void requireOpenWorkspace(const WorkspaceState& state) {
    if (state.closed) throw CdbException(errObjectInvalid);
}

// A rollback undoes changes that recordsets may have read or counted on.
void onRollback(void* core) {
    auto* c = static_cast<DatabaseCore*>(core);
    ++c->changes;
    c->counters.rolledBack();
}

int onCommit(void* core) {
    static_cast<DatabaseCore*>(core)->counters.committed();
    // Zero lets the commit go on; SQLite turns a commit into a rollback when this hook returns
    // anything else.
    return 0;
}

// Shared by CreateDatabase and OpenDatabase. The lock comes before the connection, so a file in
// use is refused before SQLite opens it, and the password is checked before the core is counted,
// hooked up or made part of the workspace's transactions.
std::shared_ptr<DatabaseCore> openCore(const std::shared_ptr<WorkspaceState>& ws, const std::string& path,
                                       bool exclusive, bool readOnly, const std::string& password) {
    auto core = std::make_shared<DatabaseCore>();
    core->path = path;
    core->exclusive = exclusive;
    core->readOnly = readOnly;
    core->password = password;
    core->workspace = ws;
    // Failing to open the lock file stops only an open for writing; a read-only one carries on.
    if (!core->lockFile.open(path) && !readOnly) throw CdbException(errFileInUse, path);
    if (!core->lockFile.lockDatabase(exclusive))
        throw CdbException(exclusive ? errFileInUse : errExclusiveElsewhere, path);
    core->db = openConnection(path, readOnly);
    const std::string hash = core->passwordHash("main");
    // A file without a stored hash opens with any password given.
    if (!hash.empty() && !verifyPassword(password, hash)) throw CdbException(errBadPassword);
    spare_connections::opened(path);
    core->counted = true;
    // Both hooks get a bare pointer that keeps nothing alive, so they must not run once the core
    // is gone.
    sqlite3_rollback_hook(core->db, onRollback, core.get());
    sqlite3_commit_hook(core->db, onCommit, core.get());
    ws->connections.push_back(core->db);
    // A database opened during a transaction joins it, since CommitTrans and Rollback run their
    // statement on every connection in the list and SQLite reports an error where no transaction
    // was begun.
    if (ws->inTransaction) exec(core->db, "BEGIN");
    core->loadLinks();
    return core;
}

}  // namespace

std::unique_ptr<CdbDatabase> CdbWorkspace::CreateDatabase(const std::string& path, const std::string& locale,
                                                          int options) {
    requireOpenWorkspace(*state_);
    if (std::filesystem::exists(path)) throw CdbException(errDatabaseExists);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, and it has to be closed;
        // closing a null one does nothing.
        sqlite3_close_v2(db);
        throw CdbException(errFileNotFound, path);
    }
    try {
        WriteScope write(db);
        exec(db, "CREATE TABLE MSysDatabase (Property TEXT PRIMARY KEY, Value TEXT)");
        Statement s(db, "INSERT INTO MSysDatabase (Property, Value) VALUES ('Locale', ?1), ('Version', ?2)");
        // Options of 0 store "4.0"; with the dbVersion30 bit set, "3.0" is stored.
        s.bindText(1, locale).bindText(2, (options & dbVersion30) ? "3.0" : "4.0").run();
        write.commit();
    } catch (...) {
        sqlite3_close_v2(db);
        // Removed after the close, as a half-made file left behind would make the next attempt
        // fail with errDatabaseExists.
        std::filesystem::remove(path);
        throw;
    }
    sqlite3_close_v2(db);
    // The tables were committed on a connection of their own, so rolling back the workspace's
    // transaction does not take the new file away. Opening it anew gives it the lock, hooks and
    // transaction of any other database.
    return std::unique_ptr<CdbDatabase>(new CdbDatabase(openCore(state_, path, false, false, "")));
}

std::unique_ptr<CdbDatabase> CdbWorkspace::OpenDatabase(const std::string& path, bool exclusive, bool readOnly,
                                                        const std::string& connect) {
    requireOpenWorkspace(*state_);
    return std::unique_ptr<CdbDatabase>(
        new CdbDatabase(openCore(state_, path, exclusive, readOnly, connectValue(connect, "PWD"))));
}

void CdbWorkspace::BeginTrans() {
    requireOpenWorkspace(*state_);
    // Transactions do not nest: one flag stands for the transaction of all the workspace's
    // connections.
    if (state_->inTransaction) throw CdbException(errInvalidArgument);
    for (sqlite3* db : state_->connections) exec(db, "BEGIN");
    state_->inTransaction = true;
}

void CdbWorkspace::CommitTrans() {
    if (!state_->inTransaction) throw CdbException(errInvalidArgument);
    for (sqlite3* db : state_->connections) exec(db, "COMMIT");
    state_->inTransaction = false;
}

void CdbWorkspace::Rollback() {
    if (!state_->inTransaction) throw CdbException(errInvalidArgument);
    // Each statement also runs onRollback for its connection, which marks what recordsets read as
    // out of date.
    for (sqlite3* db : state_->connections) exec(db, "ROLLBACK");
    state_->inTransaction = false;
}

// ---- accounts -------------------------------------------------------------

void CdbWorkspace::requireAdmin() const {
    requireOpenWorkspace(*state_);
    // The file is opened and asked at each call, so a user taken out of Admins loses the right at
    // once, even in a workspace already open.
    Workgroup wg(state_->workgroupPath);
    if (!wg.isMember(state_->user, "Admins")) throw CdbException(errNoPermission, "Users");
}

void CdbWorkspace::CreateUser(const std::string& name, const std::string& pid, const std::string& password) {
    requireAdmin();
    if (name.empty() || password.find(';') != std::string::npos) throw CdbException(errInvalidArgument);
    Workgroup wg(state_->workgroupPath);
    // Users and groups share one set of names: a user cannot be called "Admins" while that group
    // exists.
    if (!wg.account(name, true, true).empty()) throw CdbException(errAccountExists, name);
    Statement s(wg.db(), "INSERT INTO MSysAccounts (Name, IsGroup, Pid, Password) VALUES (?1, 0, ?2, ?3)");
    // The pid is stored hashed, like the password. No membership is added, so the new user is in
    // no group until AppendMember is called.
    s.bindText(1, name).bindText(2, hashPassword(pid)).bindText(3, hashPassword(password)).run();
}

void CdbWorkspace::CreateGroup(const std::string& name, const std::string& pid) {
    requireAdmin();
    if (name.empty()) throw CdbException(errInvalidArgument);
    Workgroup wg(state_->workgroupPath);
    if (!wg.account(name, true, true).empty()) throw CdbException(errAccountExists, name);
    Statement s(wg.db(), "INSERT INTO MSysAccounts (Name, IsGroup, Pid) VALUES (?1, 1, ?2)");
    s.bindText(1, name).bindText(2, hashPassword(pid)).run();
}

namespace {

void deleteAccount(const std::string& workgroupPath, const std::string& name, bool group) {
    Workgroup wg(workgroupPath);
    // Exactly one kind is looked up, so DeleteUser given a group's name finds nothing and deletes
    // nothing.
    const std::string stored = wg.account(name, !group, group);
    if (stored.empty()) throw CdbException(errItemNotFound);
    WriteScope write(wg.db());
    // A column name cannot be a bound parameter, hence two texts. Memberships and account go in
    // one write scope, so that no membership outlives its account if the second step fails.
    Statement members(wg.db(), group ? "DELETE FROM MSysGroupMembers WHERE GroupName = ?1"
                                     : "DELETE FROM MSysGroupMembers WHERE UserName = ?1");
    members.bindText(1, stored).run();
    Statement account(wg.db(), "DELETE FROM MSysAccounts WHERE Name = ?1");
    account.bindText(1, stored).run();
    write.commit();
}

}  // namespace

void CdbWorkspace::DeleteUser(const std::string& name) {
    requireAdmin();
    deleteAccount(state_->workgroupPath, name, false);
}

void CdbWorkspace::DeleteGroup(const std::string& name) {
    requireAdmin();
    deleteAccount(state_->workgroupPath, name, true);
}

void CdbWorkspace::AppendMember(const std::string& group, const std::string& user) {
    requireAdmin();
    Workgroup wg(state_->workgroupPath);
    // The stored names are what gets inserted, because GroupMembers joins memberships to accounts
    // by name.
    const std::string g = wg.account(group, false, true);
    if (g.empty()) throw CdbException(errItemNotFound);
    const std::string u = wg.account(user, true, false);
    if (u.empty()) throw CdbException(errAccountInvalid, user);
    if (wg.isMember(u, g)) throw CdbException(errAccountExists, user);
    Statement s(wg.db(), "INSERT INTO MSysGroupMembers (GroupName, UserName) VALUES (?1, ?2)");
    s.bindText(1, g).bindText(2, u).run();
}

void CdbWorkspace::RemoveMember(const std::string& group, const std::string& user) {
    requireAdmin();
    Workgroup wg(state_->workgroupPath);
    // A missing group and a user who is not in it give the same error.
    if (wg.account(group, false, true).empty() || !wg.isMember(user, group)) throw CdbException(errItemNotFound);
    Statement s(wg.db(), "DELETE FROM MSysGroupMembers WHERE GroupName = ?1 AND UserName = ?2");
    s.bindText(1, group).bindText(2, user).run();
}

std::vector<std::string> CdbWorkspace::Users() const {
    requireOpenWorkspace(*state_);
    Workgroup wg(state_->workgroupPath);
    std::vector<std::string> out;
    Statement s(wg.db(), "SELECT Name FROM MSysAccounts WHERE IsGroup = 0 ORDER BY rowid");
    while (s.step()) out.push_back(s.text(0));
    return out;
}

std::vector<std::string> CdbWorkspace::Groups() const {
    requireOpenWorkspace(*state_);
    Workgroup wg(state_->workgroupPath);
    std::vector<std::string> out;
    Statement s(wg.db(), "SELECT Name FROM MSysAccounts WHERE IsGroup = 1 ORDER BY rowid");
    while (s.step()) out.push_back(s.text(0));
    return out;
}

std::vector<std::string> CdbWorkspace::GroupMembers(const std::string& group) const {
    requireOpenWorkspace(*state_);
    Workgroup wg(state_->workgroupPath);
    const std::string g = wg.account(group, false, true);
    if (g.empty()) throw CdbException(errItemNotFound);
    std::vector<std::string> out;
    // The join leaves out memberships whose user has no account; the rest come in the order of
    // their rows.
    Statement s(wg.db(), "SELECT m.UserName FROM MSysGroupMembers m JOIN MSysAccounts a ON a.Name = m.UserName "
                         "WHERE m.GroupName = ?1 ORDER BY m.rowid");
    s.bindText(1, g);
    while (s.step()) out.push_back(s.text(0));
    return out;
}

// Users change their own password with the old one; members of Admins may
// set anyone else's.
void CdbWorkspace::NewUserPassword(const std::string& user, const std::string& oldPassword,
                                   const std::string& newPassword) {
    requireOpenWorkspace(*state_);
    Workgroup wg(state_->workgroupPath);
    const std::string stored = wg.account(user, true, false);
    if (stored.empty()) throw CdbException(errItemNotFound);
    // Both sides are names as stored, so typing one's own name in another way does not change the
    // outcome.
    const bool own = stored == state_->user;
    if (!own && !wg.isMember(state_->user, "Admins")) throw CdbException(errNoPermission, user);
    // The old password is asked of the account's owner alone, members of Admins included when they
    // change their own; for another's account it is ignored.
    if (own && wg.logOn(stored, oldPassword).empty()) throw CdbException(errBadPassword);
    if (newPassword.find(';') != std::string::npos) throw CdbException(errInvalidArgument);
    Statement s(wg.db(), "UPDATE MSysAccounts SET Password = ?1 WHERE Name = ?2");
    s.bindText(1, hashPassword(newPassword)).bindText(2, stored).run();
}

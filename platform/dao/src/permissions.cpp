// Containers, documents and the permissions of accounts on them. The
// permissions live in the database (MSysPermissions); the accounts in the
// workgroup.
#include <strings.h>

#include "dao/dao.h"
#include "database_core.h"
#include "sqlite_util.h"
#include "workgroup.h"

using namespace dao;

namespace {

// Names are matched without regard to case but handed on in this spelling, so the exact
// comparisons in Documents hold and MSysPermissions gets one form of each.
const char* const kContainers[] = {"Databases", "Tables", "Relationships"};

std::string containerName(const std::string& name) {
    for (const char* c : kContainers)
        if (strcasecmp(c, name.c_str()) == 0) return c;
    throw CdbException(errItemNotFound);
}

}  // namespace

std::vector<std::string> CdbDatabase::Containers() const {
    core_->requireOpen();
    return {std::begin(kContainers), std::end(kContainers)};
}

std::vector<std::string> CdbDatabase::Documents(const std::string& container) const {
    core_->requireOpen();
    const std::string c = containerName(container);
    if (c == "Tables") return TableNames();
    if (c == "Databases") return {"MSysDb"};
    return {};
}

namespace {

// The document's stored name, or "" for the container itself; 3265 when the
// container has no such document.
std::string documentName(const CdbDatabase& db, const std::string& container, const std::string& document) {
    // An empty document passes unchecked and becomes the key of the container's own row.
    // Relationships lists no documents, so there only the empty name gets through.
    if (document.empty()) return {};
    for (const std::string& d : db.Documents(container))
        if (strcasecmp(d.c_str(), document.c_str()) == 0) return d;
    throw CdbException(errItemNotFound);
}

}  // namespace

void CdbDatabase::SetPermissions(const std::string& container, const std::string& document,
                                 const std::string& account, int32_t permissions) {
    core_->requireWritable();
    const std::string c = containerName(container);
    const std::string d = documentName(*this, c, document);
    Workgroup wg(core_->workspace->workgroupPath);
    const std::string a = wg.account(account, true, true);
    if (a.empty()) throw CdbException(errAccountInvalid, account);
    // The check follows the name lookups, so an unknown name is reported before a missing right,
    // and precedes the CREATE TABLE, so a refused caller leaves the database unchanged.
    if (!wg.isMember(core_->workspace->user, "Admins")) throw CdbException(errNoPermission, c);
    exec(core_->db, "CREATE TABLE IF NOT EXISTS MSysPermissions (Container TEXT COLLATE NOCASE, Document TEXT "
                    "COLLATE NOCASE, Account TEXT COLLATE NOCASE, Permissions INTEGER, "
                    "PRIMARY KEY (Container, Document, Account))");
    // The primary key makes this replace the whole mask, not add to it: setting 4 where 3 was
    // stored leaves 4, not 7.
    Statement s(core_->db, "INSERT OR REPLACE INTO MSysPermissions VALUES (?1, ?2, ?3, ?4)");
    s.bindText(1, c).bindText(2, d).bindText(3, a).bindInt(4, permissions).run();
}

// Combines the bits of the account's own row with those of its groups when asked: 1 on the account
// and 6 on a group give 7. A document's result takes nothing from its container's row.
int32_t CdbDatabase::GetPermissions(const std::string& container, const std::string& document,
                                    const std::string& account, bool includeGroups) const {
    core_->requireOpen();
    const std::string c = containerName(container);
    const std::string d = documentName(*this, c, document);
    Workgroup wg(core_->workspace->workgroupPath);
    const std::string a = wg.account(account, true, true);
    if (a.empty()) throw CdbException(errAccountInvalid, account);
    std::vector<std::string> accounts = {a};
    if (includeGroups)
        for (const std::string& g : wg.groupsOf(a)) accounts.push_back(g);
    // The table exists only once SetPermissions has run, and preparing the SELECT without it would
    // fail. Unknown names have already thrown by here.
    if (!core_->tableExists("main", "MSysPermissions")) return 0;
    int32_t bits = 0;
    Statement s(core_->db, "SELECT Permissions FROM MSysPermissions WHERE Container = ?1 AND Document = ?2 AND "
                           "Account = ?3");
    for (const std::string& name : accounts) {
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        s.reset();
        s.bindText(1, c).bindText(2, d).bindText(3, name);
        // An account without a row adds no bits.
        if (s.step()) bits |= static_cast<int32_t>(s.integer(0));
    }
    return bits;
}

/*
 * Carries out what callers ask of an open database: running SQL, changing the password and
 * closing. The work goes through a DatabaseCore held by shared pointer, which owns the connection.
 * Execute translates the statement first and then branches on its kind, with SELECT INTO built by
 * makeTable as a CREATE TABLE followed by an INSERT.
 */
#include <strings.h>

#include "dao/dao.h"
#include "database_core.h"
#include "external_database.h"
#include "field_types.h"
#include "password_hash.h"
#include "sqlite_util.h"

using namespace dao;

CdbDatabase::CdbDatabase(std::shared_ptr<DatabaseCore> core) : core_(std::move(core)) {}

// Closes nothing itself: the core's own destructor closes the connection once its last holder is
// gone.
CdbDatabase::~CdbDatabase() = default;

const std::string& CdbDatabase::Name() const { return core_->path; }

void CdbDatabase::Close() {
    core_->requireOpen();
    core_->close();
}

namespace {

// SELECT … INTO: the new table takes the declared types of the query's
// columns (auto-increment fields become plain Long fields).
void makeTable(DatabaseCore& core, const JetStatement& st) {
    core.requireWritable();
    ExternalDatabase external(core, st.externalConnect);
    // linkNamed, unlike findLink, checks the name without attaching the linked file.
    if (core.tableExists("main", st.targetTable) || core.linkNamed(st.targetTable))
        throw CdbException(errTableExists, st.targetTable);
    std::string columns;
    {
        // Prepared only for its column names and types and never stepped; the block ends it before
        // the table is created.
        Statement query(core.db, st.sql);
        for (int c = 0; c < query.columnCount(); ++c) {
            const char* declared = sqlite3_column_decltype(query.handle(), c);
            CdbField field = fieldFromDeclaredType(sqlite3_column_name(query.handle(), c), declared);
            field.Attributes &= ~static_cast<long>(dbAutoIncrField);
            if (!columns.empty()) columns += ", ";
            // SQLite reports no declared type for an expression such as a sum, so that column is
            // created with its name alone.
            columns += declared ? columnDefinition(field) : quoteName(field.Name);
        }
    }
    WriteScope write(core.db);
    exec(core.db, "CREATE TABLE main." + quoteName(st.targetTable) + " (" + columns + ")");
    exec(core.db, "INSERT INTO main." + quoteName(st.targetTable) + " " + st.sql);
    write.commit();
}

}  // namespace

void CdbDatabase::Execute(const std::string& sql) {
    core_->requireOpen();
    const JetStatement st = translateStatement(sql, core_->resolver());
    switch (st.kind) {
    case JetStatement::Kind::Select: throw CdbException(errCannotExecuteSelect);
    case JetStatement::Kind::DropTable: DeleteTableDef(st.targetTable); break;
    case JetStatement::Kind::MakeTable: makeTable(*core_, st); break;
    case JetStatement::Kind::Action:
        core_->requireWritable();
        Statement(core_->db, st.sql).run();
        break;
    }
    // Reached only when the statement succeeded, since failures leave by exception.
    ++core_->changes;
}

void CdbDatabase::NewPassword(const std::string& oldPassword, const std::string& newPassword) {
    core_->requireWritable();
    if (!core_->exclusive) throw CdbException(errSharedPasswordChange);
    // The password travels inside connect texts, where ';' separates items.
    if (newPassword.find(';') != std::string::npos) throw CdbException(errInvalidArgument);
    const std::string hash = storedPasswordHash(core_->db, "main");
    // An empty hash means that no password is set, and then only an empty old password is
    // accepted.
    if (hash.empty() ? !oldPassword.empty() : !verifyPassword(oldPassword, hash)) throw CdbException(errBadPassword);
    WriteScope write(core_->db);
    exec(core_->db, "CREATE TABLE IF NOT EXISTS MSysDatabase (Property TEXT PRIMARY KEY, Value TEXT)");
    if (newPassword.empty()) {
        // Deleting the row makes storedPasswordHash return an empty text again, which is how a
        // file without a password is recognised.
        exec(core_->db, "DELETE FROM MSysDatabase WHERE Property = 'Password'");
    } else {
        Statement s(core_->db, "INSERT OR REPLACE INTO MSysDatabase (Property, Value) VALUES ('Password', ?1)");
        s.bindText(1, hashPassword(newPassword));
        s.run();
    }
    write.commit();
    // Updated after the commit, so a failed write keeps the old one. Linked files attached later
    // are tried with this password when their own is refused.
    core_->password = newPassword;
}

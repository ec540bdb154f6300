/*
 * Attaches another database file for the lifetime of one object and detaches it at the end. The
 * password is checked first over a separate read-only connection, so a refused file never reaches
 * the main one. An empty connect text attaches nothing, and the destructor then does nothing.
 */
#include "external_database.h"

#include "dao/errors.h"
#include "password_hash.h"
#include "sqlite_util.h"

namespace dao {

ExternalDatabase::ExternalDatabase(DatabaseCore& core, const std::string& connect) : core_(core) {
    if (connect.empty()) return;
    const bool isConnectText = connect.front() == ';';
    const std::string path = isConnectText ? connectValue(connect, "DATABASE") : connect;
    const std::string password = isConnectText ? connectValue(connect, "PWD") : std::string();
    sqlite3* probe = openConnection(path, true);
    const std::string hash = storedPasswordHash(probe, "main");
    sqlite3_close_v2(probe);
    if (!hash.empty() && !verifyPassword(password, hash) && !verifyPassword(core.password, hash))
        throw CdbException(errBadPassword);
    // The path is bound as a parameter, so quotes in it need no escaping.
    Statement s(core.db, std::string("ATTACH DATABASE ?1 AS ") + kExternalSchema);
    s.bindText(1, path);
    s.run();
    // Set last: only a completed attach is to be undone.
    attached_ = true;
}

ExternalDatabase::~ExternalDatabase() {
    if (attached_) sqlite3_exec(core_.db, (std::string("DETACH DATABASE ") + kExternalSchema).c_str(), nullptr, nullptr, nullptr);
}

}  // namespace dao

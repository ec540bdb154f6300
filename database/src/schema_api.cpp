// Tables, fields, the primary key, linked tables and copying tables in.
#include <strings.h>

#include <cstring>

#include <functional>

#include "calls.h"

using namespace zyldb;

namespace {

CdbField fieldFrom(const DB_FIELDDESC& d) {
    CdbField f;
    // The length is bounded by the array, so a name that fills all 65 bytes without a terminator
    // is still read within the struct.
    f.Name.assign(d.name, strnlen(d.name, sizeof d.name));
    f.Type = d.type;
    f.Size = d.size;
    // autoIncrement counts only together with the Long type; on a field of another type it is
    // ignored.
    if (d.type == dao::dbLong && d.autoIncrement) f.Attributes |= dao::dbAutoIncrField;
    f.AllowZeroLength = d.type == dao::dbText || d.type == dao::dbMemo;
    return f;
}

// Runs `work` on the database of the handle; -10000 for an unknown handle.
int onDatabase(HDBDATABASE database, const std::function<void(CdbDatabase&)>& work) {
    CdbDatabase* d = objects().databases.find(database);
    if (!d) return DB_ERR_HANDLE;
    return engineCall([&] { work(*d); });
}

bool notFound(const CdbException& e) { return e.number() == dao::errItemNotFound; }

}  // namespace

// Makes either a local table or a link. firstField supplies the only initial field, and further
// ones follow through dbAppendField. The table becomes a link only when both sourceTable and
// sourceDatabase are given; with just one of them, that one is ignored.
int dbCreateTable(HDBDATABASE database, LPCSTR table, const DB_FIELDDESC* firstField, LPCSTR sourceTable,
                  LPCSTR sourceDatabase) {
    CUtlCrtSaver guard(0, -1);
    if (!table) return DB_ERR_HANDLE;
    return onDatabase(database, [&](CdbDatabase& d) {
        CdbTableDef def;
        def.Name = table;
        if (firstField) def.Fields.push_back(fieldFrom(*firstField));
        if (sourceTable && sourceDatabase) {
            def.SourceTableName = sourceTable;
            // Nothing stands before the first semicolon, which in a connect text means the
            // engine's own database format rather than an external type.
            def.Connect = std::string(";DATABASE=") + sourceDatabase;
        }
        d.AppendTableDef(def);
    });
}

int dbAppendField(HDBDATABASE database, LPCSTR table, const DB_FIELDDESC* field) {
    CUtlCrtSaver guard(0, -1);
    if (!table || !field) return DB_ERR_HANDLE;
    return onDatabase(database, [&](CdbDatabase& d) { d.AppendField(table, fieldFrom(*field)); });
}

int dbDeleteField(HDBDATABASE database, LPCSTR table, LPCSTR field) {
    CUtlCrtSaver guard(0, -1);
    if (!table || !field) return DB_ERR_HANDLE;
    return onDatabase(database, [&](CdbDatabase& d) { d.DeleteField(table, field); });
}

int dbRenameField(HDBDATABASE database, LPCSTR table, LPCSTR oldName, LPCSTR newName) {
    CUtlCrtSaver guard(0, -1);
    if (!table || !oldName || !newName) return DB_ERR_HANDLE;
    return onDatabase(database, [&](CdbDatabase& d) { d.RenameField(table, oldName, newName); });
}

int dbRenameTable(HDBDATABASE database, LPCSTR oldName, LPCSTR newName) {
    CUtlCrtSaver guard(0, -1);
    if (!oldName || !newName) return DB_ERR_HANDLE;
    return onDatabase(database, [&](CdbDatabase& d) { d.RenameTableDef(oldName, newName); });
}

int dbDeleteTable(HDBDATABASE database, LPCSTR table) {
    CUtlCrtSaver guard(0, -1);
    if (!table) return DB_ERR_HANDLE;
    return onDatabase(database, [&](CdbDatabase& d) { d.DeleteTableDef(table); });
}

int dbExistsTable(HDBDATABASE database, LPCSTR table, int* exists) {
    CUtlCrtSaver guard(0, -1);
    if (!table || !exists) return DB_ERR_HANDLE;
    CdbDatabase* d = objects().databases.find(database);
    if (!d) return DB_ERR_HANDLE;
    *exists = 1;
    try {
        // The result is not used: the lookup matters only for whether it throws.
        d->TableDef(table);
        return 0;
    } catch (const CdbException& e) {
        // A missing table is an answer here and not a failure, so the call returns 0 and the last
        // error is not replaced.
        if (notFound(e)) return *exists = 0, 0;
        return captureError(e);
    }
}

int dbCreateIndex(HDBDATABASE database, LPCSTR table, LPCSTR field) {
    CUtlCrtSaver guard(0, -1);
    if (!table || !field) return DB_ERR_HANDLE;
    return onDatabase(database, [&](CdbDatabase& d) {
        // The index covers the one given field and takes the fixed key name. dbDeleteIndex and
        // dbExistsPrimaryKey look for that same name, so all three have to change together.
        d.AppendIndex(table, CdbIndex{dao::kPrimaryKeyName, {field}, true});
    });
}

int dbDeleteIndex(HDBDATABASE database, LPCSTR table) {
    CUtlCrtSaver guard(0, -1);
    if (!table) return DB_ERR_HANDLE;
    return onDatabase(database, [&](CdbDatabase& d) { d.DeleteIndex(table, dao::kPrimaryKeyName); });
}

int dbExistsPrimaryKey(HDBDATABASE database, LPCSTR table, int* exists) {
    CUtlCrtSaver guard(0, -1);
    // Cleared before the other checks, so that the early returns and the error path below all
    // leave 0 behind.
    if (exists) *exists = 0;
    if (!table || !exists) return DB_ERR_HANDLE;
    CdbDatabase* d = objects().databases.find(database);
    if (!d) return DB_ERR_HANDLE;
    try {
        // The index lookup finds the table first: 3265 for a table that is
        // missing, as for a missing key.
        d->Index(table, dao::kPrimaryKeyName);
        *exists = 1;
        return 0;
    } catch (const CdbException& e) {
        return notFound(e) ? 0 : captureError(e);
    }
}

// Points a linked table at another database file. The link is rewritten when its current path
// differs from sourceDatabase, ignoring case, or when bit 0 of flags is set. A new password for an
// unchanged path therefore takes effect only with that bit.
int dbSetSourceFile(HDBDATABASE database, LPCSTR table, LPCSTR sourceDatabase, LPCSTR password, int flags) {
    CUtlCrtSaver guard(0, -1);
    if (!table || !sourceDatabase) return DB_ERR_HANDLE;
    std::string connect = std::string(";DATABASE=") + sourceDatabase;
    if (password) {
        // ';' would start another item of the connect text.
        if (std::strchr(password, ';')) return DB_ERR_HANDLE;
        connect += std::string(";PWD=") + password;
    }
    // The limit applies to the whole connect text, so the DATABASE and PWD items use up part of
    // it: the path has to be shorter than MAX_PATH by more than those.
    if (connect.size() >= MAX_PATH) return DB_ERR_HANDLE;
    return onDatabase(database, [&](CdbDatabase& d) {
        const std::string current = d.TableConnect(table);
        std::string currentPath = current;
        if (auto at = current.find("DATABASE="); at != std::string::npos) {
            // Skips the 9 characters of DATABASE= and then cuts at the next semicolon: from
            // ;DATABASE=C:\a.mdb;PWD=x the match is at 1, the text from 10 on is C:\a.mdb;PWD=x,
            // and C:\a.mdb remains. Without a further semicolon the rest is taken whole.
            currentPath = current.substr(at + 9);
            currentPath = currentPath.substr(0, currentPath.find(';'));
        }
        if ((flags & 1) || strcasecmp(currentPath.c_str(), sourceDatabase) != 0) {
            d.SetConnect(table, connect);
            // A changed connect text takes effect on an existing link only once the link is
            // refreshed, so this has to follow SetConnect.
            d.RefreshLink(table);
        }
    });
}

int dbCopyTableFromExt(HDBDATABASE database, LPCSTR table, LPCSTR sourceDatabase, LPCSTR sourceTable,
                       LPCSTR connectPrefix) {
    CUtlCrtSaver guard(0, -1);
    if (!table || !sourceDatabase || !sourceTable) return DB_ERR_HANDLE;
    const std::string prefix = text(connectPrefix);
    // Each part is placed between square brackets in the statements below, where a ']' would end
    // the bracketed text early and turn the rest into SQL.
    for (const char* part : {table, sourceDatabase, sourceTable, prefix.c_str()})
        if (std::strchr(part, ']')) return DB_ERR_HANDLE;
    // The rows travel through a local table, TmpImport: the first statement fills it from the
    // other file, the second makes the wanted table from it and the third drops it. With source
    // table S, file C:\a.mdb and no prefix, the first one reads from [S] IN ''
    // [;DATABASE=C:\a.mdb].
    const std::string statements[] = {
        std::string("SELECT * INTO [TmpImport] FROM [") + sourceTable + "] IN '' [" + prefix + ";DATABASE=" +
            sourceDatabase + "];",
        std::string("SELECT * INTO [") + table + "] FROM [TmpImport];",
        "DROP TABLE [TmpImport];",
    };
    // Each statement needs the one before it, so the first failure ends the copy and its code is
    // returned. The database handle is not checked earlier: an unknown one comes back as
    // DB_ERR_HANDLE from the first dbExecSQL.
    for (const std::string& sql : statements)
        if (const int result = dbExecSQL(database, sql.c_str())) return result;
    return 0;
}

#include "database_core.h"

#include <algorithm>

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>

#include "dao/errors.h"
#include "field_types.h"
#include "file_facts.h"
#include "jet_functions.h"
#include "key_set.h"
#include "password_hash.h"
#include "row_capture.h"
#include "spare_connections.h"
#include "sqlite_util.h"

namespace dao {

std::string TablePlace::ref() const { return quoteName(schema) + "." + quoteName(table); }

DatabaseCore::~DatabaseCore() { close(); }

void DatabaseCore::requireWritable() const {
    requireOpen();
    if (readOnly) throw CdbException(errReadOnly);
}

void DatabaseCore::close() {
    if (!db) return;
    while (!keySetsReading.empty()) keySetsReading.back()->abandon();
    for (const ReaderConnection& reader : idleReaders) sqlite3_close_v2(reader.db);
    idleReaders.clear();
    counters.giveBack(db);
    forgetFiles();
    if (workspace) std::erase(workspace->connections, db);
    // A read-only connection of the file alone (nothing attached), without
    // a transaction or a statement, may serve another open database of the
    // file as a reader.
    const bool fileAlone = sqlite3_db_name(db, 2) == nullptr;
    sqlite3* spare = counted && readOnly && fileAlone && sqlite3_get_autocommit(db) && !sqlite3_next_stmt(db, nullptr)
                         ? db
                         : nullptr;
    if (spare) {
        sqlite3_rollback_hook(db, nullptr, nullptr);
        sqlite3_commit_hook(db, nullptr, nullptr);
    }
    if (counted) spare_connections::closing(path, spare);
    counted = false;
    if (!spare) sqlite3_close_v2(db);
    db = nullptr;
    linkLockFiles.clear();
    lockFile.close();
}

void DatabaseCore::forgetFiles() {
    watch.forget();
    knownTables_.clear();
    looks_.clear();
}

DatabaseCore::KnownTable& DatabaseCore::knownTable(const std::string& schema, const std::string& table) {
    KnownTable& known = knownTables_[{schema, table}];
    // Inside a transaction the stamp does not see changes not committed;
    // a statement under way sees the file as it was when it began.
    const ContentStamp now = stamp(schema, known.file);
    const bool keep = now.valid() && file_facts::seesFilesAsTheyAre(db);
    if (!keep || !(known.stamp == now)) {
        known.stamp = keep ? now : ContentStamp{};
        known.fields.reset();
        known.hasIndexes.reset();
        known.everyColumn.reset();
    }
    return known;
}

std::vector<CdbField> DatabaseCore::tableFields(const std::string& schema, const std::string& table) {
    KnownTable& known = knownTable(schema, table);
    if (!known.fields) {
        known.fields = file_facts::shared<std::vector<CdbField>>(db, schema, known.stamp, "fields\n" + table, look(schema), [&] {
            std::vector<CdbField> fields;
            // Columns: cid, name, type, notnull, dflt_value, pk; in cid order.
            Statement s(db, pragmaOn(schema, "table_info", table));
            while (s.step()) fields.push_back(fieldFromDeclaredType(s.text(1), s.text(2).c_str()));
            return fields;
        });
    }
    return *known.fields;
}

bool DatabaseCore::tableHasIndexes(const std::string& schema, const std::string& table) {
    KnownTable& known = knownTable(schema, table);
    if (!known.hasIndexes) {
        known.hasIndexes = file_facts::shared<bool>(db, schema, known.stamp, "indexes\n" + table, look(schema), [&] {
            Statement s(db, pragmaOn(schema, "index_list", table));
            return s.step();
        });
    }
    return *known.hasIndexes;
}

std::string DatabaseCore::passwordHash(const std::string& schema) {
    ChangeWatch::File file;
    return file_facts::shared<std::string>(db, schema, stamp(schema, file), "password", look(schema),
                                           [&] { return storedPasswordHash(db, schema); });
}

std::vector<CdbField> DatabaseCore::everyColumn(const std::string& schema, const std::string& table) {
    KnownTable& known = knownTable(schema, table);
    if (!known.everyColumn) {
        known.everyColumn = file_facts::shared<std::vector<CdbField>>(db, schema, known.stamp, "columns\n" + table, look(schema), [&] {
            std::vector<CdbField> columns;
            // Columns: cid, name, type, notnull, dflt_value, pk, hidden; in
            // cid order. The type is empty for a column declared without one.
            Statement s(db, pragmaOn(schema, "table_xinfo", table));
            while (s.step()) {
                if (s.integer(6) != 0) return std::vector<CdbField>{};
                const std::string declared = s.text(2);
                CdbField f = fieldFromDeclaredType(s.text(1), declared.c_str());
                if (declared.empty()) f.Type = dbDouble;
                columns.push_back(std::move(f));
            }
            return columns;
        });
    }
    return *known.everyColumn;
}

// A reader attaches only the linked files its query names: opening one
// costs as much as a query on a small table.
ReaderConnection DatabaseCore::takeReader(const std::string& sql) {
    std::vector<std::string> needed;
    for (const Link& link : links)
        if (!link.schema.empty() && sql.find(quoteName(link.schema) + ".") != std::string::npos)
            needed.push_back(link.schema);
    const auto covers = [&](const ReaderConnection& reader) {
        return std::all_of(needed.begin(), needed.end(), [&](const std::string& schema) {
            return std::find(reader.schemas.begin(), reader.schemas.end(), schema) != reader.schemas.end();
        });
    };
    while (!idleReaders.empty()) {
        ReaderConnection reader = std::move(idleReaders.back());
        idleReaders.pop_back();
        if (reader.generation == linksGeneration && covers(reader)) return reader;
        sqlite3_close_v2(reader.db);  // attached what the links were before, or too little
    }
    ReaderConnection reader{nullptr, nullptr, linksGeneration, {}};
    try {
        reader.db = spare_connections::take(path);
        if (!reader.db) reader.db = openConnection(path, true);
        reader.capturedRows = registerRowCapture(reader.db);
        for (const Link& link : links) {
            if (std::find(needed.begin(), needed.end(), link.schema) == needed.end()) continue;
            Statement s(reader.db, "ATTACH DATABASE ?1 AS " + quoteName(link.schema));
            s.bindText(1, link.path);
            s.run();
            reader.schemas.push_back(link.schema);
        }
    } catch (const CdbException&) {
        if (reader.db) sqlite3_close_v2(reader.db);
        reader.db = nullptr;
    }
    return reader;
}

void DatabaseCore::giveBackReader(ReaderConnection reader) {
    // One idle reader is enough for recordsets opened one after another.
    if (db && reader.generation == linksGeneration && idleReaders.empty()) idleReaders.push_back(std::move(reader));
    else sqlite3_close_v2(reader.db);
}

void DatabaseCore::settleChangedKeySets() {
    for (size_t i = keySetsReading.size(); i-- > 0;)
        if (i < keySetsReading.size() && keySetsReading[i]->fileChanged()) keySetsReading[i]->readAll();
}

// A linked file is attached when its table is first looked up, as the
// engine opens a linked table at its first use: a session that reads only
// the database's own tables (the check before an archive opens) opens no
// linked file.
const Link* DatabaseCore::findLink(const std::string& name) {
    Link* link = linkNamed(name);
    if (link && link->schema.empty() && link->error == 0) attach(*link);
    return link;
}

Link* DatabaseCore::linkNamed(const std::string& name) {
    for (Link& l : links)
        if (strcasecmp(l.name.c_str(), name.c_str()) == 0) return &l;
    return nullptr;
}

TableResolver DatabaseCore::resolver() {
    return [this](const std::string& name) -> std::optional<std::string> {
        const Link* link = findLink(name);
        if (!link) return std::nullopt;
        if (link->error) throw CdbException(link->error, link->path);
        return quoteName(link->schema) + "." + quoteName(link->sourceTable);
    };
}

TablePlace DatabaseCore::place(const std::string& table) {
    requireOpen();
    if (const Link* link = findLink(table)) {
        if (link->error) throw CdbException(link->error, link->path);
        auto& locks = linkLockFiles[link->path];
        if (!locks) {
            locks = std::make_unique<LockFile>();
            locks->openAtFirstLock(link->path);
        }
        return {link->schema, link->sourceTable, link->path, locks.get()};
    }
    return {"main", table, path, &lockFile};
}

int64_t DatabaseCore::dataVersion() const {
    Statement s(db, "PRAGMA data_version");
    return s.step() ? s.integer(0) : 0;
}

bool DatabaseCore::tableExists(const std::string& schema, const std::string& table) const {
    if (hasTable(db, schema, table)) return true;
    Statement s(db, "SELECT 1 FROM " + quoteName(schema) + ".sqlite_master WHERE type = 'view' AND name = ?1 COLLATE NOCASE");
    s.bindText(1, table);
    return s.step();
}

void DatabaseCore::loadLinks() {
    links.clear();
    ++linksGeneration;
    // Name, source table and path of each link, in turn.
    ChangeWatch::File file;
    const auto entries =
        file_facts::shared<std::vector<std::string>>(db, "main", stamp("main", file), "links", look("main"), [&] {
            std::vector<std::string> texts;
            if (!tableExists("main", "MSysLinks")) return texts;
            Statement s(db, "SELECT Name, SourceTable, DatabasePath FROM MSysLinks ORDER BY rowid");
            while (s.step())
                for (int column = 0; column < 3; ++column) texts.push_back(s.text(column));
            return texts;
        });
    for (size_t i = 0; i + 2 < entries.size(); i += 3)
        links.push_back({entries[i], entries[i + 1], entries[i + 2], {}, {}, 0});
}

// A linked file opens with the link's own password or, failing that, the
// password the database itself was opened with. Its password is read once
// it is attached (a connection of its own would cost as much again), and a
// file refused is detached at once.
void DatabaseCore::attach(Link& link) {
    link.error = 0;
    try {
        // Attaching a missing file would make an empty one.
        struct stat st {};
        if (::stat(link.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) throw CdbException(errFileNotFound, link.path);
        const std::string schema = "link_" + std::to_string(nextSchema++);
        Statement s(db, "ATTACH DATABASE ?1 AS " + quoteName(schema));
        s.bindText(1, link.path);
        s.run();
        try {
            const std::string hash = passwordHash(schema);
            if (!hash.empty() && !verifyPassword(link.password, hash) && !verifyPassword(password, hash))
                throw CdbException(errBadPassword);
            if (!tableExists(schema, link.sourceTable)) throw CdbException(errInputTableMissing, link.sourceTable);
        } catch (...) {
            exec(db, "DETACH DATABASE " + quoteName(schema));
            throw;
        }
        link.schema = schema;
        ++linksGeneration;
    } catch (const CdbException& e) {
        link.error = e.number();
    }
}

void DatabaseCore::detach(Link& link) {
    if (link.schema.empty()) return;
    exec(db, "DETACH DATABASE " + quoteName(link.schema));
    link.schema.clear();
    ++linksGeneration;
    forgetFiles();
}

std::string connectValue(const std::string& connect, const std::string& key) {
    size_t at = 0;
    while (at <= connect.size()) {
        size_t end = connect.find(';', at);
        if (end == std::string::npos) end = connect.size();
        const std::string part = connect.substr(at, end - at);
        const size_t eq = part.find('=');
        if (eq != std::string::npos && strcasecmp(part.substr(0, eq).c_str(), key.c_str()) == 0)
            return part.substr(eq + 1);
        at = end + 1;
    }
    return {};
}

// Looked up in the schema the connection has loaded: no statement to
// prepare, which matters for the many checks of an open.
bool hasTable(sqlite3* db, const std::string& schema, const std::string& table) {
    return sqlite3_table_column_metadata(db, schema.c_str(), table.c_str(), nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr) == SQLITE_OK;
}

std::string storedPasswordHash(sqlite3* db, const std::string& schema) {
    if (!hasTable(db, schema, "MSysDatabase")) return {};
    Statement s(db, "SELECT Value FROM " + quoteName(schema) + ".MSysDatabase WHERE Property = 'Password'");
    return s.step() ? s.text(0) : std::string();
}

// Commits append to a log instead of rewriting the file through a journal:
// no disk flush per commit, and readers never wait for a writer. The mode
// stays with the file; when another user holds the file it is left as is.
void useWriteAheadLog(sqlite3* db) {
    if (!fileKeepsLog(db, "main")) sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
}

sqlite3* openDatabaseFile(const std::string& path, bool readOnly, const std::string& password) {
    sqlite3* db = openConnection(path, readOnly);
    try {
        const std::string hash = storedPasswordHash(db, "main");
        if (!hash.empty() && !verifyPassword(password, hash)) throw CdbException(errBadPassword);
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    return db;
}

namespace {

// The connection's settings, once SQLite has opened the file.
sqlite3* prepareConnection(sqlite3* db, int rc, bool readOnly) {
    try {
        if (rc != SQLITE_OK) throwSqlite(db, rc);
        sqlite3_busy_timeout(db, 10000);
        sqlite3_extended_result_codes(db, 1);
        // A quoted name that names nothing must fail, not turn into a text.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        if (!readOnly) useWriteAheadLog(db);
        // Pages read stay for the next walk while the file is unchanged:
        // up to 16 MB, not SQLite's 2 MB, which an archive outgrows. The
        // pragma reads the file's schema first: a file that is no database,
        // or cannot be read, fails here.
        check(db, sqlite3_exec(db, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr));
        registerJetFunctions(db);
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    return db;
}

// The file as a URI that takes parameters: every byte but the unreserved
// ones and "/" percent-encoded.
std::string fileUri(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += char(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

bool folderWritable(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

bool logHoldsChanges(const std::string& path) {
    struct stat log {};
    return ::stat((path + "-wal").c_str(), &log) == 0 && log.st_size > 0;
}

}  // namespace

sqlite3* openConnection(const std::string& path, bool readOnly) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) throw CdbException(errFileNotFound, path);
    // Each connection serves one thread at a time (the engine's objects are
    // not shared between threads): SQLite need not lock it for every call.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    sqlite3* db = nullptr;
    try {
        const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
        return prepareConnection(db, rc, readOnly);
    } catch (const CdbException&) {
        // A file in write-ahead-log mode is read with its log files beside
        // it. Where the reader cannot make them and no log holds changes
        // that the file itself does not, the file is read as it lies; a log
        // with content (someone who may write the folder is writing) is
        // never passed over.
        if (!readOnly || folderWritable(path) || logHoldsChanges(path)) throw;
        db = nullptr;
        const std::string uri = fileUri(path) + "?immutable=1";
        const int rc = sqlite3_open_v2(uri.c_str(), &db, flags | SQLITE_OPEN_URI, nullptr);
        return prepareConnection(db, rc, true);
    }
}

}  // namespace dao

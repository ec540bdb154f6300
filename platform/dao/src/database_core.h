#pragma once
// The state that a database shares with its recordsets. A recordset keeps
// it alive; once the database is closed, the recordset's calls fail with
// 3420.
#include <sqlite3.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content_stamp.h"
#include "counters.h"
#include "dao/dao.h"
#include "edit_locks.h"
#include "file_facts.h"
#include "jet_sql.h"
#include "reader_connection.h"
#include "sqlite_util.h"

namespace dao {

struct WorkspaceState {
    std::string user;
    std::string workgroupPath;
    bool closed = false;
    bool inTransaction = false;
    std::vector<sqlite3*> connections;  // of the workspace's open databases
};

// A linked table: its entry in MSysLinks and, while attached, its schema.
struct Link {
    std::string name;
    std::string sourceTable;
    std::string path;
    std::string password;  // given for this session only, never stored
    std::string schema;    // attached as; empty while not attached
    int error = 0;         // why it could not be attached
};

// Where a table's rows live.
struct TablePlace {
    std::string schema;      // "main" or the link's schema
    std::string table;       // the table's name there
    std::string file;        // the database file
    LockFile* locks = nullptr;
    std::string ref() const;  // schema-qualified SQLite reference
};

class KeySet;


struct DatabaseCore {
    ~DatabaseCore();
    sqlite3* db = nullptr;
    // Bumped by every change made through this connection and by every
    // rollback; with SQLite's data_version it tells recordsets when cached
    // find results are stale. It lies next to the rest of what a walk reads
    // for every record: the watch of the files' stamps and the key sets to
    // settle.
    int64_t changes = 0;
    ChangeWatch watch;
    // Key sets reading on a reader connection now (see idleReaders), and
    // the calls that looked whether to settle them (see settleKeySets).
    std::vector<KeySet*> keySetsReading;
    unsigned settleCalls = 0;
    std::string path;
    bool counted = false;  // among the file's open databases (see spare_connections.h)
    bool readOnly = false;
    bool exclusive = false;
    std::string password;  // as given at open, for linked files that share it
    LockFile lockFile;
    std::map<std::string, std::unique_ptr<LockFile>> linkLockFiles;
    std::vector<Link> links;
    int nextSchema = 1;
    std::shared_ptr<WorkspaceState> workspace;
    CounterReservations counters;
    // Read-only connections of the same file for key sets that are read as
    // they are walked, kept for reuse while the database is open.
    std::vector<ReaderConnection> idleReaders;
    int linksGeneration = 0;
    // The memory of a closed recordset's keys, for the next one: large key
    // sets cost more in fresh pages than in reading their keys.
    std::vector<int64_t> spareKeys;
    // A table's fields and whether it has indexes, kept while the file's
    // stamp stays the same: the tables an open looks at are looked at again
    // by every recordset opened on them.
    std::vector<CdbField> tableFields(const std::string& schema, const std::string& table);
    bool tableHasIndexes(const std::string& schema, const std::string& table);
    // Every column of the table, its hidden and generated ones too, as
    // fields (a column declared without a type is a number); empty when it
    // has hidden or generated columns.
    std::vector<CdbField> everyColumn(const std::string& schema, const std::string& table);
    // The stored password hash of the schema's file, empty without a
    // password; learnt once while the file stays the same.
    std::string passwordHash(const std::string& schema);

    // The connection's last look at the file of the schema (see
    // file_facts.h), forgotten with the files.
    file_facts::Look* look(const std::string& schema) { return &looks_[schema]; }

    void requireOpen() const {
        if (!db) throw CdbException(errObjectInvalid);
    }
    void requireWritable() const;
    void close();

    // The file's stamp now (see ContentStamp); changes of any file of the
    // connection count as our own. `file` keeps the file's lookup.
    [[gnu::always_inline]] ContentStamp stamp(const std::string& schema, ChangeWatch::File& file) {
        return watch.stamp(db, schema, file, changes + sqlite3_total_changes64(db));
    }
    // A reader connection for `sql`, with the links it names attached under
    // their schemas (db null when none can be opened); given back when done.
    ReaderConnection takeReader(const std::string& sql);
    void giveBackReader(ReaderConnection reader);
    // Key sets whose file changed are read to their end; looked at on every
    // 64th call, which is soon enough.
    void settleKeySets() {
        if (!keySetsReading.empty() && (++settleCalls & 63) == 0) settleChangedKeySets();
    }
    // Whether the next call looks at them.
    bool settlesNext() const { return !keySetsReading.empty() && ((settleCalls + 1) & 63) == 0; }
    void settleChangedKeySets();

    // The link of that name, attached at its first lookup; null when none.
    const Link* findLink(const std::string& name);
    // The same without attaching, for asking whether a name is a link.
    Link* linkNamed(const std::string& name);
    TableResolver resolver();
    TablePlace place(const std::string& table);
    int64_t dataVersion() const;

    // The links of the database just opened, from MSysLinks.
    void loadLinks();
    void attach(Link& link);
    void detach(Link& link);
    bool tableExists(const std::string& schema, const std::string& table) const;

private:
    struct KnownTable {
        ChangeWatch::File file;
        ContentStamp stamp;
        std::optional<std::vector<CdbField>> fields;
        std::optional<bool> hasIndexes;
        std::optional<std::vector<CdbField>> everyColumn;
    };
    // The table's entry, emptied when the file changed since it was filled.
    KnownTable& knownTable(const std::string& schema, const std::string& table);
    // Forgets what is known of the files, once they are others or none.
    void forgetFiles();

    std::map<std::pair<std::string, std::string>, KnownTable> knownTables_;
    std::map<std::string, file_facts::Look> looks_;
};

// Opens and checks a SQLite database file: 3024 when missing, 3343 when it
// is not one, 3031 when its password does not match `password`.
sqlite3* openDatabaseFile(const std::string& path, bool readOnly, const std::string& password);
// The same without the password check, for the engine's own further
// connections to a file it has opened.
sqlite3* openConnection(const std::string& path, bool readOnly);
void useWriteAheadLog(sqlite3* db);
// The stored password hash of an open database, empty without a password.
std::string storedPasswordHash(sqlite3* db, const std::string& schema);
// Whether the schema holds a table (not a view) of that name, in any case.
bool hasTable(sqlite3* db, const std::string& schema, const std::string& table);

// Parses ";DATABASE=…;PWD=…" connect texts (keys in any case).
std::string connectValue(const std::string& connect, const std::string& key);

}  // namespace dao

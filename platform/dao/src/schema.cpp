// Table definitions, fields, indexes and linked tables.
#include <strings.h>

#include "dao/dao.h"
#include "database_core.h"
#include "field_types.h"
#include "sqlite_util.h"

using namespace dao;

namespace {

// A table of the database itself (not a link), by name in any case: its
// stored name, or 3265.
std::string ownTable(const DatabaseCore& core, const std::string& name) {
    // The main. prefix keeps the search out of attached link files. Callers go on with the stored
    // spelling, not the one they were given: asked for "orders", this returns "Orders", from which
    // index names such as "Orders|ByDate" are built.
    Statement s(core.db, "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    s.bindText(1, name);
    if (!s.step()) throw CdbException(errItemNotFound);
    return s.text(0);
}

// Compares without regard to case, as SQLite does with column names, so that "ID" counts as
// present when the table has "Id".
bool hasField(const std::vector<CdbField>& fields, const std::string& name) {
    for (const CdbField& f : fields)
        if (strcasecmp(f.Name.c_str(), name.c_str()) == 0) return true;
    return false;
}

// Indexes are stored as "<table>|<index name>".
std::string indexName(const std::string& storedName) { return storedName.substr(storedName.rfind('|') + 1); }

// Keeps the full stored name, since DROP INDEX needs it; indexName gives the part that callers of
// the class see.
struct StoredIndex {
    std::string storedName;
    bool unique = false;
};

std::vector<StoredIndex> tableIndexes(sqlite3* db, const std::string& table, const std::string& schema = "main") {
    std::vector<StoredIndex> out;
    // Columns: seq, name, unique, origin, partial; the indexes made by
    // CREATE INDEX have the origin "c".
    Statement s(db, pragmaOn(schema, "index_list", table));
    while (s.step())
        if (s.text(3) == "c") out.push_back({s.text(1), s.integer(2) != 0});
    return out;
}

// The order of the result is the key order of the index, which RenameTableDef relies on when it
// builds the index again.
std::vector<std::string> indexFields(sqlite3* db, const std::string& storedName, const std::string& schema = "main") {
    std::vector<std::string> out;
    // Columns: seqno, cid, name; in seqno order.
    Statement s(db, pragmaOn(schema, "index_info", storedName));
    while (s.step()) out.push_back(s.text(2));
    return out;
}

// Index names are shared by a whole SQLite schema, so the table name goes in front and two tables
// can each have an index "ByDate". For table Orders and field Day this runs CREATE INDEX
// "Orders|ByDate" ON "Orders" ("Day"). Uniqueness comes from the argument; index.Primary is not
// read here.
void createIndex(sqlite3* db, const std::string& table, const CdbIndex& index, bool unique) {
    std::string fields;
    for (const std::string& f : index.Fields) fields += (fields.empty() ? "" : ", ") + quoteName(f);
    exec(db, std::string(unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + quoteName(table + "|" + index.Name) +
                 " ON " + quoteName(table) + " (" + fields + ")");
}

// Runs before each insert of a link, so a file gets this table with its first link. NOCASE on the
// key makes link names unique in any case and lets the WHERE Name = ... statements below match in
// any case.
void ensureLinkTable(sqlite3* db) {
    exec(db, "CREATE TABLE IF NOT EXISTS MSysLinks (Name TEXT PRIMARY KEY COLLATE NOCASE, SourceTable TEXT, "
             "DatabasePath TEXT)");
}

// The reference is to the element kept in core.links, which DeleteTableDef finds again by its
// address. Don't hold it across a change to that list.
Link& linkOf(DatabaseCore& core, const std::string& name) {
    if (Link* link = core.linkNamed(name)) return *link;
    throw CdbException(errItemNotFound);
}

}  // namespace

CdbTableDef CdbDatabase::TableDef(const std::string& name) const {
    core_->requireOpen();
    CdbTableDef def;
    // Links are looked up before own tables, here and in the other methods, so a link would hide a
    // table of the same name; AppendTableDef and RenameTableDef keep the two sets of names apart.
    if (const Link* link = core_->findLink(name)) {
        def.Name = link->name;
        // Only the path is given out; the link's password stays in the Link.
        def.Connect = ";DATABASE=" + link->path;
        def.SourceTableName = link->sourceTable;
        // A link that failed to attach has no schema to read, so it is returned without fields,
        // and its path can still be seen and changed.
        if (!link->error) def.Fields = core_->tableFields(link->schema, link->sourceTable);
        return def;
    }
    def.Name = ownTable(*core_, name);
    def.Fields = core_->tableFields("main", def.Name);
    return def;
}

std::string CdbDatabase::TableConnect(const std::string& name) const {
    core_->requireOpen();
    if (const Link* link = core_->findLink(name)) return ";DATABASE=" + link->path;
    // Called for its exception alone: an unknown name gives errItemNotFound, an own table an empty
    // connect text.
    ownTable(*core_, name);
    return {};
}

std::vector<std::string> CdbDatabase::TableNames() const {
    core_->requireOpen();
    std::vector<std::string> names;
    // In LIKE an underscore matches any character, so it is escaped: sqlite_sequence is left out,
    // while a table named sqliteX1 is listed. Links follow the own tables.
    Statement s(core_->db, "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                           "ESCAPE '\\' ORDER BY rowid");
    while (s.step()) names.push_back(s.text(0));
    for (const Link& l : core_->links) names.push_back(l.name);
    return names;
}

void CdbDatabase::AppendTableDef(const CdbTableDef& def) {
    core_->requireWritable();
    if (core_->tableExists("main", def.Name) || core_->linkNamed(def.Name)) throw CdbException(errTableExists, def.Name);
    // Both values are needed for a link. With only one of them the definition is taken as a table
    // of this database and must have fields.
    if (!def.Connect.empty() && !def.SourceTableName.empty()) {
        Link link{def.Name, def.SourceTableName, connectValue(def.Connect, "DATABASE"),
                  connectValue(def.Connect, "PWD"), {}, 0};
        // Attaching comes before anything is stored, and its failure is left in link.error, so a
        // link that can't be opened gets no row in MSysLinks.
        core_->attach(link);
        if (link.error) throw CdbException(link.error, link.path);
        try {
            ensureLinkTable(core_->db);
            Statement s(core_->db, "INSERT INTO MSysLinks (Name, SourceTable, DatabasePath) VALUES (?1, ?2, ?3)");
            s.bindText(1, link.name).bindText(2, link.sourceTable).bindText(3, link.path).run();
        } catch (...) {
            // Without the row the link would not be kept, so its file must not stay attached
            // either. The link enters the list only once the row is written.
            core_->detach(link);
            throw;
        }
        core_->links.push_back(link);
        return;
    }
    if (def.Fields.empty()) throw CdbException(errNoFields);
    std::string columns;
    for (const CdbField& f : def.Fields) columns += (columns.empty() ? "" : ", ") + columnDefinition(f);
    exec(core_->db, "CREATE TABLE main." + quoteName(def.Name) + " (" + columns + ")");
    // Reached only if the statement succeeded, since exec throws otherwise. The branch for links
    // returns earlier and does not count as a change here.
    ++core_->changes;
}

void CdbDatabase::DeleteTableDef(const std::string& name) {
    core_->requireWritable();
    if (core_->linkNamed(name)) {
        Link& link = linkOf(*core_, name);
        // Deletes the link alone; the source table in the other file stays. The row goes first, so
        // if that fails the link is still attached and listed.
        Statement s(core_->db, "DELETE FROM MSysLinks WHERE Name = ?1");
        s.bindText(1, link.name).run();
        core_->detach(link);
        // Must be the last step, because link refers to the very element that is erased.
        std::erase_if(core_->links, [&](const Link& l) { return &l == &link; });
        return;
    }
    const std::string table = ownTable(*core_, name);
    core_->counters.forget();
    // The table and its counter row go together or not at all; a row left behind would be met by a
    // later table of the same name.
    WriteScope write(core_->db);
    exec(core_->db, "DROP TABLE main." + quoteName(table));
    // The table of counters need not exist, and preparing the DELETE without it would throw
    // errInputTableMissing and undo the drop.
    if (core_->tableExists("main", "MSysCounters")) {
        Statement s(core_->db, "DELETE FROM MSysCounters WHERE TableName = ?1");
        s.bindText(1, table).run();
    }
    write.commit();
    ++core_->changes;
}

void CdbDatabase::RenameTableDef(const std::string& oldName, const std::string& newName) {
    core_->requireWritable();
    if (core_->tableExists("main", newName) || core_->linkNamed(newName)) throw CdbException(errTableExists, newName);
    if (core_->linkNamed(oldName)) {
        Link& link = linkOf(*core_, oldName);
        Statement s(core_->db, "UPDATE MSysLinks SET Name = ?1 WHERE Name = ?2");
        // The row is renamed before the Link in memory, so a failed update leaves both with the
        // old name.
        s.bindText(1, newName).bindText(2, link.name).run();
        link.name = newName;
        return;
    }
    const std::string table = ownTable(*core_, oldName);
    core_->counters.forget();
    WriteScope write(core_->db);
    const auto indexes = tableIndexes(core_->db, table);
    exec(core_->db, "ALTER TABLE main." + quoteName(table) + " RENAME TO " + quoteName(newName));
    for (const StoredIndex& ix : indexes) {
        const CdbIndex index{indexName(ix.storedName), indexFields(core_->db, ix.storedName), false};
        exec(core_->db, "DROP INDEX main." + quoteName(ix.storedName));
        createIndex(core_->db, newName, index, ix.unique);
    }
    if (core_->tableExists("main", "MSysCounters")) {
        Statement s(core_->db, "UPDATE MSysCounters SET TableName = ?1 WHERE TableName = ?2");
        s.bindText(1, newName).bindText(2, table).run();
    }
    write.commit();
    ++core_->changes;
}

void CdbDatabase::AppendField(const std::string& tableName, const CdbField& field) {
    core_->requireWritable();
    if (core_->linkNamed(tableName)) throw CdbException(errNotSupported);  // the source file owns its structure
    const std::string table = ownTable(*core_, tableName);
    if (hasField(core_->tableFields("main", table), field.Name)) throw CdbException(errFieldExists, field.Name);
    // Adding the column and numbering the rows are one write: if the update fails, the column goes
    // too.
    WriteScope write(core_->db);
    exec(core_->db, "ALTER TABLE main." + quoteName(table) + " ADD COLUMN " + columnDefinition(field));
    // Numbers have no gaps even where rowids do: rows with the rowids 3, 7 and 9 get 1, 2 and 3.
    if (field.Type == dbLong && (field.Attributes & dbAutoIncrField)) {
        // Existing rows are numbered in their order.
        exec(core_->db, "UPDATE main." + quoteName(table) + " SET " + quoteName(field.Name) +
                            " = q.n FROM (SELECT rowid AS r, row_number() OVER (ORDER BY rowid) AS n FROM main." +
                            quoteName(table) + ") AS q WHERE " + quoteName(table) + ".rowid = q.r");
    }
    write.commit();
    ++core_->changes;
}

void CdbDatabase::DeleteField(const std::string& tableName, const std::string& field) {
    core_->requireWritable();
    if (core_->linkNamed(tableName)) throw CdbException(errNotSupported);
    const std::string table = ownTable(*core_, tableName);
    if (!hasField(core_->tableFields("main", table), field)) throw CdbException(errItemNotFound);
    // SQLite refuses to drop a column that is a primary key or used by an index; such an index has
    // to go first, through DeleteIndex.
    exec(core_->db, "ALTER TABLE main." + quoteName(table) + " DROP COLUMN " + quoteName(field));
    ++core_->changes;
}

void CdbDatabase::RenameField(const std::string& tableName, const std::string& oldName, const std::string& newName) {
    core_->requireWritable();
    if (core_->linkNamed(tableName)) throw CdbException(errNotSupported);
    const std::string table = ownTable(*core_, tableName);
    const auto fields = core_->tableFields("main", table);
    if (!hasField(fields, oldName)) throw CdbException(errItemNotFound);
    // A change of case alone, "id" to "ID", skips the check, since hasField would find the field
    // itself. Indexes need no work here: SQLite adjusts their columns, and their names hold no
    // field name.
    if (strcasecmp(oldName.c_str(), newName.c_str()) != 0 && hasField(fields, newName))
        throw CdbException(errFieldExists, newName);
    exec(core_->db, "ALTER TABLE main." + quoteName(table) + " RENAME COLUMN " + quoteName(oldName) + " TO " +
                        quoteName(newName));
    ++core_->changes;
}

void CdbDatabase::AppendIndex(const std::string& tableName, const CdbIndex& index) {
    core_->requireWritable();
    if (core_->linkNamed(tableName)) throw CdbException(errNotSupported);
    const std::string table = ownTable(*core_, tableName);
    if (index.Fields.empty()) throw CdbException(errNoFields);
    for (const StoredIndex& ix : tableIndexes(core_->db, table))
        if (strcasecmp(indexName(ix.storedName).c_str(), index.Name.c_str()) == 0)
            throw CdbException(errIndexExists, index.Name);
    // Checked here because SQLite can take an unknown name in double quotes for a text literal and
    // build an index on that constant.
    const auto fields = core_->tableFields("main", table);
    for (const std::string& f : index.Fields)
        if (!hasField(fields, f)) throw CdbException(errItemNotFound);
    // The primary flag is what makes an index unique here; any other index allows duplicates.
    createIndex(core_->db, table, index, index.Primary);
    ++core_->changes;
}

CdbIndex CdbDatabase::Index(const std::string& tableName, const std::string& name) const {
    core_->requireOpen();
    // A linked table shows the indexes of its source table in its own file.
    std::string schema = "main", table;
    if (const Link* link = core_->findLink(tableName)) {
        // A link that failed to attach has no file to look in, so its indexes count as not found.
        if (link->error) throw CdbException(errItemNotFound);
        schema = link->schema;
        table = link->sourceTable;
    } else {
        table = ownTable(*core_, tableName);
    }
    // An open asks for the primary key of its tables, which are seldom
    // changed: the answer (no name: no such index) is kept with the file.
    ChangeWatch::File file;
    // The line breaks in the key keep table and index name apart, so "ab" with "c" and "a" with
    // "bc" differ. The function returns an empty CdbIndex instead of throwing, so that a miss can
    // be kept as well; the exception follows below.
    const CdbIndex index = file_facts::shared<CdbIndex>(
        core_->db, schema, core_->stamp(schema, file), "index\n" + table + "\n" + name, core_->look(schema), [&] {
            for (const StoredIndex& ix : tableIndexes(core_->db, table, schema)) {
                const std::string ixName = indexName(ix.storedName);
                // The name is found in any case, but Primary also needs a unique index whose
                // stored name equals kPrimaryKeyName exactly.
                if (strcasecmp(ixName.c_str(), name.c_str()) == 0)
                    return CdbIndex{ixName, indexFields(core_->db, ix.storedName, schema),
                                    ix.unique && ixName == kPrimaryKeyName};
            }
            return CdbIndex{};
        });
    if (index.Name.empty()) throw CdbException(errItemNotFound);
    return index;
}

void CdbDatabase::DeleteIndex(const std::string& tableName, const std::string& name) {
    core_->requireWritable();
    if (core_->linkNamed(tableName)) throw CdbException(errItemNotFound);
    const std::string table = ownTable(*core_, tableName);
    for (const StoredIndex& ix : tableIndexes(core_->db, table)) {
        // One match is enough, as AppendIndex refuses a second index of the same name in any case.
        if (strcasecmp(indexName(ix.storedName).c_str(), name.c_str()) == 0) {
            exec(core_->db, "DROP INDEX main." + quoteName(ix.storedName));
            ++core_->changes;
            return;
        }
    }
    throw CdbException(errItemNotFound);
}

// The stored connect text keeps only the path: a password given here lives
// for this session and is never written into the file.
void CdbDatabase::SetConnect(const std::string& table, const std::string& connect) {
    // Changes only the stored row and the Link. The file attached before stays in use until
    // RefreshLink attaches the new path.
    core_->requireWritable();
    Link& link = linkOf(*core_, table);
    const std::string path = connectValue(connect, "DATABASE");
    Statement s(core_->db, "UPDATE MSysLinks SET DatabasePath = ?1 WHERE Name = ?2");
    s.bindText(1, path).bindText(2, link.name).run();
    link.path = path;
    link.password = connectValue(connect, "PWD");
}

void CdbDatabase::RefreshLink(const std::string& table) {
    core_->requireOpen();
    Link& link = linkOf(*core_, table);
    // The old file must be let go before attach uses the path and password now in the Link. After
    // a failure the link stays in the list with its error set, which TableDef and Index check.
    core_->detach(link);
    core_->attach(link);
    if (link.error) throw CdbException(link.error, link.path);
}

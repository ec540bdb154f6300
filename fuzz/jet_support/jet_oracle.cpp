/*
 * Prepares translated SQL on an in-memory SQLite connection whose authorizer judges each action
 * the statement would take, and aborts the process when a rule is broken. authorize writes the
 * first breach into a Verdict, which checkTranslatedSql reads once the prepare has returned.
 * Statements are prepared but never stepped, so the one shared connection keeps the same rows from
 * call to call. Separately, jetFuzzDatabase builds a file with the same tables and opens it
 * through the DAO layer.
 */
#include "jet_oracle.h"

#include "jet_functions.h"

#include "fuzz_support.h"

#include <dao/dao.h>

#include <sqlite3.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace orvfuzz {

// connection() copies this text into other schemas by searching for "TABLE " and "INTO ", so a
// table name must follow these words directly and no value may contain them.
const char* const kJetFuzzTables =
    "CREATE TABLE Images (ID INTEGER PRIMARY KEY, Name TEXT, Size REAL, Taken TEXT, Flag INTEGER);"
    "CREATE TABLE Notes (NoteID INTEGER PRIMARY KEY, ImageID INTEGER, Body TEXT);"
    "INSERT INTO Images VALUES (1, 'a.tif', 1.5, '2001-02-03 04:05:06', 1), (2, 'b*c', NULL, NULL, 0);"
    "INSERT INTO Notes VALUES (1, 1, 'first'), (2, 2, NULL);";

namespace {

// The SQLite functions that translated text may call: those the translator
// maps Jet's functions to, and those its operators become.
const std::set<std::string>& allowedFunctions() {
    // Entries are in lower case because authorize lowers a name before the lookup. The LIKE
    // operator reaches the authorizer as a call of like.
    static const std::set<std::string> names = {
        "iif",    "jet_clng", "jet_cint", "jet_cdbl", "jet_cstr", "jet_nz", "upper", "lower", "length",
        "jet_left", "jet_right", "jet_mid", "trim", "ltrim", "rtrim", "abs", "jet_now", "count", "sum",
        "min",    "max",      "avg",      "coalesce", "like"};
    return names;
}

struct Verdict {
    bool action = false;
    std::string broken;  // the first rule broken
};

int authorize(void* context, int code, const char* a, const char* b, const char*, const char*) {
    auto* verdict = static_cast<Verdict*>(context);
    std::string what;
    switch (code) {
        case SQLITE_SELECT:
        case SQLITE_READ:
            return SQLITE_OK;
        case SQLITE_FUNCTION: {
            std::string name = b ? b : "";
            for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
            if (allowedFunctions().count(name)) return SQLITE_OK;
            what = "calls the function " + name;
            break;
        }
        // Here a is the table's name. Names starting with sqlite_, such as sqlite_master, belong
        // to SQLite itself, so even an action statement may not write them.
        case SQLITE_INSERT:
        case SQLITE_UPDATE:
        case SQLITE_DELETE:
            if (verdict->action && a && std::string(a).rfind("sqlite_", 0) != 0) return SQLITE_OK;
            what = std::string("writes ") + (a ? a : "?");
            break;
        default:
            what = "does action " + std::to_string(code);
            break;
    }
    if (verdict->broken.empty()) verdict->broken = what;
    return SQLITE_DENY;
}

sqlite3* connection() {
    static sqlite3* db = [] {
        sqlite3* made = nullptr;
        if (sqlite3_open(":memory:", &made) != SQLITE_OK ||
            sqlite3_exec(made, kJetFuzzTables, nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
        for (const char* schema : {"link_1", "jet_external"}) {
            const std::string attach = std::string("ATTACH ':memory:' AS ") + schema + ";";
            std::string tables = kJetFuzzTables;
            // Puts the schema before each table name, so "CREATE TABLE Images" becomes "CREATE
            // TABLE link_1.Images"; 6 is the length of "TABLE ".
            for (size_t at = tables.find("TABLE "); at != std::string::npos; at = tables.find("TABLE ", at + 1))
                tables.insert(at + 6, std::string(schema) + ".");
            for (size_t at = tables.find("INTO "); at != std::string::npos; at = tables.find("INTO ", at + 1))
                tables.insert(at + 5, std::string(schema) + ".");
            if (sqlite3_exec(made, (attach + tables).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
        }
        // As on the database layer's connections: a quoted name is never a text.
        sqlite3_db_config(made, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(made, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        dao::registerJetFunctions(made);
        return made;
    }();
    return db;
}

}  // namespace

void checkTranslatedSql(const std::string& sql, bool action) {
    sqlite3* db = connection();
    Verdict verdict;
    verdict.action = action;
    sqlite3_set_authorizer(db, authorize, &verdict);
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &statement, &tail);
    // The connection outlives this call but verdict does not, so the authorizer must be removed
    // before returning.
    sqlite3_set_authorizer(db, nullptr, nullptr);
    const bool readOnly = statement && sqlite3_stmt_readonly(statement);
    sqlite3_finalize(statement);
    if (rc == SQLITE_OK && tail) {
        // tail points just past the first statement: "SELECT 1; " passes, while "SELECT 1;;" or a
        // comment after the semicolon breaks the rule.
        for (const char* p = tail; *p && verdict.broken.empty(); ++p)
            if (!std::isspace(static_cast<unsigned char>(*p))) verdict.broken = "holds a second statement";
    }
    if (rc == SQLITE_OK && !action && !readOnly && verdict.broken.empty()) verdict.broken = "writes";
    if (!verdict.broken.empty()) {
        std::fprintf(stderr, "translated SQL %s: %s\n", verdict.broken.c_str(), sql.c_str());
        std::abort();
    }
}

FuzzDatabase& jetFuzzDatabase() {
    // engine, workspace and database are static so that the raw pointers handed out stay valid
    // after the lambda returns. At exit they are destroyed in reverse order, database first.
    static FuzzDatabase* made = [] {
        const std::string path = scratchFolder() + "/fuzz.zdb";
        static CdbDBEngine engine(dao::dbUseJet, true);
        engine.SetSystemDB("system.mdw");
        engine.Start();
        static std::unique_ptr<CdbWorkspace> workspace = engine.CreateWorkspace("fuzz", "admin", "");
        // The layer's handle is closed before plain SQLite adds the tables; the layer then opens
        // the file with them in place.
        workspace->CreateDatabase(path, dao::dbLangGeneral, dao::dbVersion30)->Close();
        sqlite3* db = nullptr;
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
            sqlite3_exec(db, kJetFuzzTables, nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
        sqlite3_close(db);
        static std::unique_ptr<CdbDatabase> database = workspace->OpenDatabase(path, false, false, "");
        return new FuzzDatabase{workspace.get(), database.get()};
    }();
    return *made;
}

}  // namespace orvfuzz

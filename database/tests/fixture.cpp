/*
 * Gives each test an engine, a workspace and a new database in the test's temporary directory, all
 * made through the library's public calls. The helpers build on those handles, so they work only
 * after SetUp has succeeded. sqliteShell goes round the library and queries a file with the
 * sqlite3 tool.
 */
#include "fixture.h"

#include <cstring>
#include <sstream>

#include "orvtest/orvtest.h"

// Each step needs the handle from the one before; a failed ASSERT returns at once, so later steps
// never run on a missing handle.
void ZyldbTest::SetUp() {
    ASSERT_EQ(dbOpenEngine(&engine, "system.mdw", 1), 0) << lastErrorText();
    ASSERT_EQ(dbCreateWorkspace(&workspace, engine, "admin", ""), 0) << lastErrorText();
    ASSERT_EQ(dbCreateDatabase(&database, workspace, path("records.zdb").c_str()), 0) << lastErrorText();
}

void ZyldbTest::TearDown() { dbExitLibrary(); }

std::string ZyldbTest::path(const std::string& name) { return (orvtest::tempDir() / name).string(); }

DB_FIELDDESC fieldDesc(const std::string& name, int type, int size, int autoIncrement) {
    DB_FIELDDESC d;
    std::memset(&d, 0, sizeof d);
    d.type = type;
    d.size = size;
    d.autoIncrement = autoIncrement;
    // Copies at most one byte less than the array holds; the zeroed last byte then ends even a cut
    // name.
    std::strncpy(d.name, name.c_str(), sizeof d.name - 1);
    return d;
}

// A spec is name:type or name:type:size. "name:10:30" gives type 10 and size 30; "count:4" leaves
// the size empty, which becomes 0. An auto-increment ID always comes first.
void ZyldbTest::createTable(HDBDATABASE db, const std::string& table, std::initializer_list<std::string> fields) {
    const DB_FIELDDESC id = fieldDesc("ID", DB_LONG, 0, 1);
    ASSERT_EQ(dbCreateTable(db, table.c_str(), &id, nullptr, nullptr), 0) << lastErrorText();
    for (const std::string& spec : fields) {
        std::istringstream in(spec);
        std::string name, type, size;
        std::getline(in, name, ':');
        std::getline(in, type, ':');
        std::getline(in, size, ':');
        const DB_FIELDDESC d = fieldDesc(name, std::stoi(type), size.empty() ? 0 : std::stoi(size));
        ASSERT_EQ(dbAppendField(db, table.c_str(), &d), 0) << lastErrorText();
    }
}

// A `db` of 0 means the fixture's own database. EXPECT is used because ASSERT cannot stand in a
// function that returns a value.
HDBRECORDSET ZyldbTest::open(const std::string& source, HDBDATABASE db) {
    HDBRECORDSET rs = 0;
    EXPECT_EQ(dbOpenRecordset(&rs, db ? db : database, source.c_str(), 2, 640), 0) << lastErrorText();
    return rs;
}

// Row 3 holds count 30 and name "row3".
void ZyldbTest::fill(int n) {
    createTable(database, "r", {"count:4", "name:10:30"});
    const HDBRECORDSET rs = open("r");
    for (int i = 1; i <= n; ++i) {
        const std::string name = "row" + std::to_string(i);
        ASSERT_EQ(dbSetFields(rs, 1, "count", i * 10, "name", name.c_str(), nullptr), 0) << lastErrorText();
    }
    dbCloseRecordset(rs);
}

std::string ZyldbTest::lastErrorText() {
    char text[512];
    dbGetLastError(text, sizeof text);
    return text;
}

std::string sqliteShell(const std::string& file, const std::string& sql) {
    const auto r = orvtest::runTool("sqlite3", {"-batch", "-noheader", "-separator", "|", file, sql});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
}

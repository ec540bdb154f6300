// The object model directly: dates, transactions, bookmarks and the
// workgroup file.
#include <gtest/gtest.h>

#include "dao/dao.h"
#include "database_core.h"
#include "field_types.h"
#include "file_facts.h"
#include "orvtest/orvtest.h"
#include "password_hash.h"
#include "spare_connections.h"

#include <openssl/evp.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace {

struct Opened {
    std::unique_ptr<CdbDBEngine> engine = std::make_unique<CdbDBEngine>(dao::dbUseJet, true);
    std::unique_ptr<CdbWorkspace> workspace;
    std::unique_ptr<CdbDatabase> database;
    Opened() {
        engine->SetSystemDB("system.mdw");
        engine->Start();
        workspace = engine->CreateWorkspace("WS", "admin", "");
        database = workspace->CreateDatabase((orvtest::tempDir() / "e.zdb").string(), dao::dbLangGeneral, dao::dbVersion30);
        CdbTableDef def;
        def.Name = "t";
        def.Fields = {{"ID", dao::dbLong, 0, dao::dbAutoIncrField, false}, {"when", dao::dbDate, 0, 0, false}};
        database->AppendTableDef(def);
    }
    // Adds n rows to t (their dates 0, 1, ...).
    void addRows(int n) {
        auto writer = database->OpenRecordset("t", dao::dbOpenDynaset, 0);
        for (int i = 0; i < n; ++i) {
            writer->AddNew();
            writer->SetField("when", dao::Value::date(i));
            writer->Update();
        }
    }
    // A new database "links.zdb" whose table "linked" links t; the database
    // itself is closed first.
    std::unique_ptr<CdbDatabase> linkingDatabase() {
        const std::string source = database->Name();
        database->Close();
        auto linking = workspace->CreateDatabase((orvtest::tempDir() / "links.zdb").string(), dao::dbLangGeneral, 0);
        CdbTableDef link;
        link.Name = "linked";
        link.Connect = ";DATABASE=" + source;
        link.SourceTableName = "t";
        linking->AppendTableDef(link);
        return linking;
    }
};

}  // namespace

TEST(Dates, OleDatesAndIsoTextAgree) {
    struct Case {
        dao::DateParts parts;
        double ole;
    };
    const Case cases[] = {
        {{1899, 12, 30, 0, 0, 0}, 0.0},
        {{1899, 12, 30, 12, 0, 0}, 0.5},
        {{1900, 1, 1, 0, 0, 0}, 2.0},
        {{1899, 12, 29, 6, 0, 0}, -1.25},
        {{2001, 2, 28, 18, 0, 0}, 36950.75},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(dao::oleDateFromParts(c.parts), c.ole);
        const dao::DateParts back = dao::partsFromOleDate(c.ole);
        EXPECT_EQ(dao::isoTextFromParts(back), dao::isoTextFromParts(c.parts));
    }
    dao::DateParts p;
    EXPECT_FALSE(dao::partsFromIsoText("2001-02-30 00:00:00", p));
    EXPECT_TRUE(dao::partsFromIsoText("2001-02-28 23:59:59", p));
}

TEST(Passwords, SaltedHashesVerify) {
    const std::string a = dao::hashPassword("secret"), b = dao::hashPassword("secret");
    EXPECT_NE(a, b) << "every hash has its own salt";
    EXPECT_TRUE(dao::verifyPassword("secret", a));
    EXPECT_FALSE(dao::verifyPassword("Secret", a));
    EXPECT_FALSE(dao::verifyPassword("secret", "secret"));
}

// The empty password's match is remembered: asked again, it still holds for
// that hash only, and other passwords are still worked through.
TEST(Passwords, TheEmptyPasswordMatchesOnlyItsOwnHash) {
    const std::string empty = dao::hashPassword(""), other = dao::hashPassword("secret");
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_TRUE(dao::verifyPassword("", empty));
        EXPECT_FALSE(dao::verifyPassword("x", empty));
        EXPECT_FALSE(dao::verifyPassword("", other));
        EXPECT_FALSE(dao::verifyPassword("", ""));
    }
}

// Stored hashes made by another implementation of the derivation verify:
// the published PBKDF2-HMAC-SHA256 vectors, and OpenSSL's own derivation
// for passwords shorter and longer than a digest block.
TEST(Passwords, TheDerivationIsStandardPbkdf2) {
    const auto hex = [](const std::string& bytes) {
        std::string out;
        char pair[3];
        for (unsigned char c : bytes) {
            std::snprintf(pair, sizeof pair, "%02x", c);
            out += pair;
        }
        return out;
    };
    const auto stored = [&](int iterations, const std::string& salt, const std::string& hashHex) {
        return "pbkdf2-sha256$" + std::to_string(iterations) + "$" + hex(salt) + "$" + hashHex;
    };
    EXPECT_TRUE(dao::verifyPassword(
        "passwd", stored(1, "salt", "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc")));
    EXPECT_TRUE(dao::verifyPassword(
        "Password", stored(80000, "NaCl", "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56")));
    for (const std::string& password : {std::string(), std::string("x"), std::string(64, 'k'), std::string(65, 'k'),
                                       std::string(200, 'z')}) {
        const std::string salt = "0123456789abcdef";
        unsigned char key[32];
        ASSERT_EQ(PKCS5_PBKDF2_HMAC(password.data(), int(password.size()),
                                    reinterpret_cast<const unsigned char*>(salt.data()), int(salt.size()), 1000,
                                    EVP_sha256(), sizeof key, key),
                  1);
        const std::string expected = stored(1000, salt, hex(std::string(reinterpret_cast<char*>(key), sizeof key)));
        EXPECT_TRUE(dao::verifyPassword(password, expected)) << password.size();
        EXPECT_FALSE(dao::verifyPassword(password + "!", expected)) << password.size();
    }
    // A stored count beyond all reason is refused at once, not worked through.
    EXPECT_FALSE(dao::verifyPassword("passwd", stored(2000000000, "salt", std::string(64, '0'))));
}

// A password found to match is remembered for its stored hash only: other
// passwords of that hash, and the same password against other hashes (a
// changed password has a new salt), are still worked through.
TEST(Passwords, AMatchIsRememberedForItsOwnPasswordAndHashOnly) {
    const std::string alpha = dao::hashPassword("alpha"), beta = dao::hashPassword("beta"),
                      alphaAgain = dao::hashPassword("alpha");
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_TRUE(dao::verifyPassword("alpha", alpha));
        EXPECT_FALSE(dao::verifyPassword("beta", alpha));
        EXPECT_FALSE(dao::verifyPassword("alph", alpha));
        EXPECT_FALSE(dao::verifyPassword("alpha", beta));
        EXPECT_TRUE(dao::verifyPassword("beta", beta));
        EXPECT_TRUE(dao::verifyPassword("alpha", alphaAgain));
        EXPECT_FALSE(dao::verifyPassword("beta", alphaAgain));
    }
}

// Database passwords through the engine: after a change only the new one
// opens the file, and a second database with its own password does not
// open with the first one's.
TEST(Passwords, AChangedOrOtherDatabasePasswordIsNotServedFromAnEarlierOpen) {
    Opened o;
    const std::string first = o.database->Name(), second = (orvtest::tempDir() / "second.zdb").string();
    o.database->Close();
    const auto openWith = [&](const std::string& path, const std::string& password, bool exclusive) {
        return o.workspace->OpenDatabase(path, exclusive, false, ";PWD=" + password);
    };
    const auto refused = [&](const std::string& path, const std::string& password) {
        try {
            openWith(path, password, false);
        } catch (const CdbException& e) {
            return e.number() == 3031;
        }
        return false;
    };
    openWith(first, "", true)->NewPassword("", "alpha");
    EXPECT_NO_THROW(openWith(first, "alpha", false));
    EXPECT_NO_THROW(openWith(first, "alpha", false)) << "asked again";
    openWith(first, "alpha", true)->NewPassword("alpha", "beta");
    EXPECT_TRUE(refused(first, "alpha"));
    EXPECT_NO_THROW(openWith(first, "beta", false));
    o.workspace->CreateDatabase(second, dao::dbLangGeneral, 0)->Close();
    openWith(second, "", true)->NewPassword("", "gamma");
    EXPECT_TRUE(refused(second, "beta"));
    EXPECT_TRUE(refused(second, "alpha"));
    EXPECT_NO_THROW(openWith(second, "gamma", false));
    EXPECT_TRUE(refused(first, "gamma"));
}

// The password and the links an open learnt of a file are learnt anew once
// another process changed them: its password taken off lets any password
// in, and a link it repoints is followed to its new file.
TEST(Passwords, APasswordOrLinkChangedByAnotherProcessIsSeenAtTheNextOpen) {
    Opened o;
    const std::string source = o.database->Name();
    auto linking = o.linkingDatabase();
    const std::string path = linking->Name();
    linking->Close();
    const auto openWith = [&](const std::string& password, bool exclusive) {
        return o.workspace->OpenDatabase(path, exclusive, false, ";PWD=" + password);
    };
    openWith("", true)->NewPassword("", "alpha");
    EXPECT_EQ(openWith("alpha", false)->TableConnect("linked"), ";DATABASE=" + source);
    EXPECT_THROW(openWith("other", false), CdbException);

    const std::string moved = (orvtest::tempDir() / "moved.zdb").string();
    std::filesystem::copy_file(source, moved);
    ASSERT_EQ(orvtest::runTool("sqlite3", {path, "DELETE FROM MSysDatabase WHERE Property = 'Password'; "
                                                 "UPDATE MSysLinks SET DatabasePath = '" + moved + "'"})
                  .exitCode,
              0);
    std::unique_ptr<CdbDatabase> reopened;
    ASSERT_NO_THROW(reopened = openWith("other", false));
    EXPECT_EQ(reopened->TableConnect("linked"), ";DATABASE=" + moved);
}

TEST(Engine, TheWorkgroupFileLivesInTheConfigurationFolderWithTheDefaultAccount) {
    Opened o;
    EXPECT_TRUE(std::filesystem::exists(orvtest::homeDir() / "system.mdw"));
    EXPECT_EQ(o.workspace->Users(), std::vector<std::string>{"admin"});
    EXPECT_EQ(o.workspace->Groups(), (std::vector<std::string>{"Admins", "Users"}));
    try {
        o.engine->CreateWorkspace("WS2", "nobody", "");
        FAIL();
    } catch (const CdbException& e) {
        EXPECT_EQ(e.number(), 3029);
        EXPECT_EQ(e.m_hr, static_cast<int32_t>(0x800A0BD5));
    }
}

TEST(Engine, RollbackDropsTheWorkOfATransaction) {
    Opened o;
    auto rs = o.database->OpenRecordset("t", dao::dbOpenDynaset, dao::dbFailOnError);
    o.workspace->BeginTrans();
    rs->AddNew();
    rs->Update();
    o.workspace->Rollback();
    rs->Requery();
    EXPECT_EQ(rs->GetRecordCount(), 0);
    o.workspace->BeginTrans();
    rs->AddNew();
    rs->SetField("when", dao::Value::date(1.5));
    rs->Update();
    o.workspace->CommitTrans();
    rs->Requery();
    ASSERT_EQ(rs->GetRecordCount(), 1);
    EXPECT_EQ(rs->GetField("when"), dao::Value::date(1.5));
}

TEST(Engine, BookmarksReturnToARecord) {
    Opened o;
    auto rs = o.database->OpenRecordset("t", dao::dbOpenDynaset, 0);
    for (int i = 0; i < 4; ++i) {
        rs->AddNew();
        rs->Update();
    }
    rs->Requery();
    rs->Move(2);
    const int64_t mark = rs->GetBookmark();
    rs->MoveFirst();
    rs->SetBookmark(mark);
    EXPECT_EQ(rs->GetAbsolutePosition(), 2);
    EXPECT_EQ(rs->GetField("ID"), dao::Value::longValue(3));
    EXPECT_THROW(rs->SetBookmark(999), CdbException);
}

TEST(Engine, RepairChecksAndCompacts) {
    Opened o;
    const std::string file = o.database->Name();
    o.database->Close();
    EXPECT_NO_THROW(o.engine->RepairDatabase(file));
    orvtest::writeFile(orvtest::tempDir() / "junk.zdb", std::string(4096, 'j'));
    try {
        o.engine->RepairDatabase((orvtest::tempDir() / "junk.zdb").string());
        FAIL();
    } catch (const CdbException& e) {
        EXPECT_EQ(e.number(), 3343);
    }
}

// Rows read before a rollback are read again after it, not taken from
// what the rolled-back transaction showed.
TEST(Engine, ARollbackIsSeenByAnOpenWalk) {
    Opened o;
    o.addRows(300);
    auto writer = o.database->OpenRecordset("t", dao::dbOpenDynaset, 0);
    auto walker = o.database->OpenRecordset("t", dao::dbOpenDynaset, 0);
    walker->Move(2);
    EXPECT_EQ(walker->GetField("when"), dao::Value::date(2));
    o.workspace->BeginTrans();
    writer->Requery();
    writer->Move(2);
    writer->Edit();
    writer->SetField("when", dao::Value::date(1000));
    writer->Update();
    writer->Move(1);
    writer->Delete();
    walker->MoveNext();
    walker->MovePrevious();
    EXPECT_EQ(walker->GetField("when"), dao::Value::date(1000));
    walker->MoveNext();
    EXPECT_THROW(walker->GetField("when"), CdbException) << "deleted in the transaction";
    o.workspace->Rollback();
    walker->MovePrevious();
    EXPECT_EQ(walker->GetField("when"), dao::Value::date(2));
    walker->MoveNext();
    EXPECT_EQ(walker->GetField("when"), dao::Value::date(3));
}

// Counter numbers come from the stored counter: a rollback takes back the
// numbers of its transaction, a new table of an old name starts at 1.
TEST(Engine, CounterNumbersAfterARollbackAndADroppedTable) {
    Opened o;
    auto added = [&](CdbRecordset& rs) {
        rs.AddNew();
        const int64_t id = rs.GetField("ID").integer;
        rs.Update();
        return id;
    };
    auto rs = o.database->OpenRecordset("t", dao::dbOpenDynaset, 0);
    EXPECT_EQ(added(*rs), 1);
    o.workspace->BeginTrans();
    EXPECT_EQ(added(*rs), 2);
    o.workspace->Rollback();
    EXPECT_EQ(added(*rs), 2);
    rs->Close();
    const CdbTableDef def = o.database->TableDef("t");
    o.database->DeleteTableDef("t");
    o.database->AppendTableDef(def);
    rs = o.database->OpenRecordset("t", dao::dbOpenDynaset, 0);
    EXPECT_EQ(added(*rs), 1);
}

// The record count of a recordset is the number of rows its walk meets:
// rows added after the open are not counted, a row it deletes is no longer.
TEST(Engine, TheCountIsOfTheRowsTheWalkMeets) {
    Opened o;
    auto writer = o.database->OpenRecordset("t", dao::dbOpenDynaset, 0);
    const auto add = [&](int n) {
        for (int i = 0; i < n; ++i) {
            writer->AddNew();
            writer->SetField("when", dao::Value::date(i));
            writer->Update();
        }
    };
    add(300);
    auto walker = o.database->OpenRecordset("SELECT * FROM t ORDER BY ID", dao::dbOpenDynaset, 0);
    EXPECT_EQ(walker->GetRecordCount(), 300);
    add(5);
    EXPECT_EQ(walker->GetRecordCount(), 300);
    walker->MoveLast();
    EXPECT_EQ(walker->GetField("ID").integer, 300);
    walker->Delete();
    EXPECT_EQ(walker->GetRecordCount(), 299);
    long walked = 0;
    for (walker->MoveFirst(); !walker->IsEOF(); walker->MoveNext()) ++walked;
    EXPECT_EQ(walked, 299);
    walker->Requery();
    EXPECT_EQ(walker->GetRecordCount(), 304);
}

TEST(Engine, CountsOfFilteredAndLimitedQueriesAgreeWithTheirWalks) {
    Opened o;
    o.addRows(300);
    struct Case {
        const char* sql;
        long count;
    };
    for (const Case& c : {Case{"SELECT * FROM t WHERE ID <= 100 ORDER BY ID", 100},
                          Case{"SELECT TOP 7 * FROM t ORDER BY ID DESC", 7},
                          Case{"SELECT * FROM t WHERE ID > 250 ORDER BY [when] DESC", 50},
                          Case{"SELECT * FROM t WHERE ID = 0", 0}}) {
        SCOPED_TRACE(c.sql);
        auto rs = o.database->OpenRecordset(c.sql, dao::dbOpenDynaset, 0);
        EXPECT_EQ(rs->GetRecordCount(), c.count);
        long walked = 0;
        if (c.count > 0)
            for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) ++walked;
        EXPECT_EQ(walked, c.count);
        EXPECT_EQ(rs->GetRecordCount(), c.count);
    }
}

// Keys read as far as the walk gets and counted ahead: a row deleted before
// the count was asked for is not counted, rows another connection adds
// after the open are neither counted nor met, and a requery sees them.
TEST(Engine, ALazyCountHoldsToTheOpenAndARequerySeesOtherConnections) {
    Opened o;
    o.addRows(1000);
    auto walker = o.database->OpenRecordset("SELECT * FROM t ORDER BY ID", dao::dbOpenDynaset, 0);
    walker->MoveFirst();
    walker->Delete();
    auto other = o.workspace->OpenDatabase(o.database->Name(), false, false, "");
    {
        auto writer = other->OpenRecordset("t", dao::dbOpenDynaset, 0);
        for (int i = 0; i < 7; ++i) {
            writer->AddNew();
            writer->SetField("when", dao::Value::date(5000 + i));
            writer->Update();
        }
        writer->MoveFirst();
        writer->Move(500);
        writer->Edit();
        writer->SetField("when", dao::Value::date(-1));
        writer->Update();
    }
    EXPECT_EQ(walker->GetRecordCount(), 999);
    long walked = 0;
    bool sawEdit = false;
    for (walker->MoveNext(); !walker->IsEOF(); walker->MoveNext()) {
        ++walked;
        sawEdit = sawEdit || walker->GetField("when") == dao::Value::date(-1);
    }
    EXPECT_EQ(walked, 999);
    EXPECT_TRUE(sawEdit) << "rows are read as they stand now";
    EXPECT_EQ(walker->GetRecordCount(), 999);
    walker->Requery();
    EXPECT_EQ(walker->GetRecordCount(), 1006);
    walker->MoveLast();
    EXPECT_EQ(walker->GetField("when"), dao::Value::date(5006));
}

// A requery of a table read whole finds what changed since, by whichever
// connection; with nothing changed it stands on the first row again.
TEST(Engine, ARequeryOfASmallTableSeesEveryChange) {
    Opened o;
    o.addRows(5);
    auto rs = o.database->OpenRecordset("t", dao::dbOpenDynaset, 0);
    const auto ids = [&] {
        std::vector<int64_t> seen;
        for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) seen.push_back(rs->GetField("ID").integer);
        return seen;
    };
    const auto direct = [&](const char* sql) {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(o.database->Name().c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    };
    struct Case {
        const char* change;
        std::function<void()> make;
        std::vector<int64_t> ids;
    };
    const Case cases[] = {
        {"nothing", [] {}, {1, 2, 3, 4, 5}},
        {"a row added through the database", [&] { o.addRows(1); }, {1, 2, 3, 4, 5, 6}},
        {"a row deleted by another connection", [&] { direct("DELETE FROM t WHERE ID = 2"); }, {1, 3, 4, 5, 6}},
        {"a row added in a transaction", [&] {
             o.workspace->BeginTrans();
             o.addRows(1);
         }, {1, 3, 4, 5, 6, 7}},
        {"the transaction rolled back", [&] { o.workspace->Rollback(); }, {1, 3, 4, 5, 6}},
        {"a row deleted by this recordset", [&] {
             rs->MoveLast();
             rs->Delete();
         }, {1, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        rs->MoveLast();
        c.make();
        rs->Requery();
        EXPECT_EQ(rs->GetAbsolutePosition(), 0);
        EXPECT_EQ(rs->GetRecordCount(), static_cast<long>(c.ids.size()));
        EXPECT_EQ(ids(), c.ids);
    }
}

// A database closed while another of its file stays open leaves its
// connection to that one: an ordered query over a table of a large file
// reads its keys there, and they hold to the open like any others.
TEST(Engine, AnOrderedQueryReadsOnTheConnectionAClosedDatabaseLeft) {
    Opened o;
    o.addRows(300);
    const std::string path = o.database->Name();
    o.database->Close();
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(raw, "CREATE TABLE pad (b BLOB); INSERT INTO pad VALUES (zeroblob(2000000));"
                                    "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    auto check = o.workspace->OpenDatabase(path, false, true, "");
    auto database = o.workspace->OpenDatabase(path, false, false, "");
    check->Close();
    ASSERT_TRUE(dao::spare_connections::any(path));
    auto rs = database->OpenRecordset("SELECT * FROM t ORDER BY [when] DESC", dao::dbOpenDynaset, 0);
    EXPECT_FALSE(dao::spare_connections::any(path)) << "the keys are read on the connection left behind";
    {
        auto writer = database->OpenRecordset("t", dao::dbOpenDynaset, 0);
        writer->AddNew();
        writer->SetField("when", dao::Value::date(1000));
        writer->Update();
    }
    EXPECT_EQ(rs->GetRecordCount(), 300);
    double expected = 299;
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) EXPECT_EQ(rs->GetField("when"), dao::Value::date(expected--));
    EXPECT_EQ(expected, -1);
    rs->Requery();
    EXPECT_EQ(rs->GetRecordCount(), 301);
    EXPECT_EQ(rs->GetField("when"), dao::Value::date(1000));
}

// A linked table shows the indexes of its source table.
TEST(Engine, ALinkedTableShowsItsSourceTablesIndexes) {
    Opened o;
    o.database->AppendIndex("t", CdbIndex{dao::kPrimaryKeyName, {"ID"}, true});
    auto linking = o.linkingDatabase();
    const CdbIndex index = linking->Index("linked", dao::kPrimaryKeyName);
    EXPECT_TRUE(index.Primary);
    EXPECT_EQ(index.Fields, std::vector<std::string>{"ID"});
    EXPECT_THROW(linking->Index("linked", "other"), CdbException);
}

// A table's connect text: the linked file for a link, empty for a table of
// the database itself, 3265 for a table that does not exist.
TEST(Engine, TableConnectNamesALinksFileAlone) {
    Opened o;
    const std::string source = o.database->Name();
    auto linking = o.linkingDatabase();
    CdbTableDef own;
    own.Name = "own";
    own.Fields = {{"ID", dao::dbLong, 0, 0, false}};
    linking->AppendTableDef(own);
    EXPECT_EQ(linking->TableConnect("linked"), ";DATABASE=" + source);
    EXPECT_EQ(linking->TableConnect("linked"), linking->TableDef("linked").Connect);
    EXPECT_EQ(linking->TableConnect("OWN"), "");
    try {
        linking->TableConnect("missing");
        ADD_FAILURE() << "a missing table has a connect text";
    } catch (const CdbException& e) {
        EXPECT_EQ(e.number(), 3265);
    }
}

// The fields of a table, kept between lookups, follow a column that another
// connection adds and one added inside a transaction that rolls back.
TEST(Engine, TableFieldsFollowChangesMadeElsewhere) {
    Opened o;
    const auto names = [&] {
        std::vector<std::string> out;
        for (const CdbField& f : o.database->TableDef("t").Fields) out.push_back(f.Name);
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"ID", "when"}));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(o.database->Name().c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "ALTER TABLE t ADD COLUMN extra TEXT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(names(), (std::vector<std::string>{"ID", "when", "extra"}));
    auto rows = o.database->OpenRecordset("t", dao::dbOpenDynaset, 0);
    EXPECT_EQ(rows->Fields().size(), 3u);
    o.workspace->BeginTrans();
    o.database->AppendField("t", CdbField{"later", dao::dbLong, 0, 0, false});
    EXPECT_EQ(names(), (std::vector<std::string>{"ID", "when", "extra", "later"}));
    o.workspace->Rollback();
    EXPECT_EQ(names(), (std::vector<std::string>{"ID", "when", "extra"}));
}

// Whether a table has indexes, kept between lookups, follows an index that
// another connection makes and drops, and one made inside a transaction
// that rolls back.
TEST(Engine, TableIndexesFollowChangesMadeElsewhere) {
    Opened o;
    o.addRows(3);
    dao::DatabaseCore core;
    core.db = dao::openConnection(o.database->Name(), false);
    const auto changeElsewhere = [&](const char* sql) {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open_v2(o.database->Name().c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
    };
    EXPECT_FALSE(core.tableHasIndexes("main", "t"));
    changeElsewhere("CREATE INDEX byWhen ON t (\"when\")");
    EXPECT_TRUE(core.tableHasIndexes("main", "t"));
    changeElsewhere("DROP INDEX byWhen");
    EXPECT_FALSE(core.tableHasIndexes("main", "t"));
    dao::exec(core.db, "BEGIN");
    dao::exec(core.db, "CREATE INDEX byWhen ON t (\"when\")");
    EXPECT_TRUE(core.tableHasIndexes("main", "t"));
    dao::exec(core.db, "ROLLBACK");
    EXPECT_FALSE(core.tableHasIndexes("main", "t"));
}

// An index looked up by name, kept between lookups, follows another
// connection that remakes it over other fields, and one made inside a
// transaction that rolls back.
TEST(Engine, AnIndexLookedUpByNameFollowsChangesMadeElsewhere) {
    Opened o;
    o.database->AppendIndex("t", CdbIndex{dao::kPrimaryKeyName, {"ID"}, true});
    EXPECT_EQ(o.database->Index("t", dao::kPrimaryKeyName).Fields, std::vector<std::string>{"ID"});
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(o.database->Name().c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "DROP INDEX \"t|PrimaryKey\"; CREATE UNIQUE INDEX \"t|PrimaryKey\" ON t (\"when\")",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(o.database->Index("t", dao::kPrimaryKeyName).Fields, std::vector<std::string>{"when"});
    EXPECT_THROW(o.database->Index("t", "byWhen"), CdbException);
    o.workspace->BeginTrans();
    o.database->AppendIndex("t", CdbIndex{"byWhen", {"when"}, false});
    EXPECT_EQ(o.database->Index("t", "byWhen").Fields, std::vector<std::string>{"when"});
    o.workspace->Rollback();
    EXPECT_THROW(o.database->Index("t", "byWhen"), CdbException);
}

// A read-only database closed while another database of its file stays
// open leaves its connection to the other, whose walks read on it; the
// file's last close closes it too, so that no log stays beside the file.
TEST(Engine, AClosedReadOnlyDatabaseServesTheOpenOneOfItsFile) {
    Opened o;
    o.addRows(700);
    const std::string path = o.database->Name();
    auto check = o.workspace->OpenDatabase(path, false, true, "");
    check->Close();
    std::vector<int64_t> expected;
    {
        sqlite3* direct = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &direct, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* keys = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(direct, "SELECT rowid FROM t ORDER BY \"when\" DESC", -1, &keys, nullptr), SQLITE_OK);
        while (sqlite3_step(keys) == SQLITE_ROW) expected.push_back(sqlite3_column_int64(keys, 0));
        sqlite3_finalize(keys);
        sqlite3_close(direct);
    }
    {
        auto rs = o.database->OpenRecordset("SELECT * FROM t ORDER BY [when] DESC", dao::dbOpenDynaset, 0);
        std::vector<int64_t> walked;
        for (; !rs->IsEOF(); rs->MoveNext()) walked.push_back(rs->GetBookmark());
        EXPECT_EQ(walked, expected);
    }
    o.database->Close();
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
}

// Linked files are attached at their table's first use, also inside a
// transaction, for a database opened before it and one opened while it
// runs; the transaction's changes to a linked table roll back.
TEST(Engine, LinkedTablesWorkInTransactionsBegunBeforeTheirFirstUse) {
    Opened o;
    o.addRows(3);
    const std::string linksFile = o.linkingDatabase()->Name();
    auto before = o.workspace->OpenDatabase(linksFile, false, false, "");
    o.workspace->BeginTrans();
    auto during = o.workspace->OpenDatabase(linksFile, false, false, "");
    for (CdbDatabase* database : {before.get(), during.get()}) {
        auto rows = database->OpenRecordset("linked", dao::dbOpenDynaset, 0);
        rows->MoveLast();
        EXPECT_EQ(rows->GetRecordCount(), 3);
    }
    {
        auto writer = before->OpenRecordset("linked", dao::dbOpenDynaset, 0);
        writer->AddNew();
        writer->SetField("when", dao::Value::date(9));
        writer->Update();
    }
    o.workspace->Rollback();
    auto rows = during->OpenRecordset("linked", dao::dbOpenDynaset, 0);
    rows->MoveLast();
    EXPECT_EQ(rows->GetRecordCount(), 3);
}

// Ordered walks over a table with indexes and a long text field, large
// enough to be read on a reader connection, meet the rows in the order in
// which SQLite gives their keys (ties of the sort key included) and read
// each row's own values, whether the rows come along with the keys (an
// index walked in order) or by key (a sort).
TEST(Engine, OrderedWalksOfAnIndexedTableFollowTheOrderOfTheKeys) {
    Opened o;
    CdbTableDef def;
    def.Name = "n";
    def.Fields = {{"ID", dao::dbLong, 0, dao::dbAutoIncrField, false},
                  {"kind", dao::dbLong, 0, 0, false},
                  {"note", dao::dbMemo, 0, 0, true}};
    o.database->AppendTableDef(def);
    o.database->AppendIndex("n", CdbIndex{dao::kPrimaryKeyName, {"ID"}, true});
    o.database->AppendIndex("n", CdbIndex{"byKind", {"kind"}, false});
    {
        auto writer = o.database->OpenRecordset("n", dao::dbOpenDynaset, 0);
        o.workspace->BeginTrans();
        for (int i = 0; i < 700; ++i) {
            writer->AddNew();
            writer->SetField("kind", dao::Value::longValue((i * 5) % 7));
            writer->SetField("note", dao::Value::text("note " + std::to_string(700 - i)));
            writer->Update();
        }
        o.workspace->CommitTrans();
    }
    sqlite3* direct = nullptr;
    ASSERT_EQ(sqlite3_open_v2((orvtest::tempDir() / "e.zdb").c_str(), &direct, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    struct Case {
        const char* jet;
        const char* keys;  // the same order through SQLite
    };
    for (const Case& c : {Case{"SELECT * FROM n ORDER BY kind", "SELECT rowid FROM n ORDER BY kind"},
                          Case{"SELECT * FROM n ORDER BY ID DESC", "SELECT rowid FROM n ORDER BY ID DESC"},
                          Case{"SELECT * FROM n WHERE kind <> 3 ORDER BY kind DESC",
                               "SELECT rowid FROM n WHERE kind <> 3 ORDER BY kind DESC"},
                          Case{"SELECT * FROM n ORDER BY note", "SELECT rowid FROM n ORDER BY note"}}) {
        SCOPED_TRACE(c.jet);
        std::vector<int64_t> expected;
        sqlite3_stmt* keys = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(direct, c.keys, -1, &keys, nullptr), SQLITE_OK);
        while (sqlite3_step(keys) == SQLITE_ROW) expected.push_back(sqlite3_column_int64(keys, 0));
        sqlite3_finalize(keys);
        ASSERT_GT(expected.size(), 500u);
        auto rs = o.database->OpenRecordset(c.jet, dao::dbOpenDynaset, 0);
        std::vector<int64_t> walked;
        for (; !rs->IsEOF(); rs->MoveNext()) {
            walked.push_back(rs->GetBookmark());
            const int64_t id = rs->GetField("ID").integer;
            ASSERT_EQ(rs->GetField("note"), dao::Value::text("note " + std::to_string(701 - id))) << id;
        }
        EXPECT_EQ(walked, expected);
    }
    sqlite3_close(direct);
}

// A table whose name holds a quote and other signs shows its fields and
// indexes, and a recordset over it walks its rows: the name reaches SQLite
// quoted, never as part of the statement's text.
TEST(Engine, TablesWithQuotesInTheirNamesShowTheirFieldsAndIndexes) {
    Opened o;
    for (const std::string name : {"o\"dd", "it's", "a|b (c)"}) {
        SCOPED_TRACE(name);
        CdbTableDef def;
        def.Name = name;
        def.Fields = {{"ID", dao::dbLong, 0, dao::dbAutoIncrField, false}, {"say", dao::dbText, 20, 0, true}};
        o.database->AppendTableDef(def);
        o.database->AppendIndex(name, CdbIndex{"bySay", {"say"}, false});
        {
            auto writer = o.database->OpenRecordset(name, dao::dbOpenDynaset, 0);
            for (const char* say : {"b", "a"}) {
                writer->AddNew();
                writer->SetField("say", dao::Value::text(say));
                writer->Update();
            }
        }
        std::vector<std::string> fields;
        for (const CdbField& f : o.database->TableDef(name).Fields) fields.push_back(f.Name);
        EXPECT_EQ(fields, (std::vector<std::string>{"ID", "say"}));
        EXPECT_EQ(o.database->Index(name, "bySay").Fields, std::vector<std::string>{"say"});
        auto rows = o.database->OpenRecordset(name, dao::dbOpenDynaset, 0);
        std::vector<std::string> said;
        for (; !rows->IsEOF(); rows->MoveNext()) said.push_back(rows->GetField("say").bytes);
        std::sort(said.begin(), said.end());
        EXPECT_EQ(said, (std::vector<std::string>{"a", "b"}));
    }
}

// Rows read by key in an order other than the table's (a sort on a field
// that runs against it), in blocks whose keys lie close together with rows
// between them that the query leaves out, are each the row of their key,
// walking forward and back.
TEST(Engine, RowsReadByKeyInAnotherOrderAreTheirKeysRows) {
    Opened o;
    CdbTableDef def;
    def.Name = "m";
    def.Fields = {{"ID", dao::dbLong, 0, dao::dbAutoIncrField, false},
                  {"rank", dao::dbLong, 0, 0, false},
                  {"note", dao::dbMemo, 0, 0, true}};
    o.database->AppendTableDef(def);
    {
        auto writer = o.database->OpenRecordset("m", dao::dbOpenDynaset, 0);
        for (int i = 1; i <= 150; ++i) {
            writer->AddNew();
            writer->SetField("rank", dao::Value::longValue((i * 37) % 151));
            writer->SetField("note", dao::Value::text("note " + std::to_string(i)));
            writer->Update();
        }
    }
    auto rs = o.database->OpenRecordset("SELECT * FROM m WHERE ID MOD 5 <> 0 ORDER BY rank DESC", dao::dbOpenDynaset, 0);
    std::vector<int64_t> forward;
    for (; !rs->IsEOF(); rs->MoveNext()) {
        const int64_t id = rs->GetField("ID").integer;
        ASSERT_NE(id % 5, 0);
        ASSERT_EQ(rs->GetField("note"), dao::Value::text("note " + std::to_string(id)));
        ASSERT_EQ(rs->GetField("rank").integer, (id * 37) % 151);
        forward.push_back(id);
    }
    EXPECT_EQ(forward.size(), 120u);
    rs->MoveLast();
    for (size_t i = forward.size(); i-- > 0; rs->MovePrevious()) {
        ASSERT_EQ(rs->GetField("ID").integer, forward[i]);
        ASSERT_EQ(rs->GetField("note"), dao::Value::text("note " + std::to_string(forward[i])));
    }
}

// A query of every column of a table has the fields that the same query
// naming its columns has (a column without a declared type too); a table
// with a generated column gives its every column as well.
TEST(Engine, AQueryOfEveryColumnHasTheFieldsOfItsNamedColumns) {
    Opened o;
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(o.database->Name().c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TABLE plain (n INTEGER, untyped, say VARCHAR(20) COLLATE NOCASE, big LONGTEXT, "
                           "amount CURRENCY);"
                           "INSERT INTO plain VALUES (1, 2.5, 'x', 'long', 3);"
                           "CREATE TABLE made (n INTEGER, twice INTEGER AS (n * 2));"
                           "INSERT INTO made (n) VALUES (21);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    const auto describe = [&](const std::string& sql) {
        std::vector<std::string> out;
        auto rows = o.database->OpenRecordset(sql, dao::dbOpenDynaset, 0);
        for (const CdbField& f : rows->Fields())
            out.push_back(f.Name + " " + std::to_string(f.Type) + " " + std::to_string(f.Size) + " " +
                          std::to_string(f.Attributes) + " " + std::to_string(f.AllowZeroLength));
        if (!rows->IsEOF())
            for (const CdbField& f : rows->Fields()) out.push_back(rows->GetField(f.Name).bytes + "|" + std::to_string(rows->GetField(f.Name).integer));
        return out;
    };
    EXPECT_EQ(describe("SELECT * FROM plain ORDER BY n"), describe("SELECT n, untyped, say, big, amount FROM plain ORDER BY n"));
    EXPECT_EQ(describe("select * from [t]"), describe("select ID, [when] from [t]"));
    const auto made = describe("SELECT * FROM made");
    ASSERT_EQ(made.size(), 4u);
    EXPECT_EQ(made[1].substr(0, 6), "twice ");
    auto rows = o.database->OpenRecordset("SELECT * FROM made", dao::dbOpenDynaset, 0);
    EXPECT_EQ(rows->GetField("twice").integer, 42);
}

// Declared types of the engine's own columns and of columns made elsewhere
// (by SQLite's affinity rules), in any case, short and long.
TEST(Engine, DeclaredTypesGiveTheirFields) {
    struct Case {
        const char* declared;
        int type, size;
        long attributes;
        bool zeroLength;
    };
    const std::string tail(70, 'x');
    const std::string longText = "varchar(77) COLLATE NOCASE " + tail + " ZEROLENGTH", unknownSized = tail + "(9";
    const Case cases[] = {
        {nullptr, dao::dbLongBinary, 0, 0, true},
        {"", dao::dbLongBinary, 0, 0, true},
        {"BIT", dao::dbBoolean, 1, 0, false},
        {"integer counter", dao::dbLong, 4, dao::dbAutoIncrField, false},
        {"VARCHAR(20) ZEROLENGTH", dao::dbText, 20, 0, true},
        {"DATETIME", dao::dbDate, 8, 0, false},
        {"LONGTEXT", dao::dbMemo, 0, 0, false},
        {"BIGINT", dao::dbLong, 4, 0, true},
        {"NVARCHAR(10)", dao::dbMemo, 10, 0, true},
        {"DECIMAL(10,2)", dao::dbDouble, 10, 0, true},
        {"BLOB", dao::dbLongBinary, 0, 0, true},
        {longText.c_str(), dao::dbText, 77, 0, true},
        {unknownSized.c_str(), dao::dbDouble, 9, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declared ? c.declared : "(none)");
        const CdbField f = dao::fieldFromDeclaredType("f", c.declared);
        EXPECT_EQ(f.Name, "f");
        EXPECT_EQ(f.Type, c.type);
        EXPECT_EQ(f.Size, c.size);
        EXPECT_EQ(f.Attributes, c.attributes);
        EXPECT_EQ(f.AllowZeroLength, c.zeroLength);
    }
}

// A file that is no database is refused at the open, read-only or not, and
// is left as it was.
TEST(Engine, AFileThatIsNoDatabaseIsRefusedAtTheOpen) {
    Opened o;
    const std::string path = (orvtest::tempDir() / "text.zdb").string();
    const std::string text(4096, 'x');
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "read-write");
        try {
            o.workspace->OpenDatabase(path, false, readOnly, "");
            ADD_FAILURE() << "opened";
        } catch (const CdbException& e) {
            EXPECT_EQ(e.number(), dao::errNotADatabase);
        }
        EXPECT_EQ(std::filesystem::file_size(path), text.size());
    }
}

// A file opened for writing is kept with a write-ahead log from then on,
// whether it had one or not; one opened read-only is left in its mode.
TEST(Engine, AFileOpenedForWritingKeepsAWriteAheadLog) {
    Opened o;
    const std::string path = (orvtest::tempDir() / "journal.zdb").string();
    const auto mode = [&] {
        sqlite3* raw = nullptr;
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &st, nullptr);
        std::string m = sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
        sqlite3_finalize(st);
        sqlite3_close(raw);
        return m;
    };
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(raw, "PRAGMA journal_mode = DELETE; CREATE TABLE t (a INTEGER)", nullptr, nullptr,
                               nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    o.workspace->OpenDatabase(path, false, true, "")->Close();
    EXPECT_EQ(mode(), "delete");
    for (int open = 0; open < 2; ++open) {
        SCOPED_TRACE(open ? "with its log" : "without a log");
        auto database = o.workspace->OpenDatabase(path, false, false, "");
        database->Execute("INSERT INTO [t] ([a]) VALUES (1)");
        database->Close();
        EXPECT_EQ(mode(), "wal");
    }
}

// What one connection learnt of a table (its fields, every column, whether
// it has indexes) serves the other connections of its file while the file
// is unchanged; a change that the sqlite3 shell commits in another process
// is seen by all of them, and a connection inside a transaction or on a
// statement under way sees the file as its own view shows it.
TEST(Engine, TableFactsSharedBetweenConnectionsFollowChangesOfOtherProcesses) {
    Opened o;
    o.addRows(3);
    const std::string path = o.database->Name();
    dao::DatabaseCore first, second;
    first.db = dao::openConnection(path, false);
    second.db = dao::openConnection(path, true);
    const auto names = [](const std::vector<CdbField>& fields) {
        std::vector<std::string> out;
        for (const CdbField& f : fields) out.push_back(f.Name);
        return out;
    };
    const std::vector<std::string> before{"ID", "when"}, after{"ID", "when", "extra"};
    EXPECT_EQ(names(first.tableFields("main", "t")), before);
    EXPECT_EQ(names(first.everyColumn("main", "t")), before);
    EXPECT_FALSE(first.tableHasIndexes("main", "t"));
    EXPECT_EQ(names(second.tableFields("main", "t")), before);
    EXPECT_EQ(names(second.everyColumn("main", "t")), before);

    ASSERT_EQ(orvtest::runTool("sqlite3", {path, "ALTER TABLE t ADD COLUMN extra TEXT; CREATE INDEX byWhen ON t (\"when\")"})
                  .exitCode,
              0);
    EXPECT_EQ(names(second.tableFields("main", "t")), after);
    EXPECT_TRUE(second.tableHasIndexes("main", "t"));
    EXPECT_EQ(names(first.tableFields("main", "t")), after);
    EXPECT_EQ(names(first.everyColumn("main", "t")), after);
    EXPECT_TRUE(first.tableHasIndexes("main", "t"));
    auto third = o.workspace->OpenDatabase(path, false, true, "");
    EXPECT_EQ(third->OpenRecordset("SELECT * FROM t", dao::dbOpenDynaset, 0)->Fields().size(), 3u);
    third->Close();

    // A generated column is no field of the table, and a query of every
    // column is described otherwise.
    ASSERT_EQ(orvtest::runTool("sqlite3", {path, "ALTER TABLE t ADD COLUMN twice INTEGER AS (ID * 2)"}).exitCode, 0);
    EXPECT_TRUE(second.everyColumn("main", "t").empty());
    EXPECT_TRUE(first.everyColumn("main", "t").empty());
    EXPECT_EQ(names(first.tableFields("main", "t")), after);

    // Changes not committed are the transaction's own.
    dao::exec(first.db, "BEGIN");
    dao::exec(first.db, "ALTER TABLE t ADD COLUMN later INTEGER");
    EXPECT_EQ(first.tableFields("main", "t").size(), 4u);
    EXPECT_EQ(second.tableFields("main", "t").size(), 3u);
    dao::exec(first.db, "ROLLBACK");
    EXPECT_EQ(first.tableFields("main", "t").size(), 3u);

    // A statement under way keeps the view of the file it began with, also
    // once another connection learnt the file as changed since.
    dao::Statement underWay(second.db, "SELECT rowid FROM t");
    ASSERT_TRUE(underWay.step());
    ASSERT_EQ(orvtest::runTool("sqlite3", {path, "ALTER TABLE t ADD COLUMN last TEXT"}).exitCode, 0);
    EXPECT_EQ(first.tableFields("main", "t").size(), 4u);
    EXPECT_EQ(second.tableFields("main", "t").size(), 3u);
    underWay.reset();
    EXPECT_EQ(second.tableFields("main", "t").size(), 4u);
}

// A fact learnt for a file holds only while the file is unchanged: a
// commit of another process, or a file without a log, keeps nothing.
TEST(Engine, FileFactsHoldWhileTheFileIsUnchanged) {
    Opened o;
    o.addRows(3);
    const std::string path = o.database->Name();
    dao::DatabaseCore core;
    core.db = dao::openConnection(path, true);
    dao::ChangeWatch::File file;
    const dao::ContentStamp before = core.stamp("main", file);
    ASSERT_TRUE(before.valid());
    dao::file_facts::keep(core.db, "main", before, "one order", true);
    ASSERT_TRUE(dao::file_facts::find(core.db, "main", core.stamp("main", file), "one order"));
    EXPECT_FALSE(dao::file_facts::find(core.db, "main", core.stamp("main", file), "another"));
    // The facts of a file are bounded: once there are many, they are all
    // forgotten and learnt anew.
    for (int i = 0; i < 600; ++i) dao::file_facts::keep(core.db, "main", before, "fact " + std::to_string(i), true);
    EXPECT_FALSE(dao::file_facts::find(core.db, "main", before, "fact 0"));
    EXPECT_TRUE(dao::file_facts::find(core.db, "main", before, "fact 599"));
    dao::file_facts::keep(core.db, "main", before, "one order", true);
    ASSERT_EQ(orvtest::runTool("sqlite3", {path, "INSERT INTO t (\"when\") VALUES (5)"}).exitCode, 0);
    EXPECT_FALSE(dao::file_facts::find(core.db, "main", core.stamp("main", file), "one order"));
    EXPECT_FALSE(dao::file_facts::find(core.db, "main", dao::ContentStamp{}, "one order"));
}

// A connection's look at its file (what it found of the file's state) serves
// its next facts while its stamp of the file is the same; once another
// process committed, the facts kept before are not found, the file is looked
// at again, and what another connection learnt since is found. The look is
// forgotten with the connection's files.
TEST(Engine, AConnectionsLookAtItsFileFollowsOtherProcesses) {
    Opened o;
    o.addRows(3);
    const std::string path = o.database->Name();
    dao::DatabaseCore core, other;
    core.db = dao::openConnection(path, true);
    other.db = dao::openConnection(path, true);
    dao::ChangeWatch::File file, otherFile;
    const dao::ContentStamp before = core.stamp("main", file);
    ASSERT_TRUE(before.valid());
    dao::file_facts::keep(core.db, "main", before, "one order", true, core.look("main"));
    EXPECT_TRUE(core.look("main")->stamp == before);
    EXPECT_EQ(core.look("main")->path, path);
    EXPECT_TRUE(dao::file_facts::find(core.db, "main", core.stamp("main", file), "one order", core.look("main")));
    EXPECT_TRUE(dao::file_facts::find(other.db, "main", other.stamp("main", otherFile), "one order"));

    ASSERT_EQ(orvtest::runTool("sqlite3", {path, "INSERT INTO t (\"when\") VALUES (5)"}).exitCode, 0);
    const dao::ContentStamp after = core.stamp("main", file);
    ASSERT_FALSE(after == before);
    EXPECT_FALSE(dao::file_facts::find(core.db, "main", after, "one order", core.look("main")));
    EXPECT_TRUE(core.look("main")->stamp == after);
    dao::file_facts::keep(other.db, "main", other.stamp("main", otherFile), "later", true);
    EXPECT_TRUE(dao::file_facts::find(core.db, "main", after, "later", core.look("main")));
    EXPECT_FALSE(dao::file_facts::find(core.db, "main", before, "later", core.look("main")));

    core.close();
    EXPECT_FALSE(core.look("main")->stamp.valid());
}

// A file read as it lies (immutable, as for a folder where its log files
// cannot be made) is not read through its log, so it gives no stamp and keeps
// no facts, though its header says it keeps a log.
TEST(Engine, AFileReadAsItLiesGivesNoStamp) {
    Opened o;
    o.addRows(2);
    const std::string path = o.database->Name();
    o.database->Close();
    dao::DatabaseCore core;
    const std::string uri = "file:" + path + "?immutable=1";
    ASSERT_EQ(sqlite3_open_v2(uri.c_str(), &core.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr), SQLITE_OK);
    ASSERT_TRUE(dao::fileKeepsLog(core.db, "main"));
    dao::exec(core.db, "SELECT count(*) FROM t");
    dao::ChangeWatch::File file;
    EXPECT_FALSE(core.stamp("main", file).valid());
}

// A file put in the place of another, made by the same steps but with other
// fields, shows its own fields: what was learnt of the file before is not
// taken for it.
TEST(Engine, AFileReplacedAtItsPathShowsItsOwnFields) {
    const std::string path = (orvtest::tempDir() / "replaced.zdb").string();
    const auto make = [](const std::string& file, const char* type) {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
        const std::string sql = std::string("PRAGMA journal_mode = WAL; CREATE TABLE t (a ") + type + ")";
        EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    };
    const auto size = [&] {
        dao::DatabaseCore core;
        core.db = dao::openConnection(path, true);
        return core.tableFields("main", "t").at(0).Size;
    };
    make(path, "TEXT(10)");
    EXPECT_EQ(size(), 10);
    const std::string other = path + ".new";
    make(other, "TEXT(20)");
    std::filesystem::rename(other, path);
    EXPECT_EQ(size(), 20);
}

// The keys of a small table read through one connection serve another
// connection of the file while the file is unchanged; rows that the sqlite3
// shell adds and deletes in another process are met by both, and a query
// with a condition reads its own keys.
TEST(Engine, SmallTableKeysSharedBetweenConnectionsFollowOtherProcesses) {
    Opened o;
    o.addRows(3);
    const std::string path = o.database->Name();
    auto other = o.workspace->OpenDatabase(path, false, true, "");
    const auto keys = [](CdbDatabase& database, const std::string& source) {
        std::vector<int64_t> out;
        for (auto rs = database.OpenRecordset(source, dao::dbOpenDynaset, 0); !rs->IsEOF(); rs->MoveNext())
            out.push_back(rs->GetBookmark());
        return out;
    };
    EXPECT_EQ(keys(*o.database, "t"), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(keys(*other, "t"), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(keys(*other, "SELECT * FROM t ORDER BY ID DESC"), (std::vector<int64_t>{3, 2, 1}));
    ASSERT_EQ(orvtest::runTool("sqlite3", {path, "INSERT INTO t (ID) VALUES (10); DELETE FROM t WHERE rowid = 2"})
                  .exitCode,
              0);
    EXPECT_EQ(keys(*other, "t"), (std::vector<int64_t>{1, 3, 4}));
    EXPECT_EQ(keys(*o.database, "t"), (std::vector<int64_t>{1, 3, 4}));
    EXPECT_EQ(keys(*o.database, "SELECT * FROM t ORDER BY ID DESC"), (std::vector<int64_t>{4, 3, 1}));
    EXPECT_EQ(keys(*other, "SELECT * FROM t WHERE ID > 1"), (std::vector<int64_t>{3, 4}));
    {
        auto writer = o.database->OpenRecordset("t", dao::dbOpenDynaset, 0);
        writer->AddNew();
        writer->SetField("when", dao::Value::date(9));
        writer->Update();
    }
    EXPECT_EQ(keys(*other, "t"), (std::vector<int64_t>{1, 3, 4, 5}));
}

// The rows of a small table read through one connection serve another
// connection of the file while the file is unchanged: values that the
// sqlite3 shell changes in another process are read anew by both, and
// changes of a transaction not yet committed are seen by its connection
// alone.
TEST(Engine, SmallTableRowsSharedBetweenConnectionsFollowOtherProcesses) {
    Opened o;
    o.addRows(3);
    const std::string path = o.database->Name();
    auto other = o.workspace->OpenDatabase(path, false, true, "");
    const auto ids = [](CdbDatabase& database) {
        std::vector<int64_t> out;
        for (auto rs = database.OpenRecordset("t", dao::dbOpenDynaset, 0); !rs->IsEOF(); rs->MoveNext())
            out.push_back(rs->GetField("ID").integer);
        return out;
    };
    EXPECT_EQ(ids(*o.database), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(ids(*other), (std::vector<int64_t>{1, 2, 3}));
    ASSERT_EQ(orvtest::runTool("sqlite3", {path, "UPDATE t SET ID = ID + 100 WHERE rowid = 2"}).exitCode, 0);
    EXPECT_EQ(ids(*other), (std::vector<int64_t>{1, 102, 3}));
    EXPECT_EQ(ids(*o.database), (std::vector<int64_t>{1, 102, 3}));

    o.workspace->BeginTrans();
    o.database->Execute("UPDATE [t] SET [ID] = 7 WHERE [ID] = 1");
    EXPECT_EQ(ids(*o.database), (std::vector<int64_t>{7, 102, 3}));
    EXPECT_EQ(ids(*other), (std::vector<int64_t>{1, 102, 3}));
    o.workspace->Rollback();
    EXPECT_EQ(ids(*o.database), (std::vector<int64_t>{1, 102, 3}));
}

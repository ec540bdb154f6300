// Walks over dynasets while the table changes under them. The set of
// records stays as it was at the open (or the last requery), records
// deleted since are reported as deleted, and records changed since show
// their new values, whether the changes come through the same database,
// another connection, or the walk itself; and sorted walks keep the
// engine's text order. The tables are larger than the blocks in which
// keys and rows are read.
#include <algorithm>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "fixture.h"

namespace {

constexpr int kDeleted = -1;

}  // namespace

class Walks : public ZyldbTest {
protected:
    static constexpr int kRows = 700;

    // From the first record to the end: the IDs, kDeleted for a record
    // reported deleted; each count is checked against `expectedCount`.
    std::vector<int> walk(HDBRECORDSET rs, int (*expectedCount)(int id) = nullptr) {
        std::vector<int> ids;
        for (int r = dbMoveFirst(rs); r == 0; r = dbMoveNext(rs)) {
            int eof = 0;
            EXPECT_EQ(dbGetEOF(rs, &eof), 0);
            if (eof) break;
            int id = 0, count = 0;
            const int result = dbGetFields(rs, "ID", &id, "count", &count, nullptr);
            if (result == 3167) {
                ids.push_back(kDeleted);
                continue;
            }
            EXPECT_EQ(result, 0) << lastErrorText();
            if (expectedCount) EXPECT_EQ(count, expectedCount(id)) << "ID " << id;
            ids.push_back(id);
        }
        return ids;
    }

    // Deletes the record with the ID through the recordset.
    void remove(HDBRECORDSET rs, int id) {
        int found = 0;
        const std::string criteria = "[ID] = " + std::to_string(id);
        ASSERT_EQ(dbFindFirst(rs, criteria.c_str(), &found), 0);
        ASSERT_EQ(found, 1) << id;
        ASSERT_EQ(dbDeleteRec(rs), 0) << lastErrorText();
    }

    void setCount(HDBRECORDSET rs, int id, int count) {
        int found = 0;
        const std::string criteria = "[ID] = " + std::to_string(id);
        ASSERT_EQ(dbFindFirst(rs, criteria.c_str(), &found), 0);
        ASSERT_EQ(found, 1) << id;
        ASSERT_EQ(dbSetFields(rs, 0, "count", count, nullptr), 0) << lastErrorText();
    }

    // The IDs 1..n with the given ones marked deleted.
    static std::vector<int> idsWithout(int n, std::initializer_list<int> deleted) {
        std::vector<int> ids;
        for (int id = 1; id <= n; ++id)
            ids.push_back(std::find(deleted.begin(), deleted.end(), id) != deleted.end() ? kDeleted : id);
        return ids;
    }

    // Changes the table while `rs` stands on its first record: deletes
    // records 2 (among the rows read with the first), 300 and the last but
    // one, sets the count of records 5 and 400 to 7, and adds three records.
    // (Not the last: SQLite would give its row number to the next record
    // added, and the set would show that record in its place.)
    void changeUnder(HDBRECORDSET rs, HDBRECORDSET other) {
        int id = 0;
        ASSERT_EQ(dbGetField(rs, "ID", &id), 0);
        ASSERT_EQ(id, 1);
        for (int gone : {2, 300, kRows - 1}) remove(other, gone);
        for (int changed : {5, 400}) setCount(other, changed, 7);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(dbSetFields(other, 1, "count", 1, "name", "new", nullptr), 0);
    }

    static int changedCount(int id) { return id == 5 || id == 400 ? 7 : id * 10; }

    // Walks `rs` from the first record to the end; at the record of ID 350
    // `other` deletes the record `deleted` and sets the count of `changing`
    // to 7, which joins `changed`. The IDs met, kDeleted for a record
    // reported deleted; each count is checked against the changes so far.
    std::vector<int> walkChangingMidway(HDBRECORDSET rs, HDBRECORDSET other, int deleted, int changing,
                                        std::set<int>& changed) {
        std::vector<int> ids;
        for (int r = dbMoveFirst(rs); r == 0; r = dbMoveNext(rs)) {
            int eof = 0, id = 0, count = 0;
            EXPECT_EQ(dbGetEOF(rs, &eof), 0);
            if (eof) break;
            const int result = dbGetFields(rs, "ID", &id, "count", &count, nullptr);
            if (result == 3167) {
                ids.push_back(kDeleted);
                continue;
            }
            EXPECT_EQ(result, 0) << lastErrorText();
            EXPECT_EQ(count, changed.count(id) ? 7 : id * 10) << "ID " << id;
            ids.push_back(id);
            if (id == 350) {
                remove(other, deleted);
                setCount(other, changing, 7);
                changed.insert(changing);
            }
        }
        return ids;
    }
};

TEST_F(Walks, AnotherRecordsetOfTheDatabaseDeletesAndAdds) {
    fill(kRows);
    const HDBRECORDSET rs = open("r"), other = open("r");
    changeUnder(rs, other);
    EXPECT_EQ(walk(rs, changedCount), idsWithout(kRows, {2, 300, kRows - 1}));
    int count = 0;
    EXPECT_EQ(dbGetRecordCount(rs, &count), 0);
    EXPECT_EQ(count, kRows) << "new records wait for a requery";
    ASSERT_EQ(dbRequery(rs), 0);
    const std::vector<int> ids = walk(rs);
    ASSERT_EQ(ids.size(), static_cast<size_t>(kRows));
    EXPECT_EQ(std::count(ids.begin(), ids.end(), kDeleted), 0);
    EXPECT_EQ(std::vector<int>(ids.end() - 3, ids.end()), (std::vector<int>{kRows + 1, kRows + 2, kRows + 3}));
}

TEST_F(Walks, AnotherConnectionDeletesAndAdds) {
    fill(kRows);
    const HDBRECORDSET rs = open("r");
    HDBDATABASE second = 0;
    ASSERT_EQ(dbOpenDatabase(&second, workspace, path("records.zdb").c_str(), 0, 0, nullptr), 0) << lastErrorText();
    changeUnder(rs, open("r", second));
    EXPECT_EQ(walk(rs, changedCount), idsWithout(kRows, {2, 300, kRows - 1}));
    // Backwards, in blocks that end at the current record.
    std::vector<int> back;
    for (int r = dbMoveLast(rs); r == 0; r = dbMovePrevious(rs)) {
        int bof = 0, id = 0;
        EXPECT_EQ(dbGetBOF(rs, &bof), 0);
        if (bof) break;
        back.push_back(dbGetField(rs, "ID", &id) == 3167 ? kDeleted : id);
    }
    std::vector<int> forward = idsWithout(kRows, {2, 300, kRows - 1});
    std::reverse(forward.begin(), forward.end());
    EXPECT_EQ(back, forward);
    ASSERT_EQ(dbRequery(rs), 0);
    EXPECT_EQ(walk(rs).size(), static_cast<size_t>(kRows));
}

// Changes made in the middle of a walk forward, whose records were read
// straight from the query that reads the keys (64 at a time), show from the
// next record on, in records read along with the current one and in others:
// through another recordset of the same database and through another
// connection.
TEST_F(Walks, ChangesInTheMiddleOfAWalkShowAtOnce) {
    fill(kRows);
    HDBDATABASE second = 0;
    ASSERT_EQ(dbOpenDatabase(&second, workspace, path("records.zdb").c_str(), 0, 0, nullptr), 0) << lastErrorText();
    struct Case {
        HDBDATABASE changer;
        int deleted, changed;
    };
    std::set<int> deleted, changed;
    for (const Case& c : {Case{database, 500, 400}, Case{second, 600, 450}, Case{database, 355, 360},
                          Case{second, 357, 362}}) {
        SCOPED_TRACE((c.changer == database ? "the same database, " : "another connection, ") +
                     std::to_string(c.deleted));
        const HDBRECORDSET rs = open("r"), other = open("r", c.changer);
        const std::vector<int> ids = walkChangingMidway(rs, other, c.deleted, c.changed, changed);
        std::vector<int> expected;
        for (int id = 1; id <= kRows; ++id)
            if (!deleted.count(id)) expected.push_back(id == c.deleted ? kDeleted : id);
        EXPECT_EQ(ids, expected);
        deleted.insert(c.deleted);
        dbCloseRecordset(other);
        dbCloseRecordset(rs);
    }
}

// A sorted walk forward, whose records come straight from the sorted query
// while nothing changes, sees changes made in its middle from the next
// record on, whether the query was sorted on a reader connection (one is
// idle once an earlier walk has ended) or on the database's own.
TEST_F(Walks, ChangesInTheMiddleOfASortedWalkShowAtOnce) {
    fill(kRows);
    struct Case {
        bool readerIdle;
        int deleted, changed;
    };
    std::set<int> deleted, changed;
    for (const Case& c : {Case{false, 100, 200}, Case{true, 101, 201}}) {
        SCOPED_TRACE(c.readerIdle ? "sorted on an idle reader" : "sorted on the database's own connection");
        if (c.readerIdle) {
            const HDBRECORDSET earlier = open("r");
            walk(earlier);
            dbCloseRecordset(earlier);
        }
        const std::set<int> changedBefore = changed;
        const HDBRECORDSET rs = open("select * from [r] order by [count] desc");
        const HDBRECORDSET other = open("r");
        const std::vector<int> ids = walkChangingMidway(rs, other, c.deleted, c.changed, changed);
        // A record changed by an earlier case counts 7 and sorts last.
        std::vector<int> expected;
        for (int id = kRows; id >= 1; --id)
            if (!deleted.count(id) && !changedBefore.count(id)) expected.push_back(id == c.deleted ? kDeleted : id);
        expected.insert(expected.end(), changedBefore.begin(), changedBefore.end());
        EXPECT_EQ(ids, expected);
        deleted.insert(c.deleted);
        dbCloseRecordset(other);
        dbCloseRecordset(rs);
    }
}

// Every field type reads the same on a walk forward, where records come
// from the query that reads the keys, as on a walk backward, where they are
// read by key; nulls stay null (the destination keeps what it held), and
// values stored as another kind than their field's are converted alike.
TEST_F(Walks, AWalkForwardReadsWhatAWalkBackwardReads) {
    createTable(database, "t", {"flag:1", "count:4", "ratio:7", "taken:8", "name:10:30"});
    HDBRECORDSET rs = open("t");
    for (int i = 0; i < kRows; ++i) {
        ASSERT_EQ(dbAddNewRec(rs), 0);
        if (i % 7 != 3) {
            std::tm taken{};
            taken.tm_year = 100 + i % 20, taken.tm_mon = i % 12, taken.tm_mday = 1 + i % 28, taken.tm_hour = i % 24;
            const std::string name = "Name " + std::to_string(i * 37 % 101);
            dbSetField(rs, "flag", i % 2);
            dbSetField(rs, "count", i * 3 - 500);
            dbSetField(rs, "ratio", i / 8.0);
            dbSetField(rs, "taken", &taken);
            dbSetField(rs, "name", name.c_str());
        }
        ASSERT_EQ(dbUpdateRec(rs), 0) << lastErrorText();
    }
    dbCloseRecordset(rs);
    ASSERT_EQ(dbExecSQL(database, "UPDATE [t] SET [flag] = 2.5, [count] = 'many', [ratio] = '0.5 and more', "
                                  "[taken] = '2024/05/06' WHERE [ID] IN (10, 201, 335)"),
              0)
        << lastErrorText();
    // One record's fields as text; "-" for a null.
    const auto read = [](HDBRECORDSET r) {
        int id = 0, flag = -1, count = -1;
        double ratio = -1;
        std::tm taken{};
        taken.tm_year = -1;
        char name[32] = "-";
        EXPECT_EQ(dbGetFields(r, "ID", &id, "flag", &flag, "count", &count, "ratio", &ratio, "taken", &taken, "name",
                              name, 32, nullptr),
                  0);
        return std::to_string(id) + "|" + std::to_string(flag) + "|" + std::to_string(count) + "|" +
               std::to_string(ratio) + "|" + std::to_string(taken.tm_year) + "-" + std::to_string(taken.tm_mon) +
               "-" + std::to_string(taken.tm_mday) + " " + std::to_string(taken.tm_hour) + "|" + name;
    };
    for (const char* source : {"t", "select * from [t] order by [name] desc, [ID]"}) {
        SCOPED_TRACE(source);
        rs = open(source);
        std::vector<std::string> forward, backward;
        for (int r = dbMoveFirst(rs); r == 0; r = dbMoveNext(rs)) {
            int eof = 0;
            dbGetEOF(rs, &eof);
            if (eof) break;
            forward.push_back(read(rs));
        }
        for (int r = dbMoveLast(rs); r == 0; r = dbMovePrevious(rs)) {
            int bof = 0;
            dbGetBOF(rs, &bof);
            if (bof) break;
            backward.push_back(read(rs));
        }
        std::reverse(backward.begin(), backward.end());
        ASSERT_EQ(forward.size(), static_cast<size_t>(kRows));
        EXPECT_EQ(forward, backward);
        const auto isNull = [](const std::string& row) { return row.ends_with("|-1|-1|-1.000000|-1-0-0 0|-"); };
        EXPECT_EQ(std::count_if(forward.begin(), forward.end(), isNull), kRows / 7) << "the records left empty";
        dbCloseRecordset(rs);
    }
}

// A walk carries along with each key only the fields read by name: a field
// first read midway reads each record's value from there on, and so does
// every field after a requery, whose walk starts over with all of them.
TEST_F(Walks, FieldsFirstReadMidwayOrAfterARequeryReadEachRecordsValues) {
    fill(kRows);
    const HDBRECORDSET rs = open("r");
    // From the first record up to `last`: the count, and the name too from
    // record `nameFrom` on. The records walked.
    const auto walkTo = [&](int last, int nameFrom) {
        int walked = 0;
        for (int r = dbMoveFirst(rs); r == 0 && walked < last; r = dbMoveNext(rs)) {
            int eof = 0;
            EXPECT_EQ(dbGetEOF(rs, &eof), 0);
            if (eof) break;
            ++walked;
            int count = 0;
            char name[16] = "-";
            const int result = walked < nameFrom ? dbGetFields(rs, "count", &count, nullptr)
                                                 : dbGetFields(rs, "count", &count, "name", name, 16, nullptr);
            EXPECT_EQ(result, 0) << lastErrorText();
            EXPECT_EQ(count, walked * 10);
            if (walked >= nameFrom) EXPECT_EQ(name, "row" + std::to_string(walked));
        }
        return walked;
    };
    EXPECT_EQ(walkTo(200, kRows + 1), 200);
    ASSERT_EQ(dbRequery(rs), 0);
    EXPECT_EQ(walkTo(kRows, 300), kRows);
    dbCloseRecordset(rs);
}

TEST_F(Walks, CountsAndPositionsBeforeTheWalk) {
    fill(kRows);
    const HDBRECORDSET rs = open("select * from [r] where [count] > 50 order by [count] desc");
    int count = 0, id = 0, position = 0;
    ASSERT_EQ(dbGetRecordCount(rs, &count), 0);
    EXPECT_EQ(count, kRows - 5);
    ASSERT_EQ(dbMoveTo(rs, 450), 0);
    ASSERT_EQ(dbGetField(rs, "ID", &id), 0);
    EXPECT_EQ(id, kRows - 450);
    ASSERT_EQ(dbMoveLast(rs), 0);
    ASSERT_EQ(dbGetPosition(rs, &position), 0);
    EXPECT_EQ(position, kRows - 6);
    ASSERT_EQ(dbGetField(rs, "ID", &id), 0);
    EXPECT_EQ(id, 6);
}

TEST_F(Walks, AWalkThatEditsEveryRecord) {
    fill(kRows);
    const HDBRECORDSET rs = open("r");
    int edited = 0;
    for (int r = dbMoveFirst(rs); r == 0; r = dbMoveNext(rs)) {
        int eof = 0, id = 0, count = 0;
        dbGetEOF(rs, &eof);
        if (eof) break;
        ASSERT_EQ(dbGetFields(rs, "ID", &id, "count", &count, nullptr), 0);
        ASSERT_EQ(count, id * 10) << "ID " << id;
        ASSERT_EQ(dbSetFields(rs, 0, "count", id * 2, nullptr), 0) << lastErrorText();
        ASSERT_EQ(dbGetField(rs, "count", &count), 0);
        ASSERT_EQ(count, id * 2) << "the saved record reads back, ID " << id;
        ++edited;
    }
    EXPECT_EQ(edited, kRows);
    EXPECT_EQ(walk(rs, [](int id) { return id * 2; }).size(), static_cast<size_t>(kRows));
}

// The end of a walk comes after the last record, also where the walk
// deletes its last record and knows the end from the count of keys, before
// it has read past that record.
TEST_F(Walks, AWalkThatDeletesItsLastRecordEndsAfterIt) {
    fill(kRows);
    const char* sources[] = {"r", "select * from [r] order by [count] desc", "select * from [r] where [count] > 0"};
    int left = kRows;
    for (const char* source : sources) {
        const HDBRECORDSET rs = open(source);
        int visited = 0;
        for (int r = dbMoveFirst(rs); r == 0; r = dbMoveNext(rs)) {
            int eof = 0, id = 0;
            ASSERT_EQ(dbGetEOF(rs, &eof), 0);
            if (eof) break;
            ASSERT_EQ(dbGetFields(rs, "ID", &id, nullptr), 0) << source << ": " << lastErrorText();
            if (++visited == left) ASSERT_EQ(dbDeleteRec(rs), 0) << lastErrorText();
        }
        EXPECT_EQ(visited, left) << source;
        --left;
        ASSERT_EQ(dbRequery(rs), 0);
        EXPECT_EQ(walk(rs).size(), static_cast<size_t>(left)) << source;
        dbCloseRecordset(rs);
    }
}

// Text fields compare without regard to case (ASCII letters), other
// characters by their bytes: accented letters after every ASCII one.
TEST_F(Walks, SortedTextKeepsTheEngineOrder) {
    createTable(database, "t", {"name:10:20"});
    const std::vector<std::string> names = {"b", "A", "\xC3\xA9t\xC3\xA9", "a", "B", "Zoe", "e", "E",
                                            "\xC3\xA4", "z", "\xC3\x89t\xC3\xA9", "Eve", "eve", "ab", "Ab"};
    HDBRECORDSET rs = open("t");
    for (int copy = 0; copy < 40; ++copy)
        for (const std::string& n : names) ASSERT_EQ(dbSetFields(rs, 1, "name", n.c_str(), nullptr), 0);
    dbCloseRecordset(rs);
    // The order the engine promises, ties by ID.
    struct Entry {
        std::string folded;
        int id;
        std::string name;
    };
    std::vector<Entry> expected;
    for (int copy = 0, id = 1; copy < 40; ++copy) {
        for (const std::string& n : names) {
            std::string folded = n;
            for (char& c : folded)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            expected.push_back({folded, id++, n});
        }
    }
    std::sort(expected.begin(), expected.end(),
              [](const Entry& a, const Entry& b) { return a.folded != b.folded ? a.folded < b.folded : a.id < b.id; });
    for (int type : {2, 4}) {
        HDBRECORDSET sorted = 0;
        ASSERT_EQ(dbOpenRecordset(&sorted, database, "select * from [t] order by [name], [ID]", type, 640), 0);
        size_t at = 0;
        for (int r = dbMoveFirst(sorted); r == 0; r = dbMoveNext(sorted), ++at) {
            int eof = 0, id = 0;
            dbGetEOF(sorted, &eof);
            if (eof) break;
            char name[32] = {};
            ASSERT_EQ(dbGetFields(sorted, "ID", &id, "name", name, 32, nullptr), 0);
            ASSERT_LT(at, expected.size());
            EXPECT_EQ(id, expected[at].id) << "type " << type << " at " << at;
            EXPECT_EQ(name, expected[at].name) << "type " << type << " at " << at;
        }
        EXPECT_EQ(at, expected.size()) << "type " << type;
        dbCloseRecordset(sorted);
    }
}

TEST_F(Walks, CounterNumbersGoOnAfterTheDatabaseIsReopened) {
    fill(3);
    ASSERT_EQ(dbCloseDatabase(database), 0);
    ASSERT_EQ(dbOpenDatabase(&database, workspace, path("records.zdb").c_str(), 0, 0, nullptr), 0);
    HDBDATABASE second = 0;
    ASSERT_EQ(dbOpenDatabase(&second, workspace, path("records.zdb").c_str(), 0, 0, nullptr), 0);
    const HDBRECORDSET rs = open("r"), other = open("r", second);
    std::vector<int> ids;
    for (HDBRECORDSET adding : {rs, other, rs, other}) {
        ASSERT_EQ(dbAddNewRec(adding), 0);
        int id = 0;
        ASSERT_EQ(dbGetField(adding, "ID", &id), 0);
        ASSERT_EQ(dbUpdateRec(adding), 0);
        ids.push_back(id);
    }
    EXPECT_EQ(ids[0], 4) << "the first number after the three stored";
    EXPECT_EQ(ids[2], 5);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "no number twice";
}

// A find answers with records of the set only: not those the query left
// out, not those added since the open.
TEST_F(Walks, FindsPassOverRecordsOutsideTheSet) {
    fill(kRows);
    const HDBRECORDSET rs = open("select * from [r] where [count] > 300");
    const HDBRECORDSET other = open("r");
    for (int i = 0; i < 3; ++i) ASSERT_EQ(dbSetFields(other, 1, "count", 99999, "name", "row2late", nullptr), 0);
    struct Case {
        const char* what;
        int (*find)(HDBRECORDSET, LPCSTR, int*);
        const char* criteria;
        int id;  // 0: none found
    };
    const Case cases[] = {
        {"first past 11 left out", dbFindFirst, "[name] LIKE 'row2*'", 200},
        {"next", dbFindNext, "[name] LIKE 'row2*'", 201},
        {"first past 30 left out", dbFindFirst, "[name] LIKE 'row*'", 31},
        {"last, not the added ones", dbFindLast, "[name] LIKE 'row2*'", 299},
        {"previous", dbFindPrevious, "[count] < 2990", 298},
        {"added records match nothing", dbFindFirst, "[count] = 99999", 0},
        {"left-out records match nothing", dbFindLast, "[count] <= 300", 0},
    };
    int current = 298;
    for (const Case& c : cases) {
        int found = -1, id = 0;
        ASSERT_EQ(c.find(rs, c.criteria, &found), 0) << c.what;
        EXPECT_EQ(found, c.id ? 1 : 0) << c.what;
        if (c.id) current = c.id;
        ASSERT_EQ(dbGetField(rs, "ID", &id), 0);
        EXPECT_EQ(id, current) << c.what;
    }
}

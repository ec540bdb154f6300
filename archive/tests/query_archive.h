#pragma once
// An archive of six records for the tests of queries: "record 1" to
// "record 6" (record 2 named "O'Neil cell"), image file sizes 1 to 6,
// titles "b" to "g", acquisition dates on records 1, 3 and 5; the records
// it shows under its filter and those a condition finds in SQLite's own
// shell, as sets of record ids.
#include <set>
#include <sstream>
#include <string>

#include "archive_fixture.h"
#include "module.h"
#include "zylutil/macro_recording.h"

class QueryArchiveTest : public ArchiveTest {
protected:
    static constexpr int kNameField = 10, kTitleField = 4, kSizeField = 15, kDateField = 20;

    void SetUp() override {
        ArchiveTest::SetUp();
        ASSERT_TRUE(arcRegisterCommands());
        createArchive("Queries");
        addRecords(active(), 6);
        sql("update images set [" + column(kNameField) + "] = 'O''Neil cell' where [" + column(1) + "] = 2;");
        for (int id : {1, 3, 5})
            sql("update images set [" + column(kDateField) + "] = '2026-03-0" + std::to_string(id) + "' where [" +
                column(1) + "] = " + std::to_string(id) + ";");
    }
    void TearDown() override {
        recEnable(FALSE);
        ArchiveTest::TearDown();
    }
    std::string column(int id) { return active().GetFieldName(id, true); }
    std::string sql(const std::string& statement) { return sqliteShell(active().Paths().GetRecordDbFile(), statement); }
    std::set<std::string> shownIds() {
        std::set<std::string> ids;
        const HDBRECORDSET images = active().Images();
        int eof = 0;
        for (dbMoveFirst(images); !dbGetEOF(images, &eof) && !eof; dbMoveNext(images)) {
            int id = 0;
            dbGetField(images, column(1).c_str(), &id);
            ids.insert(std::to_string(id));
        }
        return ids;
    }
    std::set<std::string> sqliteIds(const std::string& where) {
        std::set<std::string> ids;
        std::istringstream lines(sql("select [" + column(1) + "] from images where " + where + ";"));
        for (std::string line; std::getline(lines, line);) ids.insert(line);
        return ids;
    }
};

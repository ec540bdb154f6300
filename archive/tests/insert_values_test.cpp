// Field values of new records: system fields from the image, the name
// template, cut texts, and defaults from texts, expressions and remembered
// input; checked in the archive's database with SQLite's own shell.
#include <afx/oledatetime.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>

#include "archive_fixture.h"
#include "commands.h"
#include "field_defaults.h"
#include "file_buffer.h"
#include "insert_job.h"
#include "kpx/buffers.h"
#include "kpx/types.h"
#include "orvtest/orvtest.h"
#include "recent_input.h"
#include "zylbase/image_properties.h"
#include "zylutil/profile.h"

namespace {

// Makes images in memory, files them into a new archive and compares the stored columns, as SQLite
// prints them, with expected texts. Column names come from the open archive and are cached, so a
// test that reads after closing has to look up its names first. To get other fields or sizes, a
// test closes the archive, changes its databases with SQL and opens it again. The later tests skip
// the filing and drive an insertion job directly, looking at its values before or after they are
// written.
class InsertValues : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        createArchive("Values");
        acceptNewVolume();
    }
    void TearDown() override {
        // The images belong to the fixture: makeImage notes each one here, and they are freed
        // before the base fixture is taken down.
        for (WORD b : buffers)
            imgFree(b);
        ArchiveTest::TearDown();
    }
    WORD makeImage(int width, int height, int bits, int type, const char* title) {
        const WORD b = imgAlloc(width, height, 1);
        // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and so does
        // not compile in a function that returns one. 0xFFFF is the failure result of imgAlloc.
        EXPECT_NE(b, 0xFFFF);
        EXPECT_TRUE(bmpCreate(b, width, height, bits, type));
        buffers.push_back(b);
        imgSetPropStr(b, 1, title);
        return b;
    }
    int file(WORD buffer) {
        // Stays -1 if filing sets no number. On a failure the message boxes seen so far are
        // printed, which usually tell the reason.
        int id = -1;
        EXPECT_EQ(arcFileBuffer(&active(), buffer, "", &id), 0) << testing::PrintToString(boxes);
        return id;
    }
    // The value of a field of a record as SQLite shows it.
    std::map<int, std::string> columns;
    std::string column(int fieldId) {
        // Only the first request for a field needs an open archive; later ones are answered from
        // the map, even after the archive was closed.
        if (!columns.count(fieldId))
            columns[fieldId] = active().GetFieldName(fieldId, true);
        return columns[fieldId];
    }
    std::string select(int fieldId, int record) {
        // Names are put in double quotes because some contain spaces, such as "Record Name". The
        // shell prints NULL as nothing, so an empty result means either NULL or an empty text.
        std::string value = sqliteShell(folder("db") + "/Values_Records.orr",
                                        "select \"" + column(fieldId) + "\" from images where \"" + column(1) +
                                            "\" = " + std::to_string(record));
        // Removes the one line end the shell adds after the row, so that values compare exactly.
        if (!value.empty() && value.back() == '\n')
            value.pop_back();
        return value;
    }
    // Changes the archive's files while it is closed (SQL on its record
    // database and on the archive database), then opens it again.
    void reshape(const std::string& recordsSql, const std::string& archiveSql) {
        // Closed before the SQL runs, so that opening it again reads the changed structure.
        // CArcDoc references taken earlier must not be used afterwards; callers fetch active()
        // anew.
        arcCloseAllArchives();
        std::filesystem::create_directories(folder("images"));
        if (!recordsSql.empty())
            sqliteShell(folder("db") + "/Values_Records.orr", recordsSql);
        if (!archiveSql.empty())
            sqliteShell(folder("db") + "/Values.oar", archiveSql);
        ASSERT_EQ(runCommand(&arcCmdOpenArchive, {folder("db") + "/Values.oar", 0L}), 1)
            << testing::PrintToString(boxes);
        // The SQL may have changed the columns, so names are looked up again on the next use.
        columns.clear();
    }
    // Adds a user field with its column, default text and attributes.
    static std::string userField(int id, const std::string& name, const std::string& declaration, int type,
                                 const std::string& defaultText, int attributes, std::string* archiveSql) {
        // Doubles single quotes for the SQL text: it's becomes it''s. Field names and declarations
        // go in as they are and must not contain quotes.
        std::string quotedDefault;
        for (char c : defaultText)
            quotedDefault += c == '\'' ? std::string("''") : std::string(1, c);
        *archiveSql += "insert into fields (id, Name, \"group\", Type, \"default\", attributes) values (" +
                       std::to_string(id) + ", '" + name + "', 2, " + std::to_string(type) + ", '" + quotedDefault +
                       "', " + std::to_string(attributes) + ");";
        return "alter table images add column \"" + name + "\" " + declaration + ";";
    }
    std::vector<WORD> buffers;
};

std::string dateText(const char* format, time_t when) {
    char text[64];
    std::tm t{};
    // Local time, so the expected texts follow the machine's time zone just as the stored ones do.
    localtime_r(&when, &t);
    std::strftime(text, sizeof text, format, &t);
    return text;
}

} // namespace

TEST_F(InsertValues, SystemFieldsFromTheImage) {
    const WORD image = makeImage(40, 30, 16, KPX_TYPE_MONO, "Kidney section");
    imgSetPropStr(image, 16, "stained");
    imgSetPropStr(image, 18, "a memo");
    // The scale behind the expected sizes: 40 pixels times 0.5 give 20.0 in field 22, and 30 times
    // 0.25 give 7.5 in field 23. Metres with the exponent -6 are shown as µm.
    imgSetPropDouble(image, 5, 40);
    imgSetPropDouble(image, 6, 0.5);
    imgSetPropDouble(image, 7, 0.25);
    imgSetUnitX(image, KPX_UNIT_METRE, -6, 0);
    const time_t acquired = 1700000000; // 2023-11-14 22:13:20 UTC
    imgSetTime(image, acquired);
    // Taken before filing, with its counterpart taken after reading; the insertion moment has to
    // lie between the two.
    const time_t before = std::time(nullptr);
    const int id = file(image);
    ASSERT_GE(id, 1);
    column(1);
    // Fills the name cache for the fields that are read once the archive is closed.
    for (int f : {3, 4, 5, 6, 7, 8, 9, 10, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24, 25, 27, 28, 30, 31, 32, 33})
        column(f);
    const std::string fileName = select(3, id);
    arcCloseAllArchives();

    // A bare date is stored with midnight and a bare time with 1899-12-30, day zero of OLE dates,
    // so one acquisition moment is split over fields 18 and 19. The title fills both field 4 and
    // field 10.
    const struct {
        int field;
        std::string value;
    } cases[] = {
        {4, "Kidney section"},
        {5, "40"},
        {6, "30"},
        {7, "16"},
        {8, "stained"},
        {9, "40.0"},
        {10, "Kidney section"},
        {14, "a memo"},
        {17, "Mono"},
        {18, dateText("%Y-%m-%d 00:00:00", acquired)},
        {19, dateText("1899-12-30 %H:%M:%S", acquired)},
        {22, "20.0"},
        {23, "7.5"},
        {24, "µm"},
        {27, "1.01.102"},
        {28, "0"},
        {30, ""}, // no replacement yet
        {33, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(select(c.field, id), c.value);
    }
    EXPECT_FALSE(fileName.empty());
    EXPECT_NE(select(25, id).find(fileName), std::string::npos) << "the path ends with the file name";
    // The path comes from the record itself, so this also shows that the file exists there:
    // file_size throws if it does not.
    EXPECT_EQ(select(15, id), std::to_string(std::filesystem::file_size(select(25, id))));
    const std::string inserted = select(20, id), insertedTime = select(21, id);
    const time_t after = std::time(nullptr);
    // Two dates are accepted, as midnight may pass between the two clock readings.
    EXPECT_TRUE(inserted == dateText("%Y-%m-%d 00:00:00", before) || inserted == dateText("%Y-%m-%d 00:00:00", after));
    // Both texts have the same fixed width, so comparing them as strings orders them by time.
    EXPECT_GE(insertedTime, dateText("1899-12-30 %H:%M:%S", before));
    EXPECT_LE(insertedTime, dateText("1899-12-30 %H:%M:%S", after));
}

TEST_F(InsertValues, BitsPerPixelAndTypeNames) {
    const struct {
        int bits, type;
        const char* bitsText;
        // A binary image is created with 8 bits but recorded with 1, so the number follows from
        // the type and not just from the buffer's depth.
        const char* typeName;
    } cases[] = {
        {8, KPX_TYPE_BINARY, "1", "Binary"},
        {8, KPX_TYPE_MONO, "8", "Mono"},
        {24, KPX_TYPE_RGB, "24", "RGB"},
        {8, KPX_TYPE_PALETTE, "8", "Palette"},
    };
    std::vector<int> ids;
    for (const auto& c : cases)
        ids.push_back(file(makeImage(8, 8, c.bits, c.type, c.typeName)));
    // The names have to be cached before the archive closes on the next line.
    column(1), column(7), column(17);
    arcCloseAllArchives();
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(cases[i].typeName);
        EXPECT_EQ(select(7, ids[i]), cases[i].bitsText);
        EXPECT_EQ(select(17, ids[i]), cases[i].typeName);
    }
}

TEST_F(InsertValues, AnImageWithoutAcquisitionTimeGetsNoAcquisitionDate) {
    // imgSetTime is not called here, so the image carries no time, and both the date and the time
    // column stay empty.
    const int id = file(makeImage(8, 8, 8, KPX_TYPE_MONO, "No time"));
    column(1), column(18), column(19);
    arcCloseAllArchives();
    EXPECT_EQ(select(18, id), "");
    EXPECT_EQ(select(19, id), "");
}

TEST_F(InsertValues, TheNameTemplateOverTwoImages) {
    ASSERT_TRUE(active().Settings().SetNameBecomesTitle(true));
    ASSERT_TRUE(active().Settings().SetColumn3687(1));
    // %n gives the image's title and %i the record number: "Alpha" filed as record 1 is named
    // "Alpha 1". The number differs per record, so the expected texts are built from the returned
    // ids.
    ASSERT_TRUE(active().Settings().SetNameFormat("%n %i"));
    const int first = file(makeImage(8, 8, 8, KPX_TYPE_MONO, "Alpha"));
    const int second = file(makeImage(8, 8, 8, KPX_TYPE_MONO, "Beta"));
    column(1), column(4), column(10), column(28);
    arcCloseAllArchives();
    EXPECT_EQ(select(10, first), "Alpha " + std::to_string(first));
    EXPECT_EQ(select(10, second), "Beta " + std::to_string(second));
    EXPECT_EQ(select(4, second), "Beta " + std::to_string(second)) << "the name becomes the title";
    EXPECT_EQ(select(28, second), "4");
}

TEST_F(InsertValues, LongNamesAreCutWithAMessage) {
    const std::string name(300, 'n');
    const std::string cut = "The text for the field \"%s\" was too long and has been cut to the field's size.";
    const std::string hint = " \nEnlarge the field in the archive's structure to keep longer names.";
    // The first %s is replaced by the field's name; the hint is added only where the case expects
    // it.
    const auto message = [&](const char* column, bool withHint) {
        std::string text = cut;
        text.replace(text.find("%s"), 2, column);
        return withHint ? text + hint : text;
    };
    const struct {
        int size;
        bool hint;
    } cases[] = {{255, false}, {50, true}};
    // The size now in the schema. The SQL replace matches the exact declaration, so this has to
    // follow each change: 150 becomes 255, then 255 becomes 50. A stale number would match nothing
    // and leave the column as it was.
    int declared = 150;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        reshape("pragma writable_schema = on; update sqlite_master set sql = replace(sql, '\"Record Name\" VARCHAR "
                "ZEROLENGTH(" +
                    std::to_string(declared) + ")', '\"Record Name\" VARCHAR ZEROLENGTH(" + std::to_string(c.size) +
                    ")') where name = 'images';",
                "");
        declared = c.size;
        // Clears the boxes of the round before, so that the comparison sees just the two of this
        // filing.
        boxes.clear();
        // One answer for each box: the name of 300 characters is too long for the record name and
        // for the title.
        answers = {IDOK, IDOK};
        const int id = file(makeImage(8, 8, 8, KPX_TYPE_MONO, name.c_str()));
        // Sorted, so the test does not depend on which field is reported first; "Record Name"
        // comes before "Title". The hint is expected at sizes 50 and 150 but not at 255.
        std::sort(boxes.begin(), boxes.end());
        EXPECT_EQ(boxes, (std::vector<std::string>{message("Record Name", c.hint), message("Title", true)}));
        column(1), column(4), column(10);
        EXPECT_EQ(select(10, id), name.substr(0, size_t(c.size)));
        // The title keeps its 150 characters in both rounds, as only the record name's column was
        // resized.
        EXPECT_EQ(select(4, id), name.substr(0, 150));
    }
}

TEST_F(InsertValues, DefaultsOfUserFields) {
    std::filesystem::create_directories(orvtest::homeDir() / "Macros");
    // Defines the function that the default of field 107 calls. The expected value there is still
    // empty, not 4: a macro call in a default gives no value.
    std::ofstream(orvtest::homeDir() / "Macros" / "lab.qrn") << "int twice(int n) { return n * 2; }\n";
    std::string archiveSql, recordsSql;
    // A default that can be computed is stored as its result: 6 * 7 as 42, upper("ab") + textOf(2
    // + 3) as AB5. "Sample (old)" is kept as plain text, while the unreadable date of 105 and the
    // calls of 107 and 108 leave the field empty. A field's own default beats remembered input
    // (101). Without a default, remembered input is used only with attribute 0x800, as 110 against
    // 111 shows.
    const struct {
        int id;
        const char* name;
        const char* declaration;
        int type;
        const char* defaultText;
        int attributes;
        const char* remembered; // null: none
        const char* stored;
    } cases[] = {
        {101, "Operator", "VARCHAR ZEROLENGTH(50)", 10, "Ann", 0, "Bob", "Ann"},
        {102, "Sample No", "INTEGER", 4, "6 * 7", 0, nullptr, "42"},
        {103, "Dose", "DOUBLE", 7, "1.5 / 2", 0, nullptr, "0.75"},
        {104, "Prepared", "DATETIME", 8, "2024-03-05, 10:15", 0, nullptr, "2024-03-05 10:15:00"},
        {105, "Checked", "DATETIME", 8, "5.3.2024, 10:15, 20", 0, nullptr, ""},
        {106, "Code", "VARCHAR ZEROLENGTH(50)", 10, "upper(\"ab\") + textOf(2 + 3)", 0, nullptr, "AB5"},
        {107, "Script", "VARCHAR ZEROLENGTH(50)", 10, "lab::twice(2)", 0, nullptr, ""},
        {108, "Cleanup", "VARCHAR ZEROLENGTH(50)", 10, "imgDelete(1)", 0, nullptr, ""},
        {109, "Plain", "VARCHAR ZEROLENGTH(50)", 10, "Sample (old)", 0, nullptr, "Sample (old)"},
        {110, "Last", "VARCHAR ZEROLENGTH(50)", 10, "", 0x800, "typed 12-7", "typed 12-7"},
        {111, "Unset", "VARCHAR ZEROLENGTH(50)", 10, "", 0, "typed", ""},
        {112, "Hidden", "VARCHAR ZEROLENGTH(50)", 10, "secret", 1, nullptr, ""},
    };
    for (const auto& c : cases)
        recordsSql += userField(c.id, c.name, c.declaration, c.type, c.defaultText, c.attributes, &archiveSql);
    reshape(recordsSql, archiveSql);
    // Asked for after reshape, because the section is derived from the document that is open now.
    // The remembered texts have to be in place before the image is filed.
    const std::string section = arcRecentInputSection(&active());
    for (const auto& c : cases)
        if (c.remembered)
            appWriteProfileString(section.c_str(), arcRecentInputKey(c.id).c_str(), c.remembered, 1, nullptr);
    const int id = file(makeImage(8, 8, 8, KPX_TYPE_MONO, "Defaults"));
    column(1);
    for (const auto& c : cases)
        column(c.id);
    arcCloseAllArchives();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(select(c.id, id), c.stored);
    }
}

TEST_F(InsertValues, IgnoringRecentInputUntilTheFirstConfirmedInsertion) {
    std::string archiveSql;
    const std::string recordsSql = userField(101, "Operator", "VARCHAR ZEROLENGTH(50)", 10, "Ann", 0, &archiveSql) +
                                   userField(102, "Last", "VARCHAR ZEROLENGTH(50)", 10, "", 0x800, &archiveSql);
    appWriteProfileInt("Database", "IgnoreRecentInputOnFirstInsert", 1, 1, nullptr);
    reshape(recordsSql, archiveSql);
    appWriteProfileString(arcRecentInputSection(&active()).c_str(), arcRecentInputKey(102).c_str(), "Bob", 1, nullptr);
    const int first = file(makeImage(8, 8, 8, KPX_TYPE_MONO, "First"));
    // Until this call neither the default "Ann" nor the remembered "Bob" is used, so the first
    // record has both fields empty; the second gets both.
    active().NoteConfirmedInsertion();
    const int second = file(makeImage(8, 8, 8, KPX_TYPE_MONO, "Second"));
    column(1), column(101), column(102);
    arcCloseAllArchives();
    EXPECT_EQ(select(101, first) + "|" + select(102, first), "|");
    EXPECT_EQ(select(101, second) + "|" + select(102, second), "Ann|Bob");
}

TEST_F(InsertValues, FollowUpImagesAndEnteredValues) {
    std::string archiveSql;
    const std::string recordsSql = userField(101, "Operator", "VARCHAR ZEROLENGTH(50)", 10, "Ann", 0, &archiveSql) +
                                   userField(102, "Last", "VARCHAR ZEROLENGTH(50)", 10, "", 0x800, &archiveSql) +
                                   userField(103, "Count", "INTEGER", 4, "2 + 2", 0, &archiveSql);
    dialogs.clear(); // nothing is filed
    // The archive is opened anew here, so the document reference is taken only afterwards.
    reshape(recordsSql, archiveSql);
    CArcDoc& doc = active();
    appWriteProfileString(arcRecentInputSection(&doc).c_str(), arcRecentInputKey(101).c_str(), "Bob", 1, nullptr);
    appWriteProfileString(arcRecentInputSection(&doc).c_str(), arcRecentInputKey(102).c_str(), "Carl", 1, nullptr);
    const auto text = [&](CArcInsertJob& job, int fieldId) {
        // fieldValues runs parallel to the field table: the same index finds a field's value and
        // its type, which decides how the value is formatted.
        const VARIANT& v = job.fieldValues[size_t(doc.FindFieldIndex(fieldId))];
        std::string shown;
        arcUtil().FormatFieldValue(doc.FieldTable()[size_t(doc.FindFieldIndex(fieldId))].type, v, &shown, 0);
        return shown;
    };
    // Number 0 is the first image of a run: field 102 takes the remembered "Carl", and with
    // enteredValues set, "Bob" also beats the default "Ann". Later images keep in 102 what was
    // entered before and take the default in 101, whichever way enteredValues is set. The computed
    // 2 + 2 appears in each case.
    const struct {
        int runningNumber;
        bool enteredValues;
        const char* operatorValue;
        const char* lastValue; // "kept": entered for the image before
        const char* count;
    } cases[] = {
        {0, false, "Ann", "Carl", "4"},
        {0, true, "Bob", "Carl", "4"},
        {1, false, "Ann", "kept", "4"},
        {3, true, "Ann", "kept", "4"},
    };
    for (const auto& c : cases) {
        // Packs both inputs into one number for the failure message: 31 is running number 3 with
        // entered values.
        SCOPED_TRACE(c.runningNumber * 10 + c.enteredValues);
        CArcInsertJob job(&doc);
        job.AllocateFieldValues();
        job.runningNumber = c.runningNumber;
        VARIANT& last = job.fieldValues[size_t(doc.FindFieldIndex(102))];
        // Stands for the value left from the image before. A VT_BSTR variant needs a string from
        // the BSTR allocator, since that is how it is freed; the length counts characters, not
        // bytes.
        last.vt = VT_BSTR;
        last.bstrVal = SysAllocStringLen("kept", 4);
        job.ApplyDefaults(c.enteredValues);
        EXPECT_EQ(text(job, 101), c.operatorValue);
        EXPECT_EQ(text(job, 102), c.lastValue);
        EXPECT_EQ(text(job, 103), c.count);
    }
}

namespace {

// A job writing a row added straight into the images recordset, as the
// record-entry dialog does for a record without image.
int addRowFor(CArcDoc& doc, CArcInsertJob& job) {
    // The new row is still unsaved when its number is read, so the number is already given before
    // WriteFields runs. The job is told that an edit is open and which record it belongs to, as it
    // did not begin the row itself.
    EXPECT_EQ(dbAddNewRec(doc.Images()), 0);
    int id = -1;
    EXPECT_EQ(dbGetField(doc.Images(), doc.GetFieldName(1, true).c_str(), &id), 0);
    job.AllocateFieldValues();
    job.recordNumber = id;
    job.editing = true;
    job.lockFailed = true; // no insertion lock was taken
    return id;
}

} // namespace

TEST_F(InsertValues, RecordsWithoutImageAreNamedByTheirNumber) {
    dialogs.clear(); // no image file, no volume
    CArcDoc& doc = active();
    CArcInsertJob job(&doc);
    const int id = addRowFor(doc, job);
    // Set before FillFromImage, which has no buffer to read in this job and puts in a placeholder
    // name instead.
    job.noImage = true;
    job.FillFromImage();
    const VARIANT& name = job.fieldValues[size_t(doc.FindFieldIndex(10))];
    ASSERT_EQ(name.vt, VT_BSTR);
    EXPECT_STREQ(name.bstrVal, "(record without image)");
    // Writing swaps the placeholder for the final name, so record 1 is stored as "Record 1" while
    // the job's value read "(record without image)". File name and path stay empty.
    ASSERT_EQ(job.WriteFields(), 0);
    EXPECT_EQ(job.resultRecord, id);
    column(1), column(3), column(10), column(25), column(28);
    arcCloseAllArchives();
    EXPECT_EQ(select(10, id), "Record " + std::to_string(id));
    EXPECT_EQ(select(3, id) + "|" + select(25, id) + "|" + select(28, id), "||0");
}

TEST_F(InsertValues, AFailedWriteLeavesNoRow) {
    dialogs.clear();
    CArcDoc& doc = active();
    CArcInsertJob job(&doc);
    const int id = addRowFor(doc, job);
    job.noImage = true;
    job.FillFromImage();
    VARIANT& width = job.fieldValues[size_t(doc.FindFieldIndex(5))];
    // Field 5 holds the width as a number, so the text "wide" cannot be stored and the write fails
    // partway through the record.
    width.vt = VT_BSTR;
    width.bstrVal = SysAllocStringLen("wide", 4);
    // Two boxes are expected. Only the second, the closing message, is compared word for word.
    answers = {IDOK, IDOK};
    EXPECT_EQ(job.WriteFields(), -1);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "The record could not be written; its values stay as they were.");
    // After the failure the job holds no open edit and names no record, and the row added by
    // addRowFor is gone from the table.
    EXPECT_FALSE(job.editing);
    EXPECT_EQ(job.resultRecord, -1);
    column(1);
    arcCloseAllArchives();
    // Read straight from the shell, so the line end that select() would remove is part of the
    // expected text.
    EXPECT_EQ(sqliteShell(folder("db") + "/Values_Records.orr", "select count(*) from images"), "0\n");
    // The row did have a number before the write failed, so the count of 0 comes from its removal
    // and not from a row that was never begun.
    EXPECT_GE(id, 1);
}

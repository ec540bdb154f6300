// The archive record reader on an image database laid out as the image
// database module lays out its own: field values by number and by name,
// dates and times, calibration, thumbnails from their tables of 5,000
// records, the field list, the page of a multi-page file, image buffers,
// and damaged or closed databases.
#include "archive_reader_pictures.h"
#include "archive_record_reader.h"
#include "image_database.h"
#include "report_fixture.h"

#include <kpx/buffers.h>
#include <kpx/dib.h>
#include <kpx/types.h>
#include <zylbase/image_files.h>
#include <zylbase/image_properties.h>
#include <zylutil/texts.h>
#include <zylutil/units.h>

#include <cstring>
#include <filesystem>

using namespace reptest;

namespace {

// Each test starts with its own database, made with two thumbnail tables and set as the active
// one. The module must be loaded before that.
class ArchiveReader : public ::testing::Test {
protected:
    void SetUp() override {
        loadImageDatabaseModule();
        db.Make(2);
        db.Activate();
    }
    ImageDatabase db;
};

// Builds the expected text with the library's own formatter, so the tests compare which date and
// mode the reader chose and do not depend on the formatter's layout. The tests expect mode 3 for a
// date alone, 4 for a time alone and 1 for both.
std::string dateText(int year, int month, int day, int hour, int minute, int second, DWORD mode) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    char text[80] = "";
    utlFormatDateTime(&t, text, sizeof text, mode);
    return text;
}

// Width, height and the colour of the middle pixel of a packed DIB.
struct Picture {
    int width = 0, height = 0, bits = 0;
    COLORREF middle = 0;
};

// Needs a valid handle and leaves it to the caller to free. The middle colour is read from 24-bit
// pictures only; with other depths it stays 0.
Picture pictureOf(HGLOBAL dib) {
    Picture p;
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
    p.width = header->biWidth;
    // A DIB stored from the top row down has a negative height.
    p.height = std::abs(header->biHeight);
    p.bits = header->biBitCount;
    if (p.bits == 24) {
        // A 24-bit DIB without a colour table has its pixels directly after the header.
        const BYTE* bits = reinterpret_cast<const BYTE*>(header) + header->biSize;
        // DIB rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored in
        // 16.
        const int stride = (p.width * 3 + 3) & ~3;
        const BYTE* px = bits + (p.height / 2) * stride + (p.width / 2) * 3;
        // The bytes of a pixel are stored as blue, green, red.
        p.middle = RGB(px[2], px[1], px[0]);
    }
    GlobalUnlock(dib);
    return p;
}

// The index is the position in the list given to OpenRecords: 0 is record 5000 and 1 is record
// 5001. A given name counts as well as the number: 150 exists, yet a name in other letter case
// raises 1045.
TEST_F(ArchiveReader, FieldValuesOfRecords5000And5001) {
    CZylArchiveRecordReader reader;
    ASSERT_EQ(reader.OpenRecords({5000, 5001}), 0);
    EXPECT_TRUE(reader.IsOpen());
    EXPECT_TRUE(reader.IsFromDatabase());
    EXPECT_EQ(reader.GetArchiveId(), "Z00LAB51");
    EXPECT_EQ(reader.GetDatabasePath(), db.path);
    const struct {
        int index, number;
        const char* name;
        std::string text;
        int error;
        long location;
    } cases[] = {
        {0, 5, "", "640", 0, 0},
        {1, 6, "", "0", 0, 0},
        {0, 9, "Magnification", "12.9", 0, 0},
        {1, 9, "Magnification", "", 0, 0},  // null: an empty text
        {0, 24, "", "\xC2\xB5m", 0, 0},
        {1, 14, "", "long text", 0, 0},      // a memo
        {0, 150, "Operator's note", "it's fine", 0, 0},
        {0, 0, "Operator's note", "it's fine", 0, 0},  // by name
        {1, 151, "Sample", "B2", 0, 0},
        {0, 150, "operator's NOTE", "", 1045, 5040033},  // found only with other letter case
        {0, 150, "Operator' OR 'x'='x", "", 1047, 5040031},  // a quote cannot change the lookup
        {0, 77, "", "", 1047, 5040031},                      // a number "fields" does not know
        {0, 200, "Nobody", "", 1047, 5040031},
        {2, 5, "", "", 1001, 5040023},  // no record at that index
        {-1, 5, "", "", 1001, 5040023},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(c.number) + " " + c.name);
        // The earlier text shows that a null field really writes an empty text. After an error the
        // text is not compared.
        std::string text = "before";
        const Raised raised = raisedBy([&] { reader.GetFieldValue(c.number, DB_TEXT, c.name, &text, c.index); });
        EXPECT_EQ(raised.error, c.error) << raised.text;
        EXPECT_EQ(raised.location, c.location);
        if (!c.error) {
            EXPECT_EQ(text, c.text);
        }
    }
    // Numbers also come out as numbers, and the records stay where they were.
    int32_t width = 0;
    double magnification = 0;
    std::string text;
    int position = -1;
    // The recordset is parked at position 1 while the reads below ask for index 0, so a reader
    // that moved it without putting it back would be noticed.
    ASSERT_EQ(dbMoveTo(db.images, 1), 0);
    // The double and integer results are optional pointers at the end of the argument list, but
    // the text pointer is required: passing null raises an error at the end of this test.
    reader.GetFieldValue(5, DB_LONG, "", &text, 0, nullptr, &width);
    reader.GetFieldValue(9, DB_DOUBLE, "", &text, 0, &magnification);
    EXPECT_EQ(width, 640);
    EXPECT_DOUBLE_EQ(magnification, 12.9);
    ASSERT_EQ(dbGetPosition(db.images, &position), 0);
    EXPECT_EQ(position, 1) << "the module's records recordset is put back";
    // A record id the records table does not hold.
    ASSERT_EQ(reader.OpenRecords({4999}), 0);
    // OpenRecords accepts an id without looking it up, so the missing record shows only when a
    // value is read.
    EXPECT_EQ(raisedBy([&] { reader.GetFieldValue(5, DB_LONG, "", &text, 0); }).error, 1047);
    EXPECT_EQ(raisedBy([&] { reader.GetFieldValue(5, DB_LONG, "", nullptr, 0); }).location, 5040024);
}

// The same field holds a date alone in record 5000 and a time alone in record 5001; the reader has
// to choose the format from the value.
TEST_F(ArchiveReader, DatesAndTimesByWhatTheValueHolds) {
    CZylArchiveRecordReader reader;
    ASSERT_EQ(reader.OpenRecords({5000, 5001}), 0);
    std::string text;
    reader.GetFieldValue(18, DB_DATE, "", &text, 0);
    EXPECT_EQ(text, dateText(2024, 3, 5, 0, 0, 0, 3)) << "a date alone";
    reader.GetFieldValue(18, DB_DATE, "", &text, 1);
    EXPECT_EQ(text, dateText(1900, 1, 1, 12, 30, 0, 4)) << "12:30:00 alone";
    // The comparison above uses the same formatter as the reader, so this looks for the hour and
    // minute in the text itself.
    EXPECT_NE(text.find("12:30"), std::string::npos) << text;
    // Neither a date nor a time: 0000-00-00 00:00:00.
    std::tm nothing{};
    int found = 0;
    // dbSetFields changes the current row, so the search has to stop on record 5001 before the
    // write below.
    ASSERT_EQ(dbFindFirst(db.images, "[Record ID] = 5001", &found), 0);
    ASSERT_EQ(found, 1);
    ASSERT_EQ(dbSetFields(db.images, 0, "Acquisition Date", &nothing, nullptr), 0);
    reader.GetFieldValue(18, DB_DATE, "", &text, 1);
    char both[80] = "";
    utlFormatDateTime(&nothing, both, sizeof both, 1);
    EXPECT_EQ(text, both);
}

TEST_F(ArchiveReader, CalibrationKeepsFractionsAndLargeSizes) {
    CZylArchiveRecordReader reader;
    ASSERT_EQ(reader.OpenRecords({5000, 5001}), 0);
    uint32_t width = 0, height = 0;
    double scaleX = 0, scaleY = 0, magnification = 0;
    KPXUNIT unitX{}, unitY{}, micrometre{}, millimetre{};
    // The expected units come from the library's parser, and memcmp then compares whole
    // structures, not just the kind.
    untCvtFromString(&micrometre, "um");
    untCvtFromString(&millimetre, "mm");
    ASSERT_EQ(reader.GetCalibration(&width, &height, &scaleX, &scaleY, &unitX, &unitY, &magnification, 0), 0);
    EXPECT_EQ(width, 640u);
    EXPECT_EQ(height, 480u);
    EXPECT_DOUBLE_EQ(scaleX, 0.1);
    EXPECT_DOUBLE_EQ(scaleY, 0.1);
    EXPECT_DOUBLE_EQ(magnification, 12.9) << "a fractional magnification stays";
    EXPECT_EQ(std::memcmp(&unitX, &micrometre, sizeof unitX), 0);
    EXPECT_EQ(std::memcmp(&unitY, &micrometre, sizeof unitY), 0);
    ASSERT_EQ(reader.GetCalibration(&width, &height, &scaleX, &scaleY, &unitX, &unitY, &magnification, 1), 0);
    EXPECT_EQ(width, 0u);
    // The scale is the calibrated size divided by the width, so a width of 0 has to give 0 and not
    // a division by zero.
    EXPECT_EQ(scaleX, 0.0) << "a record without width has no scale";
    EXPECT_EQ(scaleY, 0.0);
    EXPECT_EQ(std::memcmp(&unitX, &millimetre, sizeof unitX), 0);
    // Sizes above 16 bits.
    int found = 0;
    ASSERT_EQ(dbFindFirst(db.images, "[Record ID] = 5001", &found), 0);
    ASSERT_EQ(found, 1);
    // Cut to 16 bits, 70000 would become 70000 - 65536 = 4464. With the full width the scale is
    // 7.0 / 70000 = 0.0001.
    ASSERT_EQ(dbSetFields(db.images, 0, "Width", 70000, "Calibration X", 7.0, nullptr), 0);
    ASSERT_EQ(reader.GetCalibration(&width, &height, &scaleX, &scaleY, &unitX, &unitY, &magnification, 1), 0);
    EXPECT_EQ(width, 70000u);
    EXPECT_DOUBLE_EQ(scaleX, 0.0001);
    // Units as the image database module stores them; an unknown one.
    const struct {
        const char* text;
        LONG kind;
        int error;
    } units[] = {{"Pixel", KPX_UNIT_PIXEL, 0}, {"pixel", KPX_UNIT_PIXEL, 0}, {"furlong", 0, 1001}, {"", 0, 1001}};
    for (const auto& u : units) {
        // No new search is needed: the recordset still stands on record 5001, provided that
        // GetCalibration puts it back after each call.
        ASSERT_EQ(dbSetFields(db.images, 0, "Calibration Unit", u.text, nullptr), 0);
        // Cleared for each case, so that a kind left from the case before cannot pass the check.
        unitX = KPXUNIT{};
        const Raised raised = raisedBy([&] {
            reader.GetCalibration(&width, &height, &scaleX, &scaleY, &unitX, &unitY, &magnification, 1);
        });
        EXPECT_EQ(raised.error, u.error) << u.text;
        if (!u.error) {
            EXPECT_EQ(unitX.kind, u.kind) << u.text;
        } else {
            EXPECT_EQ(raised.location, 5040222) << u.text;
        }
    }
    CZylArchiveRecordReader closed;
    EXPECT_EQ(raisedBy([&] {
                  closed.GetCalibration(&width, &height, &scaleX, &scaleY, &unitX, &unitY, &magnification, 0);
              }).location,
              5040221);
}

TEST_F(ArchiveReader, ThumbnailsFromTheirTablesOf5000Records) {
    // With 5,000 records in a table, record 5000 belongs to table (5000 - 1) / 5000 + 1 = 1 and
    // record 5001 to table 2. Running with one and then two tables shows both sides of that
    // border.
    for (const int tables : {1, 2}) {
        SCOPED_TRACE(tables);
        ImageDatabase other;
        other.Make(tables, "tables" + std::to_string(tables));
        // Activated after the fixture's own database, so the reader opened below works on this
        // one.
        other.Activate();
        CZylArchiveRecordReader reader;
        ASSERT_EQ(reader.OpenRecords({5000, 5001, 1}), 0);
        HGLOBAL picture = nullptr;
        ASSERT_EQ(reader.GetThumbnail(&picture, 0), 0);
        ASSERT_NE(picture, nullptr) << "record 5000 lies in table 1";
        const Picture red = pictureOf(picture);
        EXPECT_EQ(red.width, 80);
        EXPECT_EQ(red.height, 60);
        // The tolerance of 8 leaves room for small colour changes between the stored and the
        // decoded picture.
        EXPECT_NEAR(GetRValue(red.middle), 230, 8);
        EXPECT_NEAR(GetBValue(red.middle), 20, 8);
        // The handle still holds the first picture. The call must refuse it and leave it valid,
        // because it is freed just below; it is then set to null so that the next call is
        // accepted.
        const Raised full = raisedBy([&] { reader.GetThumbnail(&picture, 0); });
        EXPECT_EQ(full.location, 5040241) << "the handle must be empty";
        GlobalFree(picture);
        picture = nullptr;
        // A thumbnail that does not exist is no error: the call returns 0 and the handle stays
        // null.
        ASSERT_EQ(reader.GetThumbnail(&picture, 1), 0);
        if (tables == 1) {
            EXPECT_EQ(picture, nullptr) << "record 5001 lies in table 2, which is not counted";
        } else {
            ASSERT_NE(picture, nullptr);
            const Picture blue = pictureOf(picture);
            EXPECT_EQ(blue.width, 40);
            EXPECT_NEAR(GetBValue(blue.middle), 230, 8);
            GlobalFree(picture);
            picture = nullptr;
        }
        ASSERT_EQ(reader.GetThumbnail(&picture, 2), 0);
        EXPECT_EQ(picture, nullptr) << "a record without a thumbnail row";
    }
}

TEST_F(ArchiveReader, ListsFieldsButPicturesThenThePictureField) {
    CZylArchiveRecordReader reader;
    ASSERT_EQ(reader.OpenRecords({5000}), 0);
    std::vector<tagREPARCHIVEFIELD> fields;
    ASSERT_EQ(reader.ListFields(&fields), 0);
    // The position in the list is not the field's number: the entry at index 10 has number 150.
    // The added picture entry comes last, with number 0, type 100 and a name from the string
    // table.
    ASSERT_EQ(fields.size(), 13u) << "12 fields and the picture";
    EXPECT_EQ(fields[0].number, 1);
    EXPECT_EQ(fields[0].name, "Record ID");
    EXPECT_EQ(fields[0].type, DB_LONG);
    EXPECT_EQ(fields[10].name, "Operator's note");
    EXPECT_EQ(fields[10].number, 150);
    EXPECT_EQ(fields.back().number, 0);
    EXPECT_EQ(fields.back().type, 100);
    EXPECT_EQ(fields.back().name, repLoadString(3005));
    for (const auto& f : fields) EXPECT_NE(f.type, DB_LONGBINARY) << f.name;
    CZylArchiveRecordReader buffers;
    buffers.OpenFrameBuffer(1);
    // A reader on an image buffer has no field list to give, so the call raises an error. A null
    // list is refused at a location of its own.
    EXPECT_EQ(raisedBy([&] { buffers.ListFields(&fields); }).location, 5040282);
    EXPECT_EQ(raisedBy([&] { reader.ListFields(nullptr); }).location, 5040283);
}

TEST_F(ArchiveReader, PageOfAMultiPageImageFile) {
    CZylArchiveRecordReader reader;
    ASSERT_EQ(reader.OpenRecords({5000, 5001}), 0);
    // The database's own image file has three pages. The other paths are a JPEG named as a TIFF, a
    // file that does not exist and an empty path, and each must give 0 without an error.
    ASSERT_EQ(mtifGetIFDCount(db.imagePath.c_str()), 3);
    ASSERT_TRUE(std::filesystem::copy_file(orvtest::tempDir() / "red.jpg", orvtest::tempDir() / "not a tiff.tif"));
    const struct {
        std::string path;
    } files[] = {{db.imagePath}, {(orvtest::tempDir() / "not a tiff.tif").string()}, {"/nowhere/x.tif"}, {""}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.path);
        ASSERT_EQ(dbSetFields(db.images, 0, "Image Path", f.path.c_str(), nullptr), 0);
        // Buffer numbers show whether loading gave its buffer back. The probe stays allocated, so
        // the next allocation should get probe + 1; a buffer still held by the reader would push
        // it further.
        const WORD probe = imgAlloc(1, 1, 1);
        // Starts at 99, so the 0 expected below must have been written by the call.
        uint32_t value = 99;
        ASSERT_EQ(reader.GetImageFrameProperty(&value), 0);
        EXPECT_EQ(value, 0u) << "the first page's property, or none";
        const WORD after = imgAlloc(1, 1, 1);
        EXPECT_EQ(after, probe + 1) << "the buffer used for loading is given back";
        imgFree(after);
        imgFree(probe);
    }
    uint32_t value = 0;
    // Unlike the field functions, this one reports a null pointer or a reader on a buffer by its
    // return code.
    EXPECT_EQ(reader.GetImageFrameProperty(nullptr), 1001);
    CZylArchiveRecordReader buffers;
    buffers.OpenFrameBuffer(1);
    EXPECT_EQ(buffers.GetImageFrameProperty(&value), 1001);
}

TEST_F(ArchiveReader, ValuesOfAnImageBuffer) {
    const WORD buffer = imgAlloc(300, 200, 1);
    ASSERT_NE(buffer, 0xFFFF);
    const std::string file = (orvtest::tempDir() / "cells.tif").string();
    // The content is no image, only 1,234 bytes: field 15 reports the size of the file on disk,
    // while width and height come from the buffer.
    orvtest::writeFile(file, std::string(1234, 'x'));
    imgSetFileName(buffer, file.c_str());
    imgSetPropStr(buffer, 1, "Cells");
    imgSetPropStr(buffer, 18, "memo");
    // Property 5 is read back as the magnification, 6 and 7 as the size of a pixel in X and Y.
    // Fields 22 and 23 are therefore 300 x 0.5 = 150 and 200 x 0.25 = 50.
    imgSetPropDouble(buffer, 5, 2.5);
    imgSetPropDouble(buffer, 6, 0.5);
    imgSetPropDouble(buffer, 7, 0.25);
    imgSetUnitX(buffer, 1, -6, 1);
    imgSetUnitY(buffer, 1, -6, 1);
    CZylArchiveRecordReader reader;
    ASSERT_EQ(reader.OpenFrameBuffer(buffer), 0);
    const struct {
        int number;
        std::string text;
    } cases[] = {
        {3, "cells.tif"}, {4, "Cells"},  {5, "300"},  {6, "200"},  {7, "8"},          {9, "2.5"},
        {14, "memo"},     {15, "1234"},  {17, "Mono"}, {22, "150"}, {23, "50"},       {24, "\xC2\xB5m"},
        {25, file},       {1, ""},       {10, ""},    {99, ""},
    };
    // Numbers without a value in a buffer, such as 1, 10 and 99, give an empty text. With database
    // records, an unknown number raises 1047 instead.
    for (const auto& c : cases) {
        std::string text = "before";
        reader.GetFieldValue(c.number, DB_TEXT, "", &text, 0);
        EXPECT_EQ(text, c.text) << c.number;
    }
    double height = 0;
    int32_t bits = 0;
    std::string text;
    reader.GetFieldValue(23, DB_DOUBLE, "", &text, 0, &height);
    reader.GetFieldValue(7, DB_LONG, "", &text, 0, nullptr, &bits);
    EXPECT_DOUBLE_EQ(height, 50.0) << "the height in the size of a pixel in Y";
    EXPECT_EQ(bits, 8);
    uint32_t number = 0;
    EXPECT_EQ(reader.GetFrameBuffer(&number), 0);
    EXPECT_EQ(number, buffer);
    uint32_t width = 0, h = 0;
    double scaleX = 0, scaleY = 0, magnification = 0;
    KPXUNIT unitX{}, unitY{};
    ASSERT_EQ(reader.GetCalibration(&width, &h, &scaleX, &scaleY, &unitX, &unitY, &magnification, 0), 0);
    EXPECT_EQ(width, 300u);
    EXPECT_DOUBLE_EQ(scaleY, 0.25);
    EXPECT_DOUBLE_EQ(magnification, 2.5);
    // Switched off in the profile: nothing from the buffer.
    setProfileValue("NoFieldinfoFromFB", "1");
    // The reader stays open on the same buffer, so the setting must take effect without opening it
    // again.
    for (const auto& c : cases) {
        text = "before";
        reader.GetFieldValue(c.number, DB_TEXT, "", &text, 0);
        EXPECT_EQ(text, "") << c.number;
    }
    // An RGB buffer's kind; the picture of the buffer, whole.
    const WORD rgb = imgAlloc(5, 3, 3);
    // Opening another buffer on the same reader replaces the first one.
    reader.OpenFrameBuffer(rgb);
    setProfileValue("NoFieldinfoFromFB", "0");
    reader.GetFieldValue(17, DB_TEXT, "", &text, 0);
    EXPECT_EQ(text, "RGB");
    HGLOBAL picture = nullptr;
    ASSERT_EQ(reader.GetThumbnail(&picture, 0), 0);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(pictureOf(picture).width, 5);
    GlobalFree(picture);
    // The buffers belong to the test, not to the reader, and are freed here.
    imgFree(rgb);
    imgFree(buffer);
}

// The smaller of 256 / width and 192 / height sets the scale. 1000 x 500 uses 0.256 and gives 256
// x 128; 300 x 900 uses 192 / 900 and gives 64 x 192; 200 x 100 already fits. For 2000 x 3 the
// height 3 x 0.128 = 0.384 rounds to 0 and is raised to 1.
TEST_F(ArchiveReader, ReducedPictureOfABufferFitsTheThumbnailSize) {
    const struct {
        int width, height, bytes;
        int reducedWidth, reducedHeight;
    } cases[] = {{1000, 500, 1, 256, 128}, {300, 900, 3, 64, 192}, {200, 100, 2, 200, 100}, {2000, 3, 1, 256, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const WORD buffer = imgAlloc(c.width, c.height, c.bytes);
        ASSERT_NE(buffer, 0xFFFF);
        HGLOBAL picture = repReaderPictureOfBuffer(buffer, true);
        ASSERT_NE(picture, nullptr);
        const Picture p = pictureOf(picture);
        EXPECT_EQ(p.width, c.reducedWidth);
        EXPECT_EQ(p.height, c.reducedHeight);
        GlobalFree(picture);
        imgFree(buffer);
    }
}

TEST_F(ArchiveReader, DamagedAndClosedDatabasesAreRefusedCleanly) {
    // A key column whose name would end the brackets of a criterion early.
    {
        HDBRECORDSET fields = 0;
        ASSERT_EQ(dbOpenRecordset(&fields, db.database, "fields", 2, 640), 0);
        int found = 0;
        ASSERT_EQ(dbFindFirst(fields, "[id] = 1", &found), 0);
        // Put between brackets unchecked, this name would turn a search for record 5000 into
        // "[Record] = 1 OR [x] = 5000". The reader has to refuse the name before it searches.
        ASSERT_EQ(dbSetFields(fields, 0, "Name", "Record] = 1 OR [x", nullptr), 0);
        CZylArchiveRecordReader reader;
        ASSERT_EQ(reader.OpenRecords({5000}), 0);
        std::string text;
        const Raised raised = raisedBy([&] { reader.GetFieldValue(5, DB_LONG, "", &text, 0); });
        EXPECT_EQ(raised.error, 1047);
        EXPECT_EQ(raised.location, 5040035);
        // The true name is put back because the rest of the test opens records in the same
        // database.
        ASSERT_EQ(dbSetFields(fields, 0, "Name", "Record ID", nullptr), 0);
        dbCloseRecordset(fields);
    }
    HDBRECORDSET sys = 0;
    ASSERT_EQ(dbOpenRecordset(&sys, db.database, "sys", 2, 640), 0);
    const struct {
        // The largest int is refused as a count in itself. The count 3 is refused with another
        // code, because the database was made with only two thumbnail tables.
        int count;
        int error;
        long location;
    } counts[] = {{2147483647, 1001, 5040304}, {3, 1039, 5040305}};
    for (const auto& c : counts) {
        ASSERT_EQ(dbSetFields(sys, 0, "ThumbnailDatabases", c.count, nullptr), 0);
        CZylArchiveRecordReader reader;
        const Raised raised = raisedBy([&] { reader.OpenRecords({5000}); });
        EXPECT_EQ(raised.error, c.error) << c.count;
        EXPECT_EQ(raised.location, c.location) << c.count;
        // An OpenRecords that raises an error must not leave the reader half open.
        EXPECT_FALSE(reader.IsOpen());
    }
    // No thumbnail tables at all.
    ASSERT_EQ(dbSetFields(sys, 0, "ThumbnailDatabases", -4, nullptr), 0);
    dbCloseRecordset(sys);
    CZylArchiveRecordReader reader;
    // A negative count means no thumbnail tables: the records still open, and only asking for a
    // thumbnail raises an error.
    ASSERT_EQ(reader.OpenRecords({5000}), 0);
    HGLOBAL picture = nullptr;
    EXPECT_EQ(raisedBy([&] { reader.GetThumbnail(&picture, 0); }).location, 5040062);
    // No active image database.
    db.Activate(nullptr);
    const Raised none = raisedBy([&] { reader.OpenRecords({5000}); });
    EXPECT_EQ(none.error, 1044);
    // The reader was open on record 5000 before this attempt, so a failed OpenRecords also ends
    // the earlier session.
    EXPECT_FALSE(reader.IsOpen());
    std::string text;
    EXPECT_EQ(raisedBy([&] { reader.GetFieldValue(5, DB_LONG, "", &text, 0); }).location, 5040021);
    // The module closed its database under an open reader: closing is quiet.
    db.Activate();
    ASSERT_EQ(reader.OpenRecords({5000}), 0);
    ASSERT_EQ(dbCloseDatabase(db.database), 0);
    // The handles ended with the database; setting them to 0 keeps db from offering them again.
    db.database = 0;
    db.images = 0;
    // The recordsets went with their database, yet closing them still returns 0. Reset then also
    // empties the list of record ids.
    EXPECT_EQ(reader.CloseRecordsets(), 0);
    reader.Reset();
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_TRUE(reader.GetRecordIds().empty());
}

}  // namespace

#include "image_database.h"

#include "orvtest/orvtest.h"

#include <cstring>
#include <ctime>
#include <vector>

namespace reptest {

namespace {

// Zeroing the whole descriptor first leaves the unset members at 0 and guarantees a terminator
// after strncpy, which cuts a longer name to fit.
DB_FIELDDESC column(const char* name, int type, int size = 0) {
    DB_FIELDDESC d;
    std::memset(&d, 0, sizeof d);
    d.type = type;
    d.size = size;
    std::strncpy(d.name, name, sizeof d.name - 1);
    return d;
}

std::string lastError() {
    char text[512] = "";
    dbGetLastError(text, sizeof text);
    return text;
}

// The table is created with its first column and the others are appended in order, so `columns`
// must not be empty. A failed ASSERT returns from this helper only; the caller carries on.
void makeTable(HDBDATABASE database, const char* table, const std::vector<DB_FIELDDESC>& columns) {
    ASSERT_EQ(dbCreateTable(database, table, &columns[0], nullptr, nullptr), 0) << table << lastError();
    for (size_t i = 1; i < columns.size(); ++i)
        ASSERT_EQ(dbAppendField(database, table, &columns[i]), 0) << columns[i].name << lastError();
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. The caller closes
// the recordset.
HDBRECORDSET openTable(HDBDATABASE database, const char* table) {
    HDBRECORDSET recordset = 0;
    EXPECT_EQ(dbOpenRecordset(&recordset, database, table, 2, 640), 0) << table << lastError();
    return recordset;
}

// A zero year or month stays 0 instead of becoming -1900 or -1, which is how a time without a date
// is expressed. For example, 2024, 3 gives tm_year 124 and tm_mon 2.
std::tm date(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year ? year - 1900 : 0;
    t.tm_mon = month ? month - 1 : 0;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// `binary` points into the bytes of `jpeg` without copying them, so the string must live until
// dbSetFields returns.
void addThumbnail(HDBDATABASE database, const char* table, int recordId, const std::string& jpeg) {
    const HDBRECORDSET recordset = openTable(database, table);
    DB_BINARY binary{int32_t(jpeg.size()), reinterpret_cast<BYTE*>(const_cast<char*>(jpeg.data()))};
    EXPECT_EQ(dbSetFields(recordset, 1, "RecordID", recordId, "Thumbnail", &binary, nullptr), 0) << lastError();
    dbCloseRecordset(recordset);
}

}  // namespace

void ImageDatabase::Make(int thumbnailTables, const std::string& name) {
    const std::string dir = orvtest::tempDir().string();
    path = dir + "/" + name + ".oar";
    imagePath = dir + "/three pages.tif";
    // After -c, sys.argv[1] is the folder and sys.argv[2] the TIFF path. The two JPEGs differ in
    // size and colour so that a mixed-up thumbnail shows. Naming the photometric keeps the leading
    // 3 of the array's shape meaning pages, not colour planes.
    const orvtest::ToolResult made = orvtest::runTool(
        orvtest::kPython,
        {"-c",
         "import sys, numpy, tifffile\nfrom PIL import Image\n"
         "Image.new('RGB', (80, 60), (230, 20, 20)).save(sys.argv[1] + '/red.jpg', quality=75)\n"
         "Image.new('RGB', (40, 30), (20, 20, 230)).save(sys.argv[1] + '/blue.jpg', quality=75)\n"
         "pages = numpy.arange(3 * 16 * 24, dtype=numpy.uint8).reshape(3, 16, 24)\n"
         "tifffile.imwrite(sys.argv[2], pages, photometric='minisblack')\n",
         dir, imagePath});
    ASSERT_EQ(made.exitCode, 0) << made.err;

    // Each handle is opened from the one before it. If a step fails, Make returns and the
    // destructor closes what was opened so far.
    ASSERT_EQ(dbOpenEngine(&engine, "system.mdw", 1), 0) << lastError();
    ASSERT_EQ(dbCreateWorkspace(&workspace, engine, "admin", ""), 0) << lastError();
    ASSERT_EQ(dbCreateDatabase(&database, workspace, path.c_str()), 0) << lastError();

    makeTable(database, "fields",
              {column("id", DB_LONG), column("Name", DB_TEXT, 64), column("Type", DB_LONG)});
    struct Field {
        int id;
        const char* name;
        int type;
    };
    // Apart from "Thumbnail", whose data sits in tables of its own, each name must match a column
    // of "images" below. Tests rely on the ids too: the field tool test expects 5 for "Width".
    const Field fields[] = {
        {0, "Thumbnail", DB_LONGBINARY},  {1, "Record ID", DB_LONG},        {5, "Width", DB_LONG},
        {6, "Height", DB_LONG},           {9, "Magnification", DB_DOUBLE},  {14, "Notes", DB_MEMO},
        {18, "Acquisition Date", DB_DATE}, {22, "Calibration X", DB_DOUBLE}, {23, "Calibration Y", DB_DOUBLE},
        {24, "Calibration Unit", DB_TEXT}, {25, "Image Path", DB_TEXT},      {150, "Operator's note", DB_TEXT},
        {151, "Sample", DB_TEXT},
    };
    HDBRECORDSET recordset = openTable(database, "fields");
    for (const Field& f : fields)
        ASSERT_EQ(dbSetFields(recordset, 1, "id", f.id, "Name", f.name, "Type", f.type, nullptr), 0) << lastError();
    dbCloseRecordset(recordset);

    makeTable(database, "images",
              {column("Record ID", DB_LONG), column("Width", DB_LONG), column("Height", DB_LONG),
               column("Magnification", DB_DOUBLE), column("Notes", DB_MEMO), column("Acquisition Date", DB_DATE),
               column("Calibration X", DB_DOUBLE), column("Calibration Y", DB_DOUBLE),
               column("Calibration Unit", DB_TEXT, 15), column("Image Path", DB_TEXT, 255),
               column("Operator's note", DB_TEXT, 64), column("Sample", DB_TEXT, 64)});
    // Kept in the member and left open, unlike the local recordsets, since Activate hands it out.
    images = openTable(database, "images");
    std::tm dateOnly = date(2024, 3, 5, 0, 0, 0), timeOnly = date(0, 0, 0, 12, 30, 0);
    // Record 5000: 640 x 480 pixels of 0.1 µm at a magnification of 12.9.
    ASSERT_EQ(dbSetFields(images, 1, "Record ID", 5000, "Width", 640, "Height", 480, "Magnification", 12.9,
                          "Acquisition Date", &dateOnly, "Calibration X", 64.0, "Calibration Y", 48.0,
                          "Calibration Unit", "\xC2\xB5m", "Image Path", imagePath.c_str(), "Operator's note",
                          "it's fine", "Sample", "A1", nullptr),
              0)
        << lastError();
    // Record 5001: no size, no magnification, a time without a date.
    ASSERT_EQ(dbSetFields(images, 1, "Record ID", 5001, "Width", 0, "Height", 0, "Notes", "long text",
                          "Acquisition Date", &timeOnly, "Calibration X", 3.0, "Calibration Y", 2.0,
                          "Calibration Unit", "mm", "Sample", "B2", nullptr),
              0)
        << lastError();
    // Writing the rows moves the cursor, so it is put back to the first record before the handle
    // is lent.
    dbMoveFirst(images);

    makeTable(database, "sys", {column("ThumbnailDatabases", DB_LONG)});
    recordset = openTable(database, "sys");
    ASSERT_EQ(dbSetFields(recordset, 1, "ThumbnailDatabases", thumbnailTables, nullptr), 0) << lastError();
    dbCloseRecordset(recordset);
    for (const char* table : {"Thumbnails1", "Thumbnails2"})
        makeTable(database, table, {column("RecordID", DB_LONG), column("Thumbnail", DB_LONGBINARY)});
    // With 5,000 records to a table, record 5000 is the last of the first table and 5001 the first
    // of the second, so the pair tests the boundary.
    addThumbnail(database, "Thumbnails1", 5000, orvtest::readFile(dir + "/red.jpg"));
    addThumbnail(database, "Thumbnails2", 5001, orvtest::readFile(dir + "/blue.jpg"));
}

// Only lends the handles: closing them remains the destructor's task.
void ImageDatabase::Activate(const char* id) const {
    using SetArchive = void (*)(uint32_t, uint32_t, uint32_t, uint32_t, const char*, const char*);
    if (const auto set = standIn<SetArchive>("standInSetArchive"))
        set(database, images, workspace, engine, id, path.c_str());
}

ImageDatabase::~ImageDatabase() {
    using SetArchive = void (*)(uint32_t, uint32_t, uint32_t, uint32_t, const char*, const char*);
    if (GetModuleHandle("Archive.dlx"))
        if (const auto set = standIn<SetArchive>("standInSetArchive")) set(0, 0, 0, 0, nullptr, nullptr);
    // Closed in the reverse order of opening; a handle still 0 was never opened and is skipped.
    if (images) dbCloseRecordset(images);
    if (database) dbCloseDatabase(database);
    if (workspace) dbCloseWorkspace(workspace);
    if (engine) dbCloseEngine(engine);
}

void loadImageDatabaseModule() {
    // The static loads the library on the first call only; later calls just repeat the check.
    static const HMODULE module = LoadLibrary("Archive.dlx");
    ASSERT_NE(module, nullptr) << "libArchive.so (the stand-in) beside the test program";
}

}  // namespace reptest

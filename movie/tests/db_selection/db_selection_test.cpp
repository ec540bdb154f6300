// Movies from the selected records of the image database, through the
// selection walk that the movie library binds by name when the host
// raises its registration event.
#include "movie_fixture.h"

#include <hosa/hooks.h>
#include <hosa/records.h>
#include <kpx/buffers.h>
#include <windows.h>
#include <zylbase/image_files.h>
#include <zyldb.h>

#include <cstring>

namespace {

using SelectProc = void (*)(DWORD, const LONG*, int);
using SourceProc = DWORD (*)();

// The descriptor is zeroed first, so copying at most one byte less than the name array leaves a
// terminating zero, and a longer name is cut. Fields made without a size keep 0, as the DB_LONG
// ones here do.
DB_FIELDDESC field(const char* name, int type, int size = 0) {
    DB_FIELDDESC d;
    std::memset(&d, 0, sizeof d);
    d.type = type;
    d.size = size;
    std::strncpy(d.name, name, sizeof d.name - 1);
    return d;
}

class DatabaseSelection : public MovieFixture {
protected:
    void SetUp() override {
        MovieFixture::SetUp();
        // The hook list is set up before either library loads, so that whatever they register on
        // loading has a list to go into.
        menuInitHook(MH_REGISTERFUNCS, nullptr);
        archive_ = LoadLibrary("Archive.dlx");
        movie_ = LoadLibrary("avimaker.dll");
        ASSERT_TRUE(archive_ && movie_);
        // Raised only once both libraries are loaded: the movie library looks up the walk by name
        // in answer to this event, and the archive must be there to be found.
        menuCallFirstHook(MH_REGISTERFUNCS, 0);
        select_ = reinterpret_cast<SelectProc>(GetProcAddress(archive_, "archiveStandInSelect"));
        write_ = reinterpret_cast<SourceProc>(GetProcAddress(movie_, "imgWriteAVIFromDBSelection"));
        ASSERT_TRUE(select_ && write_);
        ASSERT_EQ(dbOpenEngine(&engine_, "system.mdw", 1), 0);
        ASSERT_EQ(dbCreateWorkspace(&workspace_, engine_, "admin", ""), 0);
        ASSERT_EQ(dbCreateDatabase(&database_, workspace_, moviePath("images.zdb").c_str()), 0);
        const DB_FIELDDESC fields[] = {field("Image Path", DB_TEXT, 255), field("Record Name", DB_TEXT, 80),
                                       field("X-Resolution", DB_LONG), field("Y-Resolution", DB_LONG),
                                       field("Bits per Pixel", DB_LONG), field("Image Type", DB_TEXT, 20)};
        // The table is created with the first field alone, and the loop appends the rest from
        // index 1, so "Image Path" is not added twice.
        ASSERT_EQ(dbCreateTable(database_, "Images", &fields[0], nullptr, nullptr), 0);
        for (size_t i = 1; i < std::size(fields); ++i) ASSERT_EQ(dbAppendField(database_, "Images", &fields[i]), 0);
    }

    // Releases from the inside out: recordset, database, engine library, then the two modules. The
    // checks cover a SetUp that stopped at a failed assertion, and tests that added no record.
    void TearDown() override {
        if (recordset_) dbCloseRecordset(recordset_);
        if (database_) dbCloseDatabase(database_);
        dbExitLibrary();
        if (movie_) FreeLibrary(movie_);
        if (archive_) FreeLibrary(archive_);
        MovieFixture::TearDown();
    }

    // A record of an image file of grey value `value` (or another kind).
    void addRecord(int value, const char* type = "Mono") {
        // Grey rises by one per column, so the pixel at x = 0 holds exactly `value`. The frame
        // checks read that pixel.
        const WORD b = makeImage(16, 8, 1, [value](int x, int) { return DWORD(value + x); });
        const std::string path = moviePath("record" + std::to_string(records_) + ".tif");
        ASSERT_TRUE(imgSave(b, path.c_str(), 0));
        imgFree(b);
        // The first record opens the recordset; later ones go through the same handle, which is
        // also the one handed to the archive.
        if (!recordset_) {
            ASSERT_EQ(dbOpenRecordset(&recordset_, database_, "Images", 2, 0), 0);
        }
        const std::string name = "Cell " + std::to_string(records_);
        // Name and value pairs end with the null pointer. The type is only text in the record:
        // with "RGB" the saved file is still a grey image, so a mismatch comes from the database
        // alone.
        ASSERT_EQ(dbSetFields(recordset_, 1, "Image Path", path.c_str(), "Record Name", name.c_str(), "X-Resolution", 16,
                              "Y-Resolution", 8, "Bits per Pixel", 8, "Image Type", type, nullptr),
                  0);
        ++records_;
    }

    // Call this after the last addRecord, because the list covers just the records present now.
    // Positions count from 0, and the archive copies them, so the local vector may go.
    void selectAll() {
        std::vector<LONG> positions;
        for (int i = 0; i < records_; ++i) positions.push_back(i);
        select_(recordset_, positions.data(), int(positions.size()));
    }

    // Handles stay null or 0 until they are obtained, which is how TearDown knows what to release.
    HMODULE archive_ = nullptr, movie_ = nullptr;
    SelectProc select_ = nullptr;
    SourceProc write_ = nullptr;
    HDBENGINE engine_ = 0;
    HDBWORKSPACE workspace_ = 0;
    HDBDATABASE database_ = 0;
    HDBRECORDSET recordset_ = 0;
    int records_ = 0;
};

TEST_F(DatabaseSelection, SelectedRecordsBecomeFrames) {
    for (int value : {10, 60, 110}) addRecord(value);
    selectAll();
    answer.fileName = moviePath("records.avi");
    // One blended frame goes into each gap between neighbours: 3 records + 2 gaps × 1 = 5 frames.
    answer.blendingFrames = 1;
    ASSERT_EQ(write_(), AMV_OK);
    auto probed = avitest::probe(answer.fileName);
    EXPECT_EQ(probed["nb_read_frames"], "5");
    EXPECT_EQ(probed["width"], "16");
    const auto frames = avitest::decodeGrey(answer.fileName);
    ASSERT_EQ(frames.size(), 5u * 16 * 8);
    // The blended frames lie halfway: (10 + 60) / 2 = 35 and (60 + 110) / 2 = 85. A frame is 16 ×
    // 8 = 128 grey bytes, so n × 128 is its top left pixel. The tolerance of 1 allows for
    // rounding.
    const int expected[] = {10, 35, 60, 85, 110};
    for (int n = 0; n < 5; ++n) EXPECT_NEAR(frames[size_t(n) * 128], expected[n], 1) << n;
}

TEST_F(DatabaseSelection, MixedImageTypesFailBeforeAnyDialog) {
    addRecord(10, "Mono");
    addRecord(20, "RGB");
    selectAll();
    answers.push_back(IDOK);
    EXPECT_EQ(write_(), AMV_ERR_TYPE_DIFFERS);
    // The fixture's handler counts every modal dialog it is given, so 0 shows that the types were
    // compared before the options came up.
    EXPECT_EQ(answer.dialogsSeen, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("same type"), std::string::npos);
}

TEST_F(DatabaseSelection, OneRecordIsNotEnough) {
    addRecord(10);
    selectAll();
    answers.push_back(IDOK);
    // A single record leaves no second frame to move to, and it is refused before the options
    // dialog opens.
    EXPECT_EQ(write_(), AMV_ERR_FEW_RECORDS);
    EXPECT_EQ(answer.dialogsSeen, 0);
}

}  // namespace

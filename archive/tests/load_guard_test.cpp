// The load guard around images of records: the host states it switches and
// restores, the record's link and fields written into images loaded under
// it (files written by other programs and the workbench's own TIFF files),
// and the link that a saved image keeps, read back with tifffile.
#include "load_guard.h"

#include <cmath>
#include <ctime>
#include <string>

#include "archive/links.h"
#include "archive_fixture.h"
#include "commands.h"
#include "hosa/file_events.h"
#include "hosa/hooks.h"
#include "kpx/buffers.h"
#include "orvtest/orvtest.h"
#include "zylbase/file_types.h"
#include "zylbase/image_events.h"
#include "zylbase/image_files.h"
#include "zylbase/image_properties.h"
#include "zylbase/status.h"
#include "zylutil/profile.h"

namespace {

// The host takes a loaded or saved image unless a module says no.
LRESULT CALLBACK hostTakesTheImage(LPARAM) { return 1; }

// The dialog directory that the first test tries to change while a guard lives.
constexpr WORD kFolderSlot = 14;

// The three host states a guard switches, as they are now.
struct HostStates {
    BOOL recentList, invalidFileNames, dialogDirectoriesFixed;
    bool operator==(const HostStates&) const = default;
};

// For two of the states the setter returns the value it replaces. Each is set to FALSE to learn
// the old value and put back at once, so reading leaves them unchanged.
HostStates currentStates() {
    const BOOL invalid = imgSetInvalidFileNameMode(FALSE);
    imgSetInvalidFileNameMode(invalid);
    const BOOL fixed = sysDisableSetDlgDir(FALSE);
    sysDisableSetDlgDir(fixed);
    return {menuIsFileMenuEnabled(), invalid, fixed};
}

void setStates(const HostStates& states) {
    menuEnableFileMenu(states.recentList);
    imgSetInvalidFileNameMode(states.invalidFileNames);
    sysDisableSetDlgDir(states.dialogDirectoriesFixed);
}

// Returns what the program printed. A failure is reported with EXPECT, since ASSERT cannot be used
// in a function that returns a value, and the test goes on with whatever output there was.
std::string python(const std::string& program) {
    const auto result = orvtest::runTool(orvtest::kPython, {"-c", program});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return result.out;
}

// Gives each test an archive of three records, of which only record 2 has the fields that describe
// an image, and a buffer to load into. Record 2 is the current one at the start; a test that wants
// empty fields moves to record 3.
class LoadGuard : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        ASSERT_TRUE(menuInitHook(MH_IMAGEFILE, &hostTakesTheImage));  // as the host defines it
        // Taken before a test switches anything, so that TearDown can hand the host back as it was
        // found.
        saved = currentStates();
        createArchive("Diatoms");
        addRecords(active(), 3);
        describeRecord(2);
        // describeRecord writes through a recordset of its own, so the archive's recordset is
        // queried again to see the values. Making the record current comes last, because the guard
        // takes its values from the current record.
        ASSERT_TRUE(active().Requery(nullptr, false));
        makeCurrent(2);
        buffer = imgAlloc(1, 1, 1);
    }
    void TearDown() override {
        imgFree(buffer);
        menuExitHook(MH_IMAGEFILE);
        setStates(saved);
        ArchiveTest::TearDown();
    }

    // The record whose image is loaded is current in the images recordset,
    // as the archive's loads make it.
    static void makeCurrent(int id) {
        int found = 0;
        // The return code tells of an error and found tells whether a record matched, so both are
        // checked.
        ASSERT_EQ(dbFindFirst(active().Images(), ("[Record ID] = " + std::to_string(id)).c_str(), &found), 0);
        ASSERT_TRUE(found);
    }
    // Gives a record the fields that describe its image.
    static void describeRecord(int id) {
        CArcDoc& doc = active();
        HDBRECORDSET rs = 0;
        ASSERT_EQ(dbOpenRecordset(&rs, doc.Database(), "images", 2, 640), 0);
        int found = 0;
        ASSERT_EQ(dbFindFirst(rs, ("[Record ID] = " + std::to_string(id)).c_str(), &found), 0);
        ASSERT_TRUE(found);
        std::tm date{}, time{};
        // tm counts years from 1900 and months from 0, so this is 5 March 2024; with the time
        // below it is 14:30:15.
        date.tm_year = 124, date.tm_mon = 2, date.tm_mday = 5;
        time.tm_hour = 14, time.tm_min = 30, time.tm_sec = 15;
        // Fields are addressed by number and their names asked of the archive, so the test does
        // not depend on what the columns are called.
        const auto name = [&doc](int field) { return doc.GetFieldName(field, true); };
        // Name and value pairs up to the closing nullptr. The arguments are variadic and not
        // converted, so a number meant as a double has to be written as one: 400.0, not 400.
        ASSERT_EQ(
            dbSetFields(rs, 0, name(4).c_str(), "Navicula, valve view", name(22).c_str(), 0.5, name(23).c_str(), 0.25,
                        name(24).c_str(), "mm", name(9).c_str(), 400.0, name(18).c_str(), &date, name(19).c_str(),
                        &time, name(8).c_str(), "M. Keller", name(14).c_str(), kLongMemo().c_str(), nullptr),
            0);
        dbCloseRecordset(rs);
    }
    // 5004 characters with a different ending, so that a memo cut short anywhere is noticed.
    static const std::string& kLongMemo() {
        static const std::string memo = std::string(5000, 'm') + " end";
        return memo;
    }
    // A 512 × 256 grey image written by another program.
    std::string foreignImage(const std::string& name) {
        // The ending of the name chooses the format. The array has 256 rows of 512 columns, so the
        // image is 512 wide and 256 high, the sizes by which the calibration is divided later.
        const std::string path = folder(name);
        python(
            "import numpy, sys\n"
            "a = (numpy.arange(256 * 512) % 251).astype(numpy.uint8).reshape(256, 512)\n"
            "p = '" +
            path +
            "'\n"
            "if p.endswith('.png'):\n"
            "    from PIL import Image; Image.fromarray(a).save(p)\n"
            "else:\n"
            "    import tifffile; tifffile.imwrite(p, a)\n");
        return path;
    }

    // Loads into the buffer as an empty one: a buffer keeps its properties
    // from one image to the next.
    bool loadAnew(const std::string& path) {
        imgFree(buffer);
        return imgLoad(buffer, path.c_str());
    }

    HostStates saved{};
    WORD buffer = 0xFFFF;
};

}  // namespace

TEST_F(LoadGuard, WithoutFlagsItSwitchesTheHostStatesAndRestoresThem) {
    const std::string image = foreignImage("plain.tif");
    struct Case {
        HostStates before;
        int showImagesInRecentList;
    };
    // The recent list must follow the profile setting and not its earlier state: in the last case
    // it is off before and on under the guard. The other two states must be TRUE under the guard
    // whatever they were.
    for (const Case& c :
         {Case{{TRUE, FALSE, FALSE}, 0}, Case{{FALSE, TRUE, TRUE}, 0}, Case{{FALSE, FALSE, FALSE}, 1}}) {
        appWriteProfileInt("Database", "ShowImagesInRecentFileList", c.showImagesInRecentList, 1);
        setStates(c.before);
        // Set before the guard exists, because under it the directory can no longer be changed.
        sysSetDlgDir(kFolderSlot, 0, "/before");
        {
            // The guard has its own block so that its destructor has run when the states are
            // compared with those before.
            CArcLoadGuard guard(&active(), 0);
            EXPECT_EQ(currentStates(), (HostStates{c.showImagesInRecentList ? TRUE : FALSE, TRUE, TRUE}));
            EXPECT_EQ(CArcLoadGuard::Current(), nullptr) << "flags 0 join no event";
            // What the states do while the guard lives.
            sysSetDlgDir(kFolderSlot, 0, "/during");
            char folderNow[MAX_PATH] = {};
            sysGetDlgDir(kFolderSlot, 0, folderNow, sizeof folderNow);
            EXPECT_STREQ(folderNow, "/before");
            ASSERT_TRUE(imgLoadTitled(buffer, image.c_str()));
            EXPECT_TRUE(imgHasInvalidPath(buffer)) << "an archive's file is not saved back to";
            tagDBLINK link{};
            EXPECT_EQ(dbGetImageDatabaseLink(buffer, &link, sizeof link), 0) << "no link without the event";
        }
        EXPECT_EQ(currentStates(), c.before);
    }
}

TEST_F(LoadGuard, OnlyOneGuardJoinsTheEventAndTheLastRestoresTheFirstStates) {
    setStates({TRUE, FALSE, FALSE});
    {
        CArcLoadGuard outer(&active(), CArcLoadGuard::kLoad);
        ASSERT_EQ(CArcLoadGuard::Current(), &outer);
        {
            // The inner guard finds the event taken. When it ends it must neither clear Current()
            // nor restore the host states, since the outer guard still needs both; the two checks
            // after its block hold it to that.
            CArcLoadGuard inner(nullptr, CArcLoadGuard::kSave);
            EXPECT_EQ(CArcLoadGuard::Current(), &outer);
        }
        EXPECT_EQ(CArcLoadGuard::Current(), &outer);
        EXPECT_EQ(currentStates(), (HostStates{FALSE, TRUE, TRUE}));
    }
    EXPECT_EQ(CArcLoadGuard::Current(), nullptr);
    EXPECT_EQ(currentStates(), (HostStates{TRUE, FALSE, FALSE}));
}

TEST_F(LoadGuard, AnImageLoadedUnderTheGuardCarriesTheRecordsLinkAndFields) {
    for (const char* name : {"foreign.tif", "foreign.png"}) {
        SCOPED_TRACE(name);
        const std::string image = foreignImage(name);
        {
            // The guard is gone before the image is examined, so the link and the fields must have
            // been written into the image during the load.
            CArcLoadGuard guard(&active(), CArcLoadGuard::kLoad);
            ASSERT_TRUE(loadAnew(image));
        }
        tagDBLINK link{};
        ASSERT_EQ(dbGetImageDatabaseLink(buffer, &link, sizeof link), 1);
        EXPECT_EQ(static_cast<uint32_t>(link.recordId), 2u);
        EXPECT_EQ(std::string(link.archiveId), active().ArchiveId());
        EXPECT_EQ(std::string(link.databasePath), active().Paths().GetDatabaseFile(false));
        EXPECT_EQ(static_cast<uint32_t>(link.auxValue), 0u) << "mode 0: loaded";
        EXPECT_STREQ(link.auxPath, "");

        char text[300] = {};
        imgGetPropStr(buffer, 1, text, sizeof text);
        EXPECT_STREQ(text, "Navicula, valve view");
        // The record gives the extent of the whole image and the property that of one pixel: 0.5
        // mm over 512 columns, and 0.25 mm over 256 rows below, both about 0.00098 mm.
        EXPECT_DOUBLE_EQ(imgGetPropDouble(buffer, 6), 0.5 / 512) << "the record holds the image's width";
        EXPECT_DOUBLE_EQ(imgGetPropDouble(buffer, 7), 0.25 / 256);
        EXPECT_STREQ(imgGetUnitXString(buffer), "mm");
        EXPECT_STREQ(imgGetUnitYString(buffer), "mm");
        EXPECT_DOUBLE_EQ(imgGetPropDouble(buffer, 5), 400.0);
        // The record's separate date and time fields arrive as one count of seconds in local time,
        // so localtime_r must give back the values of describeRecord.
        const time_t seconds = imgGetPropLong(buffer, 15);
        std::tm when{};
        localtime_r(&seconds, &when);
        EXPECT_EQ((std::vector<int>{when.tm_year, when.tm_mon, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec}),
                  (std::vector<int>{124, 2, 5, 14, 30, 15}));
        imgGetPropStr(buffer, 16, text, sizeof text);
        EXPECT_STREQ(text, "M. Keller");
        std::string memo(6000, '\0');
        // The call returns the length of the text, to which the buffer of 6000 is cut; 5004
        // characters must remain, without padding.
        memo.resize(static_cast<size_t>(imgGetPropStr(buffer, 18, memo.data(), static_cast<int>(memo.size()))));
        EXPECT_EQ(memo, kLongMemo()) << "a memo of any length";
        // Filling in the record's fields must not mark the image as modified.
        EXPECT_EQ(imgGetPropWord(buffer, 17), 0);
    }
    // Without the guard, images load as they are.
    const std::string image = foreignImage("later.tif");
    // The same record is still current, so it is the missing guard alone that leaves the image
    // without a link.
    ASSERT_TRUE(loadAnew(image));
    tagDBLINK link{};
    EXPECT_EQ(dbGetImageDatabaseLink(buffer, &link, sizeof link), 0);
}

TEST_F(LoadGuard, NullFieldsAndAMissingArchiveLeaveTheImageAsTheFileGaveIt) {
    // Record 3 has a title from addRecords but was not described, so its calibration fields are
    // null. The title is taken over and the pixel size stays at 1.0.
    makeCurrent(3);
    const std::string image = foreignImage("plain.tif");
    {
        CArcLoadGuard guard(&active(), CArcLoadGuard::kLoad);
        ASSERT_TRUE(loadAnew(image));
    }
    char text[64] = {};
    imgGetPropStr(buffer, 1, text, sizeof text);
    EXPECT_STREQ(text, "d") << "record 3's title";
    EXPECT_DOUBLE_EQ(imgGetPropDouble(buffer, 6), 1.0) << "no calibration in the record";
    tagDBLINK link{};
    // Empty fields do not hold back the link, which is written for a record without calibration
    // too.
    ASSERT_EQ(dbGetImageDatabaseLink(buffer, &link, sizeof link), 1);
    EXPECT_EQ(static_cast<uint32_t>(link.recordId), 3u);

    {
        // A guard may join the event without an archive. The image is loaded anew, so the link of
        // the load before cannot linger in the buffer.
        CArcLoadGuard guard(nullptr, CArcLoadGuard::kLoad);
        ASSERT_TRUE(loadAnew(image));
    }
    EXPECT_EQ(dbGetImageDatabaseLink(buffer, &link, sizeof link), 0) << "a drag between items has no archive";
}

TEST_F(LoadGuard, ALoadGuardLeavesSavesAloneAndASaveGuardLoads) {
    const std::string image = foreignImage("either.tif");
    {
        // Each guard acts on its own kind of event: under a save guard a load writes no link, and
        // under the load guard below a save writes neither link nor fields.
        CArcLoadGuard guard(&active(), CArcLoadGuard::kSave);
        ASSERT_TRUE(loadAnew(image));
    }
    tagDBLINK link{};
    EXPECT_EQ(dbGetImageDatabaseLink(buffer, &link, sizeof link), 0);
    {
        CArcLoadGuard guard(&active(), CArcLoadGuard::kLoad);
        ASSERT_TRUE(imgSave(buffer, folder("saved.tif").c_str(), TIF_COMPRESSION_LOSSLESS));
    }
    EXPECT_EQ(dbGetImageDatabaseLink(buffer, &link, sizeof link), 0);
    char title[64] = {};
    imgGetPropStr(buffer, 1, title, sizeof title);
    EXPECT_STRNE(title, "Navicula, valve view") << "no record's fields after a save";
}

TEST_F(LoadGuard, AnArchiveThatClosesLeavesTheGuardWithoutArchive) {
    const std::string image = foreignImage("after.tif");
    // The guard outlives its archive here. It has to let go of the archive when that closes, or
    // the load below would reach for a closed one; afterwards it behaves like a guard made with
    // nullptr.
    CArcLoadGuard guard(&active(), CArcLoadGuard::kLoad);
    arcCloseAllArchives();
    EXPECT_EQ(guard.Archive(), nullptr);
    ASSERT_TRUE(loadAnew(image));
    tagDBLINK link{};
    EXPECT_EQ(dbGetImageDatabaseLink(buffer, &link, sizeof link), 0);
}

TEST_F(LoadGuard, AnOwnTiffKeepsItsPropertiesAndTakesOnlyAWholerTitle) {
    struct Case {
        const char* storedTitle;
        const char* titleAfter;
        WORD modifiedAfter;
    };
    // The record's title replaces the file's when it continues it: "Navicula" and "Navicula,
    // valve" both begin "Navicula, valve view". "Pinnularia" does not and stays. The modified mark
    // set in the file is cleared in the first two cases and kept in the last.
    for (const Case& c : {Case{"Navicula", "Navicula, valve view", 0},
                          Case{"Navicula, valve", "Navicula, valve view", 0}, Case{"Pinnularia", "Pinnularia", 1}}) {
        SCOPED_TRACE(c.storedTitle);
        const WORD made = imgAlloc(64, 32, 1);
        imgSetPropStr(made, 1, c.storedTitle);
        // Differs from what the record would give, 0.5 / 64, so the check after the load shows
        // whose calibration the image has.
        imgSetPropDouble(made, 6, 2.0);
        imgSetPropWord(made, 17, 1);
        const std::string own = folder("own.tif");
        ASSERT_TRUE(imgSave(made, own.c_str(), TIF_COMPRESSION_LOSSLESS));
        imgFree(made);
        {
            CArcLoadGuard guard(&active(), CArcLoadGuard::kLoad);
            ASSERT_TRUE(loadAnew(own));
        }
        char text[300] = {};
        imgGetPropStr(buffer, 1, text, sizeof text);
        EXPECT_STREQ(text, c.titleAfter);
        EXPECT_DOUBLE_EQ(imgGetPropDouble(buffer, 6), 2.0) << "the file's calibration stays";
        EXPECT_EQ(imgGetPropWord(buffer, 17), c.modifiedAfter);
        tagDBLINK link{};
        EXPECT_EQ(dbGetImageDatabaseLink(buffer, &link, sizeof link), 1) << "the link in every case";
    }
}

TEST_F(LoadGuard, ASavedImageKeepsItsLinkInTheFileAndLearnsWhereItWent) {
    const std::string image = foreignImage("record.tif");
    {
        CArcLoadGuard guard(&active(), CArcLoadGuard::kLoad);
        ASSERT_TRUE(loadAnew(image));
    }
    const std::string copy = folder("copy of record.tif");
    {
        CArcLoadGuard guard(&active(), CArcLoadGuard::kSave);
        ASSERT_TRUE(imgSave(buffer, copy.c_str(), TIF_COMPRESSION_LOSSLESS));
    }
    tagDBLINK link{};
    // The save changes the link of the image in memory: the mode becomes 1 and the auxiliary path
    // is the file's name without its folder.
    ASSERT_EQ(dbGetImageDatabaseLink(buffer, &link, sizeof link), 1);
    EXPECT_EQ(static_cast<uint32_t>(link.auxValue), 1u) << "mode 1: saved";
    EXPECT_STREQ(link.auxPath, "copy of record.tif");
    EXPECT_EQ(static_cast<uint32_t>(link.recordId), 2u);

    // The file holds the link the image had when it was written: the
    // workbench's private tag, its entry "Info.DATABASE_LINK".
    const std::string read = python(
        "import struct, tifffile\n"
        "data = tifffile.TiffFile('" +
        copy +
        "').pages[0].tags[65000].value\n"
        "assert data[:4] == b'ORVP'\n"
        "at = 4\n"
        "while at < len(data):\n"
        "    n = data[at]; name = data[at + 1:at + 1 + n].decode(); at += 1 + n + 1\n"
        "    size, = struct.unpack_from('<I', data, at); at += 4\n"
        "    value = data[at:at + size]; at += size\n"
        "    if name == 'Info.DATABASE_LINK':\n"
        "        length, version = struct.unpack_from('<II', value, 0)\n"
        "        text = lambda offset, units: value[offset:offset + 2 * units].decode('utf-16-le').split('\\0')[0]\n"
        "        record, mode = struct.unpack_from('<II', value, 540)\n"
        "        print(length, version, text(520, 10), record, mode, text(8, 256))\n");
    // The offsets follow from the layout: 8 bytes of size and version, 256 units of path up to
    // 520, 10 units of archive id up to 540, then record and mode. The mode in the file is 0
    // although the buffer now says 1, because the link was written before the save updated it.
    EXPECT_EQ(read, "1060 257 " + active().ArchiveId() + " 2 0 " + active().Paths().GetDatabaseFile(false) + "\n");
}

// The archive's utilities: value texts, files and folders, the volume
// directory export, saving the selection, the image-file callback, macro
// lines and drawing thumbnails.
#include <filesystem>

#include "file_buffer.h"
#include "archive/links.h"
#include "archive/record_paths.h"
#include "archive/selection.h"
#include "archive_fixture.h"
#include "commands.h"
#include "insert.h"
#include "kpx/buffers.h"
#include "macro_lines.h"
#include "orvtest/orvtest.h"
#include "settings.h"
#include "thumbnail_drawing.h"
#include "zylbase/image_buffers.h"
#include "zylutil/macro_recording.h"
#include "zylutil/profile.h"

namespace {

namespace fs = std::filesystem;

using Utilities = ArchiveTest;

TEST_F(Utilities, TextsAndValues) {
    long number = 0;
    EXPECT_TRUE(CArcUtil::ParseLong("-12", &number));
    EXPECT_EQ(number, -12);
    // The three ways to fail: characters left over after the number, no digits at all, and a value
    // too large for a long.
    for (const char* bad : {"12x", "", "99999999999999999999"}) EXPECT_FALSE(CArcUtil::ParseLong(bad, &number)) << bad;
    double real = 0;
    EXPECT_TRUE(CArcUtil::ParseDouble("1.5", &real));
    EXPECT_FALSE(CArcUtil::ParseDouble("1.5.", &real));

    VARIANT value{};
    // The refused text brings up a message box, so its answer has to be queued before the call.
    answers = {IDOK};
    EXPECT_FALSE(arcUtil().TextToVariant("12x", 4, "Width", &value, true, false));
    EXPECT_EQ(boxes.back(), "The field Width takes a whole number.");
    EXPECT_TRUE(arcUtil().TextToVariant("12", 4, "Width", &value, false, false));
    EXPECT_EQ(value.vt, VT_I4);
    EXPECT_EQ(value.lVal, 12);

    std::string text;
    // A DATE counts days, with the time as the fraction: 0.5 is noon and 1.0 / 48 is half an hour,
    // which together give 12:30:00.
    struct Case {
        DATE date;
        std::string shown;
    };
    // The zero date alone shows nothing, with a time only the time.
    for (const Case& c : {Case{0.0, ""}, Case{0.5 + 1.0 / 48, "12:30:00"}}) {
        VARIANT d{};
        d.vt = VT_DATE;
        d.date = c.date;
        ASSERT_TRUE(arcUtil().FormatFieldValue(8, d, &text, 0));
        EXPECT_EQ(text, c.shown) << c.date;
    }
    // A zeroed VARIANT is VT_EMPTY. It formats to an empty text and still counts as success, so a
    // field without a value is not an error.
    VARIANT empty{};
    EXPECT_TRUE(arcUtil().FormatFieldValue(4, empty, &text, 0));
    EXPECT_EQ(text, "");
    // The ISO date becomes month/day/year between # signs, without leading zeros: 05 turns into 5.
    // A text that is no date gives an empty string instead of a literal.
    EXPECT_EQ(CArcUtil::MakeSqlDateLiteral("2024-05-12"), "#5/12/2024#");
    EXPECT_EQ(CArcUtil::MakeSqlDateLiteral("no date"), "");
}

TEST_F(Utilities, FilesAndFolders) {
    const fs::path root = orvtest::tempDir() / "files";
    fs::create_directories(root / "only" / "sub");
    EXPECT_EQ(CArcUtil::CountFiles((root / "only" / "*").string()), 0) << "subfolders are no files";
    // A folder that cannot be listed gives -1, so callers can tell it from an empty one, which
    // gives 0.
    EXPECT_EQ(CArcUtil::CountFiles((root / "missing" / "*").string()), -1);

    fs::create_directories(root / "src");
    orvtest::writeFile(root / "src" / "a.txt", "a");
    orvtest::writeFile(root / "src" / "~$report.doc", "lock");
    // The target folder does not exist yet and is not created by the copy. The same call succeeds
    // below, once dst is there.
    EXPECT_EQ(CArcUtil::CopyFolderFiles((root / "src").string(), (root / "nowhere").string()), -1);
    fs::create_directories(root / "dst");
    // Only a.txt is counted; the name starting with "~$" is passed over.
    EXPECT_EQ(CArcUtil::CopyFolderFiles((root / "src").string(), (root / "dst").string()), 1);
    EXPECT_FALSE(fs::exists(root / "dst" / "~$report.doc"));

    // The chain stops at a folder that keeps a single file.
    fs::create_directories(root / "vol" / "a" / "b");
    orvtest::writeFile(root / "vol" / "archive.vol", "marker");
    // The removal starts at the deepest folder and climbs: b is empty and goes, that empties a,
    // which goes too, and vol stays because of archive.vol.
    EXPECT_TRUE(CArcUtil::RemoveEmptyDirChain((root / "vol" / "a" / "b").string(), true));
    EXPECT_FALSE(fs::exists(root / "vol" / "a"));
    EXPECT_TRUE(fs::exists(root / "vol" / "archive.vol"));
}

TEST_F(Utilities, VolumeDirectoryFromItsSources) {
    createArchive("Dirs");
    CArcDoc& doc = active();
    // Three different folders are in play: this one from the archive's settings, the user's, and
    // the images folder from createArchive. Each answer below therefore tells which source it came
    // from.
    ASSERT_TRUE(doc.Settings().SetImageDirectory("/archive/images"));
    CArcUserSettings user;
    user.imageDirectory = "/user/images";
    CArcVolDirContext context;
    context.dbSettings = &doc.Settings();
    context.userSettings = &user;
    // The context holds bare pointers to this string's characters, the settings and the user
    // settings, so all of them must outlive the calls. A temporary in place of id would leave
    // archiveId dangling.
    const std::string id = doc.ArchiveId();
    context.archiveId = id.c_str();
    // GetVolumeDirectory takes the context's address as an integer, so the compiler cannot check
    // what is passed.
    const auto address = reinterpret_cast<unsigned long>(&context);
    // A null buffer is no error; there is just nothing to write to.
    EXPECT_EQ(GetVolumeDirectory(nullptr, 1, address), 0);
    char buffer[MAX_PATH] = {};
    EXPECT_EQ(GetVolumeDirectory(buffer, 2, address), 0);
    EXPECT_STREQ(buffer, "/user/images");
    // The path list names the images folder the archive was made with.
    EXPECT_EQ(GetVolumeDirectory(buffer, 4, address), 0);
    EXPECT_STREQ(buffer, folder("images").c_str());
    // The list is stored in the profile section of this one archive, named after its id. Emptying
    // it leaves the settings as the next source.
    appWriteProfilePaths(("Archive " + id).c_str(), "VolumePath", "", 1);
    EXPECT_EQ(GetVolumeDirectory(buffer, 4, address), 0);
    EXPECT_STREQ(buffer, "/archive/images") << "an empty list falls back to the settings";
    // 0x42: the user's directory only while volumes may be chosen freely.
    EXPECT_EQ(GetVolumeDirectory(buffer, 0x42, address), 0);
    EXPECT_STREQ(buffer, "/archive/images");
    // Both the column in the settings table and the profile value are set before the user's
    // directory is expected.
    ASSERT_EQ(dbExecSQL(doc.Database(), "update settings set FreeVolumePaths = 1"), 0);
    appWriteProfileInt("Database", "FreeVolumePaths", 1, 1);
    EXPECT_EQ(GetVolumeDirectory(buffer, 0x42, address), 0);
    EXPECT_STREQ(buffer, "/user/images");
    CArcVolDirContext none;
    // A context with nothing filled in has no source to ask and fails with -1, unlike the null
    // buffer above.
    EXPECT_EQ(GetVolumeDirectory(buffer, 1, reinterpret_cast<unsigned long>(&none)), -1);
}

TEST_F(Utilities, SelectionSavedIntoATableAndBadNamesRefused) {
    createArchive("Save");
    CArcDoc& doc = active();
    addRecords(doc, 4);
    ASSERT_TRUE(doc.Requery(nullptr, false));
    // Positions count from 0 while the new records' ids count from 1, so positions 1 and 2 are the
    // ids 2 and 3 found below.
    doc.SetCurrentPosition(1);
    doc.SelectRecords(1, true, true);
    // With false as the last argument the earlier selection stays and position 2 joins it. The
    // later call for position 3 passes true and leaves that record as the only one selected.
    doc.SelectRecords(2, false, false);
    const std::string file = folder("saved.mdb");
    ASSERT_EQ(dbSaveSelection(file.c_str(), "Picked"), 0);
    EXPECT_EQ(sqliteShell(file, "select ID from Picked order by ID"), "2\n3\n");
    doc.SelectRecords(3, true, true);
    ASSERT_EQ(dbSaveSelection(file.c_str(), "Picked"), 0);
    EXPECT_EQ(sqliteShell(file, "select ID from Picked"), "4\n") << "the table is emptied first";
    // The closing bracket in this name would end a bracketed table name inside an SQL statement.
    // The name is refused before anything runs, so the single row saved last is still there.
    EXPECT_EQ(dbSaveSelection(file.c_str(), "Picked]; drop table [Picked"), DB_ERR_HANDLE);
    EXPECT_EQ(sqliteShell(file, "select count(*) from Picked"), "1\n");
}

// Returns 3 without touching the buffer, which makes dbGetImagePath fall back to its own lookup.
int CALLBACK answerThree(char*, int, uint32_t, int, int, int) { return 3; }
// Returns 0 to say that the buffer holds the answer. snprintf keeps within the size it is given,
// and the record id in the path shows that the right record was asked for.
int CALLBACK answerPath(char* buffer, int size, uint32_t, int recordId, int, int) {
    std::snprintf(buffer, static_cast<size_t>(size), "/elsewhere/record-%d.tif", recordId);
    return 0;
}

TEST_F(Utilities, ImageFileCallbackAndDocumentsPath) {
    createArchive("Call");
    const WORD image = imgAlloc(20, 10, 1);
    int id = -1;
    acceptNewVolume();
    ASSERT_EQ(arcFileBuffer(&active(), image, "one", &id), 0);
    imgFree(image);
    ASSERT_TRUE(active().Requery(nullptr, false));
    // Kind 2 is refused, so the callback handed over here must not take part in the lookups below.
    EXPECT_EQ(dbSetCallBack(2, &answerPath), -1);
    char path[MAX_PATH] = {};
    int size = MAX_PATH;
    ASSERT_EQ(dbSetCallBack(1, &answerThree), 0);
    ASSERT_EQ(dbGetImagePath(path, &size, id, 0, 0), 0);
    const std::string own = path;
    EXPECT_NE(own.find("/d00/d00/d00/"), std::string::npos) << "3: the module looks itself";
    ASSERT_EQ(dbSetCallBack(1, &answerPath), 0);
    ASSERT_EQ(dbGetImagePath(path, &size, id, 0, 0), 0);
    EXPECT_EQ(std::string(path), "/elsewhere/record-" + std::to_string(id) + ".tif");
    // A null pointer takes the callback out again, so it cannot answer for later path requests.
    ASSERT_EQ(dbSetCallBack(1, nullptr), 0);

    ASSERT_EQ(dbGetDocumentPath(path, &size, id, 0, 0), 0);
    // The documents folder lies beside the image file and is named after the record, so its path
    // is derived from the image's own path read before.
    EXPECT_EQ(std::string(path), fs::path(own).parent_path().string() + "/Documents " + std::to_string(id));
    // The size goes in as the room available and comes back as the length needed. Too little room
    // still returns 0, so a caller has to compare the sizes to know whether the buffer was filled.
    int small = 5;
    path[0] = 'x';
    ASSERT_EQ(dbGetDocumentPath(path, &small, id, 0, 0), 0);
    EXPECT_GT(small, 5) << "the length it needs";
    EXPECT_EQ(path[0], 'x') << "the buffer stays";
}

TEST_F(Utilities, MacroLinesQuoteTextsAndCarryNoPassword) {
    // Quotes and backslashes in a text each get a backslash in front, the number stays bare, and
    // the line ends with CR LF.
    EXPECT_EQ(arcMacroLine(3462, {std::string("a \"b\"\\"), 1L}), "ApiCommand(3462, \"a \\\"b\\\"\\\\\", 1);\r\n");
    // Recording is switched on before the archive is created, because the creation is one of the
    // lines looked for below.
    recEnable(TRUE);
    createArchive("Rec");
    addRecords(active(), 2);
    ASSERT_TRUE(active().Requery(nullptr, false));
    ASSERT_EQ(runCommand(&arcCmdFilter, {std::string("[Record Name] = 'record 2'")}), 1);
    char text[2048] = {};
    recGetRecordedText(text, sizeof text);
    recEnable(FALSE);
    const std::string recorded = text;
    EXPECT_NE(recorded.find("ApiCommand(3462, \"Rec\", \"" + folder("db") + "\", \"" + folder("images") + "\", \"\", -1);"),
              std::string::npos)
        << recorded;
    EXPECT_NE(recorded.find("ApiCommand(3459, \"[Record Name] = 'record 2'\");"), std::string::npos) << recorded;
}

TEST_F(Utilities, ThumbnailDrawnFittedWithItsFrame) {
    // A red 100 x 50 DIB drawn into 60 x 60: 60 x 30, centred in height.
    std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + 100 * 3 * 50);
    // The pixels start right behind the header, since a 24-bit DIB has no colour table.
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    *header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 100, 50, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    // DIB rows are padded to multiples of 4 bytes. 100 pixels of 3 bytes make 300, which needs no
    // padding, so steps of 3 hit each pixel across row ends. Another width could break this.
    for (size_t i = sizeof(BITMAPINFOHEADER); i + 2 < dib.size(); i += 3) dib[i + 2] = 255;  // BGR
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, dib.size());
    std::memcpy(GlobalLock(block), dib.data(), dib.size());
    GlobalUnlock(block);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 80, 80);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 80, 80};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The box is 60 x 60 and the picture shrinks by 0.6 to 60 x 30. Its top is 10 + (60 - 30) / 2
    // = 25, so the two frame lines fall on rows 24 and 23, and row 22 keeps the white background.
    const RECT box{10, 10, 70, 70};
    EXPECT_TRUE(arcDrawThumbnail(block, dc, &box, true, true));
    EXPECT_EQ(GetPixel(dc, 40, 40), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 40, 25), RGB(255, 0, 0)) << "top row of the fitted picture";
    EXPECT_EQ(GetPixel(dc, 40, 24), RGB(0, 0, 0)) << "the frame's inner line";
    EXPECT_EQ(GetPixel(dc, 40, 23), GetSysColor(COLOR_BTNSHADOW)) << "the frame's outer line";
    EXPECT_EQ(GetPixel(dc, 40, 22), RGB(255, 255, 255)) << "above the frame";
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back in first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    GlobalFree(block);
}

TEST_F(Utilities, FreeImageBufferFoundWrappingAround) {
    const int count = opGetImageCount();
    // More than two buffers are needed so that there can be a free one which is neither 0 nor the
    // one taken below.
    ASSERT_GT(count, 2);
    const WORD last = imgAlloc(4, 4, 1);
    ASSERT_NE(last, 0xFFFF);
    // The search starts at the number given. While that buffer is in use it has to go on to
    // another one, and it never offers 0; once freed, the starting number itself is the answer.
    EXPECT_NE(arcFindFreeImageBuffer(last), last);
    EXPECT_NE(arcFindFreeImageBuffer(last), 0);
    imgFree(last);
    EXPECT_EQ(arcFindFreeImageBuffer(last), last);
}

}  // namespace

// An archive opened by a macro without the workbench has no window: it is
// still the valid active archive (the settings dialog works on it), and no
// archive window is active.
TEST_F(Utilities, AnArchiveWithoutAWindowStaysTheValidActiveOne) {
    EXPECT_EQ(CArcUtil::GetValidActiveDoc(), nullptr);
    createArchive("Windowless");
    CArcDoc* doc = CArcUtil::GetActiveDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(CArcUtil::GetValidActiveDoc(), doc);
    // A null frame does not mean that no archive is open. Callers that need the archive have to
    // ask for the document.
    EXPECT_EQ(CArcUtil::GetActiveFrame(), nullptr);
    EXPECT_EQ(CArcUtil::GetDocFrame(doc), nullptr);
    EXPECT_EQ(CArcUtil::GetDocFrame(nullptr), nullptr);
    arcCloseAllArchives();
    EXPECT_EQ(CArcUtil::GetValidActiveDoc(), nullptr);
}

// Exporting the selected records into a folder (command 3508 as a macro
// call and through its dialog): file names made from record names, images
// converted to JPEG (read by ImageMagick's identify), the documents
// folders, the ask limit, a run cut short by Escape, and the copies made
// for sending.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "archive_fixture.h"
#include "export_records.h"
#include "file_buffer.h"
#include "kpx/buffers.h"
#include "open_documents.h"
#include "orvtest/orvtest.h"
#include "win/user.h"

namespace {

namespace fs = std::filesystem;

// Each test files images under chosen names with insertNamed, which also selects them, exports
// them into "out" and compares the files found there. One image buffer serves all records of a
// test and is freed in TearDown.
class Export : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        createArchive("Exp");
        acceptNewVolume();
        image = imgAlloc(40, 30, 3);
        target = folder("out");
        fs::create_directories(target);
    }
    void TearDown() override {
        imgFree(image);
        ArchiveTest::TearDown();
    }
    // Files the image under each name and selects every record.
    void insertNamed(const std::vector<std::string>& names) {
        for (size_t i = 0; i < names.size(); ++i) {
            // Position and colour of one pixel change with i, so each record gets an image of its
            // own from the same buffer.
            bmpWritePixel(image, static_cast<int>(i), 3, 0x204080 + static_cast<DWORD>(i), 1);
            int id = -1;
            ASSERT_EQ(arcFileBuffer(&active(), image, names[i], &id), 0);
        }
        ASSERT_TRUE(active().Requery(nullptr, false));
        // The first call starts a new selection at position 0. The second, with its last argument
        // false, extends it to the last record instead of adding that one alone.
        active().SelectRecords(0, true, true);
        active().SelectRecords(active().RecordCount() - 1, false, false);
    }
    // The documents folder of the record at position, made.
    std::string documentsOf(int position) {
        // The folder belongs to a record ID, not to a position, so the ID is read from the record
        // there.
        int id = -1;
        dbMoveTo(active().Images(), position);
        dbGetField(active().Images(), "Record ID", &id);
        std::string documents;
        EXPECT_TRUE(arcRecordDocumentsFolder(&active(), id, &documents));
        // The folder need not exist before the first document, so it is made here for the tests to
        // write into.
        fs::create_directories(documents);
        return documents;
    }
    // Every file below the target folder, relative to it.
    std::set<std::string> written() const {
        std::set<std::string> names;
        // Subfolders are included, so an exported document shows up as "grid/notes.txt". Empty
        // folders do not appear.
        for (const auto& entry : fs::recursive_directory_iterator(target))
            if (!entry.is_directory()) names.insert(fs::relative(entry.path(), target).string());
        return names;
    }
    static std::string identify(const std::string& path) {
        // A separate program reads the file, so its contents are checked and not just its
        // extension. The answer has the form "JPEG 40x30".
        const auto r = orvtest::runTool("identify", {"-format", "%m %wx%h", path});
        return r.out;
    }
    static std::string extensionOfRecords() {
        char file[261] = {};
        // Read from the first record, as the stored file type is the same for all records of a
        // test. This moves the current record to position 0.
        dbMoveTo(active().Images(), 0);
        dbGetField(active().Images(), "Image File", file, 261);
        return fs::path(file).extension().string();
    }
    LRESULT exportByMacro(long documents, long limit, const std::string& type) {
        // A limit of -1 asks nothing, and the type ".*" keeps each file's own type.
        return runCommand(&arcCmdExport, {target, documents, limit, type, -1L});
    }
    WORD image = 0;
    std::string target;
};

}  // namespace

// Separators and other forbidden characters become "_", and double quotes become single ones. Dots
// may stay inside a longer name, because "up_.._down_side" no longer has a separator, but a name
// that is only "." or ".." becomes "_". A record without a name is called after its ID.
TEST(ExportNames, RecordNamesBecomeFileNamesThatStayInTheirFolder) {
    const struct {
        const char* record;
        int id;
        const char* file;
    } cases[] = {
        {"cell", 3, "cell"},
        {"", 7, "Record 7"},
        {"a:\"b\"", 1, "a_'b'"},
        {"<x>|y*?", 1, "_x__y__"},
        {"up/../down\\side", 1, "up_.._down_side"},
        {"..", 1, "_"},
        {".", 1, "_"},
        {"tab\there", 1, "tab_here"},
    };
    for (const auto& c : cases) EXPECT_EQ(arcSanitisedRecordName(c.record, c.id), c.file) << c.record;

    const fs::path dir = orvtest::tempDir() / "names";
    fs::create_directories(dir);
    EXPECT_EQ(arcUnusedTargetPath(dir.string(), "cell", ".tif"), (dir / "cell.tif").string());
    orvtest::writeFile(dir / "cell.tif", "x");
    orvtest::writeFile(dir / "cell 1.tif", "x");
    // "cell.tif" and "cell 1.tif" are taken, so the count goes on to 2.
    EXPECT_EQ(arcUnusedTargetPath(dir.string(), "cell", ".tif"), (dir / "cell 2.tif").string());
    // The extension is part of the comparison: no "cell.jpg" exists, so the plain name is free.
    EXPECT_EQ(arcUnusedTargetPath(dir.string(), "cell", ".jpg"), (dir / "cell.jpg").string());
}

TEST_F(Export, SameNamesAreNumberedAndForbiddenCharactersReplaced) {
    insertNamed({"cell", "cell", "a:\"b\"", ""});
    const std::string ext = extensionOfRecords();
    EXPECT_EQ(exportByMacro(0, -1, ".*"), 1) << (boxes.empty() ? "" : boxes.back());
    int lastId = -1;
    // Position 3 is the record filed without a name, whose file is called after its ID.
    dbMoveTo(active().Images(), 3);
    dbGetField(active().Images(), "Record ID", &lastId);
    EXPECT_EQ(written(), (std::set<std::string>{"cell" + ext, "cell 1" + ext, "a_'b'" + ext,
                                                "Record " + std::to_string(lastId) + ext}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Export, JpegConversionReachesTheImagesAndTheImageDocuments) {
    insertNamed({"slide", "notes only"});
    // A PNG written by Pillow and a text beside it, as the first record's
    // documents.
    const std::string documents = documentsOf(0);
    // The size of 20x10 differs from the record's 40x30, so the two converted files cannot be
    // mistaken for each other.
    const auto png = orvtest::runTool(orvtest::kPython, {"-c", "import sys\nfrom PIL import Image\n"
                                                               "Image.new('RGB', (20, 10), (9, 99, 199)).save(sys.argv[1])",
                                                         documents + "/scan.png"});
    ASSERT_EQ(png.exitCode, 0) << png.err;
    orvtest::writeFile(fs::path(documents) / "notes.txt", "seen under oil");
    // A folder of the first record's name is there already: its documents
    // go into "<target path>_".
    fs::create_directories(fs::path(target) / "slide");
    EXPECT_EQ(exportByMacro(1, -1, "jpg"), 1) << (boxes.empty() ? "" : boxes.back());
    // The folder "slide" does not clash with "slide.jpg", so the image keeps its name and only the
    // documents move to "slide.jpg_". The text file is copied unconverted.
    EXPECT_EQ(written(), (std::set<std::string>{"slide.jpg", "notes only.jpg", "slide.jpg_/scan.jpg",
                                                "slide.jpg_/notes.txt"}));
    EXPECT_EQ(identify(target + "/slide.jpg"), "JPEG 40x30");
    EXPECT_EQ(identify(target + "/notes only.jpg"), "JPEG 40x30");
    EXPECT_EQ(identify(target + "/slide.jpg_/scan.jpg"), "JPEG 20x10");
}

// The usual case beside the one above: nothing named "grid" is in the way, so the documents go
// into a folder with the image's name less its extension.
TEST_F(Export, DocumentsFolderIsNamedAfterTheTargetWithoutExtension) {
    insertNamed({"grid"});
    orvtest::writeFile(fs::path(documentsOf(0)) / "notes.txt", "copper grid");
    EXPECT_EQ(exportByMacro(1, -1, ".*"), 1);
    EXPECT_EQ(written(), (std::set<std::string>{"grid" + extensionOfRecords(), "grid/notes.txt"}));
}

TEST_F(Export, AskLimitAsksBeforeMoreRecordsThanIt) {
    insertNamed({"a", "b", "c"});
    answers = {IDNO};
    // Declining returns 2, which sets it apart from success (1) and failure (0), and nothing is
    // written.
    EXPECT_EQ(exportByMacro(0, 2, ".*"), 2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "More than 2 records or files are to be exported. Go on?");
    EXPECT_TRUE(written().empty());
    answers = {IDYES};
    EXPECT_EQ(exportByMacro(0, 2, ".*"), 1);
    EXPECT_EQ(written().size(), 3u);
    EXPECT_EQ(exportByMacro(0, 3, ".*"), 1) << "three records are within a limit of three";
    // The second export does not overwrite the first: its three files get numbered names, which
    // makes six.
    EXPECT_EQ(written().size(), 6u);
}

TEST_F(Export, EscapeEndsTheRunAndIsReported) {
    insertNamed({"a", "b"});
    // The key is down before the run begins, so the export stops before its first record.
    winSetKeyDown(VK_ESCAPE, true);
    answers = {IDOK};
    const LRESULT result = exportByMacro(0, -1, ".*");
    winSetKeyDown(VK_ESCAPE, false);
    EXPECT_EQ(result, 0) << "a run cut short is no success";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "The export ended early: only part of the selected records was written.");
    // The same selection is exported again without the key, to show that the interruption leaves
    // nothing behind.
    ArcExportEnd end = ArcExportEnd::Complete;
    EXPECT_TRUE(arcExportRecords(&active(), target, false, ".*", 0, &end)) << "the key was let go";
    EXPECT_EQ(end, ArcExportEnd::Complete);
    // Two files in all mean that the interrupted run wrote none, since the second run would have
    // numbered its files beside any left there.
    EXPECT_EQ(written().size(), 2u);
}

TEST_F(Export, MissingFolderAndNothingSelected) {
    insertNamed({"a"});
    // The path is only named and not created.
    target = folder("nowhere");
    answers = {IDOK};
    EXPECT_EQ(exportByMacro(0, -1, ".*"), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Please enter an existing folder to export into.");
    ArcExportEnd end = ArcExportEnd::Complete;
    // Without an archive the call fails and says through end that there was nothing to export.
    EXPECT_FALSE(arcExportRecords(nullptr, target, false, ".*", 0, &end));
    EXPECT_EQ(end, ArcExportEnd::Nothing);
}

TEST_F(Export, SendingCopiesIntoThePrivateFolderOnlyAndCleansIt) {
    const std::string tmp = folder("tmp");
    fs::create_directories(tmp);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    // Taken literally as paths, these names would lead out of the send folder.
    insertNamed({"../../escape", "/etc/passwd", ".."});
    // This name begins with two dots but has no separator, so it is kept as it is.
    orvtest::writeFile(fs::path(documentsOf(0)) / "..notes.txt", "documents travel too");
    tagHOSASENDREQ request{};
    UINT count = 0;
    // The caller provides the counter, and arcPrepareSendFiles reports the number of files through
    // it as well as in its result.
    request.pFileCount = &count;
    request.bDocuments = TRUE;
    // Slot 0 holds the type asked for the record images.
    std::snprintf(request.szExtensions[0], MAX_PATH, "%s", ".jpg");
    const int made = arcPrepareSendFiles(&active(), &request);
    const std::string sendFolder = arcSendFolder();
    ASSERT_FALSE(sendFolder.empty());
    struct stat info {};
    ASSERT_EQ(::stat(sendFolder.c_str(), &info), 0);
    // Only the owner may enter, list or change the folder.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Three images and one document.
    ASSERT_EQ(made, 4);
    ASSERT_EQ(count, 4u);
    std::set<std::string> names;
    for (UINT i = 0; i < count; ++i) {
        // The names lie one after another in a single block, MAX_PATH characters to each, so name
        // i starts at i * MAX_PATH.
        const fs::path path = request.pFileNames + i * MAX_PATH;
        EXPECT_EQ(path.parent_path(), fs::path(sendFolder)) << path;
        names.insert(path.filename().string());
    }
    // The block belongs to the caller once it is filled and is released by this function. The
    // paths read from it above are copies.
    HOSASendFreeFileNames(request.pFileNames);
    // Each "/" becomes "_", so "../../escape" ends as ".._.._escape", and the bare ".." becomes
    // "_".
    EXPECT_EQ(names, (std::set<std::string>{".._.._escape.jpg", "_etc_passwd.jpg", "_.jpg", "..notes.txt"}));
    EXPECT_EQ(identify(sendFolder + "/_.jpg"), "JPEG 40x30");
    // Nothing was written anywhere else below the temporary folder.
    std::set<std::string> below;
    for (const auto& entry : fs::recursive_directory_iterator(tmp))
        if (!entry.is_directory()) below.insert(entry.path().parent_path().string());
    EXPECT_EQ(below, (std::set<std::string>{sendFolder}));
    // The files last until this call, which removes the send folder together with its contents.
    arcLeaveSendHook();
    EXPECT_FALSE(fs::exists(sendFolder));
    ::unsetenv("TMPDIR");
}

TEST_F(Export, SendingSendsWhatCannotBeConvertedHereAsItIsAndSaysSo) {
    const std::string tmp = folder("tmp");
    fs::create_directories(tmp);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    insertNamed({"slide"});
    // A table no module here opens; a spectrum while no spectrum module is
    // loaded, so that its type is not known at all; a note, whose group
    // has no target type.
    orvtest::writeFile(fs::path(documentsOf(0)) / "counts.zfs", "table");
    orvtest::writeFile(fs::path(documentsOf(0)) / "edge.msa", "#FORMAT : EMSA/MAS Spectral Data File\n");
    orvtest::writeFile(fs::path(documentsOf(0)) / "note.txt", "note");
    tagHOSASENDREQ request{};
    UINT count = 0;
    request.pFileCount = &count;
    request.bDocuments = TRUE;
    // Types are asked for in slots 2 and 4 only. Slot 0 is not written, and the image arrives as
    // "slide.tif".
    std::snprintf(request.szExtensions[2], MAX_PATH, "%s", "xls");
    std::snprintf(request.szExtensions[4], MAX_PATH, "%s", ".csv");
    answers = {IDOK};
    // One image and three documents: a failed conversion does not drop a file or lower the count.
    ASSERT_EQ(arcPrepareSendFiles(&active(), &request), 4);
    std::set<std::string> names;
    for (UINT i = 0; i < count; ++i) {
        const fs::path path = request.pFileNames + i * MAX_PATH;
        names.insert(path.filename().string());
        // The image is no document and has no counterpart in the documents folder. The other three
        // have to arrive byte for byte.
        if (path.extension() != ".tif")
            EXPECT_EQ(orvtest::readFile(path), orvtest::readFile(fs::path(documentsOf(0)) / path.filename())) << path;
    }
    HOSASendFreeFileNames(request.pFileNames);
    EXPECT_EQ(names, (std::set<std::string>{"slide.tif", "counts.zfs", "edge.msa", "note.txt"}));
    ASSERT_EQ(boxes.size(), 1u);
    // Only the file whose conversion was asked for and failed is named.
    EXPECT_EQ(boxes[0].rfind("These files could not be converted here and are sent as they are:\n", 0), 0u) << boxes[0];
    // The line break before the name shows that the file stands on a line of its own in the list.
    EXPECT_NE(boxes[0].find("\ncounts.zfs"), std::string::npos) << boxes[0];
    EXPECT_EQ(boxes[0].find("edge.msa"), std::string::npos) << boxes[0];
    EXPECT_EQ(boxes[0].find("note.txt"), std::string::npos) << boxes[0];
    arcLeaveSendHook();
    ::unsetenv("TMPDIR");
}

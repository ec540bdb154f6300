// The picture of an image frame in a report: images registered from
// buffers and files with their thumbnails (read back with Pillow), pictures
// loaded in reduced and full mode from thumbnails and image files with the
// warnings for missing files, only the shown key cleared when a load
// fails, and pending thumbnails written with the page file.
#include "image_component.h"
#include "picture_support.h"
#include "report_fixture.h"

#include <kpx/buffers.h>
#include <kpx/dib.h>
#include <zylbase/image_files.h>
#include <orvtest/dib_canvas.h>
#include <orvtest/message_boxes.h>
#include <zylutil/messages.h>

#include <gtest/gtest.h>

using namespace reptest;
namespace fs = std::filesystem;

// Named: the tests are compiled together with others.
namespace image_component_files_test {

// The value of a key that names no image. After a failed load the shown key has it while GetImage
// still gives the real one.
constexpr LONG kNone = CZylReportImageComponent::kNoImage;

// Gives each test a new report with one empty picture frame of 300 x 150 on its page. As a message
// box script it also answers the boxes the code puts up and collects their texts in `boxes`, so a
// test can tell a silent load from one that warned.
class PictureFiles : public ::testing::Test, public orvtest::MessageBoxScript {
protected:
    void SetUp() override {
        utlEnableWarnings(TRUE);
        // Boxes for which a test has queued no answer are answered with OK.
        answerWhenEmpty = IDOK;
        openNewDocument(model, "pictures");
        auto owned = std::make_unique<CZylReportImageComponent>();
        owned->Create(0, 0, 300, 150);
        picture = owned.get();
        // From here the page owns the component; `picture` is a plain pointer to it and must not
        // be deleted.
        ASSERT_TRUE(model.InsertComponent(owned.release()));
    }
    void TearDown() override {
        for (WORD b : buffers) imgFree(b);
        // A load may switch the module to thumbnails.
        repGetModule().m_options.DisplayThumbnails = 0;
    }
    CZylReportDatabase& database() { return model.GetDatabase(); }

    // A PNG of 300 x 150: left third red, the rest blue.
    std::string pngFile(const std::string& name) {
        // The picture is uneven on purpose: its red left third shows whether a stored copy was
        // turned or mirrored, and its size of 300 x 150 can be told from that of the thumbnail,
        // 256 x 128.
        const std::string file = scratchPath(name);
        runPython("from PIL import Image\nim = Image.new('RGB', (300, 150), (0, 0, 255))\n"
                  "im.paste((255, 0, 0), (0, 0, 100, 150))\nim.save('" + file + "')\n");
        return file;
    }
    // Shows the file's picture and registers the file (which writes its
    // thumbnail).
    void showFile(const std::string& file) {
        // The small size is just a start: loading gives the buffer the size of the file. The
        // buffer is noted before the load, so TearDown frees it even when the load fails.
        const WORD buffer = imgAlloc(16, 16, 1);
        buffers.push_back(buffer);
        ASSERT_TRUE(imgLoad(buffer, file.c_str()));
        // The picture is set before the file is registered, so the frame already shows it when the
        // thumbnail is written.
        picture->SetDIB(bmpToDIBHandleRaw(buffer, 0));
        picture->AddImageFile(file.c_str());
    }
    std::string imageFile(LONG id) {
        std::string path;
        database().GetImageFile(&path, id, 0);
        return path;
    }
    std::string thumbnailFile(LONG id) {
        std::string path;
        database().GetThumbnailFile(&path, id);
        return path;
    }
    // Format, size and the colour of the top-left pixel as Pillow reads them.
    std::string pillow(const std::string& file) {
        // Looks slightly inside the corner and accepts a range of colours, because the JPEG
        // thumbnails do not keep exact values.
        return runPython("from PIL import Image\nim = Image.open('" + file + "')\n"
                         "r, g, b = im.convert('RGB').getpixel((2, 2))\n"
                         "print(im.format, im.size, 'red' if r > 200 and b < 60 else 'blue' if b > 200 and r < 60 else 'other')\n");
    }
    // Gives 0 x 0 when the component holds no picture, which is what the cases with an expected
    // width of 0 compare with.
    SIZE shownSize() {
        HGLOBAL block = nullptr;
        picture->GetDIB(&block);
        if (!block) return SIZE{0, 0};
        const BITMAPINFOHEADER h = pictest::headerOf(block);
        return SIZE{h.biWidth, h.biHeight};
    }

    CZylReportModel model;
    CZylReportImageComponent* picture = nullptr;
    std::vector<WORD> buffers;
};

// Registers the same pixels in both modes. The mode decides the size of the picture kept in the
// frame, 300 x 150 or 256 x 128; the two files written are alike in both.
TEST_F(PictureFiles, BuffersAreRegisteredWithTheirThumbnails) {
    for (int mode : {kFullPictures, kReducedPictures}) {
        SCOPED_TRACE(mode);
        model.SetImageResolution(mode);
        const WORD buffer = imgAlloc(300, 150, 3);
        buffers.push_back(buffer);
        std::vector<BYTE> row(300 * 3);
        for (int x = 0; x < 300; ++x) row[3 * x + (x < 100 ? 2 : 0)] = 255;  // B, G, R
        for (int y = 0; y < 150; ++y) bmpWriteRow(buffer, 0, y, 300, row.data(), 0);
        EXPECT_EQ(picture->SetFrameBuffer(buffer), 1);
        const LONG id = picture->GetImage(FALSE);
        EXPECT_NE(id, kNone);
        EXPECT_EQ(picture->GetShownImage(), id);
        // The thumbnail was written during registration, so none is left waiting for the page to
        // be saved.
        EXPECT_FALSE(picture->IsThumbnailPending());
        const SIZE size = shownSize();
        EXPECT_EQ(size.cx, mode == kFullPictures ? 300 : 256);
        EXPECT_EQ(size.cy, mode == kFullPictures ? 150 : 128);
        EXPECT_EQ(pillow(thumbnailFile(id)), "JPEG (256, 128) red\n");
        EXPECT_EQ(pillow(imageFile(id)), "TIFF (300, 150) red\n");
    }
}

// A thumbnail belongs to the image and not to the frame, so the frame's turn and mirroring must be
// undone in the file.
TEST_F(PictureFiles, ThumbnailsShowTheImageUnturnedAndUnmirrored) {
    const std::string png = pngFile("turned.png");
    // The frame shows the picture turned by 900 and mirrored left to right:
    // the red third ends at the right of the top.
    picture->SetPictureRotation(900);
    // Turn and mirroring are set before the file is shown, so the thumbnail is made from a picture
    // that is already turned. Its 150 x 300 shrinks by 0.64 to 96 x 192, which turned back gives
    // 192 x 96, smaller than the 256 x 128 of an unturned picture.
    picture->SetMirror(-1, 1);
    showFile(png);
    EXPECT_EQ(shownSize().cx, 150);
    EXPECT_EQ(shownSize().cy, 300);
    const LONG id = picture->GetImage(FALSE);
    // Reduced into 96 x 192 while turned, then turned back.
    EXPECT_EQ(pillow(thumbnailFile(id)), "JPEG (192, 96) red\n");
    EXPECT_TRUE(boxes.empty());
}

// The width tells where the picture came from: 300 is the image file, 256 the thumbnail, 0
// neither.
struct LoadCase {
    const char* name;
    int mode;
    bool thumbnail, image;  // which files are there
    int result;
    const char* warning;  // text the box starts with; null: none
    int width;            // of the loaded picture (0: none)
};

TEST_F(PictureFiles, PicturesLoadFromThumbnailsOrImageFiles) {
    const LoadCase cases[] = {
        {"full, both there", kFullPictures, true, true, 0, nullptr, 300},
        {"reduced, both there", kReducedPictures, true, true, 0, nullptr, 256},
        {"reduced, thumbnail missing", kReducedPictures, false, true, 0, "The thumbnail ", 300},
        {"full, image missing", kFullPictures, true, false, 0, "The image file ", 256},
        {"full, both missing", kFullPictures, false, false, 1000, "Neither the image file ", 0},
        {"reduced, both missing", kReducedPictures, false, false, 1000, "Neither the image file ", 0},
    };
    int n = 0;
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        picture->Clear();
        // Each case registers a file of its own (load1.png, load2.png and so on), so files removed
        // for one case are not missed by the next.
        showFile(pngFile("load" + std::to_string(++n) + ".png"));
        const LONG id = picture->GetImage(FALSE);
        if (!c.thumbnail) fs::remove(thumbnailFile(id));
        if (!c.image) fs::remove(imageFile(id));
        // TRUE forces the load; the frame already shows the picture, and without force the removed
        // files might not be looked for.
        EXPECT_EQ(picture->LoadPicture(c.mode, TRUE), c.result);
        EXPECT_EQ(shownSize().cx, c.width);
        EXPECT_EQ(picture->GetImage(FALSE), id) << "the image key stays";
        if (!c.warning) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(picture->GetLoadedMode(), c.mode);
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        // Finding the text at position 0 means that the box starts with it; the rest of the
        // message depends on the paths.
        EXPECT_EQ(boxes[0].rfind(c.warning, 0), 0u) << boxes[0];
        if (c.result == 1000) {
            EXPECT_EQ(picture->GetShownImage(), kNone);
            EXPECT_NE(boxes[0].find(imageFile(id)), std::string::npos);
            EXPECT_NE(boxes[0].find(thumbnailFile(id)), std::string::npos);
        }
    }
}

// Both cases ask for the full picture; they differ in the resolution set in the model, which
// decides whether an unreadable file is replaced by its thumbnail or its error is passed on.
TEST_F(PictureFiles, AnImageFileThatCannotBeReadFallsBackToItsThumbnailInFullMode) {
    struct Case {
        const char* name;
        int pageMode;
        int width;   // of the picture afterwards (0: none)
        int error;   // passed on (0: none)
    };
    const Case cases[] = {
        {"full pictures: the thumbnail instead", kFullPictures, 256, 0},
        {"reduced pictures: passed on", kReducedPictures, 0, 1070},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        picture->Clear();
        model.SetImageResolution(kFullPictures);
        showFile(pngFile("broken" + std::to_string(++n) + ".png"));
        const LONG id = picture->GetImage(FALSE);
        // The file is still there but holds no image, so the load gets past the check for missing
        // files and fails while reading.
        orvtest::writeFile(imageFile(id), "not an image at all");
        model.SetImageResolution(c.pageMode);
        // The error is 0 when nothing was raised, as the first case expects.
        const Raised r = raisedBy([&] { picture->LoadPicture(kFullPictures, TRUE); });
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(shownSize().cx, c.width);
        EXPECT_EQ(picture->GetImage(FALSE), id);
        if (c.error) {
            EXPECT_EQ(picture->GetShownImage(), kNone);
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "The image file " + imageFile(id) + " could not be loaded; its thumbnail is shown instead.");
        EXPECT_EQ(picture->GetLoadedMode(), -1) << "the full picture is still to be loaded";
    }
}

TEST_F(PictureFiles, AFailedLoadShowsThePlaceholderAndKeepsTheImage) {
    showFile(pngFile("gone.png"));
    const LONG id = picture->GetImage(FALSE);
    // Drops the picture but keeps the image key, so the next Draw has to load it again.
    picture->SetDIB(nullptr);
    fs::remove(thumbnailFile(id));
    fs::remove(imageFile(id));
    orvtest::DibCanvas canvas(320, 170);
    picture->Draw(canvas.dc);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(picture->GetShownImage(), kNone);
    EXPECT_EQ(picture->GetImage(FALSE), id);
    EXPECT_EQ(canvas.at(3, 3), RGB(255, 255, 255)) << "inside the inset";
    int hatch = 0;
    // Counts grey pixels along row 20. The placeholder is hatched, so only some of the 93 pixels
    // are grey, and the limit of 5 does not depend on the exact spacing.
    for (int x = 7; x < 100; ++x) hatch += canvas.at(x, 20) == RGB(0xC0, 0xC0, 0xC0);
    EXPECT_GT(hatch, 5);
    // Drawn again: no second attempt, no second message.
    picture->Draw(canvas.dc);
    EXPECT_EQ(boxes.size(), 1u);
}

// A picture that a loaded page gave the image key.
void loadKey(CZylReportImageComponent& component, LONG key) {
    // A blank component is stored first to get a valid stream; the key is then patched in and the
    // stream read into the target, the way a page brings its key.
    CZylReportImageComponent stored;
    stored.Create(0, 0, 300, 150);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        stored.Serialize(ar);
        // The archive must be closed before the length is taken, or bytes still in its buffer
        // would be missing.
        ar.Close();
    }
    std::vector<BYTE> bytes(size_t(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), UINT(bytes.size()));
    // The image key is the last thing the component stores, so it fills the final four bytes. A
    // field stored after it would make this patch the wrong value.
    std::memcpy(bytes.data() + bytes.size() - 4, &key, 4);
    // The memory file works directly on `bytes`, which must therefore outlive it and the archive.
    CMemFile again(bytes.data(), UINT(bytes.size()));
    CArchive in(&again, CArchive::load);
    component.Serialize(in);
}

// Links a file inside the companion folder, moves report and folder together, and opens the report
// read-only at the new place. The stored path no longer exists, so the files must be found through
// the folder's new position.
TEST_F(PictureFiles, AMovedReadOnlyReportFindsItsFilesWithoutWarnings) {
    // A file of the companion folder that the report links to.
    std::string folder;
    database().GetFilesFolder(folder);
    const fs::path linked = fs::path(folder) / "Linked" / "scan.png";
    fs::create_directories(linked.parent_path());
    fs::copy_file(pngFile("scan.png"), linked);
    const WORD buffer = imgAlloc(16, 16, 1);
    buffers.push_back(buffer);
    ASSERT_TRUE(imgLoad(buffer, linked.c_str()));
    picture->SetDIB(bmpToDIBHandleRaw(buffer, 0));
    picture->AddImageFileFrame(linked.c_str(), 0);
    const LONG id = picture->GetImage(FALSE);
    // The path is taken while the database is still open. It is closed before the move, since an
    // open file may refuse to be renamed.
    const std::string report = database().GetPath();
    model.CloseDatabase();
    // Report and companion folder move elsewhere together.
    const fs::path moved = orvtest::tempDir() / "moved";
    fs::create_directories(moved);
    fs::rename(report, moved / fs::path(report).filename());
    fs::rename(folder, moved / fs::path(folder).filename());
    ASSERT_FALSE(fs::exists(linked)) << "the stored path names the old place";
    CZylReportModel other;
    // Must be set before Open, which then opens the database read-only.
    repGetModule().m_readOnlyRequest = 1;
    other.GetDatabase().Open((moved / fs::path(report).filename()).c_str(), 1);
    ASSERT_TRUE(other.GetDatabase().IsReadOnly());
    other.OpenReport(FALSE);
    auto owned = std::make_unique<CZylReportImageComponent>();
    CZylReportImageComponent* shown = owned.get();
    ASSERT_TRUE(other.InsertComponent(owned.release()));
    // The key comes from the first report; its row moved along inside the database file.
    loadKey(*shown, id);
    for (int mode : {kFullPictures, kReducedPictures}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(shown->LoadPicture(mode, TRUE), 0);
        HGLOBAL block = nullptr;
        shown->GetDIB(&block);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(pictest::headerOf(block).biWidth, mode == kFullPictures ? 300 : 256);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PictureFiles, AnImageDatabaseNotOpenedSwitchesToThumbnails) {
    // An image of a record of an image database the user does not open.
    const std::string archive = scratchPath("archive.mdb");
    sqliteWrite(archive, "CREATE TABLE Fields (ID INTEGER);");
    picture->SetDIB(pictest::makePicture(40, 20, 24));
    picture->AddLinkedImage(5, "ARC00001", archive.c_str(), 0);
    const LONG id = picture->GetImage(FALSE);
    ASSERT_NE(id, kNone);
    picture->SetDIB(nullptr);
    loadKey(*picture, id);
    // The first box asks about opening the database and gets No; the second only tells of the
    // switch to thumbnails.
    answers = {IDNO, IDOK};
    // The load succeeds although the full picture was asked for: refusing the database changes the
    // mode for the whole report.
    EXPECT_EQ(picture->LoadPicture(kFullPictures, TRUE), 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find(archive), std::string::npos) << "asked before the database is opened";
    EXPECT_EQ(boxes[1], "The image database of this image is not available. The report shows thumbnails from now on.");
    EXPECT_EQ(model.GetImageResolution(), kReducedPictures);
    EXPECT_TRUE(repGetModule().m_options.DisplayThumbnails);
    // Thumbnails are also enlarged: the 40 x 20 picture is stored 256 wide.
    EXPECT_EQ(shownSize().cx, 256) << "the thumbnail, without a warning about the image";
    EXPECT_EQ(picture->GetShownImage(), id);
}

// Loading a page sets both the shown key and the kept one. The failed load must clear just the
// first, or saving the page would lose its image.
TEST_F(PictureFiles, AnExceptionClearsOnlyTheShownKey) {
    // A page that names an image whose row is gone.
    const LONG missing = 987654;
    loadKey(*picture, missing);
    EXPECT_EQ(picture->GetShownImage(), missing);
    const Raised r = raisedBy([&] { picture->LoadPicture(kReducedPictures, TRUE); });
    EXPECT_EQ(r.error, 1013);
    EXPECT_EQ(picture->GetShownImage(), kNone);
    EXPECT_EQ(picture->GetImage(FALSE), missing) << "the page still names its image";
}

TEST_F(PictureFiles, PendingThumbnailsGoWithThePageFile) {
    showFile(pngFile("pending.png"));
    const LONG id = picture->GetImage(FALSE);
    const std::string thumbnail = thumbnailFile(id);
    // With the old thumbnail gone, a file found at this path later can only be the newly written
    // one.
    fs::remove(thumbnail);
    // A new picture: its thumbnail waits for the page to be stored.
    picture->SetDIB(pictest::makePicture(30, 20, 24));
    EXPECT_TRUE(picture->IsThumbnailPending());
    // Copies (clipboard, undo records) do not write it.
    CMemFile copy;
    {
        CArchive ar(&copy, CArchive::store);
        picture->Serialize(ar);
        ar.Close();
    }
    EXPECT_FALSE(fs::exists(thumbnail));
    EXPECT_TRUE(picture->IsThumbnailPending());
    // Storing the page writes the waiting thumbnail and ends the pending state.
    EXPECT_EQ(model.SavePage(nullptr), 0);
    EXPECT_FALSE(picture->IsThumbnailPending());
    // 30 x 20 enlarged to a width of 256 has a height of 170.7, rounded to 171. The first 15
    // characters leave out the colour, which does not matter here.
    EXPECT_EQ(pillow(thumbnail).substr(0, 15), "JPEG (256, 171)") << "the new picture's, 30 x 20";
}

TEST_F(PictureFiles, DrawingLoadsThePictureInThePagesMode) {
    showFile(pngFile("drawn.png"));
    // With no picture held, Draw must load one, and it takes the mode from the model because none
    // is passed to it.
    picture->SetDIB(nullptr);
    model.SetImageResolution(kReducedPictures);
    orvtest::DibCanvas canvas(300, 150);
    picture->Draw(canvas.dc);
    EXPECT_EQ(picture->GetLoadedMode(), kReducedPictures);
    EXPECT_EQ(shownSize().cx, 256);
    // From the JPEG thumbnail: colours near the file's.
    const COLORREF left = canvas.at(20, 75), right = canvas.at(280, 75);
    EXPECT_TRUE(GetRValue(left) > 200 && GetBValue(left) < 60) << std::hex << left;
    EXPECT_TRUE(GetBValue(right) > 200 && GetRValue(right) < 60) << std::hex << right;
    // The mode changed: a load without force follows it.
    model.SetImageResolution(kFullPictures);
    // The -1 names no mode, so the model's resolution decides; it differs from the loaded mode,
    // and the picture is read again.
    EXPECT_EQ(picture->LoadPicture(-1, FALSE), 0);
    EXPECT_EQ(picture->GetLoadedMode(), kFullPictures);
    EXPECT_EQ(shownSize().cx, 300);
    EXPECT_TRUE(boxes.empty());
}

}  // namespace image_component_files_test

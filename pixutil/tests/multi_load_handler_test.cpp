// The load handler on files other programs wrote: a multi-page TIFF of
// mixed sizes and depths (tifffile), an image stack (tifffile, ImageJ) and
// animated GIFs (Pillow, ImageMagick), loaded frame by frame and compared
// with what tifffile and Pillow read; refused indices, appends that cannot
// be made, a stream opened beforehand, page counts the file cannot hold,
// and the open dialog with the last file it remembers.
#include <afx/commdlg.h>
#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <kpx/stacks.h>
#include <orvtest/message_boxes.h>
#include <orvtest/orvtest.h>
#include <pixutil/multi_load.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>
#include <zylbase/multi_files.h>
#include <zylutil/profile.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace multi_load_handler_test {

namespace fs = std::filesystem;

// Runs the Python script with the arguments given; the first one names the job, which is either a
// kind of file to write or one of "pages", "frame" and "cut-gif". A non-zero exit code is recorded
// as a failure together with the script's error output, but the test goes on, so callers may then
// be working with empty output or without the file.
orvtest::ToolResult helper(const std::vector<std::string>& args) {
    std::vector<std::string> all{(orvtest::sourceDir() / "pixutil/tests/multi_load_files.py").string()};
    all.insert(all.end(), args.begin(), args.end());
    const auto result = orvtest::runTool(orvtest::kPython, all);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return result;
}

// The path is returned even if the script failed, so the failure shows up a second time where the
// file is first used. Two calls with the same name in one test write to the same path.
fs::path make(const std::string& kind, const std::string& name) {
    const fs::path path = orvtest::tempDir() / name;
    helper({kind, path.string()});
    return path;
}

// The defaulted comparison lets whole vectors be compared at once, so a wrong count, order, size
// or depth of the pages fails a single check.
struct PageSize {
    DWORD width, height, bits;
    bool operator==(const PageSize&) const = default;
};

// Every page's size and depth as tifffile or Pillow sees them.
std::vector<PageSize> pagesSeenBy(const fs::path& file) {
    std::istringstream lines(helper({"pages", file.string()}).out);
    std::vector<PageSize> pages;
    // The script prints three numbers for each page. The loop ends at the first triple that cannot
    // be read in full, so empty output gives an empty list.
    for (PageSize p{}; lines >> p.width >> p.height >> p.bits;) pages.push_back(p);
    return pages;
}

std::vector<PageSize> pagesClassified(const CBmpxMultiLoadHandler& handler) {
    std::vector<PageSize> pages;
    // With a page count of 0 the list is not touched, which matters because GetPageInfos() is null
    // once the list has been freed.
    for (DWORD p = 0; p < handler.GetPageCount(); ++p) {
        const tagMUTLDIMENSIONINFO& info = handler.GetPageInfos()[p];
        pages.push_back({info.dwWidth, info.dwHeight, info.dwBitsPerPixel});
    }
    return pages;
}

// A page as tifffile reads it (samples little-endian) or a GIF frame as
// Pillow shows it (RGB).
std::string pixelsSeenBy(const fs::path& file, DWORD page) {
    // Each call reuses this one file name, so the content is read back into a string before the
    // next call overwrites it.
    const fs::path out = orvtest::tempDir() / "frame.raw";
    helper({"frame", file.string(), std::to_string(page), out.string()});
    return orvtest::readFile(out);
}

// The current frame in the same form: palette images through their
// table, colour images as R, G, B, grey images as their samples.
std::string pixelsOf(WORD buffer) {
    WORD width = 0, height = 0;
    // The result is the number of bytes per pixel, which sets the length of a row: 40 pixels of
    // 16-bit grey take 80 bytes.
    const int size = bmpGetDimension(buffer, &width, &height);
    const bool palette = bmpGetType(buffer) == KPX_TYPE_PALETTE;
    std::string row(size_t(width) * size, '\0'), out;
    // 256 entries of three bytes each; index 2 takes its colour from bytes 6 to 8.
    BYTE table[768] = {};
    bmpReadLUT(buffer, 0, 256, table);
    for (int y = 0; y < height; ++y) {
        bmpReadRow(buffer, 0, y, width, row.data(), 1);
        if (!palette) {
            out += row;
            continue;
        }
        // Palette pixels are one byte each here. They must be read as unsigned: where char is
        // signed, index 200 would become -56 and point in front of the table.
        for (unsigned char index : row) out.append(reinterpret_cast<const char*>(table + 3 * index), 3);
    }
    return out;
}

// Reads frame property 1, where the tests expect the number of the file's page the frame came
// from. It starts at -1 so that a property that could not be read is not taken for page 0.
LONG pageOfFrame(WORD buffer, int frame) {
    LONG page = -1;
    EXPECT_TRUE(bmpGetFrameProp(buffer, frame, 1, &page));
    return page;
}

// An image buffer of the test, given back at its end.
struct Buffer {
    // The small one-byte image is only a placeholder that a load without append replaces. Freeing
    // it in the destructor also covers a test that an ASSERT leaves early.
    WORD number = imgAlloc(8, 8, 1);
    ~Buffer() { imgFree(number); }
};

// pixelsOf() reads the current frame, so each frame is made current in turn. The frame that was
// current before is restored at the end, so taking this snapshot does not change what a test
// checks next.
std::string bytesOfAllFrames(WORD buffer) {
    std::string all;
    const int current = bmpGetFrame(buffer);
    for (int f = 0; f < bmpGetFrameCount(buffer); ++f) {
        bmpSetFrame(buffer, f);
        all += pixelsOf(buffer);
    }
    bmpSetFrame(buffer, current);
    return all;
}

// One case of the suite below: the job the script is given, the name of the file it writes and the
// kind the handler must report for it.
struct MadeFile {
    const char* kind;
    const char* name;
    DWORD kindOfFile;
};

class LoadEveryFrame : public ::testing::TestWithParam<MadeFile> {};

TEST_P(LoadEveryFrame, FramesEqualWhatTheOtherProgramReads) {
    const fs::path file = make(GetParam().kind, GetParam().name);
    CBmpxMultiLoadHandler handler;
    // The -1 says that no stream was opened beforehand, so the handler works from the path alone.
    ASSERT_EQ(handler.SetFilePath(file.string().c_str(), -1, 0), 1);
    EXPECT_EQ(handler.GetFileKind(), GetParam().kindOfFile);
    const std::vector<PageSize> pages = pagesSeenBy(file);
    // This has to stop the test on a difference, because the loop below takes its page numbers
    // from the other program's list and would ask the handler for pages it does not have.
    ASSERT_EQ(pagesClassified(handler), pages);
    Buffer target;
    for (DWORD p = 0; p < pages.size(); ++p) {
        ASSERT_EQ(handler.LoadFrameToFB(target.number, p, 0), 1) << "page " << p;
        // The same buffer takes page after page, of changing size and depth in the mixed TIFF.
        // With append 0 each load has to replace the frame before it, so the count stays 1.
        EXPECT_EQ(bmpGetFrameCount(target.number), 1);
        EXPECT_EQ(pixelsOf(target.number), pixelsSeenBy(file, p)) << "page " << p;
        EXPECT_EQ(pageOfFrame(target.number, 0), LONG(p));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LoadEveryFrame,
                         ::testing::Values(MadeFile{"tiff", "mixed.tif", MUTL_KIND_TIFF},
                                           MadeFile{"stack", "stack.tif", MUTL_KIND_STACK},
                                           MadeFile{"pillow-gif", "pillow.gif", MUTL_KIND_IMAGE},
                                           MadeFile{"magick-gif", "magick.gif", MUTL_KIND_IMAGE}),
                         [](const auto& info) {
                             std::string name = info.param.kind;
                             // A test name may not contain a hyphen, so "pillow-gif" becomes
                             // "pillowgif".
                             std::erase(name, '-');
                             return name;
                         });

// A handler set to a file and a buffer holding the file's first page.
struct FirstPageLoaded {
    // EXPECT is used because ASSERT returns from the function it stands in and does not compile in
    // a constructor. The members declared below are already built when this body runs, so the
    // handler and the buffer can be used here.
    explicit FirstPageLoaded(const fs::path& file) {
        EXPECT_EQ(handler.SetFilePath(file.string().c_str(), -1, 0), 1) << file;
        EXPECT_EQ(handler.LoadFrameToFB(target.number, 0, 0), 1) << file;
        // Taken after the load, so it is the state that a refused load or append must leave
        // unchanged.
        before = bytesOfAllFrames(target.number);
    }
    CBmpxMultiLoadHandler handler;
    Buffer target;
    std::string before;  // its frames' pixels
};

// An index equal to the page count, or a protected buffer: nothing loads
// and the buffer keeps what it held.
TEST(MultiLoadHandler, RefusedLoadsLeaveTheBuffer) {
    const fs::path file = make("tiff", "mixed.tif");
    // Page 5 is one past the last of the five pages, with the buffer open to writing. Page 4
    // exists, so there only the protection can be the reason for the refusal.
    const struct {
        DWORD page;
        BOOL protect;
    } cases[] = {{5, FALSE}, {4, TRUE}};
    for (const auto& c : cases)
        for (int append : {0, 1}) {
            FirstPageLoaded loaded(file);
            ASSERT_EQ(loaded.handler.GetPageCount(), 5u);
            imgSetProtection(loaded.target.number, c.protect);
            EXPECT_EQ(loaded.handler.LoadFrameToFB(loaded.target.number, c.page, append), 0) << c.page << append;
            EXPECT_EQ(bmpGetFrameCount(loaded.target.number), 1);
            EXPECT_EQ(bytesOfAllFrames(loaded.target.number), loaded.before);
            // Protection is lifted before the end of the pass, where the destructor frees the
            // buffer.
            imgSetProtection(loaded.target.number, FALSE);
        }
}

TEST(MultiLoadHandler, AppendAddsTheFrameAfterTheLastAndMakesItCurrent) {
    const fs::path file = make("tiff", "mixed.tif");
    FirstPageLoaded loaded(file);
    const WORD target = loaded.target.number;
    // Page 4 can follow page 0 in one buffer; pages 1 to 3 differ in depth, size or colour, and
    // AFailedAppendLeavesNoFrameBehind expects them to be refused.
    ASSERT_EQ(loaded.handler.LoadFrameToFB(target, 4, 1), 1);
    EXPECT_EQ(bmpGetFrameCount(target), 2);
    EXPECT_EQ(bmpGetFrame(target), 1);
    EXPECT_EQ(pixelsOf(target), pixelsSeenBy(file, 4));
    EXPECT_EQ(pageOfFrame(target, 1), 4);
    // Going back to the first frame shows that the append did not alter the page loaded earlier.
    bmpSetFrame(target, 0);
    EXPECT_EQ(pixelsOf(target), pixelsSeenBy(file, 0));
}

TEST(MultiLoadHandler, AStackFileKeepsItsZPositionsWhenAppended) {
    FirstPageLoaded loaded(make("stack", "stack.tif"));
    // Page 1 is skipped on purpose: frame 1 of the buffer is page 2 of the file, and the 5.0
    // expected below is the position of that page.
    ASSERT_EQ(loaded.handler.LoadFrameToFB(loaded.target.number, 2, 1), 1);
    double z[2] = {};
    ASSERT_EQ(bmpGetZOffsetArrayFromStack(loaded.target.number, z, nullptr, 0), 2);
    EXPECT_DOUBLE_EQ(z[0], 0.0);
    EXPECT_DOUBLE_EQ(z[1], 5.0);
}

// A failed append leaves the buffer as it was: no empty frame is left
// behind, the current frame stays.
TEST(MultiLoadHandler, AFailedAppendLeavesNoFrameBehind) {
    const fs::path tiff = make("tiff", "mixed.tif");
    const fs::path gif = make("pillow-gif", "pillow.gif");
    const fs::path cut = orvtest::tempDir() / "cut.gif";
    helper({"cut-gif", gif.string(), cut.string()});
    const struct {
        const char* what;
        fs::path file;
        DWORD page;
    } cases[] = {
        {"16 bits after 8", tiff, 1},   {"another size", tiff, 2},
        {"colour after grey", tiff, 3}, {"a palette frame with other colours", gif, 1},
        {"a frame cut short", cut, 2},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh handler and buffer, so what one failed append does cannot
        // hide in the next case.
        FirstPageLoaded loaded(c.file);
        orvtest::MessageBoxScript boxes;
        // No answers are queued, so any message the failing load brings up is answered with OK and
        // the test does not wait for a user.
        boxes.answerWhenEmpty = IDOK;
        EXPECT_EQ(loaded.handler.LoadFrameToFB(loaded.target.number, c.page, 1), 0) << c.what;
        EXPECT_EQ(bmpGetFrameCount(loaded.target.number), 1) << c.what;
        EXPECT_EQ(bmpGetFrame(loaded.target.number), 0) << c.what;
        EXPECT_EQ(bytesOfAllFrames(loaded.target.number), loaded.before) << c.what;
    }
}

// The load-frames dialog frees the frames' list when it closes; a later
// load classifies the file again.
TEST(MultiLoadHandler, AFreedListIsMadeAgainByTheNextLoad) {
    const fs::path tiff = make("tiff", "mixed.tif");
    CBmpxMultiLoadHandler handler;
    ASSERT_EQ(handler.SetFilePath(tiff.string().c_str(), -1, 0), 1);
    // Freeing drops the list and the count but not the path. Index 4 below is therefore only in
    // range once the load has classified the file again and found its five pages.
    handler.FreePageInfos();
    EXPECT_EQ(handler.GetPageCount(), 0u);
    EXPECT_EQ(handler.GetPageInfos(), nullptr);
    Buffer target;
    EXPECT_EQ(handler.LoadFrameToFB(target.number, 4, 0), 1);
    EXPECT_EQ(handler.GetPageCount(), 5u);
    EXPECT_EQ(pixelsOf(target.number), pixelsSeenBy(tiff, 4));
}

TEST(MultiLoadHandler, ASecondFileBoundsTheIndexByItsOwnPageCount) {
    const fs::path tiff = make("tiff", "mixed.tif");
    const fs::path gif = make("magick-gif", "magick.gif");
    CBmpxMultiLoadHandler handler;
    ASSERT_EQ(handler.SetFilePath(tiff.string().c_str(), -1, 0), 1);
    ASSERT_EQ(handler.SetFilePath(gif.string().c_str(), -1, 0), 1);
    EXPECT_EQ(handler.GetPageCount(), 3u);
    Buffer target;
    // Index 3 exists in the TIFF of five pages but equals the GIF's count of three. It would be
    // accepted if the bound of the first file were still in use.
    EXPECT_EQ(handler.LoadFrameToFB(target.number, 3, 0), 0);
    EXPECT_EQ(handler.LoadFrameToFB(target.number, 2, 0), 1);
    EXPECT_EQ(pixelsOf(target.number), pixelsSeenBy(gif, 2));
}

TEST(MultiLoadHandler, SettingTheFile) {
    const fs::path tiff = make("tiff", "mixed.tif");
    CBmpxMultiLoadHandler handler;
    const std::string missing = (orvtest::tempDir() / "missing.tif").string();
    // A refused path leaves the handler without a file, which the empty path and FileIsSpecified()
    // confirm.
    EXPECT_EQ(handler.SetFilePath(missing.c_str(), -1, 0), 0);
    EXPECT_STREQ(handler.GetFilePathPtr(), "");
    EXPECT_EQ(handler.FileIsSpecified(0), 0);
    EXPECT_EQ(handler.SetFilePath("", -1, 0), 0);
    const fs::path text = orvtest::tempDir() / "notes.txt";
    // This file does exist, so the refusal below comes from its content and not from a path that
    // cannot be opened.
    orvtest::writeFile(text, "no image\n");
    EXPECT_EQ(handler.SetFilePath(text.string().c_str(), -1, 0), 0) << "no image file";
    EXPECT_STREQ(handler.GetFilePathPtr(), "");

    ASSERT_EQ(handler.SetFilePath(tiff.string().c_str(), -1, 0), 1);
    char copy[MAX_PATH] = "";
    EXPECT_EQ(handler.GetFilePath(copy), 1);
    EXPECT_EQ(copy, tiff.string());
    EXPECT_EQ(handler.GetFilePath(nullptr), 0);
    EXPECT_EQ(handler.FileIsSpecified(0), 1);
    EXPECT_EQ(handler.FileIsTIFF(), 1);
    EXPECT_EQ(handler.FileIsTIFFStream(), 0);

    // A null path is the way to clear the handler and succeeds, whereas the empty string above is
    // refused with 0. Path and page count are both reset, and a load then has nothing to read.
    EXPECT_EQ(handler.SetFilePath(nullptr, -1, 0), 1);
    EXPECT_STREQ(handler.GetFilePathPtr(), "");
    EXPECT_EQ(handler.GetPageCount(), 0u);
    Buffer target;
    EXPECT_EQ(handler.LoadFrameToFB(target.number, 0, 0), 0) << "no file";
}

TEST(MultiLoadHandler, FileIsGifByTheLastExtension) {
    // Case does not matter, and only what follows the last dot of the file name counts:
    // "run.gif.tif" is no GIF, nor is a file without extension in a folder called "data.gif".
    const struct {
        const char* path;
        int gif;
    } cases[] = {{"/data/run.GIF", 1}, {"/data/run.gif", 1}, {"/data/run.gif.tif", 0},
                 {"/data/gif", 0},     {"/data.gif/run", 0}, {"/data/run.gifs", 0}};
    // A stream makes any path the handler's without looking at it.
    const fs::path tiff = make("tiff", "mixed.tif");
    for (const auto& c : cases) {
        const int stream = tifOpenReadFile(tiff.string().c_str());
        CBmpxMultiLoadHandler handler;
        ASSERT_EQ(handler.SetFilePath(c.path, stream, 0), 1) << c.path;
        EXPECT_EQ(handler.FileIsGIF(), c.gif) << c.path;
        // The handler does not close a stream it was given, so each pass closes the one it opened.
        tifCloseReadFile(stream);
    }
}

TEST(MultiLoadHandler, PagesOfAStreamOpenedBeforehand) {
    const fs::path tiff = make("tiff", "mixed.tif");
    DWORD information = 0;
    const int stream = tifOpenReadFile(tiff.string().c_str(), &information);
    ASSERT_GE(stream, 0);
    {
        // The inner block ends the handler's life before the stream is closed below; that close
        // succeeds only if the handler's destructor left the stream open.
        CBmpxMultiLoadHandler handler;
        ASSERT_EQ(handler.SetFilePath(tiff.string().c_str(), stream, information), 1);
        EXPECT_EQ(handler.FileIsTIFFStream(), 1);
        EXPECT_EQ(handler.FileIsTIFF(), 1);
        EXPECT_EQ(pagesClassified(handler), pagesSeenBy(tiff));
        Buffer target;
        // Page 3 before page 1, so a load must be able to go back in the stream and not just read
        // on.
        for (DWORD p : {3u, 1u}) {
            ASSERT_EQ(handler.LoadFrameToFB(target.number, p, 0), 1) << p;
            EXPECT_EQ(pixelsOf(target.number), pixelsSeenBy(tiff, p)) << p;
        }
    }
    EXPECT_TRUE(tifCloseReadFile(stream)) << "the stream is the caller's";
    CBmpxMultiLoadHandler closed;
    // The path is still good, so only the closed stream can be the reason for this refusal.
    EXPECT_EQ(closed.SetFilePath(tiff.string().c_str(), stream, information), 0) << "a stream that is closed";
}

// The classification counts only the pages a file holds: a description
// that claims more, a directory chain that loops, a GIF cut short.
TEST(MultiLoadHandler, PageCountsAreThoseTheFileHolds) {
    const fs::path gif = make("pillow-gif", "pillow.gif");
    const fs::path cut = orvtest::tempDir() / "cut.gif";
    helper({"cut-gif", gif.string(), cut.string()});
    const struct {
        fs::path file;
        DWORD kind, pages;
        // Whether the last counted page can be read. The cut GIF is still counted with three
        // pages, but its page 2 is incomplete, so counting it and loading it give different
        // results.
        int lastPageLoads;
    } cases[] = {
        {make("claimed-stack", "claimed.tif"), MUTL_KIND_TIFF, 2, 1},
        {make("looped-tiff", "looped.tif"), MUTL_KIND_TIFF, 1, 1},
        {cut, MUTL_KIND_IMAGE, 3, 0},
    };
    for (const auto& c : cases) {
        CBmpxMultiLoadHandler handler;
        ASSERT_EQ(handler.SetFilePath(c.file.string().c_str(), -1, 0), 1) << c.file;
        EXPECT_EQ(handler.GetFileKind(), c.kind) << c.file;
        EXPECT_EQ(handler.GetPageCount(), c.pages) << c.file;
        Buffer target;
        orvtest::MessageBoxScript boxes;
        boxes.answerWhenEmpty = IDOK;
        // The last page is the count less one: page 1 of the claimed stack, page 0 of the looped
        // TIFF and page 2 of the cut GIF.
        EXPECT_EQ(handler.LoadFrameToFB(target.number, c.pages - 1, 0), c.lastPageLoads) << c.file;
    }
}

// The open dialog: what it is given and what it gives back.
struct DialogSeen {
    std::string answer;  // the path chosen; empty: Cancel
    std::string initialFile, title;
    int calls = 0;
};

// Stands in for the user while it is registered; the context is the test's DialogSeen. The cast is
// unchecked, so no dialog other than a file dialog may be opened in that time.
INT_PTR chooseFile(CCommonDialog* dialog, void* context) {
    auto* file = static_cast<CFileDialog*>(dialog);
    auto* seen = static_cast<DialogSeen*>(context);
    ++seen->calls;
    // Read before SetResult(), so it is what the handler offered and not the answer. A null
    // pointer is turned into an empty text because a std::string cannot be assigned from null.
    seen->initialFile = file->m_ofn.lpstrFile ? file->m_ofn.lpstrFile : "";
    seen->title = file->m_strTitle.GetString();
    if (seen->answer.empty()) return IDCANCEL;
    file->SetResult(seen->answer.c_str());
    return IDOK;
}

TEST(MultiLoadHandler, OpenDialogRemembersTheLastFileChosen) {
    const fs::path tiff = make("tiff", "mixed.tif");
    const fs::path gif = make("magick-gif", "magick.gif");
    DialogSeen seen;
    AfxSetCommonDialogChooser(&chooseFile, &seen);
    {
        seen.answer = tiff.string();
        CBmpxMultiLoadHandler handler;
        EXPECT_EQ(handler.GetOpenFileNameA("Pick a stack"), 1);
        EXPECT_EQ(seen.title, "Pick a stack");
        // Holds only while the profile has no last file yet, so nothing may store one before this
        // block.
        EXPECT_EQ(seen.initialFile, "");
        EXPECT_STREQ(handler.GetFilePathPtr(), tiff.string().c_str());
        EXPECT_EQ(handler.GetPageCount(), 5u);
    }
    char remembered[MAX_PATH] = "";
    appGetProfilePaths("MultiLoadHandler", "LastFilePath", "", remembered, MAX_PATH, 3);
    EXPECT_EQ(remembered, tiff.string());
    {
        seen.answer.clear();  // Cancel
        // A new handler has no file of its own, so the name offered in the dialog can only come
        // from the profile.
        CBmpxMultiLoadHandler handler;
        EXPECT_EQ(handler.GetOpenFileNameA(nullptr), 0);
        EXPECT_EQ(seen.initialFile, tiff.string()) << "the last file";
        EXPECT_STREQ(handler.GetFilePathPtr(), "");
    }
    {
        CBmpxMultiLoadHandler handler;
        ASSERT_EQ(handler.SetFilePath(gif.string().c_str(), -1, 0), 1);
        seen.answer = (orvtest::tempDir() / "notes.txt").string();
        orvtest::writeFile(seen.answer, "no image\n");
        EXPECT_EQ(handler.GetOpenFileNameA(nullptr), 0) << "a file that cannot be classified";
        EXPECT_EQ(seen.initialFile, gif.string()) << "the handler's own file";
        appGetProfilePaths("MultiLoadHandler", "LastFilePath", "", remembered, MAX_PATH, 3);
        // Neither the GIF set through SetFilePath() nor the refused text file has replaced the
        // remembered path; only a file chosen in the dialog and accepted does.
        EXPECT_EQ(remembered, tiff.string());
    }
    // The chooser holds the address of a local variable and has to be removed before that goes out
    // of scope.
    AfxSetCommonDialogChooser(nullptr, nullptr);
    EXPECT_EQ(seen.calls, 3);
}

}  // namespace multi_load_handler_test

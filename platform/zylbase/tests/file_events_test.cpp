// The host events about files: every image file loaded or saved (14025)
// and every file opened as a document (14031) reaches the modules that
// joined them, once and after the work, with the file and its buffer or
// window.
#include "hosa/file_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx/document.h"
#include "afx/view.h"
#include "base_fixture.h"
#include "hosa/hooks.h"
#include "image_buffer.h"
#include "zylbase/image_events.h"
#include "zylbase/image_files.h"
#include "zylbase/image_properties.h"

namespace {

// What a joined module saw: the path, the buffer and its title then.
struct Seen {
    std::string path;
    DWORD_PTR buffer;
    DWORD_PTR action;
    std::string title;
};
// Globals, because a hook procedure receives nothing but the event's record and has no context of
// its own.
std::vector<Seen> g_images;
std::vector<tagMHFILEOPENED> g_opened;
// The paths are kept as strings, so the checks need not follow a record's pointer after its hook
// has returned.
std::vector<std::string> g_openedPaths;
HHOSAHOOK g_imageHook = nullptr, g_openHook = nullptr;

LRESULT CALLBACK onImageFile(LPARAM argument) {
    const auto* record = reinterpret_cast<const tagMHIMAGEFILE*>(argument);
    // The title is read before it is replaced below. The other way round, each record would show
    // the module's own title and the test could not tell what the library had set.
    char title[MAX_PATH] = {};
    imgGetPropStr(static_cast<WORD>(record->nBuffer), IMGPROP_TITLE, title, sizeof title);
    g_images.push_back({record->pszPath, record->nBuffer, record->nAction, title});
    imgSetPropStr(static_cast<WORD>(record->nBuffer), IMGPROP_TITLE, "named by a module");
    // Passing the event on lets other procedures that joined it have their turn.
    return menuCallNextHook(g_imageHook, argument);
}

LRESULT CALLBACK onFileOpened(LPARAM argument) {
    const auto* record = reinterpret_cast<const tagMHFILEOPENED*>(argument);
    g_opened.push_back(*record);
    g_openedPaths.push_back(record->pszPath);
    return menuCallNextHook(g_openHook, argument);
}

class FileEvents : public BaseFixture {
protected:
    void SetUp() override {
        BaseFixture::SetUp();
        // The records are global and would otherwise carry over from one test to the next,
        // spoiling the counts.
        g_images.clear();
        g_opened.clear();
        g_openedPaths.clear();
        // The event has to be set up before a procedure can join it; the handle from menuSetHook
        // is what the procedures later pass to menuCallNextHook.
        ASSERT_TRUE(menuInitHook(MH_IMAGEFILE, nullptr));
        ASSERT_TRUE(menuInitHook(MH_FILEOPENED, nullptr));
        g_imageHook = menuSetHook(MH_IMAGEFILE, &onImageFile);
        g_openHook = menuSetHook(MH_FILEOPENED, &onFileOpened);
    }
    void TearDown() override {
        // The events are closed before the base fixture is taken down, so they are gone by the
        // time its own clean-up runs.
        menuExitHook(MH_IMAGEFILE);
        menuExitHook(MH_FILEOPENED);
        BaseFixture::TearDown();
    }
};

}  // namespace

TEST_F(FileEvents, LoadsAndSavesOfImagesAreAnnouncedOnceAfterTheWork) {
    TestBuffer made, loaded;
    ASSERT_TRUE(bmpCreate(made, 8, 4, 8, KPX_TYPE_MONO));
    const std::string path = testPath("announced.tif");
    ASSERT_TRUE(imgSave(made, path.c_str(), TIF_COMPRESSION_NONE));
    // The exact count after each step shows that the work is announced once, not once per layer it
    // passes through.
    ASSERT_EQ(g_images.size(), 1u);
    EXPECT_EQ(g_images[0].path, path);
    EXPECT_EQ(g_images[0].buffer, DWORD_PTR(made));
    EXPECT_EQ(g_images[0].action, DWORD_PTR(IMAGEFILE_SAVED));

    ASSERT_TRUE(imgLoad(loaded, path.c_str()));
    ASSERT_EQ(g_images.size(), 2u);
    EXPECT_EQ(g_images[1].path, path);
    EXPECT_EQ(g_images[1].buffer, DWORD_PTR(loaded));
    EXPECT_EQ(g_images[1].action, DWORD_PTR(IMAGEFILE_LOADED));

    // A document's title is its file's name before the modules see it, and
    // what they make of it stays.
    ASSERT_TRUE(imgLoadTitled(loaded, path.c_str()));
    ASSERT_EQ(g_images.size(), 3u);
    EXPECT_EQ(g_images[2].title, "announced.tif");
    EXPECT_EQ(g_images[2].action, DWORD_PTR(IMAGEFILE_LOADED));
    char title[MAX_PATH] = {};
    // The hook renamed the buffer during the load, so finding its title here shows that
    // imgLoadTitled sets the file's name first and does not set it again afterwards.
    imgGetPropStr(loaded, IMGPROP_TITLE, title, sizeof title);
    EXPECT_STREQ(title, "named by a module");

    // What fails is not announced.
    EXPECT_FALSE(imgLoad(loaded, testPath("missing.tif").c_str()));
    // The folder in this path is not created, so the save fails on the file and not on the buffer,
    // which was saved before.
    EXPECT_FALSE(imgSave(made, testPath("no folder/x.tif").c_str(), TIF_COMPRESSION_NONE));
    // Still three: neither failed call reached the hook.
    EXPECT_EQ(g_images.size(), 3u);
}

TEST_F(FileEvents, OpenedDocumentsAreAnnouncedWithTheirWindow) {
    const std::string path = testPath("notes.txt");
    orvtest::writeFile(path, "opened");
    CDocument* doc = baseOpenDocumentFile(path.c_str(), 0);
    ASSERT_NE(doc, nullptr);
    POSITION pos = doc->GetFirstViewPosition();
    ASSERT_NE(pos, nullptr);
    // The announced window is compared with the frame around the document's first view, not with
    // the view itself.
    const HWND frame = doc->GetNextView(pos)->GetParentFrame()->GetSafeHwnd();
    ASSERT_EQ(g_opened.size(), 1u);
    EXPECT_EQ(g_openedPaths[0], path);
    EXPECT_EQ(g_opened[0].hWnd, frame);
    EXPECT_EQ(g_opened[0].nReserved, 0u);

    // A document that cannot be opened gives a null pointer, and the count below stays at the one
    // announced before.
    EXPECT_EQ(baseOpenDocumentFile(testPath("missing.txt").c_str(), 0), nullptr);
    EXPECT_EQ(g_opened.size(), 1u) << "a file that did not open is not announced";
}

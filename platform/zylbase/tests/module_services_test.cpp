// Small services modules ask of the base library: the interface check, the
// host's configuration rebuild, the status bar shown or hidden, TIFF files
// told as the workbench's own, and the multiple selection recorded as
// macro lines.
#include <gtest/gtest.h>

#include <string>

#include "base_fixture.h"
#include "image_buffer.h"
#include "zylutil/macro_recording.h"

namespace {

// The library accepts versions up to 260, which is 0x104, so 0x100 (256) passes and 261 does not.
// 0x10005 has a low word of only 5, so it is refused only if the whole DWORD is compared. A null
// module is refused even with an accepted version.
TEST(BaseModuleChecks, ModulesUpToTheLibrarysVersionAreAccepted) {
    HINSTANCE module = ::GetModuleHandle(nullptr);
    struct Case {
        HINSTANCE module;
        DWORD version;
        BOOL accepted;
    };
    for (const Case& c : {Case{module, 260, TRUE}, Case{module, 0x100, TRUE}, Case{module, 261, FALSE},
                          Case{module, 0x10005, FALSE}, Case{nullptr, 260, FALSE}})
        EXPECT_EQ(appCheckDllVersion(0, 0, c.module, 0, c.version), c.accepted) << c.version;
}

// The host's procedure takes no arguments, so the count has to live outside the test. The test
// sets it to zero before use.
int gRebuilds = 0;
BOOL countRebuild() {
    ++gRebuilds;
    return TRUE;
}
BOOL failRebuild() {
    return FALSE;
}

// Each set call answers the procedure it replaces, which is how the test follows the chain from
// none to countRebuild to failRebuild. The first check needs a process in which no procedure is
// set, so the last set call puts null back. The FALSE of failRebuild must reach the caller, and
// the count stays at 1 because countRebuild has been replaced by then.
TEST(BaseModuleChecks, ConfigurationRebuildGoesToTheHostsProcedure) {
    gRebuilds = 0;
    EXPECT_FALSE(appReloadConfig()); // no host procedure yet
    EXPECT_EQ(appSetReloadConfigProc(&countRebuild), nullptr);
    EXPECT_TRUE(appReloadConfig());
    EXPECT_EQ(gRebuilds, 1);
    EXPECT_EQ(appSetReloadConfigProc(&failRebuild), &countRebuild);
    EXPECT_FALSE(appReloadConfig());
    EXPECT_EQ(appSetReloadConfigProc(nullptr), &failRebuild);
    EXPECT_EQ(gRebuilds, 1);
}

using BaseStatusShow = BaseFixture;

TEST_F(BaseStatusShow, HidesAndShowsTheFramesStatusBarAnsweringThePreviousState) {
    ASSERT_EQ(baseFrameOnCreate(mainFrame), 0);
    // IsWindowVisible also looks at the parent windows, so the bar can count as visible only once
    // the frame itself is shown.
    mainFrame->ShowWindow(SW_SHOWNORMAL);
    HWND bar = ::GetDlgItem(mainFrame->m_hWnd, 0xE801);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(statusShow(FALSE));
    EXPECT_FALSE(::IsWindowVisible(bar));
    EXPECT_FALSE(statusShow(FALSE));
    EXPECT_FALSE(statusShow(TRUE));
    EXPECT_TRUE(::IsWindowVisible(bar));
    EXPECT_TRUE(statusShow(TRUE));
    baseFrameOnDestroy(mainFrame->m_hWnd);
}

TEST(BaseOwnTiff, OnlyReadableTiffFilesAnswerAndOursAreMarkedOwn) {
    TestBuffer image;
    ASSERT_TRUE(bmpCreate(image, 4, 3, 8, KPX_TYPE_MONO));
    const std::string ours = testPath("own.tif");
    ASSERT_TRUE(imgSave(image, ours.c_str(), TIF_COMPRESSION_PACKBITS));
    const std::string text = testPath("not-a-tiff.tif");
    // The text begins with the bytes of a TIFF header, so a check of the first three characters
    // alone would wrongly accept it.
    orvtest::writeFile(text, "II*\0 not really");

    BOOL own = FALSE;
    EXPECT_TRUE(imgIsZylTIF(ours.c_str(), &own));
    EXPECT_TRUE(own);
    EXPECT_TRUE(imgIsZylTIF(ours.c_str(), nullptr));
    for (const std::string& path : {text, testPath("missing.tif")}) {
        // Set to TRUE before each call, so that the FALSE seen afterwards must have been written
        // by the call itself.
        own = TRUE;
        EXPECT_FALSE(imgIsZylTIF(path.c_str(), &own)) << path;
        EXPECT_FALSE(own) << path;
    }
    EXPECT_FALSE(imgIsZylTIF(nullptr, &own));
}

// Selections, the recorder's switch, the recorded text and its mark are state of the library and
// outlive a test. They are therefore reset on both sides of each test.
class BaseMultiSelectionRecording : public ::testing::Test {
protected:
    void SetUp() override {
        for (TestBuffer& b : buffers)
            ASSERT_TRUE(bmpCreate(b, 2, 2, 8, KPX_TYPE_MONO));
        recClearRecordedText();
        recMarkAsRecorded(FALSE);
    }
    void TearDown() override {
        for (TestBuffer& b : buffers)
            imgSetSelection(b, FALSE);
        recEnable(FALSE);
        recClearRecordedText();
        recMarkAsRecorded(FALSE);
    }
    std::string recorded() {
        // Zero filled, so that nothing recorded reads as an empty string.
        char text[512] = {};
        recGetRecordedText(text, sizeof text);
        return text;
    }
    TestBuffer buffers[3];
};

TEST_F(BaseMultiSelectionRecording, SelectedBuffersAreRecordedInAscendingOrder) {
    recEnable(TRUE);
    // Buffer 2 is selected before buffer 0, so the expected text can match only if the lines
    // follow the buffer numbers and not the order of selection.
    imgSetSelection(buffers[2], TRUE);
    imgSetSelection(buffers[0], TRUE);
    recImageMultiSelection(TRUE);
    const std::string expected = "imgDeleteMultiSel();\r\nimgSetSelection(" + std::to_string(buffers[0].number) +
                                 ", TRUE);\r\nimgSetSelection(" + std::to_string(buffers[2].number) + ", TRUE);\r\n";
    EXPECT_EQ(recorded(), expected);
    EXPECT_TRUE(recIsMarkedAsRecorded());
}

TEST_F(BaseMultiSelectionRecording, NothingWithoutRecorderOrWithASingleSelection) {
    imgSetSelection(buffers[0], TRUE);
    imgSetSelection(buffers[1], TRUE);
    recImageMultiSelection(TRUE); // recorder off
    EXPECT_EQ(recorded(), "");
    recEnable(TRUE);
    imgSetSelection(buffers[1], FALSE);
    recImageMultiSelection(TRUE); // one buffer only
    EXPECT_EQ(recorded(), "");
    EXPECT_FALSE(recIsMarkedAsRecorded());
    imgSetSelection(buffers[1], TRUE);
    // Both calls with two selected buffers and a running recorder write text. The argument decides
    // whether the text is also marked as recorded: TRUE did so in the test above, FALSE leaves the
    // mark off.
    recImageMultiSelection(FALSE);
    EXPECT_NE(recorded(), "");
    EXPECT_FALSE(recIsMarkedAsRecorded());
}

} // namespace

// The report module's open and save dialog: where it was when it closed, a
// file dropped onto it, its Help button.
#include "rep_file_io_dlg.h"
#include "report_fixture.h"

#include <orvtest/message_boxes.h>

#include <filesystem>
#include <functional>
#include <string>

using namespace reptest;
namespace fs = std::filesystem;

namespace {

// Each test runs the dialog on a reports folder made in SetUp, and the Help test also scripts the
// message box that comes up.
class FileIODialog : public ::testing::Test, public orvtest::MessageBoxScript {
protected:
    void SetUp() override {
        folder = (orvtest::tempDir() / "reports").string();
        fs::create_directories(folder);
        report = copyTemplate("dropped.zrd");
    }
    std::string folder, report;
};

}  // namespace

TEST_F(FileIODialog, TellsTheCallerWhereItWasWhenItClosed) {
    // The position starts unset at (0, 0), so the checks at the end hold only if the dialog itself
    // wrote to it.
    tagDLGPOS position{FALSE, {0, 0}};
    CRepFileIODlg dialog(&position, TRUE);
    dialog.m_strInitialDir = folder.c_str();
    // The callback works on the open dialog, and the button it returns is the result of runModal.
    // SWP_NOSIZE makes the zero width and height count for nothing, so only the corner moves.
    EXPECT_EQ(runModal(dialog,
                            [&](HWND shown) {
                                ::SetWindowPos(shown, nullptr, 123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
                                const fs::path artefacts = orvtest::binDir() / "test-artefacts";
                                fs::create_directories(artefacts);
                                EXPECT_TRUE(winRenderWindowToImage(
                                    shown, (artefacts / "report_file_io_dialog.png").string().c_str()));
                                return IDCANCEL;
                            }),
              IDCANCEL);
    EXPECT_TRUE(position.bSet);
    EXPECT_EQ(position.ptTopLeft.x, 123);
    EXPECT_EQ(position.ptTopLeft.y, 77);
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr) << "the object lets the window go";
}

TEST_F(FileIODialog, AFileDroppedOntoItIsTheOneChosen) {
    tagDLGPOS position{FALSE, {0, 0}};
    CRepFileIODlg dialog(&position, TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
    dialog.m_strInitialDir = folder.c_str();
    EXPECT_EQ(runModal(dialog,
                            [&](HWND shown) {
                                const char* paths[] = {report.c_str()};
                                EXPECT_TRUE(winDropFiles(shown, paths, 1, POINT{20, 20}));
                                // Zero names no button, so the IDOK expected from runModal has to
                                // come from the drop itself.
                                return 0;
                            }),
              IDOK);
    EXPECT_EQ(std::string(dialog.GetPathName()), report);
    EXPECT_TRUE(position.bSet);
}

TEST_F(FileIODialog, HelpShowsTheModulesTopic) {
    CRepFileIODlg dialog(nullptr, TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_SHOWHELP);
    dialog.m_strInitialDir = folder.c_str();
    // The answer has to be in place before the dialog runs, because the box opens inside the click
    // on Help, while runModal is still busy.
    answers = {IDOK};
    runModal(dialog, [&](HWND shown) {
        ::SendDlgItemMessage(shown, pshHelp, BM_CLICK, 0, 0);
        return IDCANCEL;
    });
    // An assertion rather than an expectation, since boxes[0] may be read only when a box was
    // shown.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "No help is installed.");
}

// The file dialog that takes dropped files: the first dropped file is the
// one chosen; the object hears the dialog's start, its Help button and its
// end through its message map.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>
#include <win/modal_answers.h>

#include <filesystem>
#include <string>
#include <vector>

#include "zylutil/dragdrop_file_dialog.h"

namespace {

namespace fs = std::filesystem;

// Writes down each event as it arrives, so that a test can check the order as well as the events
// themselves.
class ListeningFileDialog : public CDragDropFileDialog {
public:
    using CDragDropFileDialog::CDragDropFileDialog;
    std::vector<std::string> heard;

    BOOL OnInitDialog() override {
        // A parent means that this object's window sits inside the chooser and is not the chooser
        // itself.
        heard.push_back(::GetParent(m_hWnd) ? "start inside the chooser" : "start alone");
        return TRUE;
    }

protected:
    afx_msg void OnDestroy() {
        heard.push_back("end");
        // The base handler must still run, or its own work at the end of the dialog would be lost.
        CDragDropFileDialog::OnDestroy();
    }
    afx_msg void OnHelp() { heard.push_back("help"); }
    DECLARE_MESSAGE_MAP()
};

// Routes the window's destruction and command 0xE146 to this class. Without the command entry a
// click on Help would not reach OnHelp.
BEGIN_MESSAGE_MAP(ListeningFileDialog, CDragDropFileDialog)
ON_WM_DESTROY()
ON_COMMAND(0xE146, &ListeningFileDialog::OnHelp)
END_MESSAGE_MAP()

// Drops the files onto the dialog the user sees, as the file manager does.
int dropOnto(HWND chooser, const std::vector<std::string>& files) {
    // These pointers refer to the strings in files, which must stay unchanged until the drop is
    // done.
    std::vector<const char*> paths;
    for (const std::string& file : files) paths.push_back(file.c_str());
    EXPECT_TRUE(winDropFiles(chooser, paths.data(), UINT(paths.size()), POINT{30, 30}));
    // The handler names no button. The IDOK that DoModal returns comes from the drop.
    return 0;
}

}  // namespace

TEST(DragDropFileDialog, TheFirstDroppedFileIsChosenAndTheObjectHearsTheDialog) {
    const fs::path folder = orvtest::tempDir() / "drop";
    fs::create_directories(folder);
    const std::string first = (folder / "first.txt").string(), second = (folder / "second.txt").string();
    orvtest::writeFile(first, "1");
    orvtest::writeFile(second, "2");
    // OFN_SHOWHELP gives the chooser the Help button that the handler clicks. OFN_FILEMUSTEXIST is
    // why both files are written first.
    ListeningFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_SHOWHELP);
    dialog.m_strInitialDir = folder.c_str();
    struct Context {
        std::vector<std::string> files;
    } context{{first, second}};
    // A lambda that captures nothing can serve as a plain function pointer, so the files travel
    // through the context. Help is clicked before the drop, because the drop ends the dialog.
    winSetModalDialogHandler(
        [](HWND chooser, void* data) {
            ::SendDlgItemMessage(chooser, pshHelp, BM_CLICK, 0, 0);
            return dropOnto(chooser, static_cast<Context*>(data)->files);
        },
        &context);
    const INT_PTR answer = dialog.DoModal();
    winSetModalDialogHandler(nullptr, nullptr);
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(std::string(dialog.GetPathName()), first);
    EXPECT_EQ(dialog.heard, (std::vector<std::string>{"start inside the chooser", "help", "end"}));
    // Once DoModal has returned, the object is no longer attached to a window.
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
}

TEST(DragDropFileDialog, WithoutADropItIsThePlainFileDialog) {
    ListeningFileDialog dialog(FALSE);
    dialog.m_strInitialDir = orvtest::tempDir().c_str();
    winSetModalDialogHandler([](HWND, void*) { return int(IDCANCEL); }, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    winSetModalDialogHandler(nullptr, nullptr);
    EXPECT_EQ(std::string(dialog.GetPathName()), "");
    // No Help click is made here, so only the start and the end are heard. Cancelling leaves the
    // path empty.
    EXPECT_EQ(dialog.heard, (std::vector<std::string>{"start inside the chooser", "end"}));
}

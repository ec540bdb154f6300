// The file dialog's own chooser window, driven by messages, and the
// application's file prompt built on the file dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <orvtest/orvtest.h>

#include "afx/commdlg.h"
#include "afx/winapp.h"

namespace {

constexpr const char* kFilter = "Images (*.tif;*.png)|*.tif;*.png|All files (*.*)|*.*||";

// Runs `action` on the chooser window once its modal loop runs.
std::function<void(HWND)> g_action;

void runAction(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    HWND chooser = ::GetActiveWindow();
    EXPECT_NE(chooser, nullptr);
    if (chooser) g_action(chooser);
}

INT_PTR runChooser(CFileDialog& dialog, std::function<void(HWND)> action) {
    g_action = std::move(action);
    ::SetTimer(nullptr, 0, 10, &runAction);
    return dialog.DoModal();
}

std::vector<std::string> listEntries(HWND chooser) {
    std::vector<std::string> entries;
    int count = int(::SendDlgItemMessage(chooser, AFX_IDC_FILE_LIST, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::string text(size_t(::SendDlgItemMessage(chooser, AFX_IDC_FILE_LIST, LB_GETTEXTLEN, WPARAM(i), 0)), '\0');
        ::SendDlgItemMessage(chooser, AFX_IDC_FILE_LIST, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text.data()));
        entries.push_back(text);
    }
    return entries;
}

void typeNameAndPressOk(HWND chooser, const char* name) {
    ::SetDlgItemText(chooser, AFX_IDC_FILE_NAME, name);
    ::PostMessage(chooser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(dir);
        for (const char* name : {"a.tif", "b.PNG", "notes.txt"}) orvtest::writeFile(dir / name, "x");
        std::filesystem::create_directory(dir / "sub");
    }
    std::filesystem::path dir = orvtest::tempDir() / "pick";
};

TEST_F(FileDialogTest, ChooserWindowListsFilteredEntriesAndTakesTypedName) {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kFilter);
    dialog.m_strInitialDir = dir.c_str();
    std::vector<std::string> entries;
    INT_PTR result = runChooser(dialog, [&](HWND chooser) {
        entries = listEntries(chooser);
        typeNameAndPressOk(chooser, "b.PNG");
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(entries, (std::vector<std::string>{"../", "sub/", "a.tif", "b.PNG"}));
    EXPECT_EQ(std::string(dialog.GetPathName()), (dir / "b.PNG").string());
    EXPECT_EQ(dialog.m_nFilterIndex, 1);
}

TEST_F(FileDialogTest, MultiSelectAnswersInTheBufferForm) {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST, kFilter);
    dialog.m_strInitialDir = dir.c_str();
    ASSERT_EQ(runChooser(dialog, [](HWND chooser) { typeNameAndPressOk(chooser, "\"a.tif\" \"notes.txt\""); }), IDOK);
    EXPECT_EQ(dialog.m_fileBuffer, dir.string() + std::string("\0a.tif\0notes.txt\0\0", 18));
    std::vector<std::string> paths;
    for (POSITION pos = dialog.GetStartPosition(); pos;) paths.emplace_back(dialog.GetNextPathName(pos));
    EXPECT_EQ(paths, (std::vector<std::string>{(dir / "a.tif").string(), (dir / "notes.txt").string()}));
}

TEST_F(FileDialogTest, SaveAddsTheDefaultExtensionAndCancelAnswersCancel) {
    CFileDialog save(FALSE, "tif", nullptr, OFN_OVERWRITEPROMPT, kFilter);
    save.m_strInitialDir = dir.c_str();
    ASSERT_EQ(runChooser(save, [](HWND chooser) { typeNameAndPressOk(chooser, "new"); }), IDOK);
    EXPECT_EQ(std::string(save.GetPathName()), (dir / "new.tif").string());

    CFileDialog cancelled(TRUE, nullptr, nullptr, 0, kFilter);
    EXPECT_EQ(runChooser(cancelled, [](HWND chooser) {
                  ::PostMessage(chooser, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
              }),
              IDCANCEL);
    EXPECT_TRUE(cancelled.GetPathName().IsEmpty());
}

TEST(FilePrompt, ApplicationPromptUsesTheFileDialog) {
    CWinApp app("PromptTest");
    struct Seen {
        CString filter;
        BOOL open = FALSE;
    } seen;
    AfxSetCommonDialogChooser(
        [](CCommonDialog* dialog, void* context) -> INT_PTR {
            auto* file = static_cast<CFileDialog*>(dialog);
            auto* s = static_cast<Seen*>(context);
            s->filter = file->m_strFilter;
            s->open = file->m_bOpenFileDialog;
            file->SetResult("/data/chosen.tif");
            return IDOK;
        },
        &seen);
    CString name;
    BOOL answered = app.DoPromptFileName(name, 0, 0, TRUE, nullptr);
    AfxSetCommonDialogChooser(nullptr, nullptr);
    EXPECT_TRUE(answered);
    EXPECT_EQ(name, "/data/chosen.tif");
    EXPECT_TRUE(seen.open);
    EXPECT_EQ(seen.filter, "All Files (*.*)|*.*||");
}

}  // namespace

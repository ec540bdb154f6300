// The base library's open dialog: what it shows the framework's file
// dialog and what it gives back, the folder it remembers, Cancel and
// refused arguments.
#include "zylbase/file_types.h"
#include "zylbase/open_files.h"

#include <afx/commdlg.h>
#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace open_files_test {

// Carries data both ways between a test and the chooser: the test sets the answer beforehand, and
// the chooser fills in the rest from the dialog it was given.
struct Seen {
    std::string answer;  // empty: Cancel
    std::string title, initialFile, initialFolder, filter;
    DWORD flags = 0;
};

// Takes the place of the user. It notes what the dialog would have shown, then either cancels or
// sets the result before it answers IDOK.
INT_PTR choose(CCommonDialog* dialog, void* context) {
    auto* file = static_cast<CFileDialog*>(dialog);
    auto* seen = static_cast<Seen*>(context);
    seen->title = file->m_strTitle.GetString();
    // The file pointer may be null, and a std::string must not be assigned from null.
    seen->initialFile = file->m_ofn.lpstrFile ? file->m_ofn.lpstrFile : "";
    seen->initialFolder = file->m_strInitialDir.GetString();
    seen->filter = file->m_strFilter.GetString();
    seen->flags = file->m_ofn.Flags;
    if (seen->answer.empty()) return IDCANCEL;
    file->SetResult(seen->answer.c_str());
    return IDOK;
}

class OpenFiles : public ::testing::Test {
protected:
    OpenFiles() { AfxSetCommonDialogChooser(&choose, &seen); }
    // This body runs before the member seen is destroyed, so the library never holds a pointer to
    // a dead object.
    ~OpenFiles() override { AfxSetCommonDialogChooser(nullptr, nullptr); }
    Seen seen;
};

TEST_F(OpenFiles, ChosenFileItsTypeAndTheFolderRememberedForTheTypeAsked) {
    const std::string chosen = (orvtest::tempDir() / "cells.tif").string();
    orvtest::writeFile(chosen, "II*");
    seen.answer = chosen;
    char path[MAX_PATH] = "";
    WORD type = 40;
    ASSERT_EQ(docOpenFiles(path, &type, 1, DOCOPEN_MUST_EXIST, nullptr, "Load Frames", 0), 1);
    EXPECT_EQ(path, chosen);
    // The type is used in both directions: 40 goes in as the kind asked for, and the type of the
    // chosen file comes out.
    EXPECT_EQ(type, sysGetFileType(chosen.c_str()));
    EXPECT_NE(type, 0);
    EXPECT_EQ(seen.title, "Load Frames");
    EXPECT_TRUE(seen.flags & OFN_FILEMUSTEXIST);
    EXPECT_NE(seen.filter.find("*.tif"), std::string::npos) << seen.filter;
    EXPECT_NE(seen.filter.find("*.gif"), std::string::npos) << seen.filter;

    // The next dialog of that type starts in the chosen file's folder.
    seen.answer.clear();
    char next[MAX_PATH] = "";
    // A fresh 40 is needed because the first call has overwritten type. The folder is remembered
    // under the type asked for, not under the one answered.
    WORD again = 40;
    EXPECT_EQ(docOpenFiles(next, &again, 1, 0, nullptr, nullptr, 0), 0);
    EXPECT_EQ(seen.initialFolder, orvtest::tempDir().string());
    EXPECT_FALSE(seen.flags & OFN_FILEMUSTEXIST);
}

// The answers differ: 0 for Cancel, -1 for refused arguments. On Cancel both path and type keep
// the values they went in with, and the path has been offered as the dialog's initial file.
TEST_F(OpenFiles, CancelKeepsThePathAndBadArgumentsAreRefused) {
    char path[MAX_PATH] = "/data/run.tif";
    WORD type = 40;
    EXPECT_EQ(docOpenFiles(path, &type, 1, DOCOPEN_MUST_EXIST, nullptr, nullptr, 0), 0);
    EXPECT_EQ(seen.initialFile, "/data/run.tif");
    EXPECT_STREQ(path, "/data/run.tif");
    EXPECT_EQ(type, 40);
    EXPECT_EQ(docOpenFiles(nullptr, &type, 1, 0, nullptr, nullptr, 0), -1);
    EXPECT_EQ(docOpenFiles(path, nullptr, 1, 0, nullptr, nullptr, 0), -1);
    EXPECT_EQ(docOpenFiles(path, &type, 2, 0, nullptr, nullptr, 0), -1) << "one file at a time";
}

}  // namespace open_files_test

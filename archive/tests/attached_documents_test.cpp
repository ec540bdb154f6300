// The names under which documents are attached to a record, and counting
// the files of a documents folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "archive/documents.h"
#include "archive_fixture.h"
#include "afx/commdlg.h"
#include "attach_documents_dialogs.h"
#include "attached_documents.h"
#include "dialog_script.h"
#include "open_documents.h"
#include "orvtest/orvtest.h"
#include "zylbase/operation_checks.h"

namespace {

namespace fs = std::filesystem;

// Index 0 means no number at all, while 2 gives " [2]". The title is cleaned character by
// character, but the dot of the extension stays: in "../../etc/x" the four dots and two slashes in
// front become six underscores, the slash after "etc" a seventh, and ".txt" is added untouched. An
// empty title still yields a usable name, "_".
TEST(AttachedDocumentNames, ProposedNamesAreFileNamesOfTheFolder) {
    const struct {
        const char* title;
        const char* extension;
        const char* defaultExtension;
        uint16_t index;
        const char* name;
    } cases[] = {
        {"cells", ".tif", ".tif", 0, "cells.tif"},
        {"cells", "", ".txt", 0, "cells.txt"},            // the type's extension when it has none
        {"cells", ".tif", ".tif", 2, "cells [2].tif"},    // the display index before the extension
        {"v1.2 result", "", ".zfd", 0, "v1_2 result.zfd"},  // every "." of the title becomes "_"
        {"../../etc/x", ".txt", ".txt", 0, "______etc_x.txt"},  // never a path
        {"a:b*c?d", "", ".txt", 1, "a_b_c_d [1].txt"},
        {"", "", ".txt", 0, "_.txt"},
    };
    // The default extension counts only when the document's own is empty. The title is printed on
    // failure to tell which row broke.
    for (const auto& c : cases)
        EXPECT_EQ(arcProposedDocumentName(c.title, c.extension, c.defaultExtension, c.index), c.name) << c.title;
}

// The image file type decides only for type 0 and the table format only for type 2: type 1 stays
// ".txt" though the format is 1, which would make a table ".xls". A table format outside the known
// ones, such as 5, falls back to ".zfs" like format 0, and type 7 has no extension.
TEST(AttachedDocumentNames, DefaultExtensionsFollowTheArchiveAndTheTableFormat) {
    // Images take the archive's insertion file type, tables the format
    // tables are saved in (option object 107).
    const struct {
        int type;
        WORD imageFileType;
        LONG sheetFormat;
        const char* extension;
    } cases[] = {
        {0, 14, 0, ".tif"},  {0, 32, 0, ".jpg"},  {0, 85, 0, ".png"}, {0, 86, 0, ".bmp"},
        {0, 106, 0, ""},      // Photo CD images load only: no insertion type
        {0, 0, 0, ""},        // no type at all
        {2, 14, 0, ".zfs"},  {2, 14, 1, ".xls"}, {2, 14, 2, ".wk3"}, {2, 14, 3, ".txt"},
        {2, 14, 4, ".txt"},  {2, 14, 5, ".zfs"}, {1, 14, 1, ".txt"}, {3, 14, 0, ".zfd"},
        {4, 14, 0, ".msa"},  {13, 14, 0, ".zrc"}, {7, 14, 0, ""},
    };
    for (const auto& c : cases) {
        // The table format is not an argument of the function under test, so it has to be in the
        // option before the call. The value returned here is put back below, so that no row's
        // format outlives its check.
        const LONG kept = optObjectGetSet(kArcSheetSaveFormat, TRUE, c.sheetFormat);
        // EXPECT rather than ASSERT, so that a failing row still reaches the line that restores
        // the option.
        EXPECT_EQ(arcDefaultDocumentExtension(c.type, c.imageFileType), c.extension)
            << c.type << " " << c.imageFileType << " " << c.sheetFormat;
        optObjectGetSet(kArcSheetSaveFormat, TRUE, kept);
    }
}

// The number goes between title and extension and rises until no file has the name, so each file
// written here pushes the next answer on by one.
TEST(AttachedDocumentNames, AFreeNameNumbersTheTitleFromOne) {
    const fs::path folder = orvtest::tempDir() / "Documents 1";
    fs::create_directories(folder / "sub");
    // A name that is not taken comes back unchanged; numbering begins only with the first clash.
    EXPECT_EQ(arcFreeDocumentName(folder.string(), "note.txt"), "note.txt");
    orvtest::writeFile(folder / "note.txt", "1");
    EXPECT_EQ(arcFreeDocumentName(folder.string(), "note.txt"), "note1.txt");
    orvtest::writeFile(folder / "note1.txt", "22");
    EXPECT_EQ(arcFreeDocumentName(folder.string(), "note.txt"), "note2.txt");
    orvtest::writeFile(folder / "README", "333");
    // Without an extension there is nothing to insert before, so the number ends the name.
    EXPECT_EQ(arcFreeDocumentName(folder.string(), "README"), "README1");
    // Files are counted with their sizes; sub-folders are not.
    int count = 0;
    int64_t bytes = 0;
    ASSERT_TRUE(arcCountFolderFiles(folder.string(), &count, &bytes));
    EXPECT_EQ(count, 3);
    // The contents "1", "22" and "333" have different lengths, so the sum 1 + 2 + 3 = 6 shows that
    // each of the three files was added once.
    EXPECT_EQ(bytes, 6);
    // A folder that does not exist is a failure, not a folder of zero files.
    EXPECT_FALSE(arcCountFolderFiles((folder / "missing").string(), &count, &bytes));
}

// Documents sharing a title keep their own indexes only if these are all set and all different;
// otherwise they are numbered from 1 in list order. Own indexes 3 and 5 stay, but 2 and 2 become 1
// and 2, and so do 1 and 0. A document whose index is not known shows 0 and takes no number: of
// "Cu" (unknown), "Cu", "Cu" the last two become 1 and 2.
TEST(AttachedDocumentNames, DisplayIndexesOnlyWhereTitlesAreShared) {
    struct Listed {
        int type;
        const char* title;
        uint16_t own;      // image property 2, a spectrum's property 11
        // Kept apart from own, because 0 there can also mean a document that is known to have no
        // index.
        bool known;        // false: a spectrum while the spectrum module is not loaded
        uint16_t shown;    // the index of the chooser's line and the name
    };
    const struct {
        const char* what;
        std::vector<Listed> listed;
    } cases[] = {
        {"a title of its own never shows its index", {{0, "cells", 4, true, 0}, {0, "nuclei", 0, true, 0}}},
        {"the images' own indexes", {{0, "cells", 3, true, 3}, {0, "cells", 5, true, 5}, {0, "other", 1, true, 0}}},
        {"without own indexes, the order", {{0, "cells", 0, true, 1}, {0, "cells", 0, true, 2}}},
        {"equal own indexes tell nothing apart", {{0, "cells", 2, true, 1}, {0, "cells", 2, true, 2}}},
        {"one own index missing", {{4, "Cu", 1, true, 1}, {4, "Cu", 0, true, 2}}},
        {"the spectra's own indexes", {{4, "Cu", 2, true, 2}, {4, "Cu", 1, true, 1}}},
        {"spectrum module not loaded", {{4, "Cu", 0, false, 0}, {4, "Cu", 0, false, 0}}},
        {"spectrum module not loaded, an image of the same title",
         {{4, "Cu", 0, false, 0}, {0, "Cu", 0, true, 1}, {0, "Cu", 0, true, 2}}},
        {"documents of other types share titles too", {{1, "notes", 0, true, 1}, {0, "notes", 0, true, 2}}},
    };
    for (const auto& c : cases) {
        std::vector<ArcChosenDocument> documents;
        for (const Listed& l : c.listed) {
            ArcChosenDocument d;
            d.type = l.type;
            d.title = l.title;
            // The same field carries the own index in and the display index out, so the own one is
            // lost after the call below.
            d.index = l.own;
            d.indexKnown = l.known;
            documents.push_back(d);
        }
        // The whole list is passed at once, since whether a title is shared can be told only from
        // all documents together.
        arcAssignDisplayIndexes(&documents);
        for (size_t i = 0; i < documents.size(); ++i)
            EXPECT_EQ(documents[i].index, c.listed[i].shown) << c.what << ", document " << i + 1;
    }
}

class AttachedDocuments : public ArchiveTest {};

// The file really exists, so a result of -1 cannot come from a missing file. The first call has to
// stay ahead of createArchive, as it needs that no archive is open.
TEST_F(AttachedDocuments, InsertDocumentFileRefusesWithoutArchiveRecordOrPath) {
    const fs::path file = orvtest::tempDir() / "note.txt";
    orvtest::writeFile(file, "note");
    EXPECT_EQ(dbInsertDocumentFile(file.string().c_str(), 1), -1) << "no archive is open";
    createArchive("Documents");
    EXPECT_EQ(dbInsertDocumentFile(file.string().c_str(), 0), -1);
    EXPECT_EQ(dbInsertDocumentFile(nullptr, 1), -1);
    EXPECT_EQ(dbInsertDocumentFile(file.string().c_str(), 4711), -1) << "no such record";
}

TEST_F(AttachedDocuments, TheAttachFilesDialogOffersTheTypesAndComesBackWhereItWasLeft) {
    const fs::path folder = orvtest::tempDir() / "pictures";
    fs::create_directories(folder);
    orvtest::writeFile(folder / "cells.png", "png");
    orvtest::writeFile(folder / "dropped.txt", "dropped");
    // It takes over the modal dialogs from here to the end of the test, and its destructor fails
    // the test if a step was never used.
    arctest::DialogScript script;
    RECT placed{};
    std::string types, chosenType, help;
    script.dialogs.push_back([&](HWND dialog) {
        types = arctest::listItems(dialog, AFX_IDC_FILE_TYPE);
        char text[256] = "";
        const auto index = ::SendDlgItemMessage(dialog, AFX_IDC_FILE_TYPE, CB_GETCURSEL, 0, 0);
        ::SendDlgItemMessage(dialog, AFX_IDC_FILE_TYPE, CB_GETLBTEXT, static_cast<WPARAM>(index),
                             reinterpret_cast<LPARAM>(text));
        chosenType = text;
        // Help opens the topic of the attach dialog.
        answers = {IDOK};
        // The help request is read from stderr, so capturing has to begin before the click.
        testing::internal::CaptureStderr();
        arctest::click(dialog, pshHelp);
        help = testing::internal::GetCapturedStderr();
        arctest::render(dialog, "attach_files_dialog");
        // Moved by the user, and a file dropped on it from elsewhere.
        ::SetWindowPos(dialog, nullptr, 123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ::GetWindowRect(dialog, &placed);
        // A named string, because paths holds only a pointer into it and the drop has to find it
        // alive.
        const std::string dropped = (folder / "dropped.txt").string();
        const char* paths[] = {dropped.c_str()};
        EXPECT_TRUE(winDropFiles(dialog, paths, 1, POINT{20, 20}));
        return IDOK;
    });
    std::vector<std::string> chosen;
    ASSERT_TRUE(arcChooseFiles((folder / "cells.png").string(), &chosen, 3804, 3806, false));
    // Exactly one name is expected: the dropped file replaces the proposed cells.png instead of
    // joining it.
    EXPECT_EQ(chosen, std::vector<std::string>{(folder / "dropped.txt").string()}) << "the dropped file is taken";
    EXPECT_NE(types.find("TIFF images (*.tif;*.tiff)"), std::string::npos) << types;
    EXPECT_NE(types.find("All files (*.*)"), std::string::npos) << types;
    EXPECT_EQ(chosenType, "PNG images (*.png)") << "the type of the proposed file";
    EXPECT_NE(help.find("data 32067"), std::string::npos) << help;
    // Opened again with a title of the same kind, the dialog is where it
    // was left; the dialog of a record's documents keeps a place and a help
    // topic of its own.
    RECT again{}, documents{};
    // Steps are used up in the order they are pushed: this one serves the second arcChooseFiles
    // call, the next one arcChooseDocumentFiles. Swapping the calls would compare the wrong
    // rectangles.
    script.dialogs.push_back([&](HWND dialog) {
        ::GetWindowRect(dialog, &again);
        return IDCANCEL;
    });
    std::string documentsHelp;
    script.dialogs.push_back([&](HWND dialog) {
        ::GetWindowRect(dialog, &documents);
        answers = {IDOK};
        testing::internal::CaptureStderr();
        arctest::click(dialog, pshHelp);
        documentsHelp = testing::internal::GetCapturedStderr();
        return IDCANCEL;
    });
    chosen.clear();
    EXPECT_FALSE(arcChooseFiles((folder / "cells.png").string(), &chosen, 3804, 3806, false));
    EXPECT_FALSE(arcChooseDocumentFiles(folder.string(), &chosen));
    EXPECT_EQ(again.left, placed.left);
    EXPECT_EQ(again.top, placed.top);
    // One differing coordinate is enough to show that the place of the other dialog was not taken
    // over.
    EXPECT_FALSE(documents.left == placed.left && documents.top == placed.top);
    EXPECT_NE(documentsHelp.find("data 32070"), std::string::npos) << documentsHelp;
}

}  // namespace

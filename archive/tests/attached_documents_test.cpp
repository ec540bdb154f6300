// The names under which documents are attached to a record, and counting
// the files of a documents folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "archive/documents.h"
#include "archive_fixture.h"
#include "attach_documents_dialogs.h"
#include "attached_documents.h"
#include "orvtest/orvtest.h"

namespace {

namespace fs = std::filesystem;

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
    for (const auto& c : cases)
        EXPECT_EQ(arcProposedDocumentName(c.title, c.extension, c.defaultExtension, c.index), c.name) << c.title;
}

TEST(AttachedDocumentNames, AFreeNameNumbersTheTitleFromOne) {
    const fs::path folder = orvtest::tempDir() / "Documents 1";
    fs::create_directories(folder / "sub");
    EXPECT_EQ(arcFreeDocumentName(folder.string(), "note.txt"), "note.txt");
    orvtest::writeFile(folder / "note.txt", "1");
    EXPECT_EQ(arcFreeDocumentName(folder.string(), "note.txt"), "note1.txt");
    orvtest::writeFile(folder / "note1.txt", "22");
    EXPECT_EQ(arcFreeDocumentName(folder.string(), "note.txt"), "note2.txt");
    orvtest::writeFile(folder / "README", "333");
    EXPECT_EQ(arcFreeDocumentName(folder.string(), "README"), "README1");
    // Files are counted with their sizes; sub-folders are not.
    int count = 0;
    int64_t bytes = 0;
    ASSERT_TRUE(arcCountFolderFiles(folder.string(), &count, &bytes));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(bytes, 6);
    EXPECT_FALSE(arcCountFolderFiles((folder / "missing").string(), &count, &bytes));
}

TEST(AttachedDocumentNames, DisplayIndexesOnlyWhereTitlesAreShared) {
    struct Listed {
        int type;
        const char* title;
        uint16_t own;      // image property 2, a spectrum's property 11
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
            d.index = l.own;
            d.indexKnown = l.known;
            documents.push_back(d);
        }
        arcAssignDisplayIndexes(&documents);
        for (size_t i = 0; i < documents.size(); ++i)
            EXPECT_EQ(documents[i].index, c.listed[i].shown) << c.what << ", document " << i + 1;
    }
}

class AttachedDocuments : public ArchiveTest {};

TEST_F(AttachedDocuments, InsertDocumentFileRefusesWithoutArchiveRecordOrPath) {
    const fs::path file = orvtest::tempDir() / "note.txt";
    orvtest::writeFile(file, "note");
    EXPECT_EQ(dbInsertDocumentFile(file.string().c_str(), 1), -1) << "no archive is open";
    createArchive("Documents");
    EXPECT_EQ(dbInsertDocumentFile(file.string().c_str(), 0), -1);
    EXPECT_EQ(dbInsertDocumentFile(nullptr, 1), -1);
    EXPECT_EQ(dbInsertDocumentFile(file.string().c_str(), 4711), -1) << "no such record";
}

}  // namespace

// What other modules ask of the active archive by name.
#include <cstring>

#include "archive/active_archive.h"
#include "archive_fixture.h"
#include "module_state.h"

namespace {

class ActiveArchive : public ArchiveTest {};

TEST_F(ActiveArchive, HandlesAreTheArchivesOwn) {
    // The sevens are no real handles; they show whether a call that fails leaves its outs alone.
    HDBDATABASE database = 7;
    HDBRECORDSET recordset = 7;
    HDBWORKSPACE workspace = 7;
    HDBENGINE engine = 7;
    EXPECT_EQ(dbGetHandles(&database, &recordset, &workspace, &engine), -1) << "no archive is open";
    EXPECT_EQ(database, 7u);
    createArchive("Handles");
    CArcDoc& doc = active();
    // With an archive open, asking for nothing at all is an error of its own, distinct from the -1
    // for no archive.
    EXPECT_EQ(dbGetHandles(nullptr, nullptr, nullptr, nullptr), DB_ERR_HANDLE);
    EXPECT_EQ(dbGetHandles(&database, &recordset, &workspace, &engine), 0);
    EXPECT_EQ(database, doc.Database());
    EXPECT_EQ(recordset, doc.Images());
    EXPECT_EQ(workspace, doc.Workspace());
    EXPECT_EQ(engine, arc::engine());
    // The comparisons above would also hold if both sides were zero.
    EXPECT_NE(database, 0u);
    // Each out is filled alone as well; the handles work for the caller.
    HDBRECORDSET only = 0;
    EXPECT_EQ(dbGetHandles(nullptr, &only, nullptr, nullptr), 0);
    EXPECT_EQ(only, doc.Images());
    // Starts at -1 so that the 0 expected below must come from the call.
    int count = -1;
    EXPECT_EQ(dbGetRecordCount(only, &count), 0);
    EXPECT_EQ(count, 0);
}

// The call returns 1 throughout, with or without an archive, so only the outs tell whether
// anything was filled.
TEST_F(ActiveArchive, IdAndFileOnlyWhenBothFit) {
    HWND window = reinterpret_cast<HWND>(1);
    char id[16] = "untouched", path[512] = "untouched";
    EXPECT_EQ(dbGetActiveDatabase(&window, id, sizeof id, path, sizeof path), 1) << "no archive is open";
    EXPECT_STREQ(id, "untouched");
    const std::string file = createArchive("Named");
    const std::string archiveId = active().ArchiveId();
    // The sizes in the cases rest on this: 8 characters and a zero need 9 bytes.
    ASSERT_EQ(archiveId.size(), 8u);
    struct Case {
        int idSize, pathSize;
        bool filled;
    };
    const Case cases[] = {
        {9, static_cast<int>(file.size()) + 1, true},
        {8, static_cast<int>(file.size()) + 1, false},  // no room for the id's end
        {16, static_cast<int>(file.size()), false},     // nor for the path's
        {16, 512, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.idSize) + " " + std::to_string(c.pathSize));
        // Reset for each case, or the values of a filled one would hide a later failure to fill.
        std::strcpy(id, "untouched");
        std::strcpy(path, "untouched");
        window = reinterpret_cast<HWND>(1);
        EXPECT_EQ(dbGetActiveDatabase(&window, id, c.idSize, path, c.pathSize), 1);
        // Both or neither: with sizes 16 and file.size() the id alone would fit, yet it must stay
        // untouched because the path does not.
        EXPECT_EQ(id, c.filled ? archiveId : "untouched");
        EXPECT_EQ(path, c.filled ? file : "untouched");
        // An archive opened without the workbench has no window.
        EXPECT_EQ(window, c.filled ? nullptr : reinterpret_cast<HWND>(1));
    }
    // The outs are all optional.
    EXPECT_EQ(dbGetActiveDatabase(nullptr, nullptr, 0, path, sizeof path), 1);
    // A null id with size 0 does not count as too small, so the path is still delivered.
    EXPECT_EQ(path, file);
}

TEST_F(ActiveArchive, EntriesKeptForCallersDoNothing) {
    createArchive("Entries");
    char buffer[64] = "kept";
    // The buffer's address is passed as the parameter, so that any write through it would show in
    // the last check.
    const LPARAM given = reinterpret_cast<LPARAM>(buffer);
    EXPECT_EQ(dbGetSafeFileName(given, 64, 1, 2, 3), -1);
    EXPECT_EQ(dbGetSafeDocDirectory(given, 64, 1, 2, 3), -1);
    EXPECT_EQ(dbExportThumbnail(given, 1, 2, 3), -1);
    EXPECT_STREQ(buffer, "kept");
}

}  // namespace
